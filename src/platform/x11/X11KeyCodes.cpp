#include "X11KeyCodes.h"

#include <array>
#include <utility>

namespace vantor::platform::x11 {

namespace {

// X key code (evdev + 8) and the canonical code of the key at the same place of an ANSI
// keyboard. Keys that exist only on one side (Print, Fn) are left out; the table is one
// to one, so that a stored key code always comes back as the key that was pressed.
constexpr std::pair<xcb_keycode_t, int> keyPairs[] = {
    // letters
    { 38, 0x00 }, { 39, 0x01 }, { 40, 0x02 }, { 41, 0x03 }, { 43, 0x04 }, { 42, 0x05 }, { 52, 0x06 },
    { 53, 0x07 }, { 54, 0x08 }, { 55, 0x09 }, { 56, 0x0B }, { 24, 0x0C }, { 25, 0x0D }, { 26, 0x0E },
    { 27, 0x0F }, { 29, 0x10 }, { 28, 0x11 }, { 32, 0x1F }, { 30, 0x20 }, { 31, 0x22 }, { 33, 0x23 },
    { 46, 0x25 }, { 44, 0x26 }, { 45, 0x28 }, { 57, 0x2D }, { 58, 0x2E },
    // digits row
    { 10, 0x12 }, { 11, 0x13 }, { 12, 0x14 }, { 13, 0x15 }, { 15, 0x16 }, { 14, 0x17 }, { 21, 0x18 },
    { 18, 0x19 }, { 16, 0x1A }, { 20, 0x1B }, { 17, 0x1C }, { 19, 0x1D },
    // punctuation
    { 35, 0x1E }, { 34, 0x21 }, { 48, 0x27 }, { 47, 0x29 }, { 51, 0x2A }, { 59, 0x2B }, { 61, 0x2C },
    { 60, 0x2F }, { 49, 0x32 }, { 94, 0x0A },
    // editing and whitespace
    { 36, 0x24 }, { 23, 0x30 }, { 65, 0x31 }, { 22, 0x33 }, { 9, 0x35 }, { 118, 0x72 }, { 119, 0x75 },
    // modifiers
    { 134, 0x36 }, { 133, 0x37 }, { 50, 0x38 }, { 66, 0x39 }, { 64, 0x3A }, { 37, 0x3B }, { 62, 0x3C },
    { 108, 0x3D }, { 105, 0x3E },
    // navigation
    { 110, 0x73 }, { 112, 0x74 }, { 115, 0x77 }, { 117, 0x79 }, { 113, 0x7B }, { 114, 0x7C },
    { 116, 0x7D }, { 111, 0x7E },
    // function keys
    { 67, 0x7A }, { 68, 0x78 }, { 69, 0x63 }, { 70, 0x76 }, { 71, 0x60 }, { 72, 0x61 }, { 73, 0x62 },
    { 74, 0x64 }, { 75, 0x65 }, { 76, 0x6D }, { 95, 0x67 }, { 96, 0x6F }, { 191, 0x69 }, { 192, 0x6B },
    { 193, 0x71 }, { 194, 0x6A }, { 195, 0x40 }, { 196, 0x4F }, { 197, 0x50 }, { 198, 0x5A },
    // keypad; Num Lock sits where the ANSI keypad has Clear
    { 91, 0x41 }, { 63, 0x43 }, { 86, 0x45 }, { 77, 0x47 }, { 106, 0x4B }, { 104, 0x4C }, { 82, 0x4E },
    { 125, 0x51 }, { 90, 0x52 }, { 87, 0x53 }, { 88, 0x54 }, { 89, 0x55 }, { 83, 0x56 }, { 84, 0x57 },
    { 85, 0x58 }, { 79, 0x59 }, { 80, 0x5B }, { 81, 0x5C }, { 129, 0x5F },
    // media and language keys
    { 123, 0x48 }, { 122, 0x49 }, { 121, 0x4A }, { 132, 0x5D }, { 97, 0x5E }, { 131, 0x66 }, { 130, 0x68 },
    { 135, 0x6E },
};

constexpr int canonicalLimit = 0x80;

struct Tables {
    std::array<int16_t, 256> canonicalOfX {};
    std::array<int16_t, canonicalLimit> xOfCanonical {};
};

constexpr Tables makeTables()
{
    Tables tables;
    tables.canonicalOfX.fill(-1);
    tables.xOfCanonical.fill(-1);
    for (const auto& [x, canonical] : keyPairs) {
        tables.canonicalOfX[x] = int16_t(canonical);
        tables.xOfCanonical[canonical] = int16_t(x);
    }
    return tables;
}

constexpr Tables tables = makeTables();

} // namespace

std::optional<int> canonicalFromX(xcb_keycode_t keycode)
{
    const int canonical = tables.canonicalOfX[keycode];
    if (canonical < 0)
        return std::nullopt;
    return canonical;
}

std::optional<xcb_keycode_t> xFromCanonical(int keyCode)
{
    if (keyCode < 0 || keyCode >= canonicalLimit || tables.xOfCanonical[keyCode] < 0)
        return std::nullopt;
    return xcb_keycode_t(tables.xOfCanonical[keyCode]);
}

uint64_t canonicalFlagsFromX(uint16_t state, const ModifierMasks& masks)
{
    uint64_t flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= shiftFlag;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= controlFlag;
    if (masks.alt && (state & masks.alt))
        flags |= altFlag;
    if (masks.super && (state & masks.super))
        flags |= superFlag;
    return flags;
}

uint16_t xStateFromCanonical(uint64_t flags, const ModifierMasks& masks)
{
    uint16_t state = 0;
    if (flags & shiftFlag)
        state |= XCB_MOD_MASK_SHIFT;
    if (flags & controlFlag)
        state |= XCB_MOD_MASK_CONTROL;
    if (flags & altFlag)
        state |= masks.alt;
    if (flags & superFlag)
        state |= masks.super;
    return state;
}

} // namespace vantor::platform::x11
