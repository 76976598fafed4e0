#include "X11PanelTest.h"

#include "clipboard/ClipStore.h"
#include "clipboard/ClipboardMonitor.h"
#include "clipboard/ClipHistory.h"
#include "panels/PanelTabSource.h"
#include "panels/FloatPanelController.h"
#include "panels/OverlayWindow.h"
#include "platform/Workspace.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeReducedMotion.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTemporaryDir>

#include <memory>

namespace vantor {
namespace {

using namespace test;

// The application in front is another program with a text field.
class FloatPanelX11Test : public X11PanelTest {
protected:
    static constexpr QPoint pointer{700, 400};
    // 40 left of and 14 below the pointer, with the 80-pixel margin around it.
    static constexpr QRect window{580, 334, 560, 540};
    static constexpr QRect panelRect{660, 414, 400, 380};
    // What KWin puts on the root window while it blurs behind windows that ask for it.
    static constexpr const char* blurAnnouncement = "_KDE_NET_WM_BLUR_BEHIND_REGION";

    void SetUp() override
    {
        X11PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_field.start(m_x, belowWindow(), waitMs)) << "the text field did not come to the front";
        m_active = m_field.window();

        m_store = std::make_unique<ClipStore>(test::makeTempDir(m_dataDir));
        m_monitor = std::make_unique<ClipboardMonitor>(
            *m_store, m_pasteboard, m_fakeWorkspace, [] { return QStringList(); },
            [](const QByteArray&, const QString&) { return std::optional<QByteArray>(); });
        m_history = std::make_unique<ClipHistory>(*m_store);
        m_tabs = std::make_unique<PanelTabs>(*m_history);
        m_settingsStore = std::make_unique<SettingsStore>(test::makeTempDir(m_settingsDir));
        m_settings = std::make_unique<AppSettings>(*m_settingsStore);
        ASSERT_TRUE(m_settings->setCursorTransparency(0.5));
        m_workspace = platform::X11Backend().createWorkspace();
        m_controller = std::make_unique<FloatPanelController>(m_engine, *m_effects, *m_history, *m_tabs, *m_settings,
                                                              *m_workspace, m_reducedMotion);
        m_controller->setContentSource(
            QUrl::fromLocalFile(test::sourcePath(QStringLiteral("panels/data/StubPanelView.qml"))));
        m_controller->setContentModel(&m_contentModel);
    }

    void TearDown() override
    {
        m_x.setCardinals(m_x.root(), blurAnnouncement, {});
        X11PanelTest::TearDown();
    }

    void openAtPointer()
    {
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_workspace->pointerPosition() == pointer; }, waitMs));
        m_controller->open(pointer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.isViewable(panelWindow()); }, waitMs));
    }

    void waitUntilGrown()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view()->property("visibleRect").toRectF() == QRectF(80, 80, 400, 380); }, waitMs));
        QTest::qWait(200); // drawn, and the input shape taken over by the window manager
    }

    xcb_window_t panelWindow() const { return xcb_window_t(m_controller->panel()->winId()); }
    QQuickItem* view() const { return m_controller->panel()->rootObject(); }
    QString typedInPanel() const
    {
        const QObject* content = view()->property("content").value<QObject*>();
        return content ? content->property("typed").toString() : QString();
    }

    FrontTextField m_field;

    QTemporaryDir m_dataDir;
    QTemporaryDir m_settingsDir;
    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_fakeWorkspace;
    std::unique_ptr<ClipStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
    std::unique_ptr<ClipHistory> m_history;
    std::unique_ptr<PanelTabs> m_tabs;
    std::unique_ptr<SettingsStore> m_settingsStore;
    std::unique_ptr<AppSettings> m_settings;
    std::unique_ptr<platform::Workspace> m_workspace;
    platform::FakeReducedMotion m_reducedMotion;
    QObject m_contentModel;
    std::unique_ptr<FloatPanelController> m_controller;
};

TEST_P(FloatPanelX11Test, OpensAtThePointerWithoutTakingTheFocus)
{
    openAtPointer();
    EXPECT_EQ(m_x.screenGeometry(panelWindow()), window);
    expectActiveUnchanged();
    waitUntilGrown();
    screenshot(QStringLiteral("float-panel-%1.png").arg(mode()));

    // The panel is dark; the margin and the rounded-off corners show the desktop, never black.
    EXPECT_TRUE(isDark(m_x.pixel(panelRect.center())));
    for (const QPoint margin : {window.topLeft() + QPoint(10, 10), window.topRight() + QPoint(-10, 10),
                                panelRect.topLeft() + QPoint(1, 1), panelRect.topLeft() + QPoint(-60, 150)})
        EXPECT_TRUE(isWhite(m_x.pixel(margin))) << margin.x() << "," << margin.y();

    // A click on the panel stays in it and keeps it open.
    const QObject* content = view()->property("content").value<QObject*>();
    ASSERT_NE(content, nullptr);
    const QPoint inside = panelRect.topLeft() + QPoint(200, 300);
    ASSERT_TRUE(clickAt(inside));
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->property("clicks").toInt() == 1; }, waitMs));
    m_controller->handleGlobalMouseDown(1, inside);
    EXPECT_TRUE(m_controller->isOpen());
    expectActiveUnchanged();

    m_controller->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(panelWindow()); }, waitMs));
    expectActiveUnchanged();
}

