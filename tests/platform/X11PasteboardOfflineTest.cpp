#include "platform/x11/X11Pasteboard.h"

#include <gtest/gtest.h>

namespace vantor::test {

// Without an X server (a Wayland-only session, a broken DISPLAY) the clipboard stays empty,
// but nothing hangs and the application's own writes still read back.
TEST(X11PasteboardOfflineTest, WorksWithoutAnXServer)
{
    platform::X11Pasteboard pasteboard(nullptr, QByteArrayLiteral(":9999"));
    EXPECT_FALSE(pasteboard.isConnected());
    EXPECT_EQ(pasteboard.changeCount(), 0);
    EXPECT_TRUE(pasteboard.types().isEmpty());
    pasteboard.writeText(QStringLiteral("still ours"));
    EXPECT_EQ(pasteboard.changeCount(), 1);
    EXPECT_TRUE(pasteboard.isOwnContent());
    EXPECT_EQ(pasteboard.plainText(), QStringLiteral("still ours"));
}

} // namespace vantor::test
