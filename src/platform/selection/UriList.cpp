/*
 * Reads and writes the two file-list formats. Both parsers share parseLines and differ only in how
 * many leading lines they skip; the writers turn each path into an encoded file URL.
 */
#include "UriList.h"

#include "platform/FileUrl.h"

#include <algorithm>

namespace vantor::platform::selection::UriList {

namespace {

QList<QUrl> parseLines(QByteArrayView data, qsizetype skipLines)
{
    QList<QUrl> urls;
    // Splits on LF only; trimming each line then drops a CRLF's carriage return.
    const QList<QByteArray> lines = data.toByteArray().split('\n');
    for (qsizetype i = skipLines; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(line);
        // Invalid URLs are dropped, so empty or all-invalid input gives an empty list.
        if (url.isValid())
            urls.append(url);
    }
    return urls;
}

} // namespace

QList<QUrl> parse(QByteArrayView data)
{
    return parseLines(data, 0);
}

QList<QUrl> parseGnomeCopiedFiles(QByteArrayView data)
{
    // The first line says whether the files were copied or cut; both are a copy for us.
    return parseLines(data, 1);
}

QByteArray forFiles(const QStringList& paths)
{
    QByteArray list;
    for (const QString& path : paths)
        list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    return list;
}

QByteArray gnomeCopiedFilesForFiles(const QStringList& paths)
{
    // Unlike forFiles, whose lines each end in CRLF, this leaves no newline after the last URL.
    QByteArray list = "copy";
    for (const QString& path : paths)
        list += '\n' + QUrl::fromLocalFile(path).toEncoded();
    return list;
}

bool containsLocalFile(const QList<QUrl>& urls)
{
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return localFilePath(url).has_value(); });
}

} // namespace vantor::platform::selection::UriList
