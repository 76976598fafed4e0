// Searching the whole history in the store: the same clips as the panel's own matching over
// every clip, through the full-text index and through the scan that stands in until the
// index of an older history is built.

#include "SearchFixture.h"
#include "StoreTestSupport.h"

#include "clipboard/ClipQuery.h"
#include "clipboard/ClipStore.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace vantor::test {
namespace {

constexpr int everything = 100000;

QStringList textsOf(const QList<ClipItem>& clips)
{
    QStringList texts;
    for (const ClipItem& clip : clips)
        texts.append(clip.text);
    return texts;
}

// What the panel would list if it held every clip.
QList<ClipItem> scanned(ClipStore& store, const ClipQuery& query)
{
    return clipLists::filtered(store.fetchAll(-1), query);
}

// Forgets the index of a history, as a history stored by an earlier version has none: the
// next opening makes it again, empty, with every clip left to build.
void dropIndex(StoreDirectory& dir)
{
    dir.close();
    {
        RawDatabase raw(dir.databasePath());
        raw.execute(QStringLiteral("DROP TABLE clip_search"));
        raw.execute(QStringLiteral("DROP TABLE clip_search_state"));
        raw.execute(QStringLiteral("DROP TABLE clip_search_entry"));
        raw.execute(QStringLiteral("DELETE FROM vantor_migrations WHERE identifier = 'v5-searchIndex'"));
    }
    dir.reopen();
}

bool indexComplete(StoreDirectory& dir)
{
    RawDatabase raw(dir.databasePath());
    return raw.value(QStringLiteral("SELECT builtUpTo >= target FROM clip_search_state")) == QLatin1String("1");
}

// Every clip the index finds for a trigram still exists: deleting a clip took its entry out.
void expectNoEntryOutlivesItsClip(StoreDirectory& dir, const QString& text)
{
    RawDatabase raw(dir.databasePath());
    const QString folded = text.toLower().replace(QLatin1Char('\''), QStringLiteral("''"));
    const QStringList stale = raw.rows(QStringLiteral("SELECT rowid FROM clip_search WHERE clip_search MATCH "
                                                      "'\"%1\"' AND rowid NOT IN (SELECT id FROM clip)")
                                           .arg(folded));
    EXPECT_TRUE(stale.isEmpty()) << text.toStdString() << ": " << stale.join(QLatin1Char(' ')).toStdString();
}

class ClipSearchTest : public testing::Test {
protected:
    ClipStore& store() { return m_dir.store(); }

    ClipItem add(const QString& text, ClipCategory category = ClipCategory::Text,
                 const QString& application = QStringLiteral("Text Editor"))
    {
        ClipItem clip = textClip(text, minute(m_minutes++), category);
        clip.sourceAppName = application;
        if (category == ClipCategory::Image)
            clip.imageFileName = ClipStore::newImageFileName();
        return store().insert(clip);
    }

    void expectCases(const QList<SearchCase>& cases)
    {
        for (const SearchCase& c : cases) {
            const ClipQuery query{c.text, c.category};
            const QStringList found = textsOf(store().search(query, c.expected.size() + 5));
            EXPECT_EQ(found, c.expected) << c.name;
            EXPECT_EQ(textsOf(scanned(store(), query)).mid(0, c.expected.size() + 5), found) << c.name;
        }
    }

