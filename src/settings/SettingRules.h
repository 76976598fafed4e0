#pragma once

#include "settings/SettingValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vantor {

class AppSettings;

// What may be stored under each setting a user changes, shared by the settings window and
// `vantor config`, so that neither accepts what the other would refuse.
namespace SettingRules {

struct Rule {
    QString key;
    // What is allowed, as one line for people ("one of: day, week, month, unlimited").
    QString allowed;
    // Every allowed value, where they can be listed (for shell completion); empty where any
    // value of a kind may be given.
    QStringList choices = {};
};

// Every user-changeable key, in the order `vantor config` lists them.
const QList<Rule>& all();
const Rule* find(const QString& key);

// The value typed for `key` on the command line, as it is stored; std::nullopt when the key
// is unknown or the text is not allowed.
std::optional<SettingValue> parse(const QString& key, const QString& text);

// Whether `value` may be stored under `key`.
bool allows(const QString& key, const SettingValue& value);

// The value the application uses now (fallbacks applied), written as parse() reads it.
QString currentText(const AppSettings& settings, const QString& key);

// Where release feeds may come from: HTTPS anywhere, plain HTTP only from this machine.
bool isAllowedFeedUrl(const QUrl& url);

// The extra height of the floating panel: 0 to maxExtraHeight in steps of extraHeightStep.
inline constexpr double maxExtraHeight = 160;
inline constexpr double extraHeightStep = 8;

} // namespace SettingRules
} // namespace vantor
