#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace vantor::test {

QString sourcePath(const QString& relative)
{
    return qEnvironmentVariable("VANTOR_SOURCE_DIR") + QStringLiteral("/tests/") + relative;
}

QString binaryPath(const QString& relative)
{
    return qEnvironmentVariable("VANTOR_BINARY_DIR") + QLatin1Char('/') + relative;
}

ProgramOutput runProgram(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(timeoutMs)) << program.toStdString() << " did not finish";
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QString makeTempDir(QTemporaryDir& dir)
{
    EXPECT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    return dir.path();
}

} // namespace vantor::test
