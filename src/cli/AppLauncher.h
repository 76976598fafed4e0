#pragma once

namespace vantor::cli {

// Replaces this process with the background application, which is installed beside the
// command line (in the build tree, in the same folder). `argv` is passed on unchanged, so
// the application keeps the name it was started under. Returns only when that failed,
// with the exit code after printing why.
int execApplication(char** argv);

} // namespace vantor::cli
