#pragma once

#include "platform/Pasteboard.h"

#include <gtest/gtest.h>

#include <QUrl>

// What every pasteboard promises its callers about writes; instantiated for the fake
// and for the X11 clipboard, so the fake cannot drift from the real thing.
namespace vantor::test {

template <typename PasteboardType>
class PasteboardContract : public ::testing::Test {
protected:
    PasteboardType pasteboard;
};

TYPED_TEST_SUITE_P(PasteboardContract);

TYPED_TEST_P(PasteboardContract, TextWriteIsOneChangeOfOwnText)
{
    const qint64 before = this->pasteboard.changeCount();
    this->pasteboard.writeText(QStringLiteral("héllo ✓"));
    EXPECT_EQ(this->pasteboard.changeCount(), before + 1);
    EXPECT_TRUE(this->pasteboard.isOwnContent());
    EXPECT_EQ(this->pasteboard.plainText(), QStringLiteral("héllo ✓"));
    EXPECT_TRUE(this->pasteboard.urls().isEmpty());
    EXPECT_FALSE(this->pasteboard.image().has_value());
}

TYPED_TEST_P(PasteboardContract, FileWriteIsOneChangeOfOwnFileUrl)
{
    const qint64 before = this->pasteboard.changeCount();
    this->pasteboard.writeFile(QStringLiteral("/tmp/a b/ü.txt"));
    EXPECT_EQ(this->pasteboard.changeCount(), before + 1);
    EXPECT_TRUE(this->pasteboard.isOwnContent());
    EXPECT_EQ(this->pasteboard.urls(), QList<QUrl>({ QUrl::fromLocalFile(QStringLiteral("/tmp/a b/ü.txt")) }));
    EXPECT_TRUE(this->pasteboard.types().contains(QStringLiteral("text/uri-list")));
    EXPECT_FALSE(this->pasteboard.image().has_value());
}

TYPED_TEST_P(PasteboardContract, PngWriteIsOneChangeOfOwnPng)
{
    const QByteArray png("\x89PNG\r\n\x1a\nrest", 12);
    const qint64 before = this->pasteboard.changeCount();
    this->pasteboard.writePng(png);
    EXPECT_EQ(this->pasteboard.changeCount(), before + 1);
    EXPECT_TRUE(this->pasteboard.isOwnContent());
    ASSERT_TRUE(this->pasteboard.image().has_value());
    EXPECT_EQ(this->pasteboard.image()->data, png);
    EXPECT_TRUE(this->pasteboard.image()->isPng);
    EXPECT_EQ(this->pasteboard.types(), QStringList { QStringLiteral("image/png") });
    EXPECT_FALSE(this->pasteboard.plainText().has_value());
}

TYPED_TEST_P(PasteboardContract, LaterWriteReplacesTheEarlierOne)
{
    const qint64 before = this->pasteboard.changeCount();
    this->pasteboard.writePng(QByteArray("\x89PNG", 4));
    this->pasteboard.writeText(QStringLiteral("second"));
    EXPECT_EQ(this->pasteboard.changeCount(), before + 2);
    EXPECT_EQ(this->pasteboard.plainText(), QStringLiteral("second"));
    EXPECT_FALSE(this->pasteboard.image().has_value());
}

TYPED_TEST_P(PasteboardContract, EveryWriteIsAnnouncedWithTheNewContentInPlace)
{
    QList<std::pair<qint64, bool>> announced; // the count and ownership seen by each changed()
    QObject::connect(&this->pasteboard, &platform::Pasteboard::changed, [&] {
        announced.append({ this->pasteboard.changeCount(), this->pasteboard.isOwnContent() });
    });
    const qint64 before = this->pasteboard.changeCount();
    this->pasteboard.writeText(QStringLiteral("one"));
    this->pasteboard.writeFile(QStringLiteral("/tmp/two"));
    this->pasteboard.writePng(QByteArray("\x89PNG", 4));
    EXPECT_EQ(announced, (QList<std::pair<qint64, bool>> { { before + 1, true }, { before + 2, true }, { before + 3, true } }));
}

REGISTER_TYPED_TEST_SUITE_P(PasteboardContract, TextWriteIsOneChangeOfOwnText, FileWriteIsOneChangeOfOwnFileUrl,
    PngWriteIsOneChangeOfOwnPng, LaterWriteReplacesTheEarlierOne, EveryWriteIsAnnouncedWithTheNewContentInPlace);

} // namespace vantor::test
