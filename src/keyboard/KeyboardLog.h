#pragma once

#include <QLoggingCategory>

namespace vantor {

Q_DECLARE_LOGGING_CATEGORY(lcKeyboard)

} // namespace vantor
