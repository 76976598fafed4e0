#include "shelf/ShelfIndex.h"
#include "shelf/ShelfStore.h"
#include "shelf/ShelfTabSource.h"
#include "shelf/ShelfViewModel.h"

#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vantor {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ShelfViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = test::makeTempDir(dir);
        store = std::make_unique<ShelfStore>(root + QStringLiteral("/data"));
    }

    std::unique_ptr<ShelfViewModel> makeModel()
    {
        auto model = std::make_unique<ShelfViewModel>(*store);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        return model;
    }

    static bool copying(const ShelfViewModel& model, int row)
    {
        return model.data(model.index(row), ShelfViewModel::CopyingRole).toBool();
    }

    static bool settle(ShelfViewModel& model)
    {
        return QTest::qWaitFor([&] {
            model.waitForBackgroundWork();
            QCoreApplication::processEvents();
            for (int row = 0; row < model.count(); ++row) {
                if (copying(model, row))
                    return false;
            }
            return true;
        }, 10000);
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<ShelfStore> store;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ShelfViewModelTest, DroppedFilesAppearAtOnceNewestFirstAndAreCopied)
{
    writeFile(root + QStringLiteral("/in/a.txt"), "alpha");
    writeFile(root + QStringLiteral("/in/Ordner/b.txt"), "beta");
    auto model = makeModel();
    QSignalSpy dropped(model.get(), &ShelfViewModel::countChanged);
    QSignalSpy sounds(model.get(), &ShelfViewModel::dropped);

    ASSERT_TRUE(model->addUrls({QUrl::fromLocalFile(root + QStringLiteral("/in/a.txt")),
                                QUrl::fromLocalFile(root + QStringLiteral("/in/Ordner"))}));
    // Before any copy has reported back.
    ASSERT_EQ(model->count(), 2);
    EXPECT_EQ(model->data(model->index(0), ShelfViewModel::NameRole).toString(), QStringLiteral("a.txt"));
    EXPECT_EQ(model->data(model->index(1), ShelfViewModel::NameRole).toString(), QStringLiteral("Ordner"));
    EXPECT_TRUE(copying(*model, 0));
    EXPECT_EQ(sounds.count(), 1);
    EXPECT_EQ(store->readIndex()->size(), 2);

    ASSERT_TRUE(settle(*model));
    ASSERT_EQ(model->count(), 2);
    const QList<ShelfItem> items = model->items();
    QFile copy(store->copyPath(items.at(0)));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("alpha"));
    EXPECT_TRUE(QFileInfo::exists(store->copyPath(items.at(1)) + QStringLiteral("/b.txt")));
    EXPECT_TRUE(model->data(model->index(1), ShelfViewModel::IsFolderRole).toBool());

    // A second drop goes on top.
    ASSERT_TRUE(model->addUrls({QUrl::fromLocalFile(root + QStringLiteral("/in/a.txt"))}));
    EXPECT_EQ(model->count(), 3);
    ASSERT_TRUE(settle(*model));
    EXPECT_NE(model->items().at(0).id, items.at(0).id);
    EXPECT_EQ(*store->readIndex(), model->items());
}

TEST_F(ShelfViewModelTest, ADropIsTakenWholeOrNotAtAll)
{
    writeFile(root + QStringLiteral("/ok.txt"), "x");
    const QUrl ok = QUrl::fromLocalFile(root + QStringLiteral("/ok.txt"));
    struct Case {
        const char* label;
        QList<QUrl> urls;
        bool accepted;
    };
    const QList<Case> cases{
        {"local file", {ok}, true},
        {"localhost", {QUrl(QStringLiteral("file://localhost") + root + QStringLiteral("/ok.txt"))}, true},
        {"web address", {QUrl(QStringLiteral("https://example.org/a.txt"))}, false},
        {"another host", {QUrl(QStringLiteral("file://elsewhere.example") + root + QStringLiteral("/ok.txt"))}, false},
        {"missing file", {QUrl::fromLocalFile(root + QStringLiteral("/gone.txt"))}, false},
        {"root folder", {QUrl(QStringLiteral("file:///"))}, false},
        {"one bad among good", {ok, QUrl(QStringLiteral("https://example.org/"))}, false},
        {"nothing", {}, false},
    };
    auto model = makeModel();
    for (const Case& c : cases) {
        EXPECT_EQ(model->canAccept(c.urls), c.accepted) << c.label;
        const int before = model->count();
        EXPECT_EQ(model->addUrls(c.urls), c.accepted) << c.label;
        EXPECT_EQ(model->count(), before + (c.accepted ? c.urls.size() : 0)) << c.label;
    }
    // A drop's URL list, or the GNOME file list where no URL list came.
    const QString gnome = QStringLiteral("copy\n") + ok.toString();
    EXPECT_TRUE(model->canAcceptDrop(QStringLiteral("# a comment\r\n") + ok.toString() + QStringLiteral("\r\n"), {}));
    EXPECT_TRUE(model->canAcceptDrop({}, gnome));
    EXPECT_FALSE(model->canAcceptDrop({}, QStringLiteral("copy\nhttps://example.org/")));
    EXPECT_FALSE(model->canAcceptDrop(QStringLiteral("https://example.org/\r\n"), gnome));
    EXPECT_TRUE(model->drop({}, gnome));
    ASSERT_TRUE(settle(*model));
}

