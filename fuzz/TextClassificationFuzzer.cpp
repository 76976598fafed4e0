// Telling what a copied text is (colour, link, code, a secret): whatever the text, with
// unpaired surrogates and any length, the decisions never crash and take the same answer
// twice.
#include "FuzzSupport.h"

#include "clipboard/Categorizer.h"
#include "clipboard/SecretRecognizer.h"
#include "settings/SettingTypes.h"

using namespace vantor;
using namespace vantor::Categorizer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::bytesOf(data + 1, size - 1);
    // Half the inputs as UTF-16 code units as they are, lone surrogates included.
    const QString text = (data[0] & 1) ? QString::fromUtf8(bytes)
                                       : QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
    const std::optional<QString> source = (data[0] & 2) ? std::optional<QString>(QStringLiteral("code")) : std::nullopt;
    const ClipCategory category = categorize(text, source);
    VANTOR_FUZZ_CHECK(categorize(text, source) == category);
    isHexColor(text);
    isURL(text);
    trimmed(text);
    const QList<SecretKind> kinds = allCases<SecretKind>();
    const std::optional<SecretKind> secret = SecretRecognizer::recognize(text, kinds);
    VANTOR_FUZZ_CHECK(SecretRecognizer::recognize(text, kinds) == secret);
    if (secret)
        VANTOR_FUZZ_CHECK(SecretRecognizer::recognize(text, {*secret}) == secret);
    return 0;
}
