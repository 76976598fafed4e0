// The main path from the keyboard to the paste: clips copied in other applications, Alt+V
// opens the panel at the pointer over a text field that keeps the focus, and a clip picked
// with the keys or the mouse lands in that field.

#include "AppHarness.h"
#include "DesktopProbes.h"

#include "TestSupport.h"

#include "clipboard/ClipStore.h"

#include <QDir>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace vantor::test;

namespace {

// Where the panel opens for the pointer used below: 40 left of and 14 below it, 400 × 380.
constexpr QPoint pointer(600, 300);
const QRect panelRect(pointer.x() - 40, pointer.y() + 14, 400, 380);

QString activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")});
}

// The panel's window when it is on screen (its title is exactly "Vantor").
QString panelWindow()
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^Vantor$")})
        .section(QLatin1Char('\n'), 0, 0);
}

// The toast's window when it is on screen.
QString toastWindow()
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QStringLiteral("^Vantor toast$")})
        .section(QLatin1Char('\n'), 0, 0);
}

class PanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_bus = new PrivateBus; }
    static void TearDownTestSuite() { delete s_bus; }

    void SetUp() override
    {
        QDir().mkpath(m_app.dataDir());
        m_app.writeSettings(R"({"panelPosition": {"string": "cursor"}})");
    }

    void TearDown() override { xdotool(words("keyup alt")); }

    // The application with three clips, newest first: gamma, beta, alpha; the field in front.
    void startWithThreeClips()
    {
        ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
        for (const char* text : {"alpha", "beta", "gamma"})
            copy(QString::fromLatin1(text));
        m_field = ClipOwner::tool({}, QStringLiteral("vantor-text-field"));
        ASSERT_FALSE(m_field->windowId().isEmpty());
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_field->windowId()});
        m_front = activeWindow();
    }

    void copy(const QString& text)
    {
        m_owners.push_back(ClipOwner::xclip(text.toUtf8()));
        m_app.waitForHistory([&](const QJsonArray& h) { return !findClip(h, text).isEmpty(); });
    }

    // Alt+V with the pointer at `pointer`; waits until the panel is on screen and drawn.
    void openPanel()
    {
        xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
        xdotool(words("keydown alt key v keyup alt"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000)) << m_app.log().toStdString();
        ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000)) << "the panel did not take the keyboard";
        // The spring settles.
        QTest::qWait(400);
    }

    bool panelClosed(int timeoutMs = 3000)
    {
        return QTest::qWaitFor([] { return panelWindow().isEmpty(); }, timeoutMs);
    }

    bool fieldShows(const QString& text, int timeoutMs = 5000)
    {
        return QTest::qWaitFor(
            [&] { return m_field->output().contains(QStringLiteral("text ") + text + QLatin1Char('\n')); }, timeoutMs);
    }

    // Clicks into the search field, below the header, and types `text` there.
    static void searchFor(const QString& text)
    {
        const QPoint search(panelRect.x() + 120, panelRect.y() + 70);
        xdotool({QStringLiteral("mousemove"), QString::number(search.x()), QString::number(search.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(300);
        xdotool({QStringLiteral("type"), text});
        QTest::qWait(300);
    }

    void shot(const QString& name)
    {
        if (const QString dir = qEnvironmentVariable("VANTOR_SHOTS"); !dir.isEmpty())
            runCommand(QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), dir + QLatin1Char('/') + name + QStringLiteral(".png")});
    }

    static inline PrivateBus* s_bus = nullptr;
    VantorProcess m_app{*s_bus};
    std::unique_ptr<ClipOwner> m_field;
    std::vector<std::unique_ptr<ClipOwner>> m_owners;
    QString m_front;
};

