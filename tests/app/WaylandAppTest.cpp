// The application on the Wayland backend, end to end against the private headless sway of
// scripts/with-wayland.sh: real clients copy (wl-copy), paste (wl-paste) and hold the focus
// (a Qt text field on Qt's Wayland platform); keys come through a virtual keyboard (wtype).

#include "AppHarness.h"
#include "ScopedEnv.h"
#include "TestSupport.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantor::test {
namespace {

constexpr auto fieldAppId = "org.example.Field";

// Runs a shell line as a Wayland client of the private compositor; wl-copy forks and keeps
// an inherited output open, so everything is sent to /dev/null.
bool waylandShell(const QString& line)
{
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), line + QStringLiteral(" >/dev/null 2>&1")}) == 0;
}

QString wlPaste()
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    if (!paste.waitForFinished(5000))
        return {};
    return QString::fromUtf8(paste.readAllStandardOutput());
}

class WaylandAppTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override
    {
        const QByteArray display = qgetenv("VANTOR_TEST_WAYLAND_DISPLAY");
        if (display.isEmpty())
            GTEST_SKIP() << "no private Wayland compositor (scripts/with-wayland.sh starts one)";
        for (const char* tool : {"wl-copy", "wl-paste", "wtype"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
        }
        m_env.emplace_back(std::make_unique<ScopedEnv>("WAYLAND_DISPLAY", display));
        m_env.emplace_back(std::make_unique<ScopedEnv>("SWAYSOCK", qgetenv("VANTOR_TEST_SWAYSOCK")));
        m_env.emplace_back(std::make_unique<ScopedEnv>("VANTOR_PLATFORM", "wayland"));
        // For the test tools; the application picks its platform plugin by its backend.
        m_env.emplace_back(std::make_unique<ScopedEnv>("QT_QPA_PLATFORM", "wayland"));
        QDir().mkpath(m_app.dataDir());
    }

    void startWithField()
    {
        m_field = ClipOwner::tool({QStringLiteral("--app-id"), QString::fromLatin1(fieldAppId)},
                                  QStringLiteral("vantor-text-field"));
        ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    }

    // Copies `text` by wl-copy and waits for its clip; empty when it never came.
    QJsonObject copy(const QString& text, const QString& options = {})
    {
        EXPECT_TRUE(waylandShell(QStringLiteral("printf %1 | wl-copy %2").arg(text, options)));
        const QJsonArray history = m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
        return findClip(history, text);
    }

    bool fieldShows(const QString& line)
    {
        return QTest::qWaitFor([&] { return m_field->output().contains(line + QLatin1Char('\n')); }, 5000);
    }

    static inline PrivateBus* s_bus = nullptr;
    std::vector<std::unique_ptr<ScopedEnv>> m_env;
    VantorProcess m_app{*s_bus};
    std::unique_ptr<ClipOwner> m_field;
};

// The whole round: a copy is stored under the application in front, the trigger command opens
// the panel with the focus, Return picks the newest clip, and it is pasted into the field once
// the field has the focus back.
TEST_F(WaylandAppTest, ACopyIsStoredUnderTheFrontAppAndReturnInThePanelPastesIt)
{
    startWithField();
    const QJsonObject alpha = copy(QStringLiteral("alpha"));
    ASSERT_FALSE(alpha.isEmpty()) << m_app.log().toStdString();
    EXPECT_EQ(alpha.value(QStringLiteral("category")).toString(), QStringLiteral("text"));
    EXPECT_EQ(alpha.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(fieldAppId));
    ASSERT_FALSE(copy(QStringLiteral("beta")).isEmpty());

    ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    ASSERT_TRUE(fieldShows(QStringLiteral("focus out"))) << "the panel did not take the focus: " << m_field->output().toStdString();
    ASSERT_TRUE(waylandShell(QStringLiteral("wtype -k Return")));
    EXPECT_TRUE(fieldShows(QStringLiteral("text beta"))) << m_field->output().toStdString() << m_app.log().toStdString();
    EXPECT_TRUE(m_field->output().contains(QStringLiteral("key Ctrl+V\n"))) << m_field->output().toStdString();
}

