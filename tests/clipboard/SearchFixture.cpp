#include "SearchFixture.h"

#include "StoreTestSupport.h"

#include "clipboard/ClipStore.h"

namespace vantor::test {

void addSearchFixture(ClipStore& store)
{
    int minutes = 0;
    const auto add = [&](const QString& text, ClipCategory category = ClipCategory::Text,
                         const QString& application = QStringLiteral("Text Editor")) {
        ClipItem clip = textClip(text, minute(minutes++), category);
        clip.sourceAppName = application;
        if (category == ClipCategory::Image)
            clip.imageFileName = ClipStore::newImageFileName();
        store.insert(clip);
    };
    add(QStringLiteral("git push --force-with-lease origin deploy"), ClipCategory::Code, QStringLiteral("Terminal"));
    add(QStringLiteral("Grüße aus Köln"));              // composed
    add(QStringLiteral("Gru\u0308ße vom Rhein"));       // decomposed
    add(QStringLiteral("https://example.org/Path?q=1"), ClipCategory::Url, QStringLiteral("Firefox"));
    add(QStringLiteral("#FFAA00"), ClipCategory::Color);
    add(QStringLiteral("/home/ada/Documents/Quarterly Report.pdf"), ClipCategory::File, QStringLiteral("Files"));
    add(QStringLiteral("img:4f2a9c"), ClipCategory::Image, QStringLiteral("Screenshot"));
    add(QStringLiteral("party 🎉 time"));
    add(QStringLiteral("lorem ipsum"), ClipCategory::Text, QStringLiteral("Thunderbird"));
    add(QStringLiteral("naïve café"));
    for (int i = 0; i < 510; ++i)
        add(QStringLiteral("note %1").arg(i));
}

const QList<SearchCase>& searchCases()
{
    static const QList<SearchCase> cases = {
        {"older than the newest 500", QStringLiteral("deploy"), {}, {QStringLiteral("git push --force-with-lease origin deploy")}},
        {"any case", QStringLiteral("FORCE-WITH"), {}, {QStringLiteral("git push --force-with-lease origin deploy")}},
        {"composed accent finds both forms", QStringLiteral("grüße"), {},
         {QStringLiteral("Gru\u0308ße vom Rhein"), QStringLiteral("Grüße aus Köln")}},
        {"decomposed accent finds both forms", QStringLiteral("gru\u0308ße"), {},
         {QStringLiteral("Gru\u0308ße vom Rhein"), QStringLiteral("Grüße aus Köln")}},
        {"an accent is never dropped", QStringLiteral("grusse"), {}, {}},
        {"nor added", QStringLiteral("naive"), {}, {}},
        {"accented word", QStringLiteral("CAFÉ"), {}, {QStringLiteral("naïve café")}},
        {"url", QStringLiteral("example.org/path"), {}, {QStringLiteral("https://example.org/Path?q=1")}},
        {"colour code", QStringLiteral("ffaa"), {}, {QStringLiteral("#FFAA00")}},
        {"file name", QStringLiteral("report.pdf"), {}, {QStringLiteral("/home/ada/Documents/Quarterly Report.pdf")}},
        {"image identity", QStringLiteral("4f2a9"), {}, {QStringLiteral("img:4f2a9c")}},
        {"emoji alone", QStringLiteral("🎉"), {}, {QStringLiteral("party 🎉 time")}},
        {"emoji in a word", QStringLiteral("🎉 ti"), {}, {QStringLiteral("party 🎉 time")}},
        {"only the application's name", QStringLiteral("thunderb"), {}, {QStringLiteral("lorem ipsum")}},
        {"application and category", QStringLiteral("firefox"), ClipCategory::Url, {QStringLiteral("https://example.org/Path?q=1")}},
        {"category excludes", QStringLiteral("deploy"), ClipCategory::Text, {}},
        {"blanks around are ignored", QStringLiteral("  deploy\t"), {}, {QStringLiteral("git push --force-with-lease origin deploy")}},
        {"two characters", QStringLiteral("50"), {},
         {QStringLiteral("note 509"), QStringLiteral("note 508"), QStringLiteral("note 507"),
          QStringLiteral("note 506"), QStringLiteral("note 505"), QStringLiteral("note 504"),
          QStringLiteral("note 503"), QStringLiteral("note 502"), QStringLiteral("note 501"),
          QStringLiteral("note 500"), QStringLiteral("note 450"), QStringLiteral("note 350"),
          QStringLiteral("note 250"), QStringLiteral("note 150"), QStringLiteral("note 50")}},
        {"one character", QStringLiteral("ö"), {}, {QStringLiteral("Grüße aus Köln")}},
        {"nothing anywhere", QStringLiteral("xylophone"), {}, {}},
        {"a quote in the search", QStringLiteral("\"deploy"), {}, {}},
        {"no text, a category", QString(), ClipCategory::Color, {QStringLiteral("#FFAA00")}},
    };
    return cases;
}

} // namespace vantor::test