TEST_F(PanelTest, AltVOpensAtThePointerWithoutTakingTheFocusAndDownReturnPastesTheSecondClip)
{
    startWithThreeClips();
    openPanel();
    shot(QStringLiteral("panel-history"));
    EXPECT_EQ(activeWindow(), m_front);
    const QString geometry = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), panelWindow()});
    EXPECT_TRUE(geometry.contains(QStringLiteral("X=%1").arg(panelRect.x() - 80))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Y=%1").arg(panelRect.y() - 80))) << geometry.toStdString();

    // The first row is selected at opening; Down moves to the second.
    xdotool(words("key Down key Return"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(fieldShows(QStringLiteral("beta"))) << m_field->output().toStdString();
    EXPECT_EQ(activeWindow(), m_front);
}

TEST_F(PanelTest, DigitThreePastesTheThirdClip)
{
    startWithThreeClips();
    openPanel();
    xdotool(words("key 3"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(fieldShows(QStringLiteral("alpha"))) << m_field->output().toStdString();
}

TEST_F(PanelTest, TheTriggerTogglesAndEscapeCloses)
{
    startWithThreeClips();
    openPanel();
    xdotool(words("keydown alt key v keyup alt"));
    EXPECT_TRUE(panelClosed());

    openPanel();
    xdotool(words("key Escape"));
    EXPECT_TRUE(panelClosed());
    // Nothing of it reached the field.
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text ")));

    // `vantor toggle` does what the trigger does.
    EXPECT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000));
    EXPECT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    EXPECT_TRUE(panelClosed());
}

TEST_F(PanelTest, TypingIntoTheSearchFiltersAndEscapeClearsItFirst)
{
    startWithThreeClips();
    openPanel();
    // Into the search field, below the header.
    searchFor(QStringLiteral("alp"));
    shot(QStringLiteral("panel-search"));
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text a")));

    // Escape clears the search, the panel stays; the second Escape closes it.
    xdotool(words("key Escape"));
    QTest::qWait(300);
    EXPECT_FALSE(panelWindow().isEmpty());
    xdotool(words("key Escape"));
    EXPECT_TRUE(panelClosed());

    // The filter of that opening is gone at the next one: Return pastes the newest clip.
    openPanel();
    xdotool(words("key Return"));
    EXPECT_TRUE(fieldShows(QStringLiteral("gamma"))) << m_field->output().toStdString();
}

// No click: the first letter goes into the search field, which keeps the keys that follow;
// none of them reaches the field in front.
TEST_F(PanelTest, TypingWithoutAClickSearchesAndBackspaceEdits)
{
    startWithThreeClips();
    openPanel();
    xdotool(words("type bx"));
    xdotool(words("key BackSpace"));
    QTest::qWait(300);
    // "bx" matches nothing; "b" only beta.
    xdotool(words("key Return"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(fieldShows(QStringLiteral("beta"))) << m_field->output().toStdString();
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text b\n")));
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text bx")));

    // After Escape cleared a search, digits pick rows again: the paste moved beta to the top,
    // so the second row is gamma.
    openPanel();
    xdotool(words("type z"));
    // The tap reports Escape on its own path: it must not overtake the letter.
    QTest::qWait(300);
    xdotool(words("key Escape"));
    QTest::qWait(300);
    xdotool(words("key 2"));
    EXPECT_TRUE(panelClosed());
    // The field keeps what was pasted before.
    EXPECT_TRUE(fieldShows(QStringLiteral("betagamma"))) << m_field->output().toStdString();
}

// A clip older than the newest 500 that the panel holds: typing (no click) finds it under
// "Earlier", read from the store, and Return pastes it.
TEST_F(PanelTest, TypingFindsAClipOlderThanTheNewest500AndReturnPastesIt)
{
    {
        vantor::ClipStore store(m_app.dataDir());
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
        vantor::ClipItem clip;
        clip.category = vantor::ClipCategory::Code;
        clip.text = QStringLiteral("kubectl rollout undo deployment/api");
        clip.createdAt = start;
        store.insert(clip);
        clip.category = vantor::ClipCategory::Text;
        for (int i = 1; i <= 600; ++i) {
            clip.text = QStringLiteral("filler %1").arg(i);
            clip.createdAt = start.addSecs(i);
            store.insert(clip);
        }
    }
    startWithThreeClips();
    openPanel();
    xdotool(words("type rollout"));
    // The letters reach the panel as the window's key events, Return through the keyboard tap's
    // own thread: a Return sent at once can overtake them and pick an unfiltered row. As in
    // searchFor(), the letters are given time to arrive first.
    QTest::qWait(300);
    if (!qEnvironmentVariable("VANTOR_SHOTS").isEmpty()) {
        QTest::qWait(1500);
        shot(QStringLiteral("panel-earlier"));
    }
    // The match comes from the store a moment later; until then Return picks nothing.
    const bool pasted = QTest::qWaitFor(
        [&] {
            xdotool(words("key Return"));
            return panelClosed(300);
        },
        10000);
    ASSERT_TRUE(pasted) << m_app.log().toStdString();
    EXPECT_TRUE(fieldShows(QStringLiteral("kubectl rollout undo deployment/api"))) << m_field->output().toStdString();
}

TEST_F(PanelTest, ReturnPastesTheFirstMatchOfTheSearch)
{
    startWithThreeClips();
    openPanel();
    searchFor(QStringLiteral("alp"));
    xdotool(words("key Return"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(fieldShows(QStringLiteral("alpha"))) << m_field->output().toStdString();
}

bool isPinned(const QJsonArray& history, const QString& text)
{
    return findClip(history, text).value(QStringLiteral("isPinned")).toBool();
}

TEST_F(PanelTest, HoverButtonsPinUnpinAndDelete)
{
    startWithThreeClips();
    openPanel();
    // The second row (beta), and its two buttons at its trailing end: pin, then delete.
    const int rowY = panelRect.y() + 172;
    const QPoint pin(panelRect.x() + 336, rowY);
    const QPoint remove(panelRect.x() + 364, rowY);
    const auto clickAt = [](QPoint at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x() - 150), QString::number(at.y())});
        QTest::qWait(150);
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(150);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    };

    clickAt(pin);
    m_app.waitForHistory([](const QJsonArray& h) { return isPinned(h, QStringLiteral("beta")); });
    EXPECT_TRUE(isPinned(m_app.list(), QStringLiteral("beta")));
    shot(QStringLiteral("panel-hover"));
    clickAt(pin);
    m_app.waitForHistory([](const QJsonArray& h) { return !isPinned(h, QStringLiteral("beta")); });
    EXPECT_FALSE(isPinned(m_app.list(), QStringLiteral("beta")));

    clickAt(remove);
    const QJsonArray history =
        m_app.waitForHistory([](const QJsonArray& h) { return findClip(h, QStringLiteral("beta")).isEmpty(); });
    EXPECT_TRUE(findClip(history, QStringLiteral("beta")).isEmpty());
    EXPECT_EQ(history.size(), 2);
    // The panel stayed open through all of it, and nothing was pasted.
    EXPECT_FALSE(panelWindow().isEmpty());
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text ")));
}

// The pinned clips' texts in the order of their pinOrder.
QStringList pinnedOrder(const QJsonArray& history)
{
    QList<QJsonObject> pinned;
    for (const QJsonValue& value : history) {
        if (value.toObject().value(QStringLiteral("isPinned")).toBool())
            pinned.append(value.toObject());
    }
    std::sort(pinned.begin(), pinned.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("pinOrder")).toInteger() < b.value(QStringLiteral("pinOrder")).toInteger();
    });
    QStringList texts;
    for (const QJsonObject& clip : pinned)
        texts.append(clip.value(QStringLiteral("text")).toString());
    return texts;
}

TEST_F(PanelTest, DraggingAPinnedRowOntoAnotherReordersThePins)
{
    startWithThreeClips();
    openPanel();
    // Pin beta, then gamma, with their hover buttons on the History tab.
    for (const int rowY : {172, 120}) {
        xdotool({QStringLiteral("mousemove"), QString::number(panelRect.x() + 200), QString::number(panelRect.y() + rowY)});
        QTest::qWait(150);
        xdotool({QStringLiteral("mousemove"), QString::number(panelRect.x() + 336), QString::number(panelRect.y() + rowY),
                 QStringLiteral("click"), QStringLiteral("1")});
        QTest::qWait(300);
    }
    const QStringList before = pinnedOrder(
        m_app.waitForHistory([](const QJsonArray& h) { return pinnedOrder(h).size() == 2; }));
    ASSERT_EQ(before.size(), 2);

    // The Pinned tab: its section label, then the two pinned rows.
    xdotool(words("key Tab"));
    QTest::qWait(300);
    shot(QStringLiteral("panel-pinned-before-drag"));
    const QPoint second(panelRect.x() + 150, panelRect.y() + 198);
    const QPoint first(panelRect.x() + 150, panelRect.y() + 140);
    xdotool({QStringLiteral("mousemove"), QString::number(second.x()), QString::number(second.y())});
    QTest::qWait(150);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = second + (first - second) * step / 10;
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(40);
    }
    QTest::qWait(200);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    const QStringList reversed{before.at(1), before.at(0)};
    const QStringList after = pinnedOrder(m_app.waitForHistory([&](const QJsonArray& h) { return pinnedOrder(h) == reversed; }));
    EXPECT_EQ(after, reversed);
    // Nothing was pasted on the way.
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text ")));
}

