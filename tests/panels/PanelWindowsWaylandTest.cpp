#include "platform/wayland/SwayIpc.h"

#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace vantor::test {
namespace {

using platform::SwayIpc;

constexpr int waitMs = 10000;

// The private headless sway of the test run: its Wayland socket (an absolute path) and its
// IPC socket, under names of their own, so that nothing else of the run moves to Wayland.
struct PrivateSway {
    QString display = qEnvironmentVariable("VANTOR_TEST_WAYLAND_DISPLAY");
    QString ipc = qEnvironmentVariable("VANTOR_TEST_SWAYSOCK");
    bool isThere() const { return !display.isEmpty() && !ipc.isEmpty(); }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), display);
        environment.insert(QStringLiteral("SWAYSOCK"), ipc);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.remove(QStringLiteral("DISPLAY"));
        return environment;
    }
};

// The panel and notice of vantor-wayland-surfaces, as sway shows them and as they tell.
class WaylandSurfacesTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!m_sway.isThere())
            GTEST_SKIP() << "no private headless sway (VANTOR_TEST_WAYLAND_DISPLAY, VANTOR_TEST_SWAYSOCK)";
        m_ipc = std::make_unique<SwayIpc>(m_sway.ipc);
    }

    void TearDown() override
    {
        for (QProcess* process : {&m_surfaces, &m_other}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void startSurfaces(QPoint panelAt)
    {
        m_surfaces.setProcessEnvironment(m_sway.clientEnvironment());
        m_surfaces.start(QStringLiteral(VANTOR_SURFACES_PROGRAM),
                         {QString::number(panelAt.x()), QString::number(panelAt.y())});
        ASSERT_TRUE(m_surfaces.waitForStarted());
    }

    std::optional<QJsonObject> window(const QString& title) const
    {
        const qint64 pid = m_surfaces.processId();
        return SwayIpc::find(m_ipc->tree(), [&](const QJsonObject& node) {
            return node.value(QStringLiteral("pid")).toInteger() == pid
                   && node.value(QStringLiteral("name")).toString() == title;
        });
    }

    bool told(const QString& line)
    {
        return QTest::qWaitFor(
            [&] {
                m_told += QString::fromUtf8(m_surfaces.readAllStandardOutput());
                return m_told.split(QLatin1Char('\n')).contains(line);
            },
            waitMs);
    }

    PrivateSway m_sway;
    std::unique_ptr<SwayIpc> m_ipc;
    QProcess m_surfaces;
    QProcess m_other;
    QString m_told;
};

const QString panelTitle = QStringLiteral("Vantor probe panel");
const QString noticeTitle = QStringLiteral("Vantor probe notice");

TEST_F(WaylandSurfacesTest, SwayFloatsThePanelWhereItWasPlacedAndMovesIt)
{
    startSurfaces({150, 120});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<QJsonObject> panel = window(panelTitle);
            return panel && SwayIpc::rectOf(*panel) == QRect(150, 120, 400, 300);
        },
        waitMs));
    EXPECT_EQ(window(panelTitle)->value(QStringLiteral("type")).toString(), QStringLiteral("floating_con"));
    EXPECT_EQ(window(noticeTitle)->value(QStringLiteral("type")).toString(), QStringLiteral("floating_con"));
    // The whole rule took, not only its first command: no frame of sway's round the surfaces.
    EXPECT_EQ(window(panelTitle)->value(QStringLiteral("border")).toString(), QStringLiteral("none"));
    EXPECT_TRUE(window(panelTitle)->value(QStringLiteral("sticky")).toBool());

    m_surfaces.write("place 600 300\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return SwayIpc::rectOf(*window(panelTitle)) == QRect(600, 300, 400, 300); }, waitMs));
}

// The panel takes the focus to read its keys; the notice never does; another window taking
// the focus is what the panel learns as the user going elsewhere.
TEST_F(WaylandSurfacesTest, ThePanelTakesTheFocusTheNoticeNeverAndAnotherWindowTakesItBack)
{
    startSurfaces({150, 120});
    ASSERT_TRUE(told(QStringLiteral("panel active")));
    EXPECT_TRUE(window(panelTitle)->value(QStringLiteral("focused")).toBool());
    EXPECT_FALSE(window(noticeTitle)->value(QStringLiteral("focused")).toBool());
    EXPECT_FALSE(m_told.contains(QStringLiteral("notice active")));

    const QString foot = QStandardPaths::findExecutable(QStringLiteral("foot"));
    if (foot.isEmpty())
        GTEST_SKIP() << "foot is not installed";
    m_other.setProcessEnvironment(m_sway.clientEnvironment());
    m_other.start(foot, {QStringLiteral("--title=other"), QStringLiteral("sleep"), QStringLiteral("60")});
    ASSERT_TRUE(m_other.waitForStarted());
    EXPECT_TRUE(told(QStringLiteral("panel inactive")));
    EXPECT_FALSE(m_told.contains(QStringLiteral("notice active")));
}

} // namespace
} // namespace vantor::test
