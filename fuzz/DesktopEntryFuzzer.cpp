// Desktop files: whatever one holds, reading it never crashes, and the index built from it
// answers every lookup by what windows tell.
#include "FuzzSupport.h"

#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vantor;
using namespace vantor::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString applications = folder.path() + QStringLiteral("/applications");
    static const bool made = QDir().mkpath(applications);
    VANTOR_FUZZ_CHECK(made);
    const QString path = applications + QStringLiteral("/org.example.Fuzz.desktop");
    {
        QFile file(path);
        VANTOR_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const std::optional<DesktopEntry> entry
        = DesktopEntries::parseFile(path, QStringLiteral("org.example.Fuzz"), QStringLiteral("sr_RS@latin"));
    // A fresh index each time: it reads its folders once.
    const DesktopEntries entries({applications}, QStringLiteral("de_DE.UTF-8"));
    entries.applications();
    entries.displayName(QStringLiteral("org.example.Fuzz"));
    entries.iconName(QStringLiteral("org.example.Fuzz"));
    if (entry) {
        entries.idForWmClass(entry->startupWmClass, entry->startupWmClass);
        entries.idForApplicationId(entry->name);
        entries.idForExecutable(entry->execProgram);
        entries.applicationFor(WindowClues{entry->name, entry->startupWmClass, entry->startupWmClass, 0});
    }
    return 0;
}
