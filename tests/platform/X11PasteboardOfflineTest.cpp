#include "platform/x11/X11Pasteboard.h"

#include <gtest/gtest.h>

namespace vantor::test {

// Without an X server (a Wayland-only session, a broken DISPLAY) the clipboard stays empty
// and nothing hangs. A write reaches no clipboard, so it says so and changes nothing: a
// paste must not be reported when nothing was put anywhere.
TEST(X11PasteboardOfflineTest, WorksWithoutAnXServer)
{
    platform::X11Pasteboard pasteboard(nullptr, QByteArrayLiteral(":9999"));
    EXPECT_FALSE(pasteboard.isConnected());
    EXPECT_EQ(pasteboard.changeCount(), 0);
    EXPECT_TRUE(pasteboard.types().isEmpty());
    EXPECT_FALSE(pasteboard.writeText(QStringLiteral("nowhere")));
    EXPECT_FALSE(pasteboard.writePng(QByteArray("\x89PNG", 4)));
    EXPECT_EQ(pasteboard.changeCount(), 0);
    EXPECT_FALSE(pasteboard.isOwnContent());
    EXPECT_FALSE(pasteboard.plainText().has_value());
}

} // namespace vantor::test
