/*
 * Decides what may be stored under each user-changeable setting key, and converts between
 * command-line text and stored values. One static table, built by entries(), pairs each key's Rule
 * with a check on a SettingValue and with a function that writes the current value as text. all(),
 * find(), allows() and currentText() all read that table. parse() first turns text into the kind
 * the key is stored as through typed(), then runs the same check allows() runs, so text from the
 * command line and a value set elsewhere face one test. currentText() writes values in the form
 * typed() reads back.
 */
#include "settings/SettingRules.h"

#include "settings/AppSettings.h"
#include "settings/SettingTypes.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vantor::SettingRules {

namespace {

// The only bits a stored custom hotkey modifier value may carry, the four flags named in the
// customHotkeyModifiers rule text.
const quint64 modifierMask = 0x20000 | 0x40000 | 0x80000 | 0x100000;

// The raw value of every case of Choice, in the order allCases gives, so the listed choices and
// the "one of:" text follow declaration order.
template <typename Choice>
QStringList caseNames()
{
    QStringList names;
    for (Choice choice : allCases<Choice>())
        names << rawValue(choice);
    return names;
}

QString oneOf(const QStringList& choices)
{
    return QStringLiteral("one of: ") + choices.join(QStringLiteral(", "));
}

template <typename Choice>
Rule casesRule(const QString& key)
{
    // The names are built twice, once for the allowed text and once for the choices, so both list
    // the same values.
    return {key, oneOf(caseNames<Choice>()), caseNames<Choice>()};
}

Rule boolRule(const QString& key)
{
    return {key, QStringLiteral("true or false"), {QStringLiteral("true"), QStringLiteral("false")}};
}

// The 21 allowed extra heights as text: 0, 8, 16 and so on up to 160.
QStringList extraHeights()
{
    QStringList heights;
    // Multiples of 8 are exact in double, so the last value tested is exactly 160 and is included.
    for (double points = 0; points <= maxExtraHeight; points += extraHeightStep)
        heights << QString::number(points);
    return heights;
}

template <typename Choice>
bool isCase(const SettingValue& value)
{
    // Only a string can name a case, and its raw value must match exactly, case included, so "Top"
    // does not match "top".
    const QString* raw = std::get_if<QString>(&value);
    return raw && fromRaw<Choice>(*raw).has_value();
}

bool isBool(const SettingValue& value) { return std::holds_alternative<bool>(value); }

// Any of the three numeric kinds is read as a double, so a height stored as the integer 24 passes
// the same check as 24.0; bools, strings and lists give nothing.
std::optional<double> number(const SettingValue& value)
{
    if (const double* d = std::get_if<double>(&value))
        return *d;
    if (const qint64* i = std::get_if<qint64>(&value))
        return double(*i);
    if (const quint64* u = std::get_if<quint64>(&value))
        return double(*u);
    return std::nullopt;
}

bool isExtraHeight(const SettingValue& value)
{
    const std::optional<double> points = number(value);
    // 24 leaves fmod 0 and passes, 20 leaves 4 and fails, and 168 fails on the maximum before fmod
    // is reached.
    return points && *points >= 0 && *points <= maxExtraHeight
        && std::fmod(*points, extraHeightStep) == 0;
}

bool isTransparency(const SettingValue& value)
{
    const std::optional<double> opacity = number(value);
    // Exactly 0, 0.5 or 1; 0.25 or 0.49 fails.
    return opacity && (*opacity == 0 || *opacity == 0.5 || *opacity == 1);
}

bool isAppIdList(const SettingValue& value)
{
    // An id is one or more characters with no whitespace and no comma: after parse() splits "a, b"
    // at the comma, " b" fails, and so does the empty id in "a,,b". An empty list passes.
    static const QRegularExpression appId(QStringLiteral("^[^\\s,]+$"));
    const QStringList* ids = std::get_if<QStringList>(&value);
    if (!ids)
        return false;
    for (const QString& id : *ids) {
        if (!appId.match(id).hasMatch())
            return false;
    }
    return true;
}

bool isSecretKindList(const SettingValue& value)
{
    const QStringList* names = std::get_if<QStringList>(&value);
    // all_of is true for an empty list, so recognizing every kind is stored as an empty list.
    return names && std::all_of(names->begin(), names->end(), [](const QString& name) {
        return fromRaw<SecretKind>(name).has_value();
    });
}

QString secretKindsText(const AppSettings& settings)
{
    QStringList names;
    for (SecretKind kind : settings.secretKindsNotRecognized())
        names << rawValue(kind);
    // Joined with a bare comma, which parse() splits on, so the text reads back as the same list.
    return names.join(QLatin1Char(','));
}

bool isKeyCode(const SettingValue& value)
{
    // Only a signed 64-bit integer passes, the kind typed() makes for this key; the same code
    // stored as quint64 or double fails.
    const qint64* code = std::get_if<qint64>(&value);
    return code && *code >= 0 && *code <= 127;
}

bool isModifiers(const SettingValue& value)
{
    const quint64* flags = std::get_if<quint64>(&value);
    // Only quint64 passes; 0 fails, and so does any value with a bit outside modifierMask: 0x60000
    // passes, 0x60001 fails.
    return flags && *flags != 0 && (*flags & ~modifierMask) == 0;
}

bool isFeedUrl(const SettingValue& value)
{
    const QString* url = std::get_if<QString>(&value);
    // StrictMode makes QUrl reject malformed text, which then fails the isValid() test in
    // isAllowedFeedUrl.
    return url && isAllowedFeedUrl(QUrl(*url, QUrl::StrictMode));
}

// One table row: the rule shown to people, the check a value must pass, and the current value as
// text for currentText().
struct Entry {
    Rule rule;
    std::function<bool(const SettingValue&)> allows;
    std::function<QString(const AppSettings&)> current;
};

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

const QList<Entry>& entries()
{
    using K = AppSettings;
    // Built once on the first call, in the order all() lists the keys. A new key needs a row here
    // and, if it is not stored as a string, a branch in typed().
    static const QList<Entry> table = {
        {casesRule<HotkeyChoice>(SettingsKey::hotkey), isCase<HotkeyChoice>,
         [](const K& s) -> QString { return rawValue(s.hotkey()); }},
        {{SettingsKey::customHotkeyKeyCode, QStringLiteral("a key code from 0 to 127")}, isKeyCode,
         [](const K& s) -> QString {
             // Empty text when no custom key code is set.
             const auto code = s.customHotkeyKeyCode();
             return code ? QString::number(*code) : QString();
         }},
        {{SettingsKey::customHotkeyModifiers,
          QStringLiteral("a nonzero sum of 0x20000 (Shift), 0x40000 (Ctrl), 0x80000 (Alt), 0x100000 (Super)")},
         isModifiers,
         [](const K& s) -> QString { return QStringLiteral("0x") + QString::number(s.customHotkeyModifiers(), 16); }},
        {casesRule<PanelPosition>(SettingsKey::panelPosition), isCase<PanelPosition>,
         [](const K& s) -> QString { return rawValue(s.panelPosition()); }},
        {boolRule(SettingsKey::notchActive), isBool, [](const K& s) -> QString { return boolText(s.notchActive()); }},
        {casesRule<PasteBehavior>(SettingsKey::pasteBehavior), isCase<PasteBehavior>,
         [](const K& s) -> QString { return rawValue(s.pasteBehavior()); }},
        {casesRule<HistoryDuration>(SettingsKey::historyDuration), isCase<HistoryDuration>,
         [](const K& s) -> QString { return rawValue(s.historyDuration()); }},
        {{SettingsKey::excludedAppBundleIDs,
          QStringLiteral("application ids separated by commas (e.g. firefox,org.gnome.Terminal), or nothing")},
         isAppIdList, [](const K& s) -> QString { return s.excludedAppBundleIDs().join(QLatin1Char(',')); }},
        {boolRule(SettingsKey::recognizeSecrets), isBool,
         [](const K& s) -> QString { return boolText(s.recognizeSecrets()); }},
        {{SettingsKey::secretKindsNotRecognized,
          QStringLiteral("kinds of secret separated by commas, or nothing; kinds: ")
              + caseNames<SecretKind>().join(QStringLiteral(", "))},
         isSecretKindList, secretKindsText},
        {boolRule(SettingsKey::capturePrimarySelection), isBool,
         [](const K& s) -> QString { return boolText(s.capturePrimarySelection()); }},
        {boolRule(SettingsKey::soundOnPaste), isBool, [](const K& s) -> QString { return boolText(s.soundOnPaste()); }},
        {casesRule<PanelSize>(SettingsKey::panelSize), isCase<PanelSize>,
         [](const K& s) -> QString { return rawValue(s.panelSize()); }},
        {{SettingsKey::cursorExtraHeight, QStringLiteral("0 to 160 in steps of 8"), extraHeights()}, isExtraHeight,
         [](const K& s) -> QString { return QString::number(s.cursorExtraHeight()); }},
        {{SettingsKey::cursorTransparency, oneOf({QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("1")}),
          {QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("1")}}, isTransparency,
         [](const K& s) -> QString { return QString::number(s.cursorTransparency()); }},
        {boolRule(SettingsKey::automaticUpdateChecks), isBool,
         [](const K& s) -> QString { return boolText(s.automaticUpdateChecks()); }},
        {{SettingsKey::updateFeedURL, QStringLiteral("an https:// address (http:// only for localhost)")}, isFeedUrl,
         [](const K& s) -> QString { return s.updateFeedUrl(); }},
    };
    return table;
}

// Linear search over the table. A key not in it gives nullptr, which makes parse() and allows()
// refuse and currentText() give empty text.
const Entry* entryFor(const QString& key)
{
    for (const Entry& entry : entries()) {
        if (entry.rule.key == key)
            return &entry;
    }
    return nullptr;
}

// The text as the kind that `key` is stored as.
std::optional<SettingValue> typed(const QString& key, const QString& text)
{
    bool ok = false;
    // Each Boolean key takes only the exact lowercase words true and false; "True" or "1" gives
    // std::nullopt.
    if (key == SettingsKey::notchActive || key == SettingsKey::soundOnPaste
        || key == SettingsKey::automaticUpdateChecks || key == SettingsKey::recognizeSecrets
        || key == SettingsKey::capturePrimarySelection) {
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        return std::nullopt;
    }
    if (key == SettingsKey::customHotkeyKeyCode) {
        // toLongLong accepts a sign, so "-5" is typed here and then refused by isKeyCode.
        const qint64 code = text.toLongLong(&ok);
        return ok ? std::optional<SettingValue>(code) : std::nullopt;
    }
    if (key == SettingsKey::customHotkeyModifiers) {
        // A lowercase 0x prefix selects hex, the form currentText() writes: "0x20000" and "131072"
        // give the same value.
        const quint64 flags = text.startsWith(QLatin1String("0x")) ? text.mid(2).toULongLong(&ok, 16)
                                                                   : text.toULongLong(&ok, 10);
        return ok ? std::optional<SettingValue>(flags) : std::nullopt;
    }
    if (key == SettingsKey::cursorExtraHeight || key == SettingsKey::cursorTransparency) {
        const double value = text.toDouble(&ok);
        // A result that is not finite is refused here, before any range check.
        return ok && std::isfinite(value) ? std::optional<SettingValue>(value) : std::nullopt;
    }
    if (key == SettingsKey::excludedAppBundleIDs || key == SettingsKey::secretKindsNotRecognized)
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
    // Every other key is stored as its text and is checked afterwards by its rule.
    return text;
}

} // namespace

