#include "HistoryFixture.h"

#include "panels/OverlayWindow.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelImageProvider.h"
#include "panels/PanelSessionState.h"
#include "platform/fake/FakeWindowEffects.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace vantor::test {
namespace {

using Tab = PanelSessionState::Tab;

// The content view in a real window (offscreen) over a real history.
class PanelViewTest : public ClipHistoryTest {
protected:
    static void SetUpTestSuite()
    {
        ClipHistoryTest::SetUpTestSuite();
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void TearDown() override
    {
        // Hidden first: the scene graph gives back its textures when the window is released.
        if (m_panel) {
            m_panel->hide();
            m_panel->releaseResources();
            QCoreApplication::processEvents();
        }
        m_panel.reset();
        m_content.reset();
        // The scene graph hands the textures of the engine's images to deleteLater when the
        // engine's image cache goes: they are freed with the next deferred deletions.
        m_engine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void show(QSize size = {400, 380})
    {
        m_content = std::make_unique<PanelContentModel>(model().history, model().tabs, model().presentation, m_session);
        m_engine = std::make_unique<QQmlEngine>();
        PanelImageProvider::install(*m_engine, model().history, model().presentation);
        m_panel = std::make_unique<OverlayWindow>(*m_engine, m_effects, OverlayWindow::Level::Floating);
        ASSERT_TRUE(m_panel->loadView(QStringLiteral("PanelView"),
                                      {{QStringLiteral("contentModel"), QVariant::fromValue<QObject*>(m_content.get())},
                                       {QStringLiteral("session"), QVariant::fromValue<QObject*>(&m_session)}}));
        m_panel->resize(size);
        QSignalSpy frames(m_panel.get(), &QQuickWindow::frameSwapped);
        m_panel->show();
        ASSERT_TRUE(frames.count() > 0 || frames.wait(5000));
    }

    QQuickItem* item(const char* name)
    {
        auto* found = m_panel->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Rows are items of the list, not its QObject children: they are found by the item tree.
    static void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& found)
    {
        for (QQuickItem* child : root->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            collect(child, name, found);
        }
    }

    QList<QQuickItem*> items(const char* name)
    {
        QList<QQuickItem*> found;
        collect(m_panel->rootObject(), QString::fromLatin1(name), found);
        return found;
    }

    bool isShown(const char* name)
    {
        QQuickItem* it = item(name);
        return it != nullptr && it->isVisible() && it->opacity() > 0;
    }

    // Shows a history of 60 clips, "clip 0" to "clip 59" (the newest); gives its list.
    QQuickItem* showLongList()
    {
        for (int i = 0; i < 60; ++i)
            addText(QStringLiteral("clip %1").arg(i));
        show();
        return item("clipList");
    }

    // Waits for a frame drawn after every change made so far: the rows are laid out then.
    bool drawn()
    {
        QSignalSpy frames(m_panel.get(), &QQuickWindow::frameSwapped);
        m_panel->update();
        return frames.wait(5000);
    }

    // The titles of the rows in sight in the list, top to bottom.
    QStringList titlesInSight(QQuickItem* list)
    {
        QList<std::pair<qreal, QString>> shown;
        for (QQuickItem* title : items("title")) {
            const qreal y = title->mapToItem(list, QPointF(0, 0)).y();
            if (title->isVisible() && y >= 0 && y < list->height())
                shown.append({y, title->property("text").toString()});
        }
        std::sort(shown.begin(), shown.end());
        QStringList result;
        for (const auto& [y, text] : shown)
            result.append(text);
        return result;
    }

    std::unique_ptr<QQmlEngine> m_engine;
    platform::FakeWindowEffects m_effects;
    PanelSessionState m_session;
    std::unique_ptr<PanelContentModel> m_content;
    std::unique_ptr<OverlayWindow> m_panel;
};

struct WidthCase {
    int width;
    const char* hints;
    double segmentPadding;
};

TEST_F(PanelViewTest, NarrowerPanelsDropTheHintsFirstThenTheTabPadding)
{
    show();
    const WidthCase cases[] = {
        {600, "full", 14}, {300, "escOnly", 12}, {240, "hidden", 11}, {220, "hidden", 8}, {120, "hidden", 6},
    };
    double previous = 1e9;
    for (const WidthCase& c : cases) {
        SCOPED_TRACE(c.width);
        m_panel->resize(c.width, 380);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_panel->rootObject()->width() == c.width; }));
        QQuickItem* header = item("header");
        ASSERT_NE(header, nullptr);
        const QString level = header->property("hintLevel").toString();
        const double padding = header->property("segmentPadding").toDouble();
        // The exact widths depend on the fonts; the order of the variants does not.
        EXPECT_LE(padding, previous);
        previous = padding;
        if (c.width == 600) {
            EXPECT_EQ(level, QLatin1String(c.hints));
            EXPECT_TRUE(isShown("hints"));
        }
        if (c.width == 120) {
            EXPECT_EQ(level, QLatin1String(c.hints));
            EXPECT_EQ(padding, c.segmentPadding);
            EXPECT_FALSE(isShown("hints"));
        }
    }
}

