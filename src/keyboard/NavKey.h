#pragma once

#include <QMetaType>
#include <QObject>
#include <QtGlobal>

#include <optional>

namespace vantor {

// The keys an open panel is driven with.
class NavKey {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(int digit READ digit CONSTANT)
public:
    enum class Kind { Digit, Up, Down, Activate, SwitchTab };
    Q_ENUM(Kind)

    NavKey() = default;
    static NavKey digitKey(int digit) { return NavKey(Kind::Digit, digit); }
    static NavKey up() { return NavKey(Kind::Up); }
    static NavKey down() { return NavKey(Kind::Down); }
    static NavKey activate() { return NavKey(Kind::Activate); }
    static NavKey switchTab() { return NavKey(Kind::SwitchTab); }

    // The digits 1 to 9 of the main row, the Up and Down arrows, Return and keypad Enter, and
    // Tab; nothing else (not 0, not the keypad digits).
    static std::optional<NavKey> fromKeyCode(qint64 keyCode);

    Kind kind() const { return m_kind; }
    // 1 to 9 for a digit, else 0.
    int digit() const { return m_digit; }
    bool isDigit() const { return m_kind == Kind::Digit; }

    bool operator==(const NavKey&) const = default;

private:
    explicit NavKey(Kind kind, int digit = 0) : m_kind(kind), m_digit(digit) {}

    Kind m_kind = Kind::Activate;
    int m_digit = 0;
};

} // namespace vantor

Q_DECLARE_METATYPE(vantor::NavKey)
