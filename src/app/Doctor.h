#pragma once

#include <QProcessEnvironment>

#include <cstdio>

namespace vantor {

// `vantor doctor`: what Vantor finds about this session and its own files, one line per
// fact starting with "ok" or "problem", for a bug report: the display server, the backend
// and why, the keyboard, the clipboard manager's role, the data folder and its mode, the
// history's health (read only) and what starts Vantor at login. Returns 1 when anything is
// a problem, else 0.
int runDoctor(const QProcessEnvironment& environment, std::FILE* out);

// `vantor --version`: the version and the backend Vantor would use here, with why; starts
// nothing.
int printVersion(const QProcessEnvironment& environment, std::FILE* out);

} // namespace vantor
