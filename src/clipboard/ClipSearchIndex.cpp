#include "clipboard/ClipSearchIndex.h"

#include "clipboard/ClipRow.h"
#include "clipboard/Database.h"

#include <QList>

#include <limits>

namespace vantor::ClipSearchIndex {

namespace {

// Only the clips' ids are kept for each trigram (detail=none, no column sizes): positions
// would make the index several times the size of the text, and the caller tests every clip
// found anyway.
const char* const createTable = "CREATE VIRTUAL TABLE clip_search USING fts5(text, application, content='', "
                                "columnsize=0, detail=none, tokenize='trigram')";

const char* const insertEntry = "INSERT INTO clip_search (rowid, text, application) VALUES (?, ?, ?)";

const char* const deleteEntry =
    "INSERT INTO clip_search (clip_search, rowid, text, application) VALUES ('delete', ?, ?, ?)";

// More trigrams of a long search find fewer clips to test, but each costs a pass over its
// list of clips; this many spread over the search are enough.
constexpr qsizetype maxTrigrams = 12;

// Up to this many clips found by the index are read and sorted by time; beyond it the list of
// clips is walked newest first, passing over those the index did not find.
constexpr qint64 sortedCandidates = 2000;

// ?1, ?2: the clip after which the list goes on; ?3, ?4: the oldest clip looked at.
const char* const scanSql =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, createdAt, isPinned, "
    "useCount, pinOrder FROM clip WHERE createdAt <= ?1 AND (createdAt < ?1 OR id < ?2) "
    "AND (createdAt > ?3 OR (createdAt = ?3 AND id >= ?4)) ORDER BY createdAt DESC, id DESC";

// ?1: the match expression; ?2, ?3: the clip after which the list goes on. The unary plus
// keeps SQLite from walking the time index: it looks the few clips up by id and sorts them.
const char* const sortedFoundSql =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, createdAt, isPinned, "
    "useCount, pinOrder FROM clip WHERE id IN (SELECT rowid FROM clip_search WHERE clip_search MATCH ?1) "
    "AND +createdAt <= ?2 AND (+createdAt < ?2 OR id < ?3) ORDER BY +createdAt DESC, id DESC";

// The same for many clips found: the time index is walked from the clip on, and only the
// clips found are read.
const char* const walkedFoundSql =
    "SELECT id, category, text, imageFileName, byteCount, sourceAppBundleID, sourceAppName, createdAt, isPinned, "
    "useCount, pinOrder FROM clip INDEXED BY clip_on_createdAt "
    "WHERE id IN (SELECT rowid FROM clip_search WHERE clip_search MATCH ?1) "
    "AND createdAt <= ?2 AND (createdAt < ?2 OR id < ?3) ORDER BY createdAt DESC, id DESC";

struct Cursor {
    QString createdAt;
    qint64 id = 0;
};

struct Progress {
    qint64 builtUpTo = 0;
    qint64 target = 0;

};

Progress progress(Database& database)
{
    Query query = database.query("SELECT builtUpTo, target FROM clip_search_state");
    if (!query.next())
        return {};
    return {query.integer(0), query.integer(1)};
}

void addFolded(Database& database, qint64 id, const QString& text, const std::optional<QString>& application)
{
    std::optional<QString> foldedApplication;
    if (application)
        foldedApplication = fold(*application);
    database.query(insertEntry).bind(id, fold(text), foldedApplication).run();
    database.query("INSERT OR IGNORE INTO clip_search_entry (id) VALUES (?)").bind(id).run();
}

// Whether `id` has an entry in the index, which is then forgotten. FTS5 takes a removal of an
// entry it never had (a row written by another program, or before the index knew it) for a
// damaged index, and every later write to it fails: only what was added is taken out.
bool forgetEntry(Database& database, qint64 id)
{
    {
        Query known = database.query("SELECT 1 FROM clip_search_entry WHERE id = ?");
        known.bind(id);
        if (!known.next())
            return false;
    }
    database.query("DELETE FROM clip_search_entry WHERE id = ?").bind(id).run();
    return true;
}

std::optional<QString> optionalText(const Query& query, int column)
{
    return query.isText(column) ? std::optional<QString>(query.text(column)) : std::nullopt;
}

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The code points of `text`, each as its UTF-16 units.
QList<QStringView> codePoints(QStringView text)
{
    QList<QStringView> points;
    points.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        points.append(text.mid(i, width));
        i += width - 1;
    }
    return points;
}

Cursor startAfter(const std::optional<ClipItem>& after)
{
    if (after && after->id && ClipRow::isStorableDate(after->createdAt))
        return {formatStoredDate(after->createdAt), *after->id};
    // Later than any stored time.
    return {QStringLiteral("9999-12-31 23:59:59.999"), std::numeric_limits<qint64>::max()};
}

// The matching clips among the rows of `rows`, in their order, until there are `limit`.
QList<ClipItem> collect(Query& rows, const ClipQuery& query, int limit)
{
    QList<ClipItem> found;
    ClipRow::RepeatedStrings applications;
    while (found.size() < limit && rows.next()) {
        std::optional<ClipItem> clip = ClipRow::read(rows, &applications);
        if (clip && clipLists::matches(*clip, query))
            found.append(std::move(*clip));
    }
    return found;
}

// The oldest of the newest `scope` clips; none when there are fewer.
Cursor oldestOfNewest(Database& database, int scope)
{
    Query query = database.query("SELECT createdAt, id FROM clip ORDER BY createdAt DESC, id DESC LIMIT 1 OFFSET ?");
    query.bind(qint64(scope - 1));
    if (!query.next())
        return {QString(), 0};
    return {query.text(0), query.integer(1)};
}

QList<ClipItem> scan(Database& database, const ClipQuery& query, int limit, const Cursor& from, const Cursor& oldest)
{
    Query rows = database.query(scanSql);
    rows.bind(from.createdAt, from.id, oldest.createdAt, oldest.id);
    return collect(rows, query, limit);
}

qint64 countFound(Database& database, const QString& match, qint64 atMost)
{
    Query query = database.query("SELECT rowid FROM clip_search WHERE clip_search MATCH ? LIMIT ?");
    query.bind(match, atMost);
    qint64 count = 0;
    while (query.next())
        ++count;
    return count;
}

QList<ClipItem> searchIndexed(Database& database, const ClipQuery& query, const QString& match, int limit,
                              const Cursor& from)
{
    const bool few = countFound(database, match, sortedCandidates + 1) <= sortedCandidates;
    Query rows = database.query(few ? sortedFoundSql : walkedFoundSql);
    rows.bind(match, from.createdAt, from.id);
    return collect(rows, query, limit);
}

// The code point at `i`, leaving `i` on its last UTF-16 unit.
char32_t codePointAt(QStringView text, qsizetype& i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        ++i;
        return QChar::surrogateToUcs4(text[i - 1], text[i]);
    }
    return text[i].unicode();
}

