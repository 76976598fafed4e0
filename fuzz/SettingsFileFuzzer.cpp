// The settings file: whatever the bytes, reading never crashes, and every value read is
// written and read back as the same value of the same kind.
#include "FuzzSupport.h"

#include "settings/SettingCodec.h"
#include "settings/SettingsFile.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SettingsFileRead read = parseSettings(fuzz::bytesOf(data, size));
    if (read.outcome != SettingsFileRead::Outcome::Read)
        return 0;
    QJsonObject written;
    for (auto entry = read.contents.values.constBegin(); entry != read.contents.values.constEnd(); ++entry)
        written.insert(entry.key(), encodeSetting(entry.value()));
    const SettingsFileRead again = parseSettings(QJsonDocument(written).toJson(QJsonDocument::Indented));
    VANTOR_FUZZ_CHECK(again.outcome == SettingsFileRead::Outcome::Read);
    VANTOR_FUZZ_CHECK(again.contents.unreadable.isEmpty());
    VANTOR_FUZZ_CHECK(again.contents.values.size() == read.contents.values.size());
    for (auto entry = read.contents.values.constBegin(); entry != read.contents.values.constEnd(); ++entry)
        VANTOR_FUZZ_CHECK(sameSetting(again.contents.values.value(entry.key()), entry.value()));
    return 0;
}
