#include "app/SecretNotice.h"

namespace vantor {

QString secretSkippedNotice(SecretKind kind)
{
    switch (kind) {
    case SecretKind::PrivateKey:
        //% "Not saved: looks like a private key"
        return qtTrId("toast.secretSkipped.privateKey");
    case SecretKind::WebToken:
        //% "Not saved: looks like a sign-in token"
        return qtTrId("toast.secretSkipped.webToken");
    case SecretKind::ServiceToken:
        //% "Not saved: looks like an access token"
        return qtTrId("toast.secretSkipped.serviceToken");
    case SecretKind::PasswordUrl:
        //% "Not saved: looks like an address with a password"
        return qtTrId("toast.secretSkipped.passwordUrl");
    case SecretKind::SecretAssignment:
        //% "Not saved: looks like a password setting"
        return qtTrId("toast.secretSkipped.secretAssignment");
    case SecretKind::CardNumber:
        //% "Not saved: looks like a card number"
        return qtTrId("toast.secretSkipped.cardNumber");
    }
    Q_UNREACHABLE();
    return {};
}

QString saveSkippedSecretAction()
{
    //% "Save anyway"
    return qtTrId("toast.saveAnyway");
}

} // namespace vantor