TEST_F(PanelTest, AClickOutsideCloses)
{
    startWithThreeClips();
    openPanel();
    // Inside the panel: stays open.
    xdotool({QStringLiteral("mousemove"), QString::number(panelRect.right() - 20), QString::number(panelRect.bottom() - 100),
             QStringLiteral("click"), QStringLiteral("1")});
    QTest::qWait(400);
    // (That click landed on a row, which pastes: reopen for the outside click.)
    if (panelWindow().isEmpty())
        openPanel();
    xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("click"),
             QStringLiteral("1")});
    EXPECT_TRUE(panelClosed());
}

// Over a focused full-screen application (a player, a game) the panel and the toast come out
// on top of it, it keeps the focus, and the keys reach it again once the panel is closed.
TEST_F(PanelTest, OpensAndToastsAboveAFocusedFullScreenWindow)
{
    ASSERT_TRUE(m_app.start()) << m_app.log().toStdString();
    copy(QStringLiteral("alpha"));
    m_field = ClipOwner::tool({}, QStringLiteral("vantor-full-screen"));
    const QString fullScreen = m_field->windowId();
    ASSERT_FALSE(fullScreen.isEmpty());
    ASSERT_EQ(activeWindow(), fullScreen);
    const auto reached = [&](const QString& line) {
        return QTest::qWaitFor([&] { return m_field->output().contains(line + QLatin1Char('\n')); }, 5000);
    };

    openPanel();
    EXPECT_TRUE(stackedAbove(panelWindow(), fullScreen));
    shot(QStringLiteral("panel-over-full-screen"));
    EXPECT_EQ(activeWindow(), fullScreen);
    xdotool(words("key Escape"));
    ASSERT_TRUE(panelClosed());
    EXPECT_FALSE(keyboardIsHeldElsewhere());
    xdotool(words("type xy"));
    EXPECT_TRUE(reached(QStringLiteral("key y"))) << m_field->output().toStdString();
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("key \x1b")));

    // `vantor toggle` the same; the pick is pasted into the full-screen window under a toast.
    EXPECT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000));
    EXPECT_TRUE(stackedAbove(panelWindow(), fullScreen));
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000)) << "the panel did not take the keyboard";
    xdotool(words("key Return"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(reached(QStringLiteral("paste"))) << m_field->output().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return !toastWindow().isEmpty(); }, 5000));
    EXPECT_TRUE(stackedAbove(toastWindow(), fullScreen));
    shot(QStringLiteral("toast-over-full-screen"));
    EXPECT_EQ(activeWindow(), fullScreen);
    xdotool(words("type z"));
    EXPECT_TRUE(reached(QStringLiteral("key z"))) << m_field->output().toStdString();
}

