/*
 * Checks the X11 key code translation in both directions. A parameterized suite compiles a US
 * pc105 keymap with xkbcommon once per suite and, for each table entry, requires the canonical
 * code to map to the X key code xkbcommon gives for the named key, and back again. Table-wide
 * tests require every mapped code to round-trip, the count of mapped X codes to equal the table
 * size, and chosen codes to map to nothing. A second suite checks X modifier state against
 * canonical flags and back, with the usual masks and with a remapped Alt.
 */
#include "platform/x11/X11KeyCodes.h"

#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vantor::platform::x11;

namespace {

// Every key the canonical codes name and the XKB name of the same place on a PC keyboard
// (<AE01> = row E, first key). XKB's names are positions, so this checks the table
// against an independent source rather than against itself.
struct KeyPosition {
    int canonical;
    // An XKB key name without angle brackets, the form xkb_keymap_key_by_name takes.
    const char* xkbName;
};

// Each listed canonical code appears once; translatesBothWaysWithoutLoss requires the X table to
// map exactly as many keys as are listed here.
const KeyPosition ansiPositions[] = {
    { 0x00, "AC01" }, { 0x01, "AC02" }, { 0x02, "AC03" }, { 0x03, "AC04" }, { 0x04, "AC06" }, { 0x05, "AC05" },
    { 0x06, "AB01" }, { 0x07, "AB02" }, { 0x08, "AB03" }, { 0x09, "AB04" }, { 0x0A, "LSGT" }, { 0x0B, "AB05" },
    { 0x0C, "AD01" }, { 0x0D, "AD02" }, { 0x0E, "AD03" }, { 0x0F, "AD04" }, { 0x10, "AD06" }, { 0x11, "AD05" },
    { 0x12, "AE01" }, { 0x13, "AE02" }, { 0x14, "AE03" }, { 0x15, "AE04" }, { 0x16, "AE06" }, { 0x17, "AE05" },
    { 0x18, "AE12" }, { 0x19, "AE09" }, { 0x1A, "AE07" }, { 0x1B, "AE11" }, { 0x1C, "AE08" }, { 0x1D, "AE10" },
    { 0x1E, "AD12" }, { 0x1F, "AD09" }, { 0x20, "AD07" }, { 0x21, "AD11" }, { 0x22, "AD08" }, { 0x23, "AD10" },
    { 0x24, "RTRN" }, { 0x25, "AC09" }, { 0x26, "AC07" }, { 0x27, "AC11" }, { 0x28, "AC08" }, { 0x29, "AC10" },
    { 0x2A, "BKSL" }, { 0x2B, "AB08" }, { 0x2C, "AB10" }, { 0x2D, "AB06" }, { 0x2E, "AB07" }, { 0x2F, "AB09" },
    { 0x30, "TAB" }, { 0x31, "SPCE" }, { 0x32, "TLDE" }, { 0x33, "BKSP" }, { 0x35, "ESC" },
    { 0x36, "RWIN" }, { 0x37, "LWIN" }, { 0x38, "LFSH" }, { 0x39, "CAPS" }, { 0x3A, "LALT" }, { 0x3B, "LCTL" },
    { 0x3C, "RTSH" }, { 0x3D, "RALT" }, { 0x3E, "RCTL" },
    { 0x40, "FK17" }, { 0x41, "KPDL" }, { 0x43, "KPMU" }, { 0x45, "KPAD" }, { 0x47, "NMLK" }, { 0x48, "VOL+" },
    { 0x49, "VOL-" }, { 0x4A, "MUTE" }, { 0x4B, "KPDV" }, { 0x4C, "KPEN" }, { 0x4E, "KPSU" }, { 0x4F, "FK18" },
    { 0x50, "FK19" }, { 0x51, "KPEQ" }, { 0x52, "KP0" }, { 0x53, "KP1" }, { 0x54, "KP2" }, { 0x55, "KP3" },
    { 0x56, "KP4" }, { 0x57, "KP5" }, { 0x58, "KP6" }, { 0x59, "KP7" }, { 0x5A, "FK20" }, { 0x5B, "KP8" },
    { 0x5C, "KP9" }, { 0x5D, "AE13" }, { 0x5E, "AB11" }, { 0x5F, "I129" },
    { 0x60, "FK05" }, { 0x61, "FK06" }, { 0x62, "FK07" }, { 0x63, "FK03" }, { 0x64, "FK08" }, { 0x65, "FK09" },
    { 0x66, "HJCV" }, { 0x67, "FK11" }, { 0x68, "HNGL" }, { 0x69, "FK13" }, { 0x6A, "FK16" }, { 0x6B, "FK14" },
    { 0x6D, "FK10" }, { 0x6E, "MENU" }, { 0x6F, "FK12" }, { 0x71, "FK15" }, { 0x72, "INS" }, { 0x73, "HOME" },
    { 0x74, "PGUP" }, { 0x75, "DELE" }, { 0x76, "FK04" }, { 0x77, "END" }, { 0x78, "FK02" }, { 0x79, "PGDN" },
    { 0x7A, "FK01" }, { 0x7B, "LEFT" }, { 0x7C, "RGHT" }, { 0x7D, "DOWN" }, { 0x7E, "UP" },
};

// One deleter type serves both unique_ptrs, choosing the unref function by overload.
struct XkbDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};

