#pragma once

#include "Workspace.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace vantor::platform {

// What identification and display need from one application's desktop file.
struct DesktopEntry {
    QString id; // desktop-file id without ".desktop": "org.gnome.Terminal", "kde4-okular"
    QString filePath;
    QString name; // Name, in the index's locale where the file has a translation
    QString icon; // icon theme name or absolute path
    QString startupWmClass;
    QString execProgram; // program of Exec as written ("firefox", "/opt/x/bin/x")
    QString tryExecProgram;
    bool noDisplay = false;
    bool hidden = false;
    bool terminal = false;
};

// What a window tells about the program behind it.
struct WindowClues {
    QString gtkApplicationId; // _GTK_APPLICATION_ID
    QString wmInstance; // WM_CLASS instance
    QString wmClass; // WM_CLASS class
    qint64 pid = 0; // _NET_WM_PID of a local client; 0 when unknown
};

// The installed applications' desktop files, indexed by desktop-file id and by what
// windows expose (WM_CLASS, the executable). Directories are read on first use and read
// again when one of them changes. Not thread-safe: use it from one thread.
class DesktopEntries {
public:
    // `applicationDirs`: the "applications" directories, the most important first.
    // `locale`: a POSIX locale name ("de_DE.UTF-8", "sr_RS@latin") choosing Name[xx].
    explicit DesktopEntries(QStringList applicationDirs = defaultApplicationDirs(),
                            QString locale = defaultMessagesLocale());

    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry's applications.
    static QStringList defaultApplicationDirs();
    // The locale for messages: $LC_ALL, else $LC_MESSAGES, else $LANG.
    static QString defaultMessagesLocale();

    std::optional<DesktopEntry> entry(const QString& id) const;
    // The installed application's display name (its id where the file names none); none when
    // no file has this id.
    std::optional<QString> displayName(const QString& id) const;
    // The installed application's icon theme name or absolute icon path; empty if unknown.
    QString iconName(const QString& id) const;

    // The applications a user can start from the desktop's menu (neither NoDisplay nor
    // Hidden), sorted by name.
    QList<DesktopEntry> applications() const;

    // Each returns a desktop-file id, or an empty string when no file matches.
    QString idForApplicationId(const QString& applicationId) const;
    QString idForWmClass(const QString& instance, const QString& wmClass) const;
    QString idForExecutable(const QString& path) const;

    // The application behind a window: the matching desktop file's id, name and icon,
    // else the WM_CLASS class as id and name.
    RunningApplication applicationFor(const WindowClues& clues) const;

    // Parses one desktop file; none for unreadable files and for anything but applications.
    static std::optional<DesktopEntry> parseFile(const QString& path, const QString& id,
                                                 const QString& locale);

private:
    struct DirStamp {
        QString path;
        qint64 seconds = -1; // -1: the directory did not exist
        qint64 nanoseconds = 0;
        bool operator==(const DirStamp&) const = default;
    };

    void ensureCurrent() const;
    bool directoriesChanged() const;
    void load() const;
    void scanDirectory(const QString& dir, const QString& idPrefix, QSet<QString>& seen) const;
    void addEntry(DesktopEntry entry) const;
    void ensureExecutableIndex() const;
    void indexProgram(const QString& program, const DesktopEntry& entry) const;
    static DirStamp stampOf(const QString& path);

    QStringList m_dirs;
    QString m_locale;

    mutable bool m_loaded = false;
    mutable QList<DirStamp> m_stamps;
    mutable QHash<QString, DesktopEntry> m_entries; // by id
    mutable QStringList m_order; // ids by precedence
    mutable QHash<QString, QString> m_idByLowerId;
    mutable QHash<QString, QString> m_idByWmClass;
    mutable QHash<QString, QString> m_idByLowerWmClass;
    mutable bool m_executablesIndexed = false;
    mutable QHash<QString, QString> m_idByExecutable; // canonical path -> id
    mutable QHash<QString, QString> m_idByProgramName; // file name -> id
};

} // namespace vantor::platform
