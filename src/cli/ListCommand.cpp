/*
 * Reads the clip history without writing to it and renders it for the command line, as aligned
 * plain text or as JSON. readStore opens the store read-only and passes it to a callback, and
 * readHistory uses that callback to collect fetchAll into a list. The two formatters turn such a
 * list into bytes for the caller to print. Titles go through terminalPreview, which swaps
 * characters that could act on a terminal for harmless ones before eliding.
 */
#include "cli/ListCommand.h"

#include "cli/CliSupport.h"
#include "clipboard/ClipStore.h"
#include "clipboard/ClipTitle.h"
#include "platform/Locations.h"

#include <QFileInfo>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vantor::cli {

namespace {

QJsonValue optionalJson(const std::optional<QString>& value)
{
    // An absent value becomes JSON null instead of a missing key, so every object carries the same
    // set of keys.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue optionalJson(const std::optional<qint64>& value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonObject toJson(const ClipItem& item)
{
    return {
        {QStringLiteral("id"), optionalJson(item.id)},
        {QStringLiteral("category"), rawValue(item.category)},
        {QStringLiteral("text"), item.text},
        {QStringLiteral("imageFileName"), optionalJson(item.imageFileName)},
        {QStringLiteral("byteCount"), optionalJson(item.byteCount)},
        {QStringLiteral("sourceAppBundleID"), optionalJson(item.sourceAppBundleID)},
        {QStringLiteral("sourceAppName"), optionalJson(item.sourceAppName)},
        {QStringLiteral("createdAt"), item.createdAt.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("isPinned"), item.isPinned},
        {QStringLiteral("useCount"), item.useCount},
        {QStringLiteral("pinOrder"), item.pinOrder},
    };
}

bool isUnsafeForTerminal(QChar c)
{
    // Tab is also in Other_Control and the caller treats it apart; U+2028 and U+2029 are tested
    // separately because they would split the single line.
    return c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029);
}

} // namespace

QString terminalPreview(const QString& title, int maxCharacters)
{
    QString line;
    line.reserve(qMin<qsizetype>(title.size(), maxCharacters * 2));
    // A tab becomes a space so the spacing survives, while every other control and both separators
    // become U+FFFD.
    for (const QChar c : withVisibleBidiControls(title))
        line.append(isUnsafeForTerminal(c) ? (c == QLatin1Char('\t') ? QLatin1Char(' ') : QChar(0xFFFD)) : c);

    return elided(line, maxCharacters - 1);
}

bool readStore(std::FILE* err, const std::function<void(ClipStore&)>& read)
{
    const QString directory = platform::dataDirectory();
    // Checked first so the read-only open never meets a missing file; returning true without
    // calling read leaves the caller's data as it was, which is empty for readHistory.
    if (!QFileInfo::exists(directory + QStringLiteral("/history.sqlite")))
        return true;
    try {
        ClipStore store(directory, ClipStore::Access::ReadOnly);
        read(store);
        return true;
    } catch (const StoreError& error) {
        print(err, QStringLiteral("vantor: cannot read the history in %1: %2\n").arg(directory, error.message()));
        return false;
    }
}

std::optional<QList<ClipItem>> readHistory(int limit, std::FILE* err)
{
    QList<ClipItem> items;
    // items is filled by reference inside the callback, so when no history file exists the
    // callback never runs and the empty list is returned.
    if (!readStore(err, [&](ClipStore& store) { items = store.fetchAll(limit); }))
        return std::nullopt;
    return items;
}

QByteArray formatPlainList(const QList<ClipItem>& items)
{
    QByteArray out;
    for (const ClipItem& item : items) {
        const QString title = terminalPreview(clipTitle(item, QStringLiteral("Image")), 100);
        // Field widths keep the columns aligned: the id is right-aligned in six places (a missing
        // id shows as 0), the category is left-aligned in five, and an unpinned clip gets six
        // blanks; id 42, url, unpinned gives four spaces and 42, two spaces, "url" padded to five,
        // two spaces, six blanks, two spaces and the title.
        out += QStringLiteral("%1  %2  %3  %4\n")
                   .arg(item.id.value_or(0), 6)
                   .arg(rawValue(item.category), -5)
                   .arg(item.isPinned ? QStringLiteral("pinned") : QStringLiteral("      "))
                   .arg(title)
                   .toUtf8();
    }
    return out;
}

QByteArray formatJsonList(const QList<ClipItem>& items)
{
    QJsonArray array;
    for (const ClipItem& item : items)
        array.append(toJson(item));
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

} // namespace vantor::cli
