#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor {

// The choices stored under the settings keys, each stored as its raw value (the string that
// rawValue() gives). Cases are in declaration order, which is also the order the settings
// window offers them in. The namespace exists for Qt's meta-object system, so QML can name
// the cases; code uses the names brought into `vantor` below.
namespace SettingTypes {
Q_NAMESPACE

// Which keyboard trigger opens the panel.
enum class HotkeyChoice { OptionV, DoubleOptionV, OptionC, Custom };
Q_ENUM_NS(HotkeyChoice)

// Where the panel opens: at the top edge of the screen, or floating at the mouse pointer.
enum class PanelPosition { Top, Cursor };
Q_ENUM_NS(PanelPosition)

// Scale of both panels relative to their medium size.
enum class PanelSize { Small, Medium, Large };
Q_ENUM_NS(PanelSize)

// Whether a chosen clip is pasted into the front application or only put on the clipboard.
enum class PasteBehavior { Insert, CopyOnly };
Q_ENUM_NS(PasteBehavior)

// How long unpinned clips stay in the history.
enum class HistoryDuration { Day, Week, Month, Unlimited };
Q_ENUM_NS(HistoryDuration)

// The kinds of secret recognised by their content in copies that carry no secret hint.
enum class SecretKind { PrivateKey, WebToken, ServiceToken, PasswordUrl, SecretAssignment, CardNumber };
Q_ENUM_NS(SecretKind)

} // namespace SettingTypes

using SettingTypes::HistoryDuration;
using SettingTypes::HotkeyChoice;
using SettingTypes::PanelPosition;
using SettingTypes::PanelSize;
using SettingTypes::PasteBehavior;
using SettingTypes::SecretKind;

QString rawValue(HotkeyChoice choice);
QString rawValue(PanelPosition position);
QString rawValue(PanelSize size);
QString rawValue(PasteBehavior behavior);
QString rawValue(HistoryDuration duration);
QString rawValue(SecretKind kind);

// Every case of one of the types above, in declaration order.
template <typename Choice>
const QList<Choice>& allCases();
template <>
const QList<HotkeyChoice>& allCases<HotkeyChoice>();
template <>
const QList<PanelPosition>& allCases<PanelPosition>();
template <>
const QList<PanelSize>& allCases<PanelSize>();
template <>
const QList<PasteBehavior>& allCases<PasteBehavior>();
template <>
const QList<HistoryDuration>& allCases<HistoryDuration>();
template <>
const QList<SecretKind>& allCases<SecretKind>();

// The case whose raw value is exactly `raw` (case-sensitive), else std::nullopt.
template <typename Choice>
std::optional<Choice> fromRaw(QStringView raw)
{
    for (Choice choice : allCases<Choice>()) {
        if (rawValue(choice) == raw)
            return choice;
    }
    return std::nullopt;
}

// 0.9, 1.0 or 1.15.
double scaleFactor(PanelSize size);

// The instant before which unpinned clips are pruned, by calendar arithmetic in local time
// (one month before 31 March is the last day of February); std::nullopt for Unlimited.
std::optional<QDateTime> cutoff(HistoryDuration duration, const QDateTime& now);

} // namespace vantor
