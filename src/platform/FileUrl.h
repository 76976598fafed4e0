#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace vantor::platform {

// The absolute, normalised path of a file on this machine that `url` names: "file:///path"
// or "file://localhost/path". Nothing for other schemes and hosts, relative or empty paths,
// paths with a NUL or bytes that are not UTF-8, and URLs with user, port, query or fragment.
std::optional<QString> localFilePath(const QUrl& url);

} // namespace vantor::platform
