#include "PackageFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

namespace vantor::test {

QStringList expectedInstalledFiles()
{
    // Sorted, as filesBelow() lists them.
    return {
        QStringLiteral("usr/bin/vantor"),
        QStringLiteral("usr/lib/systemd/user/vantor.service"),
        QStringLiteral("usr/libexec/vantor/vantor-app"),
        QStringLiteral("usr/share/applications/app.vantor.Vantor.desktop"),
        QStringLiteral("usr/share/bash-completion/completions/vantor"),
        QStringLiteral("usr/share/dbus-1/services/app.vantor.Vantor.service"),
        QStringLiteral("usr/share/doc/vantor/changelog.gz"),
        QStringLiteral("usr/share/doc/vantor/copyright"),
        QStringLiteral("usr/share/fish/vendor_completions.d/vantor.fish"),
        QStringLiteral("usr/share/icons/hicolor/scalable/apps/app.vantor.Vantor.svg"),
        QStringLiteral("usr/share/man/man1/vantor.1.gz"),
        QStringLiteral("usr/share/metainfo/app.vantor.Vantor.metainfo.xml"),
        QStringLiteral("usr/share/zsh/vendor-completions/_vantor"),
    };
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs,
                   const QProcessEnvironment& environment, const QString& workingDirectory)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(10000)) {
        result.output = program + QStringLiteral(" did not start");
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.output = program + QStringLiteral(" did not finish");
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace vantor::test