// Appends `c` without its accents: its canonical decomposition, taken apart down to single
// characters, less the combining marks. Character by character, so the work grows with the
// text: QString::normalized() rewrites the string in place for every character it decomposes,
// which took minutes for a mebibyte of accented text.
void appendWithoutMarks(QString& out, char32_t c)
{
    if (QChar::decompositionTag(c) == QChar::Canonical) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i)
            appendWithoutMarks(out, codePointAt(parts, i));
        return;
    }
    if (isMark(c))
        return;
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}

} // namespace

QString fold(QStringView text)
{
    // The text as the store holds it: a lone surrogate is stored as U+FFFD.
    const QString stored = text.isValidUtf16() ? text.toString() : QString::fromUtf8(text.toUtf8());
    QString kept;
    kept.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i)
        appendWithoutMarks(kept, codePointAt(stored, i));
    return kept.toCaseFolded();
}

void create(Database& database)
{
    database.execute(createTable);
    database.execute("CREATE TABLE clip_search_state (builtUpTo INTEGER NOT NULL, target INTEGER NOT NULL)");
    // The ids of the clips the index holds: FTS5 without its own copy of the text cannot say.
    database.execute("CREATE TABLE clip_search_entry (id INTEGER PRIMARY KEY)");
    database.execute("INSERT INTO clip_search_state (builtUpTo, target) SELECT 0, COALESCE(MAX(id), 0) FROM clip");
}

