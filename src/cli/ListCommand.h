#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipStore.h"

#include <QByteArray>
#include <QList>

#include <cstdio>
#include <functional>
#include <optional>

namespace vantor::cli {

// Runs `read` on the history, opened for reading only; a missing history is an empty one, since
// reading must not create files. False, with the reason printed, when it cannot be read.
bool readStore(std::FILE* err, const std::function<void(ClipStore&)>& read);

// The `limit` newest clips and the older pinned ones, read without changing anything on disk;
// no history file is an empty history. std::nullopt after printing why it cannot be read.
std::optional<QList<ClipItem>> readHistory(int limit, std::FILE* err);

// One line per clip: id, category, a pinned flag and the row title, made safe for a terminal.
QByteArray formatPlainList(const QList<ClipItem>& items);

// A JSON array with the clip record's fields under their column names.
QByteArray formatJsonList(const QList<ClipItem>& items);

// A title reduced to one line of at most `maxCharacters` user-perceived characters, with
// control characters (which could drive the terminal) replaced and bidirectional controls
// (which could reorder the line) shown as escapes.
QString terminalPreview(const QString& title, int maxCharacters);

} // namespace vantor::cli