// The margin lets the click through to the window below and closes the panel; that window
// keeps the focus the click gave it.
TEST_P(FloatPanelX11Test, ClickInTheMarginReachesTheWindowBelowAndCloses)
{
    openAtPointer();
    waitUntilGrown();
    const QPoint margin = panelRect.topLeft() + QPoint(-30, 100);
    ASSERT_TRUE(clickAt(margin));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_below.presses == 1; }, waitMs));
    // What the keyboard tap reports of the same click.
    m_controller->handleGlobalMouseDown(1, margin);
    EXPECT_FALSE(m_controller->isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(panelWindow()); }, waitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.activeWindow() == belowWindow(); }, waitMs));
    QTest::qWait(300);
    EXPECT_EQ(m_x.activeWindow(), belowWindow());
}

// While open the panel holds the keyboard: typing goes to its search field, not to the
// application in front, which stays active. Closed, it lets go at once.
TEST_P(FloatPanelX11Test, HoldsTheKeyboardOnlyWhileOpen)
{
    openAtPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.keyboardGrabbedByOthers(); }, waitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == m_controller->panel(); }, waitMs));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("abc")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return typedInPanel() == QStringLiteral("abc"); }, waitMs));
    expectActiveUnchanged();
    EXPECT_FALSE(m_field.output().contains(QStringLiteral("text ")));

    // Let go at once, while the window is still on the screen for its closing motion.
    m_controller->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.keyboardGrabbedByOthers(); }, 100));
    EXPECT_TRUE(m_x.isViewable(panelWindow()));
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("xyz")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_field.output().contains(QStringLiteral("text xyz")); }, waitMs));
    EXPECT_EQ(typedInPanel(), QStringLiteral("abc"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_x.isViewable(panelWindow()); }, waitMs));
    expectActiveUnchanged();

    // And takes it again at the next opening.
    openAtPointer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_x.keyboardGrabbedByOthers(); }, waitMs));
    m_controller->close();
}

// At the most transparent setting the panel still covers the white desktop below it thickly
// enough for light text: no compositor blurs it here.
TEST_P(FloatPanelX11Test, CoversTheWindowsBelowThicklyWithoutBlur)
{
    ASSERT_TRUE(m_settings->setCursorTransparency(1));
    openAtPointer();
    waitUntilGrown();
    screenshot(QStringLiteral("float-panel-transparent-%1.png").arg(mode()));
    // Below the rows of the content, where only the panel's own fill is drawn.
    const QColor fill = m_x.pixel(panelRect.topLeft() + QPoint(200, 330));
    ASSERT_TRUE(fill.isValid());
    EXPECT_LT(fill.lightness(), 50) << fill.name().toStdString();
    EXPECT_FALSE(m_x.cardinals(panelWindow(), blurAnnouncement).has_value());
    m_controller->close();
}

// Where the compositor announces its blur, the panel asks for it under its rounded body.
TEST_P(FloatPanelX11Test, AsksForBlurWhereTheCompositorOffersIt)
{
    m_x.setCardinals(m_x.root(), blurAnnouncement, {0});
    openAtPointer();
    waitUntilGrown();
    EXPECT_EQ(view()->property("blurBehind").toBool(), GetParam());
    const std::optional<QList<uint32_t>> blur = m_x.cardinals(panelWindow(), blurAnnouncement);
    ASSERT_EQ(blur.has_value(), GetParam());
    if (!blur)
        return;
    ASSERT_EQ(blur->size() % 4, 0);
    QRegion region;
    for (qsizetype i = 0; i < blur->size(); i += 4)
        region += QRect(int(blur->at(i)), int(blur->at(i + 1)), int(blur->at(i + 2)), int(blur->at(i + 3)));
    EXPECT_EQ(region, m_controller->panel()->visibleRegion());
    EXPECT_EQ(region.boundingRect(), QRect(80, 80, 400, 380));
    m_controller->close();
}

INSTANTIATE_TEST_SUITE_P(Desktop, FloatPanelX11Test, testing::Bool(), compositorMode);

} // namespace
} // namespace vantor
