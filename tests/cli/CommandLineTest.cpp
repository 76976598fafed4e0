#include "clipboard/ClipStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineTest : public testing::Test {
protected:
    QTemporaryDir m_tempDir;
    QString m_dataDir = m_tempDir.path() + QStringLiteral("/data");

    Result vantor(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_DATA_DIR"), m_dataDir);
        process.setProcessEnvironment(env);
        process.start(test::binaryPath(QStringLiteral("src/app/vantor")), arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    static ClipItem clip(const QString& text, qint64 msecs, ClipCategory category = ClipCategory::Text)
    {
        ClipItem item;
        item.category = category;
        item.text = text;
        item.createdAt = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        return item;
    }
};

TEST_F(CommandLineTest, ListsNothingAndCreatesNothingWithoutHistory)
{
    const Result plain = vantor({QStringLiteral("list")});
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out, QString());
    const Result json = vantor({QStringLiteral("list"), QStringLiteral("--json")});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).array().size(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_dataDir));
}

TEST_F(CommandLineTest, ListsTheHistoryNewestFirstWithPinnedFlag)
{
    {
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("older\nsecond line"), 1'700'000'000'000));
        const ClipItem url = store.insert(clip(QStringLiteral("https://example.com"), 1'700'000'001'000, ClipCategory::Url));
        store.setPinned(true, url);
        ClipItem withEscape = clip(QStringLiteral("evil \x1b]0;title\x07 text"), 1'700'000'002'000);
        store.insert(withEscape);
    }
    const Result result = vantor({QStringLiteral("list")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral(u"evil \uFFFD]0;title\uFFFD text"))) << lines[0].toStdString();
    EXPECT_FALSE(result.out.contains(QChar(0x1b)));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("url"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("pinned")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("older second line")));
    EXPECT_FALSE(lines[2].contains(QStringLiteral("pinned")));
}

TEST_F(CommandLineTest, JsonCarriesEveryFieldUnderItsColumnName)
{
    {
        ClipStore store(m_dataDir);
        store.insert(clip(QStringLiteral("first"), 1'700'000'000'123));
        ClipItem image = clip(QStringLiteral("img:00112233445566778899aabb"), 1'700'000'001'000, ClipCategory::Image);
        image.imageFileName = QStringLiteral("0F1E2D3C-0000-4000-8000-000000000000.png");
        image.byteCount = 2048;
        image.sourceAppBundleID = QStringLiteral("org.gnome.Screenshot");
        image.sourceAppName = QStringLiteral("Screenshot");
        store.insert(image);
    }
    const Result result = vantor({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--limit"), QStringLiteral("5")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(result.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject image = array[0].toObject();
    EXPECT_EQ(image.keys().size(), 11);
    EXPECT_EQ(image[QStringLiteral("category")].toString(), QStringLiteral("image"));
    EXPECT_EQ(image[QStringLiteral("byteCount")].toInteger(), 2048);
    EXPECT_EQ(image[QStringLiteral("sourceAppName")].toString(), QStringLiteral("Screenshot"));
    EXPECT_TRUE(image[QStringLiteral("isPinned")].isBool());
    const QJsonObject text = array[1].toObject();
    EXPECT_EQ(text[QStringLiteral("createdAt")].toString(), QStringLiteral("2023-11-14T22:13:20.123Z"));
    EXPECT_TRUE(text[QStringLiteral("imageFileName")].isNull());
    EXPECT_TRUE(text[QStringLiteral("byteCount")].isNull());
    EXPECT_TRUE(text[QStringLiteral("sourceAppBundleID")].isNull());
    EXPECT_EQ(text[QStringLiteral("useCount")].toInteger(), 0);

    const Result limited = vantor({QStringLiteral("list"), QStringLiteral("--json"), QStringLiteral("--limit=1")});
    EXPECT_EQ(QJsonDocument::fromJson(limited.out.toUtf8()).array().size(), 1);
}

TEST_F(CommandLineTest, BidiControlsAreShownAsEscapesButKeptInJson)
{
    const QString copied = QStringLiteral(u"invoice\u202Efdp.exe \u2067x\u2069");
    {
        ClipStore store(m_dataDir);
        store.insert(clip(copied, 1'700'000'000'000));
    }
    const Result plain = vantor({QStringLiteral("list")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(plain.out.contains(QStringLiteral("invoice\\u202Efdp.exe \\u2067x\\u2069")))
        << plain.out.toStdString();
    for (const char16_t control : {u'\u202E', u'\u2067', u'\u2069'})
        EXPECT_FALSE(plain.out.contains(QChar(control)));

    const Result json = vantor({QStringLiteral("list"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(array.size(), 1);
    EXPECT_EQ(array[0].toObject()[QStringLiteral("text")].toString(), copied);
}

TEST_F(CommandLineTest, ReportsErrorsOnOneLine)
{
    QDir().mkpath(m_dataDir);
    QFile bogus(m_dataDir + QStringLiteral("/history.sqlite"));
    ASSERT_TRUE(bogus.open(QIODevice::WriteOnly));
    bogus.write(QByteArray(4096, 'x'));
    bogus.close();

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("list")}, 1},
        {{QStringLiteral("list"), QStringLiteral("--limit"), QStringLiteral("many")}, 2},
        {{QStringLiteral("list"), QStringLiteral("--limit")}, 2},
        {{QStringLiteral("list"), QStringLiteral("--frobnicate")}, 2},
        {{QStringLiteral("frobnicate")}, 2},
    };
    for (const Case& c : cases) {
        const Result result = vantor(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("vantor: "))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral("terminate")));
        EXPECT_TRUE(result.out.isEmpty());
    }
    QFile check(m_dataDir + QStringLiteral("/history.sqlite"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'x'));
}

TEST_F(CommandLineTest, PrintsVersionAndHelp)
{
    const Result version = vantor({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("vantor "))) << version.out.toStdString();
    const Result help = vantor({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("list")));
}

} // namespace
