#pragma once

#include "platform/TapEvent.h"

#include <QtGlobal>

namespace vantor {

// Canonical key codes (ANSI key positions) that the keyboard logic names. Stored settings
// use the same numbers.
namespace KeyCode {
inline constexpr qint64 A = 0;
inline constexpr qint64 Z = 6;
inline constexpr qint64 X = 7;
inline constexpr qint64 C = 8;
inline constexpr qint64 V = 9;
inline constexpr qint64 Q = 12;
inline constexpr qint64 W = 13;
inline constexpr qint64 Y = 16;
inline constexpr qint64 Digit1 = 18;
inline constexpr qint64 Digit2 = 19;
inline constexpr qint64 Digit3 = 20;
inline constexpr qint64 Digit4 = 21;
inline constexpr qint64 Digit6 = 22;
inline constexpr qint64 Digit5 = 23;
inline constexpr qint64 Digit9 = 25;
inline constexpr qint64 Digit7 = 26;
inline constexpr qint64 Digit8 = 28;
inline constexpr qint64 Digit0 = 29;
inline constexpr qint64 K = 40;
inline constexpr qint64 Return = 36;
inline constexpr qint64 Tab = 48;
inline constexpr qint64 Space = 49;
inline constexpr qint64 Backspace = 51;
inline constexpr qint64 Escape = 53;
inline constexpr qint64 RightSuper = 54;
inline constexpr qint64 LeftSuper = 55;
inline constexpr qint64 LeftShift = 56;
inline constexpr qint64 LeftAlt = 58;
inline constexpr qint64 LeftControl = 59;
inline constexpr qint64 RightShift = 60;
inline constexpr qint64 RightAlt = 61;
inline constexpr qint64 RightControl = 62;
inline constexpr qint64 KeypadEnter = 76;
inline constexpr qint64 Keypad1 = 83;
inline constexpr qint64 Home = 115;
inline constexpr qint64 PageUp = 116;
inline constexpr qint64 ForwardDelete = 117;
inline constexpr qint64 End = 119;
inline constexpr qint64 PageDown = 121;
inline constexpr qint64 LeftArrow = 123;
inline constexpr qint64 RightArrow = 124;
inline constexpr qint64 DownArrow = 125;
inline constexpr qint64 UpArrow = 126;
} // namespace KeyCode

// Modifier bits of key events and of a stored custom trigger.
namespace Modifier {
inline constexpr quint64 Shift = platform::ModifierFlag::Shift;
inline constexpr quint64 Control = platform::ModifierFlag::Control;
inline constexpr quint64 Alt = platform::ModifierFlag::Alt;
inline constexpr quint64 Super = platform::ModifierFlag::Super;
inline constexpr quint64 Mask = platform::ModifierFlag::Mask;
// The modifiers that make a key a shortcut rather than typing.
inline constexpr quint64 Command = Control | Alt | Super;
// The desktop's primary shortcut modifier (Ctrl+C, Ctrl+V, ...).
inline constexpr quint64 Primary = Control;
} // namespace Modifier

} // namespace vantor
