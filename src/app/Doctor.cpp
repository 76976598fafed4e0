/*
 * Produces the report of `vantor doctor` and the text of `vantor --version`. runDoctor collects
 * AccessCheck results in a fixed order: the display variables, the chosen backend with its own
 * checks, the data folder's ownership and mode, the history database's integrity, and how Vantor
 * starts at login. It then prints one line per check and returns 1 when any check failed. Each
 * check carries a topic, an ok flag and a detail text. printVersion shares only the backend choice
 * with it.
 */
#include "app/Doctor.h"

#include "clipboard/ClipStore.h"
#include "platform/Locations.h"
#include "platform/PlatformFactory.h"
#include "settings/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace vantor {

namespace {

using platform::AccessCheck;

// The unit file name looked for inside each .wants folder of the user's systemd configuration.
const QString kSystemdUnit = QStringLiteral("vantor.service");

void print(std::FILE* out, const QString& text)
{
    // Converted to the locale's encoding so paths and messages show correctly in the terminal.
    std::fputs(text.toLocal8Bit().constData(), out);
}

AccessCheck displayCheck(const QProcessEnvironment& environment)
{
    const QString topic = QStringLiteral("display");
    QStringList found;
    // A variable counts as a display only when it is non-empty; when both are set, both are
    // listed, WAYLAND_DISPLAY first.
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const QString value = environment.value(QLatin1String(variable));
        if (!value.isEmpty())
            found << QStringLiteral("%1=%2").arg(QLatin1String(variable), value);
    }
    QStringList session;
    // The session variables are reported in both outcomes, with "(unset)" standing in for an empty
    // value, so the line always shows which session was seen.
    for (const char* variable : {"XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"}) {
        const QString value = environment.value(QLatin1String(variable));
        session << QStringLiteral("%1=%2").arg(QLatin1String(variable), value.isEmpty() ? QStringLiteral("(unset)") : value);
    }
    if (found.isEmpty()) {
        return {topic, false, QStringLiteral("no display: neither WAYLAND_DISPLAY nor DISPLAY is set (%1)")
                                  .arg(session.join(QStringLiteral(", ")))};
    }
    return {topic, true, (found + session).join(QStringLiteral(", "))};
}

QString modeText(mode_t mode)
{
    // Keeps the permission and special bits and prints them as four octal digits: a folder with
    // st_mode 040700 gives "0700".
    return QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0'));
}

// A folder or file of the history that others may read or change gives them the history.
std::optional<QString> openToOthers(const QString& path, const struct stat& status)
{
    // Ownership is tested before the mode, so a file owned by another user is reported even when
    // its mode is private.
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to user %2, not to you").arg(path).arg(status.st_uid);
    // 077 selects the group and other bits: mode 0750 leaves 050, which is a problem, while 0700
    // leaves 0 and passes.
    if ((status.st_mode & 077) != 0) {
        return QStringLiteral("%1 has mode %2: others on this computer can read or change the history; "
                              "run `chmod go= %1`")
            .arg(path, modeText(status.st_mode));
    }
    return std::nullopt;
}

