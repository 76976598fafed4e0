#include "keyboard/KeyboardLog.h"

namespace vantor {

Q_LOGGING_CATEGORY(lcKeyboard, "vantor.keyboard", QtWarningMsg)

} // namespace vantor
