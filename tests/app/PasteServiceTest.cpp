#include "app/PasteService.h"

#include "HistoryFixture.h"
#include "platform/fake/FakeKeyInjector.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QTest>

using namespace vantor;
using namespace vantor::test;

namespace {

const platform::RunningApplication editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 4242, {}};
const platform::RunningApplication terminal{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal"), 4343, {}};

class PasteServiceTest : public ClipHistoryTest {
protected:
    void SetUp() override
    {
        ClipHistoryTest::SetUp();
        m_workspace.setOwnPid(1000);
        m_workspace.setFrontmostApplication(editor);
        m_service = std::make_unique<PasteService>(model().writer, m_settings, m_workspace, m_sounds, &m_keys);
        QObject::connect(m_service.get(), &PasteService::notice,
                         [this](const QString& message) { m_toasts.append(message); });
    }

    const QList<platform::FakeKeyInjector::Paste>& keystrokes() const { return m_keys.pastes(); }

    QTemporaryDir m_configDir;
    SettingsStore m_settingsStore{m_configDir.path()};
    AppSettings m_settings{m_settingsStore};
    platform::FakeSoundPlayer m_sounds;
    platform::FakeKeyInjector m_keys;
    QStringList m_toasts;
    std::unique_ptr<PasteService> m_service;
};

TEST_F(PasteServiceTest, PastesIntoTheFrontApplicationAfterTheToast)
{
    const ClipItem clip = addText(QStringLiteral("  two words\non two lines  "));
    EXPECT_EQ(m_service->paste(clip), PasteService::Outcome::Pasted);
    EXPECT_EQ(lastWrite(), textWrite(clip.text));
    EXPECT_EQ(m_toasts, QStringList{qtTrId("toast.pasted").arg(QStringLiteral("two words on two lines"))});
    EXPECT_TRUE(keystrokes().isEmpty()) << "the keystroke waits until the panel is gone";
    EXPECT_TRUE(m_sounds.played().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !keystrokes().isEmpty(); }, 2000));
    EXPECT_EQ(keystrokes()[0].pid, editor.pid);
    EXPECT_FALSE(keystrokes()[0].terminal);
    ASSERT_EQ(m_sounds.played().size(), 1);
    EXPECT_EQ(m_sounds.played()[0].name, QStringLiteral("PasteTok"));
    EXPECT_EQ(stored(clip).useCount, 1);
}

TEST_F(PasteServiceTest, TwoQuickPastesGoEachToTheApplicationInFrontAtTheirCall)
{
    m_service->paste(addText(QStringLiteral("first")));
    m_workspace.setFrontmostApplication(terminal);
    m_service->paste(addText(QStringLiteral("second")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keystrokes().size() == 2; }, 2000));
    EXPECT_EQ(keystrokes()[0].pid, editor.pid);
    EXPECT_FALSE(keystrokes()[0].terminal);
    EXPECT_EQ(keystrokes()[1].pid, terminal.pid);
    EXPECT_TRUE(keystrokes()[1].terminal) << "terminals paste with Ctrl+Shift+V";
}

TEST_F(PasteServiceTest, DebiansXtermPastesAsATerminal)
{
    const platform::RunningApplication xterm{QStringLiteral("debian-xterm"), QStringLiteral("XTerm"), 4444, {}};
    m_workspace.setFrontmostApplication(xterm);
    m_service->paste(addText(QStringLiteral("make check")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keystrokes().size() == 1; }, 2000));
    EXPECT_EQ(keystrokes()[0].pid, xterm.pid);
    EXPECT_TRUE(keystrokes()[0].terminal);
}

TEST_F(PasteServiceTest, CopiesWithoutPastingWhereAKeystrokeWouldBeWrong)
{
    struct Case {
        const char* name;
        bool copyOnly;
        bool frontIsUs;
        bool trusted;
        const char* toastKey;
        bool withPreview;
        bool sound;
        PasteService::Outcome outcome;
    };
    const Case cases[] = {
        {"copy only", true, false, true, "toast.copied", true, true, PasteService::Outcome::Copied},
        {"our own window in front", false, true, false, "toast.copied", true, true, PasteService::Outcome::Copied},
        {"no keyboard access", false, false, false, "toast.copiedOnly", false, false,
         PasteService::Outcome::CopiedOnly},
    };
    for (const Case& c : cases) {
        m_settings.setPasteBehavior(c.copyOnly ? PasteBehavior::CopyOnly : PasteBehavior::Insert);
        m_workspace.setFrontmostApplication(c.frontIsUs ? platform::RunningApplication{QStringLiteral("vantor"), {}, 1000, {}} : editor);
        m_keys.setCanInject(c.trusted);
        m_toasts.clear();
        const qsizetype soundsBefore = m_sounds.played().size();
        const ClipItem clip = addText(QStringLiteral("clip for %1").arg(QLatin1String(c.name)));
        EXPECT_EQ(m_service->paste(clip), c.outcome) << c.name;
        QTest::qWait(PasteService::keystrokeDelayMs * 2);
        EXPECT_TRUE(keystrokes().isEmpty()) << c.name;
        EXPECT_EQ(lastWrite(), textWrite(clip.text)) << c.name;
        EXPECT_EQ(stored(clip).useCount, 1) << c.name;
        const QString expected = c.withPreview ? qtTrId(c.toastKey).arg(clip.text) : qtTrId(c.toastKey);
        EXPECT_EQ(m_toasts, QStringList{expected}) << c.name;
        EXPECT_EQ(m_sounds.played().size() - soundsBefore, c.sound ? 1 : 0) << c.name;
    }
}

