#pragma once

#include <QStringView>

// Settings lines that hand a secret to a key named for one: `DB_PASSWORD=…`, `token: …`,
// `"apiKey": "…"`, `export GITHUB_TOKEN=…`.
namespace vantor::SecretAssignment {

// Whether `line` (one line, or one part of a connection string) assigns a literal value to
// a key that names a secret. A reference (`$VAR`, `${…}`, `<your token>`), a type name, a
// redaction (`****`) or a call assigns none.
bool matches(QStringView line);

// Whether `name` is a name of a password as URL query parameters use it: password, passwd, pwd.
bool isPasswordName(QStringView name);

// Whether `value` stands in for a secret rather than being one: empty, a reference, a type
// name, a redaction, a call or a field of something else.
bool isPlaceholder(QStringView value);

} // namespace vantor::SecretAssignment
