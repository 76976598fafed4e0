#include "KeyboardTestSupport.h"

#include "i18n/Translations.h"
#include "keyboard/KeyFormatter.h"
#include "platform/KeyboardLayout.h"

#include <QCoreApplication>
#include <QHash>

#include <gtest/gtest.h>

namespace vantor {
namespace {

// A layout given as a table: canonical key code → the character it types.
class TableLayout final : public platform::KeyboardLayout {
public:
    explicit TableLayout(QHash<qint64, QString> characters) : m_characters(std::move(characters)) {}
    std::optional<QString> characterFor(qint64 keyCode) const override
    {
        const auto found = m_characters.constFind(keyCode);
        if (found == m_characters.constEnd())
            return std::nullopt;
        return *found;
    }

private:
    QHash<qint64, QString> m_characters;
};

const TableLayout us({{0, QStringLiteral("a")},  {9, QStringLiteral("v")},   {16, QStringLiteral("y")},
                      {40, QStringLiteral("k")}, {36, QStringLiteral("\r")}, {50, QStringLiteral("`")},
                      {18, QStringLiteral("1")}, {5, QStringLiteral("")}});
const TableLayout german({{0, QStringLiteral("a")}, {9, QStringLiteral("v")}, {16, QStringLiteral("z")},
                          {6, QStringLiteral("y")}, {41, QStringLiteral("ö")}, {50, QStringLiteral("^")}});

struct DescribeCase {
    const char* name;
    qint64 keyCode;
    quint64 modifiers;
    const platform::KeyboardLayout* layout;
    QString expected;
};

void PrintTo(const DescribeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Describe : public testing::TestWithParam<DescribeCase> {
protected:
    static void SetUpTestSuite() { i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)); }
};

TEST_P(Describe, NamesTheCombination)
{
    const DescribeCase& c = GetParam();
    EXPECT_EQ(KeyFormatter::describe(c.keyCode, c.modifiers, c.layout).toStdString(), c.expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Describe,
    testing::Values(
        DescribeCase{"CtrlAltK", 40, 0xC0000, &us, QStringLiteral("Ctrl+Alt+K")},
        DescribeCase{"ShiftBeforeSuper", 9, 0x100000 | 0x20000, &us, QStringLiteral("Shift+Super+V")},
        DescribeCase{"AllFourInFixedOrder", 40, 0x1E0000, &us, QStringLiteral("Ctrl+Alt+Shift+Super+K")},
        DescribeCase{"OtherFlagBitsIgnored", 40, 0x40000 | 0x10000 | 0x800000, &us, QStringLiteral("Ctrl+K")},
        DescribeCase{"SpecialNameKeepsItsCase", 53, 0x100000, &us, QStringLiteral("Super+Esc")},
        DescribeCase{"SpecialNameBeatsTheLayout", 36, 0x40000, &us, QStringLiteral("Ctrl+Return")},
        DescribeCase{"NoModifiers", 122, 0, &us, QStringLiteral("F1")},
        DescribeCase{"ArrowKey", 126, 0x80000, &us, QStringLiteral("Alt+↑")},
        DescribeCase{"PageDown", 121, 0x40000, nullptr, QStringLiteral("Ctrl+Page Down")},
        DescribeCase{"UsLayoutY", 16, 0x40000, &us, QStringLiteral("Ctrl+Y")},
        DescribeCase{"GermanLayoutZ", 16, 0x40000, &german, QStringLiteral("Ctrl+Z")},
        DescribeCase{"GermanUmlautUpperCased", 41, 0x80000, &german, QStringLiteral("Alt+Ö")},
        DescribeCase{"DigitAsItIs", 18, 0x80000, &us, QStringLiteral("Alt+1")},
        DescribeCase{"PunctuationAsItIs", 50, 0x40000, &us, QStringLiteral("Ctrl+`")},
        DescribeCase{"KeyTheLayoutLacks", 200, 0x40000, &us, QStringLiteral("Ctrl+Key 200")},
        DescribeCase{"EmptyCharacterIsUnknown", 5, 0, &us, QStringLiteral("Key 5")},
        DescribeCase{"NoLayout", 40, 0x80000, nullptr, QStringLiteral("Alt+Key 40")},
        DescribeCase{"OutOfRangeCode", 70000, 0, &us, QStringLiteral("Key 70000")},
        DescribeCase{"NegativeCode", -1, 0, &us, QStringLiteral("Key -1")}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(KeyFormatter, EveryFixedKeyHasAName)
{
    // Return, Tab, Space, Backspace, Escape, Enter, the arrows, F1 to F12, Page Up/Down,
    // Home, End, Delete: named without asking the layout.
    const qint64 codes[] = {36, 48, 49, 51, 53, 76, 123, 124, 125, 126, 122, 120, 99, 118,
                            96, 97, 98, 100, 101, 109, 103, 111, 116, 121, 115, 119, 117};
    QStringList names;
    for (qint64 code : codes) {
        const QString name = KeyFormatter::keyName(code, nullptr);
        EXPECT_NE(name, qtTrId("key.unknown").arg(code)) << code;
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names.append(name);
    }
}

TEST(KeyFormatter, UnknownKeyTextFollowsTheCatalogue)
{
    ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), QLocale(QLocale::German)));
    EXPECT_EQ(KeyFormatter::keyName(200, nullptr), QStringLiteral("Taste 200"));
    ASSERT_TRUE(i18n::install(*QCoreApplication::instance(), QLocale(QLocale::English)));
    EXPECT_EQ(KeyFormatter::keyName(200, nullptr), QStringLiteral("Key 200"));
}

TEST(KeyFormatter, ChoiceNames)
{
    EXPECT_EQ(KeyFormatter::choiceName(HotkeyChoice::OptionV), QStringLiteral("Alt+V"));
    EXPECT_EQ(KeyFormatter::choiceName(HotkeyChoice::DoubleOptionV), QStringLiteral("Alt Alt V"));
    EXPECT_EQ(KeyFormatter::choiceName(HotkeyChoice::OptionC), QStringLiteral("Alt+C"));
    EXPECT_EQ(KeyFormatter::choiceName(HotkeyChoice::Custom), std::nullopt);
}

} // namespace
} // namespace vantor
