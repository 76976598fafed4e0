// Icon themes: whatever a theme's index.theme holds (sizes, folders, themes it inherits,
// itself included), finding an icon never crashes and ends.
#include "FuzzSupport.h"

#include "platform/IconThemeFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vantor;
using namespace vantor::platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir folder;
    static const QString icons = folder.path() + QStringLiteral("/icons");
    static const bool made = QDir().mkpath(icons + QStringLiteral("/fuzz/48x48/apps"))
                          && QDir().mkpath(icons + QStringLiteral("/fuzz/scalable/apps"))
                          && QFile(icons + QStringLiteral("/fuzz/48x48/apps/edit-copy.png")).open(QIODevice::WriteOnly)
                          && QFile(icons + QStringLiteral("/fuzz/scalable/apps/edit-copy.svg")).open(QIODevice::WriteOnly);
    VANTOR_FUZZ_CHECK(made);
    {
        QFile file(icons + QStringLiteral("/fuzz/index.theme"));
        VANTOR_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const IconThemeFiles themes({QStringLiteral("fuzz")}, {icons});
    for (const int pixels : {0, 16, 48, 4096})
        themes.find(QStringLiteral("edit-copy"), pixels);
    themes.find(QStringLiteral("missing"), 48);
    return 0;
}
