#pragma once

#include <QString>

namespace vantor::platform {

// Where Vantor keeps its files. The environment variables named below override the
// XDG defaults, for tests and portable use. Neither function creates anything.

// $VANTOR_DATA_DIR, else $XDG_DATA_HOME/Vantor (default ~/.local/share/Vantor).
QString dataDirectory();

// $VANTOR_CONFIG_DIR, else $XDG_CONFIG_HOME/Vantor (default ~/.config/Vantor).
QString configDirectory();

// Creates `path` and missing parents; the last component gets mode 0700.
// Returns an empty string on success, else a description of what failed.
QString makePrivateDirectory(const QString& path);

} // namespace vantor::platform
