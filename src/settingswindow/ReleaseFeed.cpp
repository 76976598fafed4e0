#include "settingswindow/ReleaseFeed.h"

#include "settings/SettingRules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVersionNumber>

namespace vantor {

namespace {

constexpr qsizetype maxNotesLength = 4000;
constexpr qsizetype maxDateLength = 40;

// Embeddings, overrides and isolates would let the feed show text in an order other than
// the one it is written in (and spill into the text around it); the natural direction of
// each script still applies without them.
QString withoutDirectionControls(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F
            || u == 0x061C;
    });
    return text;
}

QString text(const QJsonObject& feed, const char* key, qsizetype limit)
{
    return withoutDirectionControls(feed.value(QLatin1String(key)).toString().left(limit));
}

} // namespace

std::optional<ReleaseFeed> parseReleaseFeed(const QByteArray& body)
{
    const QJsonObject feed = QJsonDocument::fromJson(body).object();
    const QString version = withoutDirectionControls(feed.value(QStringLiteral("version")).toString());
    const QUrl page(feed.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    // The page is where the user goes to download: as safe as the feed itself.
    if (QVersionNumber::fromString(version).isNull() || !SettingRules::isAllowedFeedUrl(page))
        return std::nullopt;
    return ReleaseFeed{version, text(feed, "date", maxDateLength), text(feed, "notes", maxNotesLength), page};
}

bool isNewerVersion(const QString& latest, const QString& current)
{
    return QVersionNumber::fromString(latest) > QVersionNumber::fromString(current);
}

} // namespace vantor
