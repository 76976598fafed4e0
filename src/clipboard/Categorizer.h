#pragma once

#include "clipboard/ClipCategory.h"

#include <QSet>
#include <QString>

#include <optional>

namespace vantor {

// Decides the category of a clip that arrived as text. Stateless; callable from any thread.
// Colour codes and web addresses are recognised by content; code only by where it came from.
namespace Categorizer {

ClipCategory categorize(const QString& text, const std::optional<QString>& sourceAppId);

// "#" followed by exactly 3, 6 or 8 hexadecimal digits (ASCII or fullwidth).
bool isHexColor(const QString& text);

// An http or https URL with a host, on one line and without spaces.
bool isURL(const QString& text);

// Application ids whose copied text counts as code: editors, IDEs and every terminal of
// terminalAppIds(). Case-sensitive.
const QSet<QString>& codeSourceBundleIDs();

// Application ids of terminals, which paste with Ctrl+Shift+V. Case-sensitive.
const QSet<QString>& terminalAppIds();

// `text` without white space and line breaks at either end.
QString trimmed(const QString& text);

// True for U+000A..U+000D, U+0085, U+2028 and U+2029.
bool isLineBreak(char32_t codePoint);

} // namespace Categorizer

} // namespace vantor
