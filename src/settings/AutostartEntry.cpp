#include "settings/AutostartEntry.h"

#include "platform/AutostartDesktopFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantor {

AutostartEntry::AutostartEntry(QString filePath, QString program)
    : m_filePath(std::move(filePath))
    , m_program(program.isEmpty() ? platform::launcherProgram(QCoreApplication::applicationDirPath())
                                  : std::move(program))
{
}

QString AutostartEntry::defaultPath()
{
    return platform::autostartEntryPath();
}

bool AutostartEntry::isEnabled() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(qint64(64) * 1024).trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Hidden") && line.mid(6).trimmed().startsWith('='))
            return line.mid(line.indexOf('=') + 1).trimmed() != "true";
    }
    return true;
}

AutostartEntry::Outcome AutostartEntry::setEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return {};
    return enabled ? write() : remove();
}

AutostartEntry::Outcome AutostartEntry::write()
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("cannot create the folder %1").arg(folder)};
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, QStringLiteral("%1: %2").arg(m_filePath, file.errorString())};
    }
    const QString text = platform::autostartEntryText(m_program);
    file.write(text.toUtf8());
    if (!file.commit())
        return {false, QStringLiteral("%1: %2").arg(m_filePath, file.errorString())};
    return {};
}

AutostartEntry::Outcome AutostartEntry::remove()
{
    QFile file(m_filePath);
    if (!file.remove())
        return {false, QStringLiteral("%1: %2").arg(m_filePath, file.errorString())};
    return {};
}

} // namespace vantor
