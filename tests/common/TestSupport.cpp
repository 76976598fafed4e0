#include "TestSupport.h"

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

QString makeTempDir(QTemporaryDir& dir)
{
    EXPECT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    return dir.path();
}

} // namespace vantor::test
