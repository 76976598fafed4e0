#pragma once

#include <QLoggingCategory>

namespace vantor::platform::x11 {

Q_DECLARE_LOGGING_CATEGORY(lcKeyboard)

} // namespace vantor::platform::x11
