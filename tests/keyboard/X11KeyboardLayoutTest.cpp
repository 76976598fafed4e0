#include "keyboard/KeyFormatter.h"
#include "platform/x11/X11KeyboardLayout.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace vantor {
namespace {

using platform::x11::X11KeyboardLayout;

bool setLayout(const QString& layout)
{
    QProcess process;
    process.start(QStringLiteral("setxkbmap"), {layout});
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Switches the display's layout for a test and always returns it to "us".
class X11KeyboardLayoutTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(setLayout(QStringLiteral("us"))) << "setxkbmap us failed"; }
    void TearDown() override { EXPECT_TRUE(setLayout(QStringLiteral("us"))); }

    std::string name(qint64 keyCode) const { return KeyFormatter::keyName(keyCode, &m_layout).toStdString(); }

    X11KeyboardLayout m_layout;
};

TEST_F(X11KeyboardLayoutTest, LettersFollowTheCurrentLayout)
{
    EXPECT_EQ(m_layout.characterFor(16), std::optional<QString>(QStringLiteral("y")));
    EXPECT_EQ(name(16), "Y");
    EXPECT_EQ(name(6), "Z");

    ASSERT_TRUE(setLayout(QStringLiteral("de")));
    EXPECT_EQ(name(16), "Z");
    EXPECT_EQ(name(6), "Y");
    EXPECT_EQ(name(41), "Ö");
    EXPECT_EQ(KeyFormatter::describe(16, 0xC0000, &m_layout).toStdString(), "Ctrl+Alt+Z");
    // A dead key shows the accent it types.
    EXPECT_EQ(m_layout.characterFor(50), std::optional<QString>(QStringLiteral("^")));

    ASSERT_TRUE(setLayout(QStringLiteral("us")));
    EXPECT_EQ(name(16), "Y");
}

TEST_F(X11KeyboardLayoutTest, KeysWithoutAPrintableCharacterHaveNone)
{
    EXPECT_EQ(m_layout.characterFor(53), std::nullopt); // Escape
    EXPECT_EQ(m_layout.characterFor(36), std::nullopt); // Return
    EXPECT_EQ(m_layout.characterFor(49), std::nullopt); // Space
    EXPECT_EQ(m_layout.characterFor(56), std::nullopt); // Shift
    EXPECT_EQ(m_layout.characterFor(-1), std::nullopt);
    EXPECT_EQ(m_layout.characterFor(0x10000), std::nullopt);
    EXPECT_EQ(m_layout.characterFor(0x7F), std::nullopt); // no key at that position
}

} // namespace
} // namespace vantor