TEST_F(PanelViewTest, EmptyHistoryAndNoResultsAreDifferentStates)
{
    show();
    EXPECT_TRUE(isShown("historyEmpty"));
    EXPECT_FALSE(isShown("noResults"));
    EXPECT_EQ(item("countText")->property("text").toString(), QStringLiteral("0 clips"));

    addText(QStringLiteral("hello"));
    model().reload();
    m_session.setSearchQuery(QStringLiteral("nothing like it"));
    EXPECT_FALSE(isShown("historyEmpty"));
    EXPECT_TRUE(isShown("noResults"));
    EXPECT_EQ(item("searchField")->property("text").toString(), QStringLiteral("nothing like it"));

    m_session.setActiveTab(Tab::Pinned);
    EXPECT_TRUE(isShown("pinnedEmpty"));
    EXPECT_FALSE(isShown("noResults"));
    EXPECT_FALSE(item("tabAction")->property("disabled").toBool() == false) << "nothing pinned to unpin";
}

TEST_F(PanelViewTest, ChipRowNeedsTwoCategories)
{
    addText(QStringLiteral("one"));
    addText(QStringLiteral("two"));
    show();
    EXPECT_FALSE(isShown("chipRow"));
    EXPECT_TRUE(isShown("clipList"));
    addCategory(ClipCategory::Url, QStringLiteral("https://example.org"));
    model().reload();
    EXPECT_TRUE(isShown("chipRow"));
    m_session.setActiveTab(Tab::Shelf);
    EXPECT_FALSE(isShown("chipRow"));
    EXPECT_FALSE(isShown("searchRow"));
    EXPECT_TRUE(isShown("shelf"));
}

TEST_F(PanelViewTest, RowsShowDigitsOnlyInKeyboardModeAndUpToNine)
{
    for (int i = 0; i < 11; ++i)
        addText(QStringLiteral("clip %1").arg(i));
    show({400, 900});
    m_session.setKeyboardMode(true);
    m_session.setSelectedIndex(0);
    QList<QQuickItem*> badges;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        badges = items("digitBadge");
        return badges.size() >= 10;
    }));
    int shown = 0;
    for (QQuickItem* badge : badges)
        shown += badge->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 9);
    m_session.setKeyboardMode(false);
    for (QQuickItem* badge : badges)
        EXPECT_FALSE(badge->isVisible());
}

// Rows scrolled out of sight are used again for the rows scrolled in: each shows its own clip.
TEST_F(PanelViewTest, RowsScrolledIntoViewShowTheirOwnClips)
{
    QQuickItem* list = showLongList();
    ASSERT_NE(list, nullptr);
    // Down in steps, as a wheel does, so that rows go out of sight and come back as others.
    while (!list->property("atYEnd").toBool()) {
        list->setProperty("contentY", list->property("contentY").toReal() + 60);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(drawn());
    const QStringList shown = titlesInSight(list);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains(QStringLiteral("clip 0"))) << shown.join(u',').toStdString();
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size()) << shown.join(u',').toStdString();
    for (const QString& text : shown)
        EXPECT_LT(text.section(u' ', 1).toInt(), 10) << text.toStdString();
}

// A clip that arrives while the list is scrolled down leaves the rows in sight where they are,
// and their digits follow their new places.
TEST_F(PanelViewTest, AClipArrivingOnTopLeavesTheRowsInSight)
{
    QQuickItem* list = showLongList();
    ASSERT_NE(list, nullptr);
    list->setProperty("contentY", 600);
    ASSERT_TRUE(drawn());
    const QStringList before = titlesInSight(list);
    ASSERT_GT(before.size(), 2);
    ASSERT_FALSE(before.contains(QStringLiteral("clip 59"))) << "scrolled past the top rows";

    addText(QStringLiteral("arrived"));
    ASSERT_TRUE(drawn());
    EXPECT_EQ(titlesInSight(list), before);
    EXPECT_EQ(item("countText")->property("text").toString(), QStringLiteral("61 clips"));
    EXPECT_EQ(m_content->data(m_content->index(1), PanelContentModel::FlatIndexRole).toInt(), 1);
}

// The panel's controller handles the navigation keys; the view must not act on them too.
TEST_F(PanelViewTest, NavigationKeysDoNothingInTheView)
{
    addText(QStringLiteral("a"));
    addText(QStringLiteral("b"));
    show();
    m_session.setKeyboardMode(true);
    m_session.setSelectedIndex(0);
    QSignalSpy activated(m_content.get(), &PanelContentModel::activateItem);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Tab, Qt::Key_2})
        QTest::keyClick(m_panel.get(), key);
    EXPECT_EQ(m_session.selectedIndex(), 0);
    EXPECT_EQ(m_session.activeTab(), Tab::History);
    EXPECT_EQ(activated.count(), 0);

    m_panel->requestActivate();
    m_session.setSearchFocused(true);
    QQuickItem* field = item("searchField");
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }));
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_Tab, Qt::Key_2})
        QTest::keyClick(m_panel.get(), key);
    EXPECT_EQ(m_session.searchQuery(), QStringLiteral("2")) << "digits type into the field";
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_EQ(activated.count(), 0);

    m_session.setSearchFocused(false);
    EXPECT_FALSE(field->hasActiveFocus());
}

} // namespace
} // namespace vantor::test
