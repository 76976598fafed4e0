#include "cli/CommandLine.h"

namespace vantor::cli {

int run(const QStringList&, std::FILE*, std::FILE*) { return Success; }
bool isCommand(const QStringList&) { return true; }

} // namespace vantor::cli
