#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace vantor::platform::selection {

// The two file-list formats of Linux desktops, on the clipboard and in drag and drop:
// "text/uri-list" (RFC 2483: one URI per line, CRLF, '#' comments) and GNOME's
// "x-special/gnome-copied-files" ("copy" or "cut", then one URI per line).
namespace UriList {

QList<QUrl> parse(QByteArrayView data);
QList<QUrl> parseGnomeCopiedFiles(QByteArrayView data);

QByteArray forFiles(const QStringList& paths);
QByteArray gnomeCopiedFilesForFiles(const QStringList& paths);
inline QByteArray forFile(const QString& path) { return forFiles({ path }); }
inline QByteArray gnomeCopiedFilesForFile(const QString& path) { return gnomeCopiedFilesForFiles({ path }); }

// Whether one of `urls` names a file of this machine (platform::localFilePath).
bool containsLocalFile(const QList<QUrl>& urls);

} // namespace UriList

} // namespace vantor::platform::selection