// Neither case may look like a paste: no keystroke, no sound, no recorded use, and the
// toast says what went wrong.
TEST_F(PasteServiceTest, AFailedWriteTouchesNothingAndSaysSo)
{
    ClipItem image;
    image.category = ClipCategory::Image;
    image.text = QStringLiteral("img:000000000000000000000000");
    image.imageFileName = QStringLiteral("0F0F0F0F-0000-4000-8000-000000000000.png");
    const struct {
        const char* name;
        ClipItem clip;
        bool clipboardRefuses;
        PasteService::Outcome outcome;
        const char* toastKey;
    } cases[] = {
        {"image file deleted", add(image), false, PasteService::Outcome::ContentGone, "toast.contentGone"},
        {"clipboard not taken", addText(QStringLiteral("refused")), true, PasteService::Outcome::ClipboardRefused,
         "toast.clipboardRefused"},
    };
    for (const auto& c : cases) {
        for (const PasteBehavior behavior : {PasteBehavior::Insert, PasteBehavior::CopyOnly}) {
            m_settings.setPasteBehavior(behavior);
            m_pasteboard.setWritesFail(c.clipboardRefuses);
            m_toasts.clear();
            EXPECT_EQ(m_service->paste(c.clip), c.outcome) << c.name;
            QTest::qWait(PasteService::keystrokeDelayMs * 2);
            EXPECT_EQ(writeCount(), 0) << c.name;
            EXPECT_EQ(m_toasts, QStringList{qtTrId(c.toastKey)}) << c.name;
            EXPECT_TRUE(keystrokes().isEmpty()) << c.name;
            EXPECT_TRUE(m_sounds.played().isEmpty()) << c.name;
            EXPECT_EQ(stored(c.clip).useCount, 0) << c.name;
        }
    }
}

TEST_F(PasteServiceTest, SoundFollowsTheSetting)
{
    m_settings.setSoundOnPaste(false);
    m_settings.setPasteBehavior(PasteBehavior::CopyOnly);
    m_service->paste(addText(QStringLiteral("quiet")));
    m_service->playDropSound();
    EXPECT_TRUE(m_sounds.played().isEmpty());
    m_settings.setSoundOnPaste(true);
    m_service->playDropSound();
    ASSERT_EQ(m_sounds.played().size(), 1);
    EXPECT_EQ(m_sounds.played()[0].name, QStringLiteral("DropTok"));
}

TEST(PastePreviewTest, ShortensLongTitles)
{
    const struct {
        ClipCategory category;
        QString text;
        QString expected;
    } cases[] = {
        {ClipCategory::Text, QString(34, QLatin1Char('a')), QString(34, QLatin1Char('a'))},
        {ClipCategory::Text, QString(40, QLatin1Char('b')), QString(34, QLatin1Char('b')) + QChar(0x2026)},
        {ClipCategory::Text, QStringLiteral("  two\nwords \n"), QStringLiteral("two words")},
        {ClipCategory::File, QStringLiteral("/home/u/Reports/annual report.pdf"), QStringLiteral("annual report.pdf")},
        {ClipCategory::Text, QString(33, QLatin1Char('c')) + QStringLiteral(u"😀😀"),
         QString(33, QLatin1Char('c')) + QStringLiteral(u"😀…")},
    };
    for (const auto& c : cases) {
        ClipItem item;
        item.category = c.category;
        item.text = c.text;
        EXPECT_EQ(PasteService::preview(item), c.expected) << c.text.toStdString();
    }
}

} // namespace

TEST_F(PasteServiceTest, ADesktopThatCannotTypeKeysCopiesOnly)
{
    PasteService service(model().writer, m_settings, m_workspace, m_sounds, nullptr);
    QStringList toasts;
    QObject::connect(&service, &PasteService::notice, [&](const QString& message) { toasts.append(message); });
    EXPECT_EQ(service.paste(addText(QStringLiteral("no keys"))), PasteService::Outcome::CopiedOnly);
    EXPECT_EQ(toasts, QStringList{qtTrId("toast.copiedOnly")});
    EXPECT_EQ(lastWrite(), textWrite(QStringLiteral("no keys")));
}
