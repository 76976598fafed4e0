#include "keyboard/NavKey.h"

#include "keyboard/KeyCodes.h"

#include <array>

namespace vantor {

std::optional<NavKey> NavKey::fromKeyCode(qint64 keyCode)
{
    // The main-row digits are not in order: 5 sits at 23, 6 at 22, 7 at 26, 8 at 28, 9 at 25.
    static constexpr std::array<qint64, 9> digitCodes = {
        KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4, KeyCode::Digit5,
        KeyCode::Digit6, KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9,
    };
    for (std::size_t i = 0; i < digitCodes.size(); ++i) {
        if (digitCodes[i] == keyCode)
            return digitKey(int(i) + 1);
    }
    switch (keyCode) {
    case KeyCode::UpArrow:
        return up();
    case KeyCode::DownArrow:
        return down();
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
        return activate();
    case KeyCode::Tab:
        return switchTab();
    default:
        return std::nullopt;
    }
}

} // namespace vantor