// ---- when another program holds keys first

QString clipboardText()
{
    return QString::fromUtf8(runCommand(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                                 QStringLiteral("clipboard")}));
}

bool toastShown()
{
    return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     QStringLiteral("Vantor toast")})
                .isEmpty();
}

// The pressed keys a key holder reported, as X key codes.
int pressesOf(ClipOwner& holder, int keycode)
{
    return int(holder.output().count(QStringLiteral("key %1\n").arg(keycode)));
}

constexpr int returnKey = 36;
constexpr int vKey = 55;

class KeysTakenTest : public PanelTest {
protected:
    void TearDown() override
    {
        for (const QString& lock : std::as_const(m_locksOn))
            xdotool({QStringLiteral("key"), lock});
        PanelTest::TearDown();
    }

    void switchOn(const QString& lock)
    {
        xdotool({QStringLiteral("key"), lock});
        m_locksOn.append(lock);
    }

    void holdKeys(const QStringList& arguments)
    {
        m_holder = ClipOwner::tool(arguments, QStringLiteral("vantor-key-holder"));
        ASSERT_FALSE(m_holder->windowId().isEmpty()) << m_holder->output().toStdString();
    }

    void openByToggle()
    {
        xdotool({QStringLiteral("mousemove"), QString::number(pointer.x()), QString::number(pointer.y())});
        ASSERT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
        ASSERT_TRUE(QTest::qWaitFor([] { return !panelWindow().isEmpty(); }, 5000)) << m_app.log().toStdString();
    }

    std::unique_ptr<ClipOwner> m_holder;
    QStringList m_locksOn;
};

