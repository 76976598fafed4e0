#include "settings/SettingTypes.h"

#include "SettingsTestSupport.h"

#include <QMetaEnum>

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

using namespace vantor;
using namespace vantor::test;

namespace {

// Raw values, in declaration order, exactly as they are stored.
template <typename Choice>
void expectRawValues(const QStringList& expected)
{
    QStringList raw;
    for (Choice choice : allCases<Choice>()) {
        raw.append(rawValue(choice));
        EXPECT_EQ(fromRaw<Choice>(rawValue(choice)), choice);
    }
    EXPECT_EQ(raw, expected);
    // QML sees the same cases in the same order.
    const QMetaEnum meta = QMetaEnum::fromType<Choice>();
    ASSERT_EQ(meta.keyCount(), int(allCases<Choice>().size()));
    for (int i = 0; i < meta.keyCount(); ++i)
        EXPECT_EQ(meta.value(i), int(allCases<Choice>().at(i))) << meta.key(i);
}

TEST(SettingTypesTest, RawValuesInDeclarationOrder)
{
    expectRawValues<HotkeyChoice>({QStringLiteral("optionV"), QStringLiteral("doubleOptionV"),
                                   QStringLiteral("optionC"), QStringLiteral("custom")});
    expectRawValues<PanelPosition>({QStringLiteral("top"), QStringLiteral("cursor")});
    expectRawValues<PanelSize>({QStringLiteral("small"), QStringLiteral("medium"), QStringLiteral("large")});
    expectRawValues<PasteBehavior>({QStringLiteral("insert"), QStringLiteral("copyOnly")});
    expectRawValues<HistoryDuration>({QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                                      QStringLiteral("unlimited")});
}

TEST(SettingTypesTest, UnknownRawValuesGiveNothing)
{
    EXPECT_EQ(fromRaw<PanelPosition>(u"Top"), std::nullopt);
    EXPECT_EQ(fromRaw<HistoryDuration>(u"year"), std::nullopt);
    EXPECT_EQ(fromRaw<PanelSize>(u"huge"), std::nullopt);
    EXPECT_EQ(fromRaw<HotkeyChoice>(u"optionv"), std::nullopt);
    EXPECT_EQ(fromRaw<PasteBehavior>(u"copyOnly "), std::nullopt);
    EXPECT_EQ(fromRaw<HistoryDuration>(u""), std::nullopt);
}

TEST(SettingTypesTest, PanelScaleFactors)
{
    EXPECT_DOUBLE_EQ(scaleFactor(PanelSize::Small), 0.9);
    EXPECT_DOUBLE_EQ(scaleFactor(PanelSize::Medium), 1.0);
    EXPECT_DOUBLE_EQ(scaleFactor(PanelSize::Large), 1.15);
}

// --- Retention cutoff -------------------------------------------------------------------------------

// Runs in a zone with daylight saving time, so that calendar days and 24-hour days differ.
class CutoffTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousZone = qgetenv("TZ");
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
    }

    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_previousZone);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray m_previousZone;
    bool m_hadZone = false;
};

struct CutoffCase {
    const char* name;
    HistoryDuration duration;
    QDate nowDate;
    QTime nowTime;
    Qt::TimeSpec nowSpec;
    QDate expectedDate; // local; invalid for no cutoff
    QTime expectedTime;
};

void PrintTo(const CutoffCase& c, std::ostream* os) { *os << c.name; }

class CutoffTableTest : public CutoffTest, public testing::WithParamInterface<CutoffCase> {};

TEST_P(CutoffTableTest, UsesCalendarArithmeticInLocalTime)
{
    const CutoffCase& c = GetParam();
    // Built here, not in the table, so they are interpreted in the zone set up above.
    const QDateTime now(c.nowDate, c.nowTime, c.nowSpec);
    const std::optional<QDateTime> expected = c.expectedDate.isValid()
        ? std::optional<QDateTime>(QDateTime(c.expectedDate, c.expectedTime, Qt::LocalTime))
        : std::nullopt;
    const std::optional<QDateTime> result = cutoff(c.duration, now);
    EXPECT_EQ(result, expected);
    if (result && expected) {
        EXPECT_EQ(result->toLocalTime().date(), c.expectedDate);
        EXPECT_EQ(result->toLocalTime().time(), c.expectedTime);
    }
}

constexpr auto local = Qt::LocalTime;

INSTANTIATE_TEST_SUITE_P(
    Table, CutoffTableTest,
    testing::Values(
        CutoffCase{"day into leap day", HistoryDuration::Day, QDate(2024, 3, 1), QTime(10, 0), local,
                   QDate(2024, 2, 29), QTime(10, 0)},
        CutoffCase{"day over spring forward is 23 hours", HistoryDuration::Day, QDate(2024, 3, 31),
                   QTime(12, 0), local, QDate(2024, 3, 30), QTime(12, 0)},
        CutoffCase{"day over fall back is 25 hours", HistoryDuration::Day, QDate(2024, 10, 27),
                   QTime(12, 0), local, QDate(2024, 10, 26), QTime(12, 0)},
        CutoffCase{"week over month end", HistoryDuration::Week, QDate(2024, 3, 5), QTime(8, 30), local,
                   QDate(2024, 2, 27), QTime(8, 30)},
        CutoffCase{"week over fall back", HistoryDuration::Week, QDate(2024, 11, 1), QTime(12, 0), local,
                   QDate(2024, 10, 25), QTime(12, 0)},
        CutoffCase{"month from 31 March in a leap year", HistoryDuration::Month, QDate(2024, 3, 31),
                   QTime(9, 15), local, QDate(2024, 2, 29), QTime(9, 15)},
        CutoffCase{"month from 31 March in a common year", HistoryDuration::Month, QDate(2023, 3, 31),
                   QTime(9, 15), local, QDate(2023, 2, 28), QTime(9, 15)},
        CutoffCase{"month from 31 March 2100 (no leap day)", HistoryDuration::Month, QDate(2100, 3, 31),
                   QTime(9, 15), local, QDate(2100, 2, 28), QTime(9, 15)},
        CutoffCase{"month from 31 May", HistoryDuration::Month, QDate(2024, 5, 31), QTime(0, 0), local,
                   QDate(2024, 4, 30), QTime(0, 0)},
        CutoffCase{"month over new year", HistoryDuration::Month, QDate(2024, 1, 15), QTime(23, 59), local,
                   QDate(2023, 12, 15), QTime(23, 59)},
        // 22:30 UTC on 31 March is already 1 April in Berlin.
        CutoffCase{"month from a UTC instant counts local days", HistoryDuration::Month, QDate(2024, 3, 31),
                   QTime(22, 30), Qt::UTC, QDate(2024, 3, 1), QTime(0, 30)},
        CutoffCase{"unlimited", HistoryDuration::Unlimited, QDate(2024, 3, 31), QTime(12, 0), local, QDate(),
                   QTime()}),
    [](const testing::TestParamInfo<CutoffCase>& row) { return testName(row.param.name); });

} // namespace
