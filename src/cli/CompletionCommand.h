#pragma once

#include <QStringList>

#include <cstdio>

namespace vantor::cli {

// `vantor __complete WORD...`: what the last word (the one being typed, maybe empty) may
// become after the words before it, one candidate a line as "candidate<TAB>what it is", or
// the single line "@files" where a file or folder is wanted. The shells' completion scripts
// print what this says, so they follow the command table, the settings, the history and the
// shelf without being changed. Never fails: what cannot be read offers nothing.
int completeCommand(const QStringList& words, std::FILE* out);

} // namespace vantor::cli
