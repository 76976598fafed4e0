#pragma once

#include "clipboard/ClipCategory.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor {
class ClipStore;
}

namespace vantor::test {

// A history of clips of every kind, several applications, composed and decomposed accents
// and emoji, with one match older than the newest 500 clips; stored in a minute each from
// minute(0) on.
void addSearchFixture(ClipStore& store);
// How many minutes the fixture took: later clips go after it.
inline constexpr int searchFixtureMinutes = 520;

struct SearchCase {
    const char* name;
    QString text;
    std::optional<ClipCategory> category;
    QStringList expected; // texts, newest first
};

// Searches over that history, with what they find.
const QList<SearchCase>& searchCases();

} // namespace vantor::test
