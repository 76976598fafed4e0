#include "cli/AppLauncher.h"

#include "cli/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace vantor::cli {

namespace {

constexpr const char* applicationName = "vantor-app";

// The folder of this executable, with symbolic links resolved: a link to `vantor` in
// ~/.local/bin still finds the application next to the real file.
std::string ownFolder()
{
    char path[PATH_MAX];
    if (::realpath("/proc/self/exe", path) == nullptr)
        return {};
    std::string folder(path);
    folder.erase(folder.rfind('/'));
    return folder;
}

} // namespace

int execApplication(char** argv)
{
    const std::string folder = ownFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "vantor: cannot find where this program is installed: %s\n", std::strerror(errno));
        return Failure;
    }
    // Installed: bin/vantor and libexec/vantor/vantor-app; built: both in one folder.
    const std::string candidates[] = {
        folder + "/" VANTOR_APP_FOLDER_FROM_CLIENT "/" + applicationName,
        folder + "/" + applicationName,
    };
    int failure = ENOENT;
    for (const std::string& candidate : candidates) {
        ::execv(candidate.c_str(), argv);
        if (errno != ENOENT)
            failure = errno;
    }
    std::fprintf(stderr, "vantor: cannot start the background application %s: %s\n", candidates[0].c_str(),
                 std::strerror(failure));
    return Failure;
}

} // namespace vantor::cli
