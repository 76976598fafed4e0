/*
 * Gives each settings enum its stored raw string and its full list of cases, which fromRaw() in
 * the header walks to map text back to a case. It also derives the panel scale and the history
 * pruning instant from the chosen cases. Every switch covers each declared case and ends in
 * Q_UNREACHABLE, so a value outside the declared cases is treated as impossible.
 */
#include "settings/SettingTypes.h"

namespace vantor {

QString rawValue(HotkeyChoice choice)
{
    // Each raw value is what settings.json and `vantor config` hold; changing one means a value
    // stored earlier no longer matches any case.
    switch (choice) {
    case HotkeyChoice::OptionV: return QStringLiteral("optionV");
    case HotkeyChoice::DoubleOptionV: return QStringLiteral("doubleOptionV");
    case HotkeyChoice::OptionC: return QStringLiteral("optionC");
    case HotkeyChoice::Custom: return QStringLiteral("custom");
    }
    // Reached only for a value outside the declared cases; the return gives every path a value.
    Q_UNREACHABLE();
    return {};
}

QString rawValue(PanelPosition position)
{
    switch (position) {
    case PanelPosition::Top: return QStringLiteral("top");
    case PanelPosition::Cursor: return QStringLiteral("cursor");
    }
    Q_UNREACHABLE();
    return {};
}

QString rawValue(PanelSize size)
{
    switch (size) {
    case PanelSize::Small: return QStringLiteral("small");
    case PanelSize::Medium: return QStringLiteral("medium");
    case PanelSize::Large: return QStringLiteral("large");
    }
    Q_UNREACHABLE();
    return {};
}

QString rawValue(PasteBehavior behavior)
{
    switch (behavior) {
    case PasteBehavior::Insert: return QStringLiteral("insert");
    case PasteBehavior::CopyOnly: return QStringLiteral("copyOnly");
    }
    Q_UNREACHABLE();
    return {};
}

QString rawValue(HistoryDuration duration)
{
    switch (duration) {
    case HistoryDuration::Day: return QStringLiteral("day");
    case HistoryDuration::Week: return QStringLiteral("week");
    case HistoryDuration::Month: return QStringLiteral("month");
    case HistoryDuration::Unlimited: return QStringLiteral("unlimited");
    }
    Q_UNREACHABLE();
    return {};
}

QString rawValue(SecretKind kind)
{
    switch (kind) {
    case SecretKind::PrivateKey: return QStringLiteral("privateKey");
    case SecretKind::WebToken: return QStringLiteral("webToken");
    case SecretKind::ServiceToken: return QStringLiteral("serviceToken");
    case SecretKind::PasswordUrl: return QStringLiteral("passwordUrl");
    case SecretKind::SecretAssignment: return QStringLiteral("secretAssignment");
    case SecretKind::CardNumber: return QStringLiteral("cardNumber");
    }
    Q_UNREACHABLE();
    return {};
}

// fromRaw() searches only this list, so a case left out here could be written by rawValue() but
// never read back. Keep it in declaration order, which the settings window follows.
template <>
const QList<HotkeyChoice>& allCases<HotkeyChoice>()
{
    static const QList<HotkeyChoice> all = {HotkeyChoice::OptionV, HotkeyChoice::DoubleOptionV,
                                            HotkeyChoice::OptionC, HotkeyChoice::Custom};
    return all;
}

template <>
const QList<PanelPosition>& allCases<PanelPosition>()
{
    static const QList<PanelPosition> all = {PanelPosition::Top, PanelPosition::Cursor};
    return all;
}

template <>
const QList<PanelSize>& allCases<PanelSize>()
{
    static const QList<PanelSize> all = {PanelSize::Small, PanelSize::Medium, PanelSize::Large};
    return all;
}

template <>
const QList<PasteBehavior>& allCases<PasteBehavior>()
{
    static const QList<PasteBehavior> all = {PasteBehavior::Insert, PasteBehavior::CopyOnly};
    return all;
}

template <>
const QList<HistoryDuration>& allCases<HistoryDuration>()
{
    static const QList<HistoryDuration> all = {HistoryDuration::Day, HistoryDuration::Week,
                                               HistoryDuration::Month, HistoryDuration::Unlimited};
    return all;
}

template <>
const QList<SecretKind>& allCases<SecretKind>()
{
    static const QList<SecretKind> all = {SecretKind::PrivateKey,  SecretKind::WebToken,
                                          SecretKind::ServiceToken, SecretKind::PasswordUrl,
                                          SecretKind::SecretAssignment, SecretKind::CardNumber};
    return all;
}

// Medium is 1.0, so a 400-pixel dimension becomes 360 for Small and 460 for Large.
double scaleFactor(PanelSize size)
{
    switch (size) {
    case PanelSize::Small: return 0.9;
    case PanelSize::Medium: return 1.0;
    case PanelSize::Large: return 1.15;
    }
    Q_UNREACHABLE();
    return 1.0;
}

std::optional<QDateTime> cutoff(HistoryDuration duration, const QDateTime& now)
{
    // Calendar arithmetic needs the local wall clock: a day before 12:00 on the day the
    // clocks go forward is 12:00 the day before, 23 hours earlier.
    const QDateTime local = now.toLocalTime();
    // Day and Week step back whole calendar days at the same local clock time, seven for Week;
    // Unlimited gives no instant at all.
    switch (duration) {
    case HistoryDuration::Day: return local.addDays(-1);
    case HistoryDuration::Week: return local.addDays(-7);
    case HistoryDuration::Month: return local.addMonths(-1);
    case HistoryDuration::Unlimited: return std::nullopt;
    }
    Q_UNREACHABLE();
    return std::nullopt;
}

} // namespace vantor
