// The file-list formats of the clipboard and of drops: whatever the bytes, parsing never
// crashes, a local file found has an absolute path without a NUL, and the paths of a list
// survive being written as a list and parsed again.
#include "FuzzSupport.h"

#include "platform/FileUrl.h"
#include "platform/selection/UriList.h"

using namespace vantor;
namespace UriList = vantor::platform::selection::UriList;

namespace {

QStringList localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (const std::optional<QString> path = platform::localFilePath(url)) {
            VANTOR_FUZZ_CHECK(path->startsWith(QLatin1Char('/')));
            VANTOR_FUZZ_CHECK(!path->contains(QChar(0)));
            paths.append(*path);
        }
    }
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList paths = localPaths(UriList::parse(bytes));
    localPaths(UriList::parseGnomeCopiedFiles(bytes));
    UriList::containsLocalFile(UriList::parse(bytes));
    if (!paths.isEmpty()) {
        VANTOR_FUZZ_CHECK(localPaths(UriList::parse(UriList::forFiles(paths))) == paths);
        VANTOR_FUZZ_CHECK(localPaths(UriList::parseGnomeCopiedFiles(UriList::gnomeCopiedFilesForFiles(paths))) == paths);
    }
    return 0;
}
