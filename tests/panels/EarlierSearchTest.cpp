// The panel's search beyond the clips the history holds in memory: matches read from the
// store off the main thread, a page at a time, under "Earlier", and only for the latest query.

#include "clipboard/ClipHistory.h"
#include "clipboard/ClipStore.h"
#include "clipboard/EarlierMatches.h"
#include "panels/PanelContentModel.h"
#include "panels/PanelTabSource.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {
namespace {

// Texts of the rows in one section, kept in row order. Passing an empty QString picks the rows
// without a section, which the tests read as the clips held in the history.
QStringList textsOf(const QList<PanelRow>& rows, const QString& section)
{
    QStringList texts;
    for (const PanelRow& row : rows) {
        if (row.section == section)
            texts.append(row.item.text);
    }
    return texts;
}

class EarlierSearchTest : public testing::Test {
protected:
    // Only the store exists after SetUp. fill() creates the history, the earlier matches and the
    // tab source once the clips are stored, so every test calls fill() before using them.
    void SetUp() override { m_store = std::make_unique<ClipStore>(test::makeTempDir(m_dir)); }

    // `older` clips, every `every`-th of them saying "needle", then 500 newer ones that don't.
    void fill(int older, int every)
    {
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        ClipItem clip;
        // fill(70, 1) stores 570 clips: "needle 0" to "needle 69", then "hay 70" to "hay 569", the
        // last of them newest.
        for (int i = 0; i < older + ClipHistory::fetchLimit; ++i) {
            // `every` thins the needles: fill(40, 2) stores "needle 0", "needle 2", … "needle 38"
            // and "hay" for the odd ones.
            clip.text = i < older && i % every == 0 ? QStringLiteral("needle %1").arg(i) : QStringLiteral("hay %1").arg(i);
            // One second apart, so newest-first order is simply descending index.
            clip.createdAt = start.addSecs(i);
            m_store->insert(clip);
        }
        m_history = std::make_unique<ClipHistory>(*m_store);
        m_earlier = std::make_unique<EarlierMatches>(*m_store, *m_history);
        m_source = std::make_unique<HistoryTabSource>(*m_history, *m_earlier);
    }