class X11KeyCodesTest : public testing::TestWithParam<KeyPosition> {
protected:
    static void SetUpTestSuite()
    {
        // A keymap that cannot be compiled stays null here and is reported by the ASSERT at the
        // start of each test.
        s_context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        // With the evdev rules xkbcommon's keycodes are the X server's key codes, so its answer is
        // compared with xFromCanonical directly.
        const xkb_rule_names names { "evdev", "pc105", "us", "", "" };
        s_keymap.reset(xkb_keymap_new_from_names(s_context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }
    static void TearDownTestSuite()
    {
        // The keymap is released before the context it was compiled in.
        s_keymap.reset();
        s_context.reset();
    }

    static inline std::unique_ptr<xkb_context, XkbDeleter> s_context;
    static inline std::unique_ptr<xkb_keymap, XkbDeleter> s_keymap;
};

TEST_P(X11KeyCodesTest, keyTakesThePlaceXkbNamesIt)
{
    ASSERT_NE(s_keymap, nullptr) << "no XKB data (xkb-data) to compile a PC keymap";
    const KeyPosition& position = GetParam();
    // The expected X code comes from xkbcommon, not from the table under test.
    const xkb_keycode_t expected = xkb_keymap_key_by_name(s_keymap.get(), position.xkbName);
    ASSERT_NE(expected, XKB_KEYCODE_INVALID) << position.xkbName;
    EXPECT_EQ(xFromCanonical(position.canonical), std::optional<xcb_keycode_t>(xcb_keycode_t(expected)));
    EXPECT_EQ(canonicalFromX(xcb_keycode_t(expected)), std::optional<int>(position.canonical));
}

INSTANTIATE_TEST_SUITE_P(AnsiKeys, X11KeyCodesTest, testing::ValuesIn(ansiPositions),
                         [](const testing::TestParamInfo<KeyPosition>& param) {
                             // Test names may hold only letters, digits and underscores, so + and
                             // - become P and M: VOL+ and VOL- run as VOLP and VOLM.
                             std::string name = param.param.xkbName;
                             for (char& c : name) {
                                 if (c == '+')
                                     c = 'P';
                                 else if (c == '-')
                                     c = 'M';
                             }
                             return name;
                         });

// Whatever is stored must come back as the same key, in both directions.
TEST(X11KeyCodeTable, translatesBothWaysWithoutLoss)
{
    int mapped = 0;
    // All 256 key codes are tried; each that yields a canonical code is counted and must translate
    // back to the same X code.
    for (int x = 0; x < 256; ++x) {
        const auto canonical = canonicalFromX(xcb_keycode_t(x));
        if (!canonical)
            continue;
        ++mapped;
        EXPECT_EQ(xFromCanonical(*canonical), std::optional<xcb_keycode_t>(xcb_keycode_t(x))) << "X key " << x;
    }
    // Starting at -1 also probes one negative value; any canonical code that maps must come back
    // unchanged.
    for (int canonical = -1; canonical < 0x100; ++canonical) {
        if (const auto x = xFromCanonical(canonical)) {
            EXPECT_EQ(canonicalFromX(*x), std::optional<int>(canonical)) << "canonical " << canonical;
        }
    }
    // An X code the table maps but ansiPositions lacks makes this count exceed the list size, even
    // when its round trip passes.
    EXPECT_EQ(mapped, int(std::size(ansiPositions))) << "a key of the table has no checked position";
}

TEST(X11KeyCodeTable, keysWithoutAnAnsiPlaceHaveNoCode)
{
    // Codes at both ends of the range and keys with no ANSI place must give no canonical code.
    for (const xcb_keycode_t x : { 0, 7, 78 /* Scroll Lock */, 107 /* Print */, 127 /* Pause */, 255 })
        EXPECT_EQ(canonicalFromX(x), std::nullopt) << int(x);
    // Negative, unlisted, Fn, out-of-range and large canonical values must all give nullopt.
    for (const int canonical : { -1, 0x34, 0x3F /* Fn */, 0x80, 1000 })
        EXPECT_EQ(xFromCanonical(canonical), std::nullopt) << canonical;
}

// name becomes the test name; state is the X modifier state, masks say where the mapping puts the
// modifiers, and flags is the expected canonical result.
struct FlagsCase {
    const char* name;
    uint16_t state;
    ModifierMasks masks;
    uint64_t flags;
};

class X11ModifierFlagsTest : public testing::TestWithParam<FlagsCase> {};

TEST_P(X11ModifierFlagsTest, stateAndFlagsCorrespond)
{
    const FlagsCase& c = GetParam();
    EXPECT_EQ(canonicalFlagsFromX(c.state, c.masks), c.flags);
    // Back again: lock and other bits are not modifiers of shortcuts and get lost.
    const auto relevant = uint16_t(c.state & (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | c.masks.alt | c.masks.super));
    EXPECT_EQ(xStateFromCanonical(c.flags, c.masks), relevant);
}

// Default masks; the cases below show them placing Alt on Mod1 and Super on Mod4.
const ModifierMasks usual;
// A mapping that moves Alt to Mod3, after which Mod1 alone yields no flag (mod1IsNotAltThen).
const ModifierMasks altOnMod3 { XCB_MOD_MASK_3, XCB_MOD_MASK_4, XCB_MOD_MASK_2 };

// Mod5 alone gives no flag with the usual masks, and Mod3 with Control gives altFlag and
// controlFlag under altOnMod3.
INSTANTIATE_TEST_SUITE_P(States, X11ModifierFlagsTest,
    testing::Values(FlagsCase { "none", 0, usual, 0 },
                    FlagsCase { "shift", XCB_MOD_MASK_SHIFT, usual, shiftFlag },
                    FlagsCase { "control", XCB_MOD_MASK_CONTROL, usual, controlFlag },
                    FlagsCase { "alt", XCB_MOD_MASK_1, usual, altFlag },
                    FlagsCase { "super", XCB_MOD_MASK_4, usual, superFlag },
                    FlagsCase { "all", XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4,
                                usual, modifierFlagsMask },
                    FlagsCase { "locksIgnored", XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, usual, altFlag },
                    FlagsCase { "altGrIsNotAlt", XCB_MOD_MASK_5, usual, 0 },
                    FlagsCase { "altWhereTheMappingPutsIt", XCB_MOD_MASK_3 | XCB_MOD_MASK_CONTROL, altOnMod3,
                                altFlag | controlFlag },
                    FlagsCase { "mod1IsNotAltThen", XCB_MOD_MASK_1, altOnMod3, 0 }),
    [](const testing::TestParamInfo<FlagsCase>& param) { return std::string(param.param.name); });

TEST(X11ModifierFlags, bitsOutsideTheModifierSetAreIgnored)
{
    // 0x10000 and 0x800000 lie outside the modifier flags and are dropped; called without masks,
    // altFlag maps to Mod1.
    EXPECT_EQ(xStateFromCanonical(0x10000 | 0x800000 | altFlag), uint16_t(XCB_MOD_MASK_1));
}

} // namespace
