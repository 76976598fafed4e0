// The recording of mouse selections follows its setting: no reader of the selection exists
// while it is off, and what is read is stored under the rules of copies.
#include "app/PrimarySelectionCapture.h"

#include "clipboard/ClipStore.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vantor;

namespace {

using platform::FakePasteboard;

const platform::RunningApplication editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 4242, {}};
const platform::RunningApplication vault{QStringLiteral("org.keepassxc.KeePassXC"), QStringLiteral("KeePassXC"), 4343, {}};

class PrimarySelectionCaptureTest : public testing::Test {
protected:
    void SetUp() override { m_workspace.setFrontmostApplication(editor); }

    std::unique_ptr<PrimarySelectionCapture> makeCapture()
    {
        return std::make_unique<PrimarySelectionCapture>(
            [this]() -> std::unique_ptr<platform::Pasteboard> {
                auto selection = std::make_unique<FakePasteboard>();
                m_selection = selection.get();
                ++m_readersMade;
                return selection;
            },
            m_store, m_workspace, m_settings);
    }

    QStringList storedTexts()
    {
        QStringList texts;
        for (const ClipItem& clip : m_store.fetchAll())
            texts.append(clip.text);
        return texts;
    }

    QTemporaryDir m_dataDir;
    QTemporaryDir m_configDir;
    ClipStore m_store{m_dataDir.path()};
    platform::FakeWorkspace m_workspace;
    SettingsStore m_settingsStore{m_configDir.path()};
    AppSettings m_settings{m_settingsStore};
    QPointer<FakePasteboard> m_selection;
    int m_readersMade = 0;
};

TEST_F(PrimarySelectionCaptureTest, TheReaderOfTheSelectionLivesOnlyWhileTheSettingIsOn)
{
    const std::unique_ptr<PrimarySelectionCapture> capture = makeCapture();
    EXPECT_FALSE(capture->isCapturing());
    EXPECT_EQ(m_readersMade, 0) << "off by default: no selection is read";

    ASSERT_TRUE(m_settings.setCapturePrimarySelection(true));
    EXPECT_TRUE(capture->isCapturing());
    ASSERT_FALSE(m_selection.isNull());
    m_selection->copyText(QStringLiteral("selected words"));
    EXPECT_EQ(storedTexts(), QStringList{QStringLiteral("selected words")});

    ASSERT_TRUE(m_settings.setCapturePrimarySelection(false));
    EXPECT_FALSE(capture->isCapturing());
    EXPECT_TRUE(m_selection.isNull()) << "the reader is gone with the setting";

    ASSERT_TRUE(m_settings.setCapturePrimarySelection(true));
    EXPECT_EQ(m_readersMade, 2);
}

TEST_F(PrimarySelectionCaptureTest, SelectionsAreStoredUnderTheRulesOfCopies)
{
    ASSERT_TRUE(m_settings.setCapturePrimarySelection(true));
    ASSERT_TRUE(m_settings.setExcludedAppBundleIDs({vault.appId}));
    const std::unique_ptr<PrimarySelectionCapture> capture = makeCapture();
    QList<ClipItem> recorded;
    QObject::connect(capture.get(), &PrimarySelectionCapture::recorded,
                     [&](const ClipItem& clip) { recorded.append(clip); });

    m_selection->copyText(QStringLiteral("a sentence"));
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded[0].sourceAppBundleID, editor.appId);

    // A key selected in a terminal, and anything selected in an excluded application.
    m_selection->copyText(QStringLiteral("-----BEGIN OPENSSH PRIVATE KEY-----\n") + QString(80, u'A')
                          + QStringLiteral("\n-----END OPENSSH PRIVATE KEY-----"));
    m_workspace.activate(vault);
    m_selection->copyText(QStringLiteral("in the vault"));
    EXPECT_EQ(storedTexts(), QStringList{QStringLiteral("a sentence")});
}

} // namespace