bool isComplete(Database& database)
{
    const Progress state = progress(database);
    return state.builtUpTo >= state.target;
}

void add(Database& database, qint64 id, const QString& text, const std::optional<QString>& application)
{
    // A clip stored now has a larger id than any other: it is always indexed at once.
    addFolded(database, id, text, application);
}

void removeRows(Database& database, Query& rows)
{
    while (rows.next()) {
        const qint64 id = rows.integer(0);
        if (!rows.isText(1) || !forgetEntry(database, id))
            continue;
        std::optional<QString> application;
        if (const std::optional<QString> name = optionalText(rows, 2))
            application = fold(*name);
        database.query(deleteEntry).bind(id, fold(rows.text(1)), application).run();
    }
}

void removeAllButPinned(Database& database)
{
    database.execute("DELETE FROM clip_search_entry WHERE id NOT IN (SELECT id FROM clip WHERE isPinned = 1)");
    database.execute("INSERT INTO clip_search (clip_search) VALUES ('delete-all')");
    Query pinned = database.query("SELECT clip.id, text, sourceAppName FROM clip "
                                  "JOIN clip_search_entry ON clip_search_entry.id = clip.id WHERE isPinned = 1");
    while (pinned.next()) {
        if (pinned.isText(1))
            addFolded(database, pinned.integer(0), pinned.text(1), optionalText(pinned, 2));
    }
}

int build(Database& database, int count)
{
    const Progress state = progress(database);
    if (state.builtUpTo >= state.target)
        return 0;
    int indexed = 0;
    qint64 last = state.builtUpTo;
    {
        Query rows = database.query(
            "SELECT id, text, sourceAppName FROM clip WHERE id > ? AND id <= ? ORDER BY id LIMIT ?");
        rows.bind(state.builtUpTo, state.target, qint64(count));
        while (rows.next()) {
            last = rows.integer(0);
            if (rows.isText(1))
                addFolded(database, last, rows.text(1), optionalText(rows, 2));
            ++indexed;
        }
    }
    // A short batch was the last one.
    const qint64 builtUpTo = indexed < count ? state.target : last;
    database.query("UPDATE clip_search_state SET builtUpTo = ?").bind(builtUpTo).run();
    return indexed;
}

QList<ClipItem> search(Database& database, const ClipQuery& query, int limit, const std::optional<ClipItem>& after)
{
    if (limit <= 0)
        return {};
    const Cursor from = startAfter(after);
    const Cursor everything{QString(), 0};
    const QString needle = clipLists::normalizedSearch(query);
    if (needle.isEmpty())
        return scan(database, query, limit, from, everything);
    const QString match = matchExpression(fold(needle));
    if (match.isEmpty())
        return scan(database, query, limit, from, oldestOfNewest(database, shortSearchScope));
    if (!isComplete(database))
        return scan(database, query, limit, from, everything);
    return searchIndexed(database, query, match, limit, from);
}

QString matchExpression(const QString& folded)
{
    const QList<QStringView> points = codePoints(folded);
    const qsizetype trigrams = points.size() - 2;
    if (trigrams < 1)
        return {};
    const qsizetype used = std::min(trigrams, maxTrigrams);
    QStringList terms;
    for (qsizetype k = 0; k < used; ++k) {
        // Spread over the search, the first and the last trigram always among them.
        const qsizetype start = used == 1 ? 0 : k * (trigrams - 1) / (used - 1);
        QString trigram;
        for (qsizetype j = start; j < start + 3; ++j)
            trigram += points[j];
        terms.append(QLatin1Char('"') + trigram.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    }
    return terms.join(QStringLiteral(" AND "));
}

} // namespace vantor::ClipSearchIndex