// Another program holds Alt+V with Num Lock on only: the trigger as typed is still ours and
// pastes; with Num Lock on the press is the other program's alone.
TEST_F(KeysTakenTest, ATriggerTakenInOneLockVariantStillOpensAndPastes)
{
    holdKeys({QStringLiteral("--alt-v"), QStringLiteral("num")});
    startWithThreeClips();
    openPanel();
    xdotool(words("key Down key Return"));
    EXPECT_TRUE(panelClosed());
    EXPECT_TRUE(fieldShows(QStringLiteral("beta"))) << m_field->output().toStdString();
    EXPECT_TRUE(m_app.log().contains(QStringLiteral("Num Lock on"))) << m_app.log().toStdString();

    switchOn(QStringLiteral("Num_Lock"));
    xdotool(words("keydown alt key v keyup alt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressesOf(*m_holder, vKey) == 1; }, 5000));
    // The tap saw that press before the holder did; a panel it opened would show by now.
    QTest::qWait(300);
    EXPECT_TRUE(panelWindow().isEmpty()) << "acted on a press another program received";
}

// Another program holds plain Alt+V only, so the trigger is off. Alt+V with Caps Lock on
// then reaches the window in front, and must not open the panel as well.
TEST_F(KeysTakenTest, WithThePlainTriggerTakenNoVariantOfItOpensThePanel)
{
    holdKeys({QStringLiteral("--alt-v"), QStringLiteral("none")});
    startWithThreeClips();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("the trigger is taken")); }, 5000))
        << m_app.log().toStdString();
    switchOn(QStringLiteral("Caps_Lock"));
    xdotool(words("keydown alt key v keyup alt"));
    // A panel the tap opened would show by now.
    QTest::qWait(300);
    EXPECT_TRUE(panelWindow().isEmpty()) << "acted on a press the window in front received";
    EXPECT_EQ(pressesOf(*m_holder, vKey), 0);
}

// Alt+V belongs to another program in every variant: `vantor toggle` (the desktop shortcut)
// opens a panel that reads its own keys, and a clip chosen in it is only copied.
TEST_F(KeysTakenTest, WithTheTriggerTakenTheToggledPanelReadsItsOwnKeysAndCopiesOnly)
{
    holdKeys({QStringLiteral("--alt-v"), QStringLiteral("none,caps,num,capsnum")});
    startWithThreeClips();
    openByToggle();
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000)) << "the panel did not take the keyboard";
    xdotool(words("key Down key Return"));
    EXPECT_TRUE(panelClosed()) << m_app.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([] { return clipboardText() == QStringLiteral("beta"); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(toastShown, 5000));
    EXPECT_FALSE(fieldShows(QStringLiteral("beta"), 300)) << "pasted, not only copied";

    openByToggle();
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000));
    xdotool(words("key Escape"));
    EXPECT_TRUE(panelClosed());

    openByToggle();
    EXPECT_EQ(m_app.command({QStringLiteral("toggle")}).exitCode, 0);
    EXPECT_TRUE(panelClosed());

    // A click elsewhere closes it, and so does the trigger's combination typed into it:
    // the panel's grab keeps it from the desktop's shortcut.
    openByToggle();
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("click"),
             QStringLiteral("1")});
    EXPECT_TRUE(panelClosed());
    openByToggle();
    ASSERT_TRUE(QTest::qWaitFor(keyboardIsHeldElsewhere, 5000));
    xdotool(words("keydown alt key v keyup alt"));
    EXPECT_TRUE(panelClosed());
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text "))) << m_field->output().toStdString();

    // A second start, how a user asks why the trigger does nothing, says the shortcut is off.
    ASSERT_TRUE(QTest::qWaitFor([] { return !toastShown(); }, 10000));
    EXPECT_TRUE(m_app.callReopen(5000));
    EXPECT_TRUE(QTest::qWaitFor(toastShown, 5000));
}

// Another program holds the keyboard, so every key reaches it and not the panel: the panel
// must not act on Return or a digit as well (it would paste and send the message too).
TEST_F(KeysTakenTest, WithTheKeyboardHeldElsewhereThePanelActsOnNoKey)
{
    startWithThreeClips();
    holdKeys({QStringLiteral("--keyboard")});
    openByToggle();
    // While the panel still tries to take the keyboard, and after it gave up.
    xdotool(words("key Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressesOf(*m_holder, returnKey) == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_app.log().contains(QStringLiteral("mouse only")); }, 10000))
        << m_app.log().toStdString();
    xdotool(words("key 2 key Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pressesOf(*m_holder, returnKey) == 2; }, 5000));
    QTest::qWait(300);
    EXPECT_FALSE(panelWindow().isEmpty()) << "closed by a key it never received";
    EXPECT_EQ(clipboardText(), QStringLiteral("gamma"));
    EXPECT_FALSE(m_field->output().contains(QStringLiteral("text ")));

    // The mouse still works: a click elsewhere closes it.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("click"),
             QStringLiteral("1")});
    EXPECT_TRUE(panelClosed());
}

} // namespace
