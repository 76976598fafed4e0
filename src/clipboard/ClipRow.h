#pragma once

#include "clipboard/ClipItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUtf8StringView>

#include <optional>
#include <tuple>

namespace vantor {

class Query;

// The mapping between ClipItem and a row of the table "clip". Columns are read and written
// in the order "id", "category", "text", "imageFileName", "byteCount", "sourceAppBundleID",
// "sourceAppName", "createdAt", "isPinned", "useCount", "pinOrder".
namespace ClipRow {

// Shares one QString among the rows of a listing that name the same application: most
// clips come from a handful of applications, and a listing may hold thousands of clips.
class RepeatedStrings {
public:
    QString get(QUtf8StringView utf8);

private:
    struct Entry {
        QByteArray utf8;
        QString value;
    };
    QList<Entry> m_entries;
};

// The current row of `query`, whose first eleven columns are those above. std::nullopt for
// a row that this program cannot have written: an unknown category, a createdAt not in the
// stored format, a NULL or wrongly typed value in a required column.
std::optional<ClipItem> read(const Query& query, RepeatedStrings* applications = nullptr);

// The values of the ten columns after "id", ready for Query::bind.
using Values = std::tuple<QString, QString, std::optional<QString>, std::optional<qint64>,
                          std::optional<QString>, std::optional<QString>, QString, qint64,
                          qint64, qint64>;
Values values(const ClipItem& item);

// Whether `instant` can be written in the stored format and read back.
bool isStorableDate(const QDateTime& instant);

} // namespace ClipRow

} // namespace vantor
