#pragma once

#include <QStringList>

#include <cstdio>

namespace vantor::cli {

// Exit codes of the command line.
enum ExitCode { Success = 0, Failure = 1, UsageError = 2 };

// Runs one subcommand (arguments without the program name) and returns the exit code.
// Output goes to `out`, errors to `err`, one clear line each.
int run(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace vantor::cli