    bool settles() const
    {
        // Runs the event loop until the off-thread read is done, for at most 10 s. It returns
        // false on timeout, so callers assert on it rather than reading half-finished results.
        return QTest::qWaitFor([&] { return !m_earlier->isReading(); }, 10000);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ClipStore> m_store;
    std::unique_ptr<ClipHistory> m_history;
    std::unique_ptr<EarlierMatches> m_earlier;
    std::unique_ptr<HistoryTabSource> m_source;
};

TEST_F(EarlierSearchTest, MatchesBeyondTheHistoryComeUnderEarlierAPageAtATimeNewestFirst)
{
    fill(70, 1);
    const ClipQuery query{QStringLiteral("needle"), {}};
    // Searching starts a read in the background. Rows are only read after settles() reports that
    // the read has finished.
    m_earlier->setQuery(query);
    ASSERT_TRUE(settles());
    const QString earlier = qtTrId("section.earlier");
    QStringList rows = textsOf(m_source->rows(query), earlier);
    ASSERT_EQ(rows.size(), EarlierMatches::pageSize);
    // The first page starts at the newest match beyond the history.
    EXPECT_EQ(rows.first(), QStringLiteral("needle 69"));
    EXPECT_TRUE(m_source->hasMoreFor(query));

    // Each fetchMore() reads the next page; two more pages are enough here to reach all 70
    // matches.
    m_earlier->fetchMore();
    ASSERT_TRUE(settles());
    m_earlier->fetchMore();
    ASSERT_TRUE(settles());
    rows = textsOf(m_source->rows(query), earlier);
    ASSERT_EQ(rows.size(), 70);
    EXPECT_EQ(rows.last(), QStringLiteral("needle 0"));
    EXPECT_FALSE(m_source->hasMoreFor(query));
    // The footer counts every clip, not the 500 held.
    EXPECT_EQ(m_source->totalCount(), 570);

    // A clip picked from there moves into the history and leaves the section.
    m_history->recordUse(m_earlier->clips().at(5));
    // clips() is newest first, so index 5 is "needle 64" (69 − 5). Once used it leaves "Earlier"
    // and becomes the first row without a section.
    ASSERT_TRUE(settles());
    rows = textsOf(m_source->rows(query), earlier);
    EXPECT_EQ(rows.size(), 69);
    EXPECT_FALSE(rows.contains(QStringLiteral("needle 64")));
    EXPECT_EQ(textsOf(m_source->rows(query), QString()).value(0), QStringLiteral("needle 64"));

    // So does a deleted one, from the section and the count.
    m_history->deleteItem(m_earlier->clips().at(0));
    // Index 0 is now "needle 69". Deleting it removes it from the section and brings the total
    // from 570 down to 569.
    ASSERT_TRUE(settles());
    EXPECT_FALSE(textsOf(m_source->rows(query), earlier).contains(QStringLiteral("needle 69")));
    EXPECT_EQ(m_source->totalCount(), 569);
}

TEST_F(EarlierSearchTest, OnlyTheLatestQueryIsAnsweredAndChipsNarrowIt)
{
    fill(40, 2);
    // Typed fast: only the last query's answer arrives.
    QSignalSpy changes(m_earlier.get(), &EarlierMatches::changed);
    // The six queries are set back to back with no event loop in between. Only the last one may
    // produce a `changed` signal.
    for (const char* typed : {"n", "ne", "nee", "need", "needl", "needle 3"})
        m_earlier->setQuery({QString::fromLatin1(typed), {}});
    ASSERT_TRUE(settles());
    EXPECT_EQ(changes.count(), 1);
    // An earlier query is not answered, so the source shows no rows for it (checked below).
    EXPECT_FALSE(m_earlier->answers({QStringLiteral("need"), {}}));
    QStringList found;
    for (const ClipItem& clip : m_earlier->clips())
        found.append(clip.text);
    // "needle 3" matches "needle 30" to "needle 38", listed newest first. The stored needles are
    // all even, so no "needle 3" exists.
    EXPECT_EQ(found, (QStringList{QStringLiteral("needle 38"), QStringLiteral("needle 36"), QStringLiteral("needle 34"),
                                  QStringLiteral("needle 32"), QStringLiteral("needle 30")}));
    EXPECT_TRUE(m_source->rows({QStringLiteral("need"), {}}).isEmpty()) << "no answer shown for an older query";

    m_earlier->setQuery({QStringLiteral("needle"), ClipCategory::Code});
    ASSERT_TRUE(settles());
    // Narrowing the query by the Code category leaves nothing to read here. The answer is empty
    // yet marked complete, so no further page is offered.
    EXPECT_TRUE(m_earlier->clips().isEmpty());
    EXPECT_TRUE(m_earlier->isComplete());

    // No search text: nothing earlier to look for.
    m_earlier->setQuery({QString(), ClipCategory::Text});
    // No settles() call: an empty search text clears the clips at once and starts no read.
    EXPECT_TRUE(m_earlier->clips().isEmpty());
    EXPECT_FALSE(m_earlier->isReading());
}

TEST(MarkedTitleTest, MarksTheFirstMatchAndShowsOneFarInFromALittleBeforeIt)
{
    struct Case {
        const char* title;
        const char* search;
        const char* marked;
    };
    // The cases cover case-insensitive matching, HTML escaping of both the title and the match, a
    // title that spells ü as u plus U+0308, an empty result for no match or empty search, and a
    // long title cut to start shortly before the match with an ellipsis.
    const Case cases[] = {
        {"hello world, hello", "WORLD", "hello <b>world</b>, hello"},
        {"<a href=x> & b", "&", "&lt;a href=x&gt; <b>&amp;</b> b"},
        {"Gru\u0308ße", "grü", "<b>Grü</b>ße"},
        {"no match here", "zebra", ""},
        {"anything", "", ""},
        {"a long line of text that goes on and on until the needle shows", "needle",
         "…until the <b>needle</b> shows"},
    };
    // The titles are decoded from UTF-8 so that the non-ASCII literals compare correctly.
    for (const Case& c : cases)
        EXPECT_EQ(PanelContentModel::markedTitle(QString::fromUtf8(c.title), QString::fromUtf8(c.search)),
                  QString::fromUtf8(c.marked))
            << c.title;
}

} // namespace
} // namespace vantor::test