TEST_F(ShelfViewModelTest, AFailedCopyTakesTheItemOffAgainAndSaysSo)
{
    // A named pipe is no file to shelve; its copy fails (for root too).
    const QString source = root + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    auto model = makeModel();
    QSignalSpy failed(model.get(), &ShelfViewModel::copyFailed);
    ASSERT_TRUE(model->addUrls({QUrl::fromLocalFile(source)}));
    EXPECT_EQ(model->count(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, 10000));
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("pipe"));
    EXPECT_FALSE(failed.at(0).at(1).toBool());
    EXPECT_TRUE(failed.at(0).at(2).toString().contains(QStringLiteral("not a file or folder")))
        << failed.at(0).at(2).toString().toStdString();
    EXPECT_EQ(model->count(), 0);
    EXPECT_TRUE(store->readIndex()->isEmpty());
    EXPECT_EQ(QDir(store->directory()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ShelfViewModelTest, RemoveAndClearDeleteTheCopiesAndRewriteTheIndex)
{
    writeFile(root + QStringLiteral("/a"), "a");
    writeFile(root + QStringLiteral("/b"), "b");
    writeFile(root + QStringLiteral("/c"), "c");
    auto model = makeModel();
    for (const char* name : {"a", "b", "c"})
        model->addUrls({QUrl::fromLocalFile(root + QLatin1Char('/') + QLatin1String(name))});
    ASSERT_TRUE(settle(*model));
    const QList<ShelfItem> items = model->items();

    EXPECT_FALSE(model->remove(QStringLiteral("not-an-id")));
    EXPECT_FALSE(model->remove(QStringLiteral("../a")));
    ASSERT_TRUE(model->remove(shelfItems::canonicalId(items.at(1).id)));
    EXPECT_EQ(model->count(), 2);
    EXPECT_FALSE(QFileInfo::exists(store->itemDirectory(items.at(1))));
    EXPECT_EQ(store->readIndex()->size(), 2);

    model->clearAll();
    EXPECT_EQ(model->count(), 0);
    EXPECT_TRUE(store->readIndex()->isEmpty());
    for (const ShelfItem& item : items)
        EXPECT_FALSE(QFileInfo::exists(store->itemDirectory(item)));
    // Clearing an empty shelf writes an empty index and deletes nothing.
    writeFile(store->directory() + QStringLiteral("/notes.txt"), "mine");
    model->clearAll();
    EXPECT_TRUE(QFileInfo::exists(store->directory() + QStringLiteral("/notes.txt")));
}

TEST_F(ShelfViewModelTest, PhotosGetUprightThumbnailsAtTileSize)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    const QString path = root + QStringLiteral("/photo.jpg");
    QImageWriter writer(path, "jpeg");
    const bool turns = writer.supportsOption(QImageIOHandler::ImageTransformation);
    if (turns)
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(photo));
    auto model = makeModel();
    ASSERT_TRUE(model->addUrls({QUrl::fromLocalFile(path)}));
    ASSERT_TRUE(settle(*model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->data(model->index(0), ShelfViewModel::HasThumbnailRole).toBool(); }));
    const QImage thumbnail = model->thumbnails()->get(model->items().first().id);
    EXPECT_EQ(thumbnail.size(), turns ? QSize(144, 192) : QSize(192, 144));
    EXPECT_TRUE(model->data(model->index(0), ShelfViewModel::ImageUrlRole).toString().startsWith(QStringLiteral("image://shelf/thumb/")));
}

TEST_F(ShelfViewModelTest, TheShelfTabCountsTheItemsAndOffersNoRowsToTheKeys)
{
    writeFile(root + QStringLiteral("/a"), "a");
    auto model = makeModel();
    ShelfTabSource tab(*model);
    QSignalSpy changed(&tab, &PanelTabSource::changed);
    EXPECT_EQ(tab.totalCount(), 0);
    model->addUrls({QUrl::fromLocalFile(root + QStringLiteral("/a"))});
    EXPECT_EQ(tab.totalCount(), 1);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(tab.rows({}).isEmpty());
    ASSERT_TRUE(settle(*model));
}

TEST_F(ShelfViewModelTest, ACopyInterruptedByAKillLeavesNothingAfterTheNextStart)
{
    const ShelfItem item{QUuid::createUuid(), QStringLiteral("big.iso"), QDateTime::currentDateTimeUtc()};
    writeFile(store->copyPath(item) + QStringLiteral(".partial"), QByteArray(4096, 'x'));
    store->save({item});
    auto model = makeModel();
    EXPECT_EQ(model->count(), 0);
    EXPECT_FALSE(QFileInfo::exists(store->itemDirectory(item)));
    EXPECT_TRUE(store->readIndex()->isEmpty());
}

} // namespace
} // namespace vantor