    StoreDirectory m_dir;
    int m_minutes = 0;
};

TEST_F(ClipSearchTest, FindsWhatThePanelWouldInTheWholeHistoryWithAndWithoutTheIndex)
{
    addSearchFixture(store());
    m_minutes = searchFixtureMinutes;
    expectCases(searchCases());

    // The same answers from the scan that stands in while the index of an older history is
    // built, and again once it is.
    dropIndex(m_dir);
    ASSERT_FALSE(indexComplete(m_dir));
    expectCases(searchCases());
    while (store().buildSearchIndex(64)) {
    }
    ASSERT_TRUE(indexComplete(m_dir));
    expectCases(searchCases());
}

TEST_F(ClipSearchTest, PagesGoOnAfterTheLastClipShownUntilNoneIsLeft)
{
    for (int i = 0; i < 30; ++i)
        add(QStringLiteral("page item %1").arg(i));
    // A clip copied again moves up, out of its place by id.
    add(QStringLiteral("page item 3"));
    QStringList all;
    std::optional<ClipItem> last;
    for (;;) {
        const QList<ClipItem> page = store().search({QStringLiteral("item"), {}}, 7, last);
        if (page.isEmpty())
            break;
        all += textsOf(page);
        last = page.last();
    }
    EXPECT_EQ(all, textsOf(scanned(store(), {QStringLiteral("item"), {}})));
    EXPECT_EQ(all.first(), QStringLiteral("page item 3"));
    EXPECT_EQ(all.size(), 30);
}

// A random life of a history with a fixed seed: after every step the index finds what the
// panel's matching finds over every clip, and no entry outlives its clip.
TEST_F(ClipSearchTest, TheIndexKeepsUpWithInsertsMovesPinsDeletesPrunesAndClears)
{
    QRandomGenerator random(20240501);
    const QStringList words = {QStringLiteral("Äpfel"),  QStringLiteral("a\u0308pfel"), QStringLiteral("birne"),
                               QStringLiteral("CAFÉ"),   QStringLiteral("cafe"),        QStringLiteral("über"),
                               QStringLiteral("🍐pear"), QStringLiteral("zebra"),       QStringLiteral("deploy")};
    const QStringList searches = {QStringLiteral("äpf"), QStringLiteral("café"), QStringLiteral("birne z"),
                                  QStringLiteral("zebra"), QStringLiteral("🍐pe"),  QStringLiteral("ploy"),
                                  QStringLiteral("ber"),  QStringLiteral("editor")};
    const auto randomText = [&] {
        QStringList parts;
        for (int n = 1 + int(random.bounded(3)); n > 0; --n)
            parts.append(words[int(random.bounded(words.size()))]);
        return parts.join(QLatin1Char(' '));
    };
    for (int step = 0; step < 400; ++step) {
        const QList<ClipItem> clips = store().fetchAll(-1);
        const auto anyClip = [&] { return clips[int(random.bounded(clips.size()))]; };
        const int action = clips.isEmpty() ? 0 : int(random.bounded(100));
        if (action < 55) {
            // Many texts repeat: those are moves of the clip stored first.
            add(randomText(), random.bounded(4) == 0 ? ClipCategory::Code : ClipCategory::Text,
                random.bounded(2) ? QStringLiteral("Text Editor") : QStringLiteral("Kate"));
        } else if (action < 70) {
            const ClipItem clip = anyClip();
            store().setPinned(!clip.isPinned, clip);
        } else if (action < 85) {
            store().remove(anyClip());
        } else if (action < 93) {
            store().registerUse(anyClip());
        } else if (action < 98) {
            store().prune(minute(m_minutes - int(random.bounded(40))));
        } else {
            store().clearHistory();
        }
        const QString search = searches[step % searches.size()];
        ASSERT_EQ(textsOf(store().search({search, {}}, everything)), textsOf(scanned(store(), {search, {}})))
            << "step " << step << ", search " << search.toStdString();
    }
    for (const QString& word : {QStringLiteral("zeb"), QStringLiteral("bir"), QStringLiteral("dep")})
        expectNoEntryOutlivesItsClip(m_dir, word);
}

// The index of an older history is built a batch at a time, each batch kept when the app
// ends after it; new clips and deletions meanwhile are indexed at once.
TEST_F(ClipSearchTest, BuildingTheIndexGoesOnAfterTheAppEndedMidwayAndCompletes)
{
    for (int i = 0; i < 250; ++i)
        add(QStringLiteral("older clip %1 %2").arg(i).arg(i % 7 == 0 ? QStringLiteral("needle") : QString()));
    dropIndex(m_dir);
    const int batchesBeforeTheEnd = 1 + int(QRandomGenerator(7).bounded(3));
    for (int batch = 0; batch < batchesBeforeTheEnd; ++batch)
        ASSERT_TRUE(store().buildSearchIndex(40));
    add(QStringLiteral("new needle"));
    store().remove(store().search({QStringLiteral("older clip 7 needle"), {}}, 1).value(0));
    m_dir.reopen();

    const ClipQuery needle{QStringLiteral("needle"), {}};
    EXPECT_FALSE(indexComplete(m_dir));
    EXPECT_EQ(textsOf(store().search(needle, everything)), textsOf(scanned(store(), needle)));
    while (store().buildSearchIndex(40)) {
    }
    EXPECT_TRUE(indexComplete(m_dir));
    const QStringList found = textsOf(store().search(needle, everything));
    EXPECT_EQ(found, textsOf(scanned(store(), needle)));
    EXPECT_EQ(found.size(), 36);
    EXPECT_EQ(found.first(), QStringLiteral("new needle"));
    expectNoEntryOutlivesItsClip(m_dir, QStringLiteral("eed"));
}

} // namespace
} // namespace vantor::test
