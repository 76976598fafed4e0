#include "clipboard/PauseDuration.h"
#include "clipboard/RecordingPause.h"
#include "i18n/Translations.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vantor;
using namespace std::chrono_literals;

namespace {

class RecordingPauseTest : public testing::Test {
protected:
    static void SetUpTestSuite() { i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)); }

    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.path()};
    AppSettings m_settings{m_store};
    // Now, to the second: a restarted pause reads the real clock before a test clock is set.
    QDateTime m_now = [] {
        QDateTime now = QDateTime::currentDateTimeUtc();
        now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
        return now;
    }();
};

// A pause is kept in the settings: a later start finds it, with its end, until the end has
// passed; then it is over and gone from the settings.
TEST_F(RecordingPauseTest, APauseHoldsAcrossARestartUntilItsEnd)
{
    {
        RecordingPause pause(m_settings);
        pause.setClockForTesting([this] { return m_now; });
        ASSERT_TRUE(pause.pause(2h));
        EXPECT_TRUE(pause.isPaused());
        EXPECT_EQ(pause.endsAt(), m_now.addSecs(2 * 3600));
        EXPECT_EQ(pause.statusText(), QStringLiteral("Paused · 2 h 0 min left"));
    }
    SettingsStore restartedStore(m_dir.path());
    AppSettings restarted(restartedStore);
    m_now = m_now.addSecs(90 * 60 + 1);
    RecordingPause later(restarted);
    later.setClockForTesting([this] { return m_now; });
    EXPECT_TRUE(later.isPaused());
    EXPECT_EQ(later.statusText(), QStringLiteral("Paused · 30 min left")); // 29 min 59 s, rounded up

    QSignalSpy changed(&later, &RecordingPause::pausedChanged);
    m_now = m_now.addSecs(3600);
    later.setClockForTesting([this] { return m_now; });
    EXPECT_FALSE(later.isPaused());
    EXPECT_EQ(later.statusText(), QString());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FALSE(changed[0][0].toBool());
    EXPECT_FALSE(restartedStore.contains(SettingsKey::recordingPausedUntil));
}

// One timer to the end ends the pause by itself.
TEST_F(RecordingPauseTest, APauseWithAnEndEndsByItself)
{
    RecordingPause pause(m_settings);
    QSignalSpy changed(&pause, &RecordingPause::pausedChanged);
    ASSERT_TRUE(pause.pause(300ms));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 2, 10000);
    EXPECT_FALSE(changed[1][0].toBool());
    EXPECT_FALSE(m_settings.recordingPaused(QDateTime::currentDateTimeUtc()));
}

// Pausing from the footer or the settings window pauses until resumed; a pause written by
// another process (`vantor pause` against the file) applies as the file changes.
TEST_F(RecordingPauseTest, TogglesAndFollowsPausesWrittenElsewhere)
{
    RecordingPause pause(m_settings);
    pause.toggle();
    EXPECT_TRUE(pause.isPaused());
    EXPECT_EQ(pause.endsAt(), std::nullopt);
    EXPECT_EQ(pause.statusText(), QStringLiteral("Paused"));
    pause.toggle();
    EXPECT_FALSE(pause.isPaused());

    SettingsStore otherProcess(m_dir.path());
    ASSERT_TRUE(AppSettings(otherProcess).pauseRecording(QDateTime::currentDateTimeUtc().addSecs(600)));
    QTRY_VERIFY_WITH_TIMEOUT(pause.isPaused(), 10000);
    EXPECT_TRUE(pause.endsAt().has_value());
    ASSERT_TRUE(AppSettings(otherProcess).resumeRecording());
    QTRY_VERIFY_WITH_TIMEOUT(!pause.isPaused(), 10000);
}

TEST(RecordingPauseDurationTest, ReadsSecondsMinutesAndHours)
{
    const std::pair<const char*, std::optional<std::chrono::milliseconds>> cases[] = {
        {"30s", 30s}, {"5m", 5min}, {"2h", 2h}, {"1h30m", 90min}, {"1m30s", 90s}, {"45", 45s},
        {"", std::nullopt}, {"0s", std::nullopt}, {"0", std::nullopt}, {"5x", std::nullopt},
        {"-5m", std::nullopt}, {"m", std::nullopt}, {"5m2h", std::nullopt}, {"1.5h", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(parsePauseDuration(QString::fromLatin1(text)), expected) << text;
}

} // namespace
