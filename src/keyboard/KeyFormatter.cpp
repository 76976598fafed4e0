#include "keyboard/KeyFormatter.h"

#include "keyboard/KeyCodes.h"
#include "platform/KeyboardLayout.h"

#include <QHash>

namespace vantor::KeyFormatter {

namespace {

// Keys whose layout character is invisible or absent: their names on Linux desktops.
const QHash<qint64, QString>& specialNames()
{
    static const QHash<qint64, QString> names = {
        {KeyCode::Return, QStringLiteral("Return")},
        {KeyCode::Tab, QStringLiteral("Tab")},
        {KeyCode::Space, QStringLiteral("Space")},
        {KeyCode::Backspace, QStringLiteral("Backspace")},
        {KeyCode::Escape, QStringLiteral("Esc")},
        {KeyCode::KeypadEnter, QStringLiteral("Enter")},
        {KeyCode::LeftArrow, QStringLiteral("←")},
        {KeyCode::RightArrow, QStringLiteral("→")},
        {KeyCode::DownArrow, QStringLiteral("↓")},
        {KeyCode::UpArrow, QStringLiteral("↑")},
        {122, QStringLiteral("F1")},
        {120, QStringLiteral("F2")},
        {99, QStringLiteral("F3")},
        {118, QStringLiteral("F4")},
        {96, QStringLiteral("F5")},
        {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},
        {100, QStringLiteral("F8")},
        {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")},
        {103, QStringLiteral("F11")},
        {111, QStringLiteral("F12")},
        {KeyCode::PageUp, QStringLiteral("Page Up")},
        {KeyCode::PageDown, QStringLiteral("Page Down")},
        {KeyCode::Home, QStringLiteral("Home")},
        {KeyCode::End, QStringLiteral("End")},
        {KeyCode::ForwardDelete, QStringLiteral("Delete")},
    };
    return names;
}

std::optional<QString> translated(qint64 keyCode, const platform::KeyboardLayout* layout)
{
    if (!layout || keyCode < 0 || keyCode > 65535)
        return std::nullopt;
    std::optional<QString> text = layout->characterFor(keyCode);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString describe(qint64 keyCode, quint64 modifiers, const platform::KeyboardLayout* layout)
{
    QString text;
    if (modifiers & Modifier::Control)
        text += QStringLiteral("Ctrl+");
    if (modifiers & Modifier::Alt)
        text += QStringLiteral("Alt+");
    if (modifiers & Modifier::Shift)
        text += QStringLiteral("Shift+");
    if (modifiers & Modifier::Super)
        text += QStringLiteral("Super+");
    return text + keyName(keyCode, layout);
}

QString keyName(qint64 keyCode, const platform::KeyboardLayout* layout)
{
    const auto special = specialNames().constFind(keyCode);
    if (special != specialNames().constEnd())
        return *special;
    if (const std::optional<QString> character = translated(keyCode, layout))
        return character->toUpper();
    //: A key without a name or character; %1 is its key code.
    return qtTrId("key.unknown").arg(keyCode);
}

std::optional<QString> choiceName(HotkeyChoice choice)
{
    switch (choice) {
    case HotkeyChoice::OptionV:
        return QStringLiteral("Alt+V");
    case HotkeyChoice::DoubleOptionV:
        return QStringLiteral("Alt Alt V");
    case HotkeyChoice::OptionC:
        return QStringLiteral("Alt+C");
    case HotkeyChoice::Custom:
        break;
    }
    return std::nullopt;
}

} // namespace vantor::KeyFormatter