const QList<Rule>& all()
{
    // Copied once from the table, so the returned reference and the Rule pointers from find() stay
    // valid until the program exits.
    static const QList<Rule> rules = [] {
        QList<Rule> list;
        for (const Entry& entry : entries())
            list << entry.rule;
        return list;
    }();
    return rules;
}

const Rule* find(const QString& key)
{
    for (const Rule& rule : all()) {
        if (rule.key == key)
            return &rule;
    }
    return nullptr;
}

std::optional<SettingValue> parse(const QString& key, const QString& text)
{
    if (!entryFor(key))
        return std::nullopt;
    // Only the whole text is trimmed; items inside a list keep their spaces.
    std::optional<SettingValue> value = typed(key, text.trimmed());
    if (!value || !allows(key, *value))
        return std::nullopt;
    return value;
}

bool allows(const QString& key, const SettingValue& value)
{
    const Entry* entry = entryFor(key);
    return entry && entry->allows(value);
}

QString currentText(const AppSettings& settings, const QString& key)
{
    const Entry* entry = entryFor(key);
    // Empty text for an unknown key.
    return entry ? entry->current(settings) : QString();
}

bool isAllowedFeedUrl(const QUrl& url)
{
    // A URL with a user name or password is refused whatever its scheme, and so is one with no
    // host.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host == QLatin1String("localhost") || host == QLatin1String("::1")
        || QRegularExpression(QStringLiteral("^127\\.\\d+\\.\\d+\\.\\d+$")).match(host).hasMatch();
}

} // namespace vantor::SettingRules
