#pragma once

#include "settings/SettingTypes.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace vantor {

// Tells secrets that arrive without a secret hint by their form: key blocks, signed tokens,
// the access tokens of well-known services, addresses and settings lines that carry a
// password, payment card numbers. Every test is a linear scan without backtracking, over at
// most scanLimit characters, so a copy of any size costs a bounded time.
class SecretRecognizer {
public:
    // Characters looked at from the start of a text: secrets are copied on their own or in a
    // few lines around them, not at the end of a long document.
    static constexpr qsizetype scanLimit = 32 * 1024;

    // The first of `kinds` (in the order of allCases<SecretKind>) that `text` holds;
    // std::nullopt for everyday text.
    static std::optional<SecretKind> recognize(QStringView text, const QList<SecretKind>& kinds);

    static bool holdsPrivateKey(QStringView text);
    static bool holdsWebToken(QStringView text);
    static bool holdsServiceToken(QStringView text);
    static bool holdsPasswordUrl(QStringView text);
    static bool holdsSecretAssignment(QStringView text);
    static bool holdsCardNumber(QStringView text);
};

} // namespace vantor