struct ContentCase {
    const char* name;
    const char* category;
};

class WaylandContentTest : public WaylandAppTest, public testing::WithParamInterface<ContentCase> {};

// Images and file lists offered by a Wayland program are stored as on X11, under the front app.
TEST_P(WaylandContentTest, IsStoredWithItsCategoryUnderTheFrontApp)
{
    startWithField();
    const QString name = QString::fromLatin1(GetParam().name);
    const QString path = QDir::cleanPath(m_app.dataDir() + QStringLiteral("/../offered-") + name);
    if (name == QLatin1String("png")) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path, "PNG"));
        ASSERT_TRUE(waylandShell(QStringLiteral("wl-copy --type image/png < '%1'").arg(path)));
    } else {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("listed");
        file.close();
        ASSERT_TRUE(waylandShell(QStringLiteral("printf 'file://%1\\r\\n' | wl-copy --type text/uri-list").arg(path)));
    }
    const QJsonArray history = m_app.waitForHistory([](const QJsonArray& h) { return h.size() == 1; });
    ASSERT_EQ(history.size(), 1) << m_app.log().toStdString();
    const QJsonObject clip = history[0].toObject();
    EXPECT_EQ(clip.value(QStringLiteral("category")).toString(), QString::fromLatin1(GetParam().category));
    EXPECT_EQ(clip.value(QStringLiteral("sourceAppBundleID")).toString(), QString::fromLatin1(fieldAppId));
}

INSTANTIATE_TEST_SUITE_P(Offers, WaylandContentTest,
                         testing::Values(ContentCase{"png", "image"}, ContentCase{"files", "file"}),
                         [](const testing::TestParamInfo<ContentCase>& param) { return std::string(param.param.name); });

// An excluded application is known by its app_id: what it copies is never stored, what the
// next application in front copies is.
TEST_F(WaylandAppTest, CopiesOfAnExcludedAppIdAreNotStored)
{
    m_app.writeSettings(R"({"excludedAppBundleIDs": {"stringList": ["org.example.Field"]}})");
    startWithField();
    ASSERT_TRUE(waylandShell(QStringLiteral("printf 'copied in the vault' | wl-copy")));
    const auto other = ClipOwner::tool({QStringLiteral("--app-id"), QStringLiteral("org.example.Other")},
                                       QStringLiteral("vantor-text-field"));
    // A copy just after the switch may still be the excluded app's (the attribution looks a
    // moment back): copied again until one counts as the other app's.
    QJsonObject elsewhere;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            waylandShell(QStringLiteral("printf copied_elsewhere | wl-copy"));
            elsewhere = findClip(m_app.list(), QStringLiteral("copied_elsewhere"));
            return !elsewhere.isEmpty();
        },
        10000))
        << m_app.log().toStdString();
    EXPECT_EQ(elsewhere.value(QStringLiteral("sourceAppBundleID")).toString(), QStringLiteral("org.example.Other"));
    EXPECT_EQ(m_app.list().size(), 1) << m_app.log().toStdString();
}

// The clipboard outlives its owner: after a paste-once owner has served and quit, the
// clipboard is empty until Vantor offers the clip again.
TEST_F(WaylandAppTest, TheClipStaysOnTheClipboardAfterItsOwnerQuits)
{
    startWithField();
    ASSERT_FALSE(copy(QStringLiteral("outlives"), QStringLiteral("--paste-once")).isEmpty());
    EXPECT_EQ(wlPaste(), QStringLiteral("outlives"));
    EXPECT_TRUE(QTest::qWaitFor([] { return wlPaste() == QStringLiteral("outlives"); }, 5000));
    // Offered again, not copied again: still one clip.
    EXPECT_EQ(m_app.list().size(), 1);
}

} // namespace
} // namespace vantor::test
