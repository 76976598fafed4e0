#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace vantor {

// One release as the feed describes it: {"version", "date", "notes", "url"}. The texts are
// cut to what the settings window shows and carry no direction controls.
struct ReleaseFeed {
    QString version;
    QString date;
    QString notes;
    QUrl page;
};

// The release the feed's bytes describe; nothing when it is not a JSON object with a version
// number and a page that is https:// (http:// only on this machine).
std::optional<ReleaseFeed> parseReleaseFeed(const QByteArray& body);

// Whether `latest` is a later version than `current` (numbers compared segment by segment).
bool isNewerVersion(const QString& latest, const QString& current);

} // namespace vantor
