#include "settings/SettingsStore.h"
#include "common/FileLock.h"
#include "common/Log.h"
#include "common/OwnFiles.h"

#include "platform/Locations.h"
#include "settings/SettingCodec.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vantor {

namespace {

using Outcome = SettingsFileRead::Outcome;

// Writers hold the lock for the few milliseconds of one rewrite; one that holds it much
// longer is stopped or stuck, and the change is refused rather than the caller frozen.
constexpr int lockWaitMs = 3000;

// Saturates instead of invoking undefined behaviour for values outside the range.
qint64 toInteger(double number)
{
    if (std::isnan(number))
        return 0;
    if (number >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (number <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(number);
}

qint64 toInteger(quint64 number)
{
    constexpr auto max = static_cast<quint64>(std::numeric_limits<qint64>::max());
    return number > max ? std::numeric_limits<qint64>::max() : static_cast<qint64>(number);
}

bool isTrueString(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1");
}

qint64 parseInteger(const QString& text)
{
    bool ok = false;
    const qint64 integer = text.trimmed().toLongLong(&ok);
    if (ok)
        return integer;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? toInteger(number) : 0;
}

double parseDouble(const QString& text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

QString nearestExistingFolder(const QString& path)
{
    QString folder = path;
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return folder;
}

} // namespace

SettingsStore::SettingsStore(const QString& directory, QObject* parent) : QObject(parent), m_directory(directory)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SettingsStore::reloadSoon);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SettingsStore::reloadSoon);
    // Watched before the first reading, so that no change is missed in between.
    watch();
    load();
}

QString SettingsStore::filePath() const
{
    return m_directory + QStringLiteral("/settings.json");
}

QString SettingsStore::damagedFilePath() const
{
    return filePath() + QStringLiteral(".bad");
}

std::optional<SettingValue> SettingsStore::value(const QString& key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return *found;
}

bool SettingsStore::contains(const QString& key) const
{
    return m_values.contains(key);
}

QStringList SettingsStore::keys() const
{
    QStringList keys = m_values.keys();
    keys.sort();
    return keys;
}

bool SettingsStore::boolValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return false;
    return std::visit(
        [](const auto& v) -> bool {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, QString>)
                return isTrueString(v);
            else if constexpr (std::is_same_v<Kind, QStringList>)
                return false;
            else
                return v != 0;
        },
        *stored);
}

qint64 SettingsStore::integerValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return 0;
    return std::visit(
        [](const auto& v) -> qint64 {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, bool> || std::is_same_v<Kind, qint64>)
                return v;
            else if constexpr (std::is_same_v<Kind, quint64> || std::is_same_v<Kind, double>)
                return toInteger(v);
            else if constexpr (std::is_same_v<Kind, QString>)
                return parseInteger(v);
            else
                return 0;
        },
        *stored);
}

double SettingsStore::doubleValue(const QString& key) const
{
    const auto stored = value(key);
    if (!stored)
        return 0.0;
    return std::visit(
        [](const auto& v) -> double {
            using Kind = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<Kind, QString>)
                return parseDouble(v);
            else if constexpr (std::is_same_v<Kind, QStringList>)
                return 0.0;
            else
                return static_cast<double>(v);
        },
        *stored);
}

bool SettingsStore::set(const QString& key, const SettingValue& value)
{
    return write(key, value);
}

bool SettingsStore::remove(const QString& key)
{
    return write(key, std::nullopt);
}

bool SettingsStore::write(const QString& key, const std::optional<SettingValue>& value)
{
    const QHash<QString, SettingValue> before = m_values;
    // Other stores (the command line, the application) read, change and rewrite the same
    // file: without taking turns, one of two writers at once would undo the other's change.
    const QString directoryError = platform::makePrivateDirectory(m_directory);
    bool saved = false;
    {
        // Held only while the file is read and written: what follows a change (reported below)
        // may write again, and a second lock in this process would wait for the first.
        const FileLock lock(lockFilePath(), lockWaitMs);
        // The whole file is rewritten: what others changed in it since the last reading must
        // not be undone by values this store still holds for their keys.
        takeOverFile();
        if (value)
            m_values.insert(key, *value);
        else
            m_values.remove(key);
        m_unreadable.remove(key);
        m_unsaved.insert(key);
        if (!directoryError.isEmpty())
            failedToWrite(directoryError);
        else if (!lock.held())
            failedToWrite(QStringLiteral("%1 cannot be locked: another program holds it, or it cannot be made")
                              .arg(lockFilePath()));
        else
            saved = save();
    }
    reportChangesSince(before);
    return saved;
}

QString SettingsStore::lockFilePath() const
{
    return filePath() + QStringLiteral(".lock");
}

void SettingsStore::failedToWrite(const QString& reason)
{
    m_writeError = reason;
    qCWarning(lcSettings).noquote() << "Cannot save the settings:" << reason;
    Q_EMIT writeFailed(reason);
}

void SettingsStore::load()
{
    SettingsFileRead read = readSettingsFile(filePath(), m_directory);
    switch (read.outcome) {
    case Outcome::Missing:
        return;
    case Outcome::Empty:
        moveDamagedFileAside(QStringLiteral("the file is empty"));
        return;
    case Outcome::Damaged:
    case Outcome::TooLarge:
        moveDamagedFileAside(read.problem);
        return;
    case Outcome::Refused:
        // Not a file of ours (a pipe, a folder, a link out of the folder): left where it is.
        m_fileUnusable = true;
        qCWarning(lcSettings).noquote()
            << QStringLiteral("The settings file %1 is not read (%2); using defaults").arg(filePath(), read.problem);
        return;
    case Outcome::Read:
        adopt(std::move(read.contents));
        return;
    }
}

