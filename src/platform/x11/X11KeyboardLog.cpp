#include "X11KeyboardLog.h"

namespace vantor::platform::x11 {

Q_LOGGING_CATEGORY(lcKeyboard, "vantor.platform.x11.keyboard", QtWarningMsg)

} // namespace vantor::platform::x11
