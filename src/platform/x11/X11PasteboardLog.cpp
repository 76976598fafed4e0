#include "X11PasteboardLog.h"

namespace vantor::platform::x11 {

Q_LOGGING_CATEGORY(lcPasteboard, "vantor.platform.x11", QtWarningMsg)

} // namespace vantor::platform::x11
