#include "PackageFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantor::test;

namespace {

// `cpack -G DEB` of this build, into a folder of its own. Building the package takes most of
// the time, so one test looks at all of it.
class DebianPackageTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_out = new QTemporaryDir;
        s_cpack = new ToolResult(runTool(QStringLiteral("cpack"),
                                         {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), s_out->path(),
                                          QStringLiteral("--config"), binaryPath(QStringLiteral("CPackConfig.cmake"))},
                                         600000, QProcessEnvironment::systemEnvironment(), binaryPath(QString())));
    }
    static void TearDownTestSuite()
    {
        delete s_cpack;
        delete s_out;
    }

    void SetUp() override
    {
        ASSERT_EQ(s_cpack->exitCode, 0) << s_cpack->output.toStdString();
        const QStringList packages = QDir(s_out->path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
        ASSERT_EQ(packages.size(), 1) << packages.join(u' ').toStdString();
        m_package = s_out->path() + QLatin1Char('/') + packages.first();
    }

    QString field(const QString& name) const
    {
        return runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_package, name}).output.trimmed();
    }

    // Package names only: "libc6 (>= 2.34), a | b" gives libc6, a and b.
    QStringList dependencies() const
    {
        QStringList names;
        for (const QString& alternative :
             field(QStringLiteral("Depends")).split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
            names << alternative.section(QLatin1Char('('), 0, 0).trimmed();
        return names;
    }

    static inline QTemporaryDir* s_out = nullptr;
    static inline ToolResult* s_cpack = nullptr;
    QString m_package;
};

// What a distribution's reviewer runs first: an error or a warning fails.
void expectLintianClean(const QString& package)
{
    if (QStandardPaths::findExecutable(QStringLiteral("lintian")).isEmpty())
        GTEST_SKIP() << "lintian is not installed (scripts/install-deps.sh installs it)";
    const ToolResult lintian = runTool(QStringLiteral("lintian"),
                                       {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                                        QStringLiteral("--tag-display-limit"), QStringLiteral("0"), package},
                                       300000);
    EXPECT_EQ(lintian.exitCode, 0) << lintian.output.toStdString();
    for (const QString& line : lintian.output.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(line.startsWith(QLatin1String("E:")) || line.startsWith(QLatin1String("W:"))) << line.toStdString();
}

// Every file readable by all and written only by root; programs and folders executable.
void expectDebianModes(const QString& package)
{
    const ToolResult contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), package});
    ASSERT_EQ(contents.exitCode, 0) << contents.output.toStdString();
    for (const QString& line : contents.output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        const QString& mode = fields[0];
        const QString path = fields.last();
        EXPECT_EQ(fields[1], QStringLiteral("root/root")) << line.toStdString();
        const bool executable = mode.startsWith(u'd') || path.startsWith(QLatin1String("./usr/bin/"))
            || path.startsWith(QLatin1String("./usr/libexec/"));
        EXPECT_EQ(mode.mid(1), executable ? QStringLiteral("rwxr-xr-x") : QStringLiteral("rw-r--r--")) << line.toStdString();
    }
}

TEST_F(DebianPackageTest, IsNamedDependsOnWhatItLoadsHoldsTheInstallationAndPassesLintian)
{
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("vantor"));
    EXPECT_EQ(field(QStringLiteral("Version")), QStringLiteral(VANTOR_VERSION));
    EXPECT_EQ(
        QFileInfo(m_package).fileName(),
        QStringLiteral("vantor_%1_%2.deb").arg(QStringLiteral(VANTOR_VERSION), field(QStringLiteral("Architecture"))));
    EXPECT_FALSE(field(QStringLiteral("Maintainer")).isEmpty());

    const QStringList depends = dependencies();
    const QStringList needed = {
        // linked, found by dpkg-shlibdeps
        QStringLiteral("libc6"),
        QStringLiteral("libqt6core6"),
        QStringLiteral("libqt6gui6"),
        QStringLiteral("libqt6qml6"),
        QStringLiteral("libqt6quick6"),
        QStringLiteral("libqt6dbus6"),
        QStringLiteral("libqt6widgets6"),
        QStringLiteral("libsqlite3-0"),
        QStringLiteral("libxcb1"),
        QStringLiteral("libxcb-xfixes0"),
        QStringLiteral("libxcb-record0"),
        QStringLiteral("libxcb-xtest0"),
        QStringLiteral("libxcb-shape0"),
        QStringLiteral("libxkbcommon-x11-0"),
        QStringLiteral("libcanberra0"),
        QStringLiteral("libglib2.0-0"),
        // loaded at run time
        QStringLiteral("qml6-module-qtquick"),
        QStringLiteral("qml6-module-qtqml-models"),
        QStringLiteral("qml6-module-qtquick-layouts"),
        QStringLiteral("qml6-module-qtquick-shapes"),
        QStringLiteral("libqt6svg6"),
    };
    for (const QString& package : needed)
        EXPECT_TRUE(depends.contains(package)) << package.toStdString() << " in " << depends.join(u' ').toStdString();

    // The same files as `make install` under /usr.
    QTemporaryDir root;
    const ToolResult extracted
        = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), m_package, root.path()});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.output.toStdString();
    EXPECT_EQ(filesBelow(root.path()), expectedInstalledFiles());
    QFile packaged(root.path() + QStringLiteral("/usr/share/applications/app.vantor.Vantor.desktop"));
    QFile source(sourcePath(QStringLiteral("../data/app.vantor.Vantor.desktop")));
    ASSERT_TRUE(packaged.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    EXPECT_EQ(packaged.readAll(), source.readAll());

    expectDebianModes(m_package);
    expectLintianClean(m_package);
}

} // namespace