AccessCheck dataFolderCheck(const QString& directory)
{
    const QString topic = QStringLiteral("data folder");
    struct stat status {};
    if (::stat(QFile::encodeName(directory).constData(), &status) != 0) {
        // A missing folder passes, because it is made at start-up; any other stat failure is
        // reported with the system's error text.
        if (errno == ENOENT)
            return {topic, true, QStringLiteral("%1 does not exist yet; Vantor makes it, private to you").arg(directory)};
        return {topic, false, QStringLiteral("%1: %2").arg(directory, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    if (!S_ISDIR(status.st_mode))
        return {topic, false, QStringLiteral("%1 is not a folder").arg(directory)};
    if (const std::optional<QString> problem = openToOthers(directory, status))
        return {topic, false, *problem};
    const QString database = directory + QStringLiteral("/history.sqlite");
    struct stat file {};
    // A missing database is not flagged here; storeCheck reports that case.
    if (::stat(QFile::encodeName(database).constData(), &file) == 0) {
        if (const std::optional<QString> problem = openToOthers(database, file))
            return {topic, false, *problem};
    }
    return {topic, true, QStringLiteral("%1 (mode %2, private to you)").arg(directory, modeText(status.st_mode))};
}

AccessCheck storeCheck(const QString& directory)
{
    const QString topic = QStringLiteral("history");
    const QString file = directory + QStringLiteral("/history.sqlite");
    // A fresh install with no history yet passes.
    if (!QFileInfo::exists(file))
        return {topic, true, QStringLiteral("no history yet (%1 does not exist)").arg(file)};
    try {
        // Opened read-only so that the check leaves the file unchanged. A StoreError thrown while
        // opening or checking ends up in the catch below.
        ClipStore store(directory, ClipStore::Access::ReadOnly);
        const QStringList problems = store.integrityProblems();
        if (!problems.isEmpty()) {
            // At most the first three problems are listed, joined by semicolons.
            return {topic, false, QStringLiteral("%1 is damaged: %2").arg(file, problems.mid(0, 3).join(QStringLiteral("; ")))};
        }
        return {topic, true, QStringLiteral("%1 passes SQLite's quick check").arg(file)};
    } catch (const StoreError& error) {
        return {topic, false, QStringLiteral("%1: %2").arg(file, error.message())};
    }
}

// `systemctl --user enable` links the unit into the .wants folder of the target it names.
QString enabledSystemdUnit()
{
    // Falls back to ~/.config when XDG_CONFIG_HOME is empty.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QDir units(config + QStringLiteral("/systemd/user"));
    for (const QString& wants : units.entryList({QStringLiteral("*.wants")}, QDir::Dirs)) {
        const QString link = units.filePath(wants + QLatin1Char('/') + kSystemdUnit);
        // isSymLink also catches a link whose target is missing, which exists() alone would not,
        // because exists() follows the link.
        if (QFileInfo(link).isSymLink() || QFileInfo::exists(link))
            return link;
    }
    return {};
}

AccessCheck loginCheck()
{
    const QString topic = QStringLiteral("start at login");
    const AutostartEntry autostart;
    const bool autostartOn = autostart.isEnabled();
    const QString unit = enabledSystemdUnit();
    // Both mechanisms being on is reported as a problem, and the message names both files.
    if (autostartOn && !unit.isEmpty()) {
        return {topic, false, QStringLiteral("both the autostart entry %1 and the systemd unit %2 start Vantor: "
                                             "turn \"Start at login\" off or run `systemctl --user disable vantor`")
                                  .arg(autostart.filePath(), unit)};
    }
    if (autostartOn)
        return {topic, true, QStringLiteral("the autostart entry %1").arg(autostart.filePath())};
    if (!unit.isEmpty())
        return {topic, true, QStringLiteral("the systemd user unit (%1)").arg(unit)};
    return {topic, true, QStringLiteral("off (no autostart entry at %1, no enabled systemd unit)").arg(autostart.filePath())};
}

} // namespace

int runDoctor(const QProcessEnvironment& environment, std::FILE* out)
{
    QList<AccessCheck> checks{displayCheck(environment)};
    const platform::BackendChoice choice = platform::chooseBackend(environment);
    // Without a backend its own access checks are skipped, and only the reason for the failed
    // choice is shown.
    if (choice.backend) {
        checks.append({QStringLiteral("backend"), true, QStringLiteral("%1: %2").arg(choice.backend->name(), choice.reason)});
        if (choice.waylandWithoutDataControl) {
            checks.append({QStringLiteral("wayland programs"), false,
                           QStringLiteral("copies made in Wayland-native programs can be missed (X11 sees them only "
                                          "while an X11 window has the focus); choose the \"GNOME on Xorg\" session "
                                          "at login for a complete history")});
        }
        // The backend's own checks follow directly after its line and any Wayland warning.
        checks.append(choice.backend->checkAccess());
    } else {
        checks.append({QStringLiteral("backend"), false, QStringLiteral("none: %1").arg(choice.reason)});
    }
    const QString directory = platform::dataDirectory();
    checks.append(dataFolderCheck(directory));
    checks.append(storeCheck(directory));
    checks.append(loginCheck());

    print(out, QStringLiteral("vantor %1\n").arg(QCoreApplication::applicationVersion()));
    bool allOk = true;
    for (const AccessCheck& check : checks) {
        // Every check is printed even after a failure; allOk only decides the exit status.
        allOk = allOk && check.ok;
        // "ok" is padded to the width of "problem" so the topics line up in a column.
        print(out, QStringLiteral("%1 %2: %3\n")
                       .arg(check.ok ? QStringLiteral("ok     ") : QStringLiteral("problem"), check.topic, check.detail));
    }
    return allOk ? 0 : 1;
}

int printVersion(const QProcessEnvironment& environment, std::FILE* out)
{
    // Returns 0 even when no backend could be chosen; the reason is printed in place of the name.
    const platform::BackendChoice choice = platform::chooseBackend(environment);
    print(out, QStringLiteral("vantor %1\nbackend: %2\n")
                   .arg(QCoreApplication::applicationVersion(),
                        choice.backend ? QStringLiteral("%1 (%2)").arg(choice.backend->name(), choice.reason)
                                       : QStringLiteral("none (%1)").arg(choice.reason)));
    return 0;
}

} // namespace vantor