void SettingsStore::moveDamagedFileAside(const QString& reason)
{
    const QString problem
        = QStringLiteral("The settings file %1 is damaged (%2), using defaults;").arg(filePath(), reason);
    // rename(2) replaces an older copy in one step, so there is always at most one.
    const QByteArray from = QFile::encodeName(filePath());
    const QByteArray to = QFile::encodeName(damagedFilePath());
    if (std::rename(from.constData(), to.constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        qCWarning(lcSettings).noquote() << problem << "it could not be moved aside:" << cause;
        m_fileUnusable = true;
        return;
    }
    qCWarning(lcSettings).noquote() << problem << "it was moved to" << damagedFilePath();
}

void SettingsStore::reloadSoon()
{
    // A replace arrives as several events (a new file, a rename); one reading after the
    // burst is enough.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QMetaObject::invokeMethod(this, &SettingsStore::reload, Qt::QueuedConnection);
}

void SettingsStore::reload()
{
    m_reloadPending = false;
    const QHash<QString, SettingValue> before = m_values;
    // Watches first: a change made after the reading below is then seen as well.
    watch();
    takeOverFile();
    reportChangesSince(before);
}

void SettingsStore::takeOverFile()
{
    SettingsFileRead read = readSettingsFile(filePath(), m_directory);
    switch (read.outcome) {
    case Outcome::Missing:
    case Outcome::Empty:
        // A deleted file, or one that a writer has just truncated and is about to fill: the
        // values read before stay until a file with content appears. Falling back to the
        // defaults would tell every listener about a reset that the next write undoes, and
        // the next change made here writes the kept values back.
        return;
    case Outcome::Refused:
    case Outcome::TooLarge:
    case Outcome::Damaged:
        // Possibly a writer caught halfway: the last good values stay, and the file is left
        // as it is, to be taken as soon as it is good again.
        if (!m_fileUnusable) {
            m_fileUnusable = true;
            qCWarning(lcSettings).noquote()
                << QStringLiteral("The settings file %1 cannot be used (%2); keeping the settings read before")
                       .arg(filePath(), read.problem);
        }
        return;
    case Outcome::Read:
        m_fileUnusable = false;
        adopt(std::move(read.contents));
        return;
    }
}

void SettingsStore::adopt(SettingsContents contents)
{
    for (const QString& key : std::as_const(m_unsaved)) {
        contents.unreadable.remove(key);
        const auto kept = m_values.constFind(key);
        if (kept != m_values.constEnd())
            contents.values.insert(key, *kept);
        else
            contents.values.remove(key);
    }
    for (auto entry = contents.unreadable.constBegin(); entry != contents.unreadable.constEnd(); ++entry) {
        if (m_unreadable.value(entry.key()) != entry.value())
            qCWarning(lcSettings) << "Ignoring the unreadable setting" << entry.key();
    }
    m_values = std::move(contents.values);
    m_unreadable = std::move(contents.unreadable);
}

void SettingsStore::watch()
{
    // Until the folder exists, the nearest one above it is watched, to see it appear. After
    // each watch is in place the folders are looked at again, so one made in between is
    // not missed.
    for (QString folder = nearestExistingFolder(m_directory); folder != m_watchedFolder;
         folder = nearestExistingFolder(m_directory)) {
        if (m_watcher.directories().contains(m_watchedFolder))
            m_watcher.removePath(m_watchedFolder);
        m_watchedFolder = folder;
        if (!folder.isEmpty())
            m_watcher.addPath(folder);
    }
    // A file replaced by rename is a new file: watch the one there now. Its watch sees
    // writes in place, which the folder's watch does not report.
    const QStringList files = m_watcher.files();
    if (!files.isEmpty())
        m_watcher.removePaths(files);
    if (QFileInfo(filePath()).isFile())
        m_watcher.addPath(filePath());
}

void SettingsStore::reportChangesSince(const QHash<QString, SettingValue>& before)
{
    QStringList keys;
    for (auto entry = before.constBegin(); entry != before.constEnd(); ++entry) {
        const auto now = m_values.constFind(entry.key());
        if (now == m_values.constEnd() || !sameSetting(*now, entry.value()))
            keys.append(entry.key());
    }
    for (auto entry = m_values.constBegin(); entry != m_values.constEnd(); ++entry) {
        if (!before.contains(entry.key()))
            keys.append(entry.key());
    }
    if (keys.isEmpty())
        return;
    keys.sort();
    Q_EMIT changed(keys);
}

bool SettingsStore::save()
{
    // Vantor replaces only files of its own kind; a pipe or a link out of the folder that
    // someone put there stays.
    QString obstacle;
    const QByteArray target = ownFiles::replaceTarget(filePath(), m_directory, &obstacle);
    if (target.isEmpty()) {
        failedToWrite(QStringLiteral("%1 is left as it is (%2)").arg(filePath(), obstacle));
        return false;
    }
    // A full disk or a write error leaves the old file in place, never a shortened one.
    const QString error = ownFiles::replaceFile(target, QJsonDocument(toJson()).toJson(QJsonDocument::Indented), true);
    if (!error.isEmpty()) {
        failedToWrite(error);
        return false;
    }
    m_unsaved.clear();
    m_fileUnusable = false;
    m_writeError.clear();
    return true;
}

QJsonObject SettingsStore::toJson() const
{
    QJsonObject object = m_unreadable;
    for (auto entry = m_values.constBegin(); entry != m_values.constEnd(); ++entry)
        object.insert(entry.key(), encodeSetting(entry.value()));
    return object;
}

} // namespace vantor
