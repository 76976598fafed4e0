#pragma once

#include "settings/SettingTypes.h"

#include <QString>

namespace vantor {

// What the toast says when a copy was not stored because it looked like a secret of `kind`,
// localised.
QString secretSkippedNotice(SecretKind kind);

// The toast's action that stores that one copy all the same, localised.
QString saveSkippedSecretAction();

} // namespace vantor
