/*
 * Converts between a row of the table "clip" and a ClipItem. read checks the type of every column
 * first, then rejects rows with an unknown category, a createdAt not in the stored form, or an
 * isPinned other than 0 or 1. It reads the category and the time from the column's UTF-8 bytes in
 * place. Application names can be shared across the rows of one listing through a RepeatedStrings
 * the caller keeps for that listing. values writes the ten columns after "id" in the same column
 * order, and isStorableDate tells which times formatStoredDate can write so that they read back.
 */
#include "clipboard/ClipRow.h"

#include "clipboard/Database.h"

#include <algorithm>
#include <iterator>

namespace vantor::ClipRow {

namespace {

// Column indexes in the order the SELECT lists name them; PinOrder + 1 is the column count, 11.
enum Column {
    Id,
    Category,
    Text,
    ImageFileName,
    ByteCount,
    SourceAppBundleID,
    SourceAppName,
    CreatedAt,
    IsPinned,
    UseCount,
    PinOrder,
};

using Type = Query::Type;

// The type of every column of the row, asked once: a listing converts thousands of rows.
struct Types {
    explicit Types(const Query& query)
    {
        // Each column's type is fetched once per row and reused by the checks below and by
        // optionalText.
        for (int column = 0; column < PinOrder + 1; ++column)
            of[column] = query.type(column);
    }
    bool required() const
    {
        return of[Id] == Type::Integer && of[Category] == Type::Text && of[Text] == Type::Text
            && of[CreatedAt] == Type::Text && of[IsPinned] == Type::Integer
            && of[UseCount] == Type::Integer && of[PinOrder] == Type::Integer;
    }
    bool optional(int column, Type type) const
    {
        // A NULL or the expected type passes; any other type, such as a byteCount stored as text,
        // rejects the row.
        return of[column] == Type::Null || of[column] == type;
    }
    bool optionals() const
    {
        return optional(ImageFileName, Type::Text) && optional(ByteCount, Type::Integer)
            && optional(SourceAppBundleID, Type::Text) && optional(SourceAppName, Type::Text);
    }

    Type of[PinOrder + 1];
};

std::optional<QString> optionalText(const Query& query, const Types& types, int column,
                                    RepeatedStrings* repeated = nullptr)
{
    if (types.of[column] == Type::Null)
        return std::nullopt;
    // With a cache the bytes are compared in place and a known name is shared; without one each
    // row gets its own QString.
    return repeated ? repeated->get(query.utf8View(column)) : query.text(column);
}

// Both read the column in place: a listing converts thousands of rows, and a copy of each
// value would cost an allocation per row.
std::optional<ClipCategory> categoryOf(const Query& query)
{
    const QUtf8StringView raw = query.utf8View(Category);
    const QLatin1StringView bytes(raw.data(), raw.size()); // the raw values are ASCII
    for (ClipCategory category : allClipCategories()) {
        if (rawValue(category) == bytes)
            return category;
    }
    return std::nullopt;
}

std::optional<QDateTime> createdAtOf(const Query& query)
{
    const QUtf8StringView stored = query.utf8View(CreatedAt);
    char16_t wide[32];
    // The stored form has 23 characters; anything longer than the buffer is rejected before the
    // copy.
    if (stored.size() > qsizetype(std::size(wide)))
        return std::nullopt;
    std::copy(stored.begin(), stored.end(), wide); // a byte outside ASCII fails the parse
    return parseStoredDate(QStringView(wide, stored.size()));
}

} // namespace

QString RepeatedStrings::get(QUtf8StringView utf8)
{
    const QByteArrayView bytes(utf8.data(), utf8.size());
    // A linear search, cheap because the list holds at most 32 entries.
    for (const Entry& entry : std::as_const(m_entries)) {
        if (QByteArrayView(entry.utf8) == bytes)
            return entry.value;
    }
    QString value = utf8.toString();
    // Bounded, so that a history of many applications costs no more than it saves.
    if (m_entries.size() < 32)
        m_entries.append({bytes.toByteArray(), value});
    return value;
}

std::optional<ClipItem> read(const Query& query, RepeatedStrings* applications)
{
    const Types types(query);
    if (!types.required() || !types.optionals())
        return std::nullopt;
    const std::optional<ClipCategory> category = categoryOf(query);
    const std::optional<QDateTime> createdAt = createdAtOf(query);
    const qint64 isPinned = query.integer(IsPinned);
    // Example: an isPinned of 2 makes the whole row std::nullopt, not an unpinned clip.
    if (!category || !createdAt || (isPinned != 0 && isPinned != 1))
        return std::nullopt;

    ClipItem item;
    item.id = query.integer(Id);
    item.category = *category;
    item.text = query.text(Text);
    item.imageFileName = optionalText(query, types, ImageFileName);
    // A NULL leaves byteCount as std::nullopt; the type check has already ruled out anything else.
    if (types.of[ByteCount] == Type::Integer)
        item.byteCount = query.integer(ByteCount);
    item.sourceAppBundleID = optionalText(query, types, SourceAppBundleID, applications);
    item.sourceAppName = optionalText(query, types, SourceAppName, applications);
    item.createdAt = *createdAt;
    item.isPinned = isPinned == 1;
    item.useCount = query.integer(UseCount);
    item.pinOrder = query.integer(PinOrder);
    return item;
}

Values values(const ClipItem& item)
{
    // The tuple follows the Column order without Id, and isPinned is written as 1 or 0, the only
    // values read accepts.
    return {rawValue(item.category),
            item.text,
            item.imageFileName,
            item.byteCount,
            item.sourceAppBundleID,
            item.sourceAppName,
            formatStoredDate(item.createdAt),
            item.isPinned ? 1 : 0,
            item.useCount,
            item.pinOrder};
}

bool isStorableDate(const QDateTime& instant)
{
    if (!instant.isValid())
        return false;
    const int year = instant.toUTC().date().year();
    // Example: year 10000 would format with five digits, giving 24 characters, which
    // parseStoredDate rejects.
    return year >= 1 && year <= 9999; // four digits, and QDate has no year 0
}

} // namespace vantor::ClipRow
