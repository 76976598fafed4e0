#pragma once

#include "clipboard/ClipItem.h"

namespace vantor {

// The one-line title of a clip as a history row shows it: the file name for files,
// `imageTitle` for images, else the text trimmed with its line feeds turned into spaces.
// Bidirectional controls are shown as escapes (withVisibleBidiControls).
QString clipTitle(const ClipItem& item, const QString& imageTitle);

// `text` with each bidirectional embedding, override and isolate (U+202A to U+202E,
// U+2066 to U+2069) written as a visible escape such as "\u202E", so that copied text
// cannot reorder how it or the rest of a row reads ("txt.exe" shown as "exe.txt").
QString withVisibleBidiControls(const QString& text);

// `text` when it has at most `keep` user-perceived characters, else its first `keep`
// followed by "…".
QString elided(const QString& text, int keep);

} // namespace vantor
