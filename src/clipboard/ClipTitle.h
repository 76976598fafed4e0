#pragma once

#include "clipboard/ClipItem.h"

namespace vantor {

// The one-line title of a clip as a history row shows it: the file name for files,
// `imageTitle` for images, else the text trimmed with its line feeds turned into spaces.
QString clipTitle(const ClipItem& item, const QString& imageTitle);

// `text` when it has at most `keep` user-perceived characters, else its first `keep`
// followed by "…".
QString elided(const QString& text, int keep);

} // namespace vantor
