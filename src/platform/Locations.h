#pragma once

#include <QFile>
#include <QString>

namespace vantor::platform {

// Where Vantor keeps its files. The environment variables named below override the
// XDG defaults, for tests and portable use. Neither function creates anything.

// $VANTOR_DATA_DIR, else $XDG_DATA_HOME/Vantor (default ~/.local/share/Vantor).
QString dataDirectory();

// $VANTOR_CONFIG_DIR, else $XDG_CONFIG_HOME/Vantor (default ~/.config/Vantor).
QString configDirectory();

// Creates `path` and missing parents; the last component is created with mode 0700. An
// existing directory keeps its mode: it may be the user's own. `created` tells whether
// this call made the last component. Returns an empty string on success, else a
// description of what failed.
QString makePrivateDirectory(const QString& path, bool* created = nullptr);

// Creates `file`'s path as a new file with mode 0600 from the start and opens it for
// writing. Fails when anything (a file, a symbolic link) is already there.
bool openNewPrivateFile(QFile& file);

} // namespace vantor::platform
