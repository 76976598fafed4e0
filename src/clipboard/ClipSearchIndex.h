#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipQuery.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vantor {

class Database;
class Query;

// The full-text index of the history: the trigrams of each clip's text and application name,
// in the FTS5 table "clip_search". It finds the clips that may match a search of three or
// more characters without reading every clip; the caller still tests each one it found, so
// the index only has to find every match, never only matches.
//
// The table keeps no copy of the text (that would double the file): an entry is removed by
// giving the values it was added with again, which fold() derives from the clip's row. An
// entry left behind by a clip deleted some other way finds nothing, since clip ids are never
// used again.
//
// An existing history is indexed in the background, a batch at a time: the clips up to
// "builtUpTo" and those after "target" (stored since the index was made) are indexed.
// Every function runs inside the caller's transaction on the store's connection.
namespace ClipSearchIndex {

// What the index holds of a text: decomposed, without accents and other combining marks,
// case-folded. A clip that matches a search with composed or decomposed accents, in any
// case, holds every trigram of the search's folded form.
QString fold(QStringView text);

// Creates the index empty, with every clip stored so far left to build().
void create(Database& database);

// Whether every clip is indexed, so that a search may rely on the index.
bool isComplete(Database& database);

// Indexes one clip that was just stored.
void add(Database& database, qint64 id, const QString& text, const std::optional<QString>& application);

// Takes out the entries of the clips that `rows` lists ("id", "text", "sourceAppName"), before
// they are deleted.
void removeRows(Database& database, Query& rows);

// Empties the index before every unpinned clip is deleted; the pinned clips stay indexed.
void removeAllButPinned(Database& database);

// Indexes up to `count` clips not indexed yet; the number it indexed, 0 once complete.
int build(Database& database, int count);

// Searches of fewer characters look only at this many of the newest clips.
inline constexpr int shortSearchScope = 10000;

// Up to `limit` clips that match `query` as the panel's search does, newest first, all listed
// after `after` when given (older, or as old with a smaller id). A search of three or more
// characters reads the clips that the index found once it is complete, and every clip until
// then; a shorter one reads the newest shortSearchScope clips.
QList<ClipItem> search(Database& database, const ClipQuery& query, int limit, const std::optional<ClipItem>& after);

// The FTS5 query that finds every clip holding the trigrams of `folded`; empty for a text of
// fewer than three characters, which trigrams cannot find.
QString matchExpression(const QString& folded);

} // namespace ClipSearchIndex

} // namespace vantor
