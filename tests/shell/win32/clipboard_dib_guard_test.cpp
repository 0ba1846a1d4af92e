// Hostile clipboard and scanner bitmaps read as the program reads them,
// measured and then decoded, from a block that ends flush against an
// inaccessible page: one byte read past the block ends the test program.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "../dib_block.h"
#include "clipboard_dib.h"
#include "exceptions.h"
#include "guarded_block.h"

using namespace dib_block;

namespace {

struct Hostile {
    const char* what;
    DibHeader header;
    size_t blockSize;
    bool measured;  // false: refused before the decoder sees it
};

const Hostile kHostile[] = {
    {"8 bits, more than 256 colours: no table", {40, 4, 1, 8, 0, 0, 1000}, 44, true},
    {"4 bits, more than 256 colours", {40, 8, 1, 4, 0, 0, 300}, 44, true},
    {"1 bit, colour count at the top of 32 bits", {40, 32, 1, 1, 0, 0, 0xFFFFFFFFu}, 44, true},
    {"run-length data with more than 256 colours", {40, 4, 1, 8, Rle8, 0, 1000}, 44, true},
    {"bit fields in a 44-byte header, masks past it", {44, 1, 1, 32, BitFields, 0, 0}, 48, false},
    {"16-bit fields in a 44-byte header", {44, 2, 1, 16, BitFields, 0, 0}, 48, false},
    {"masks of a 40-byte header past the block", {40, 1, 1, 16, BitFields, 0, 0}, 48, false},
    {"image size beyond the block", {40, 2, 2, 32, 0, 0x7FFFFFFFu, 0}, 56, true},
    {"width times bits beyond 32 bits", {40, INT_MAX, 1, 32, 0, 0, 0}, 44, true},
    {"rows of a wide picture the block lacks", {40, 1 << 27, 1, 1, 0, 0, 2}, 52, true},
    {"top-down rows the block lacks", {40, 1, -1000, 32, 0, 0, 0}, 48, true},
    {"header size near 2^32", {0xFFFFFFF0u, 1, 1, 32, 0, 0, 0}, 48, false},
    {"short-form header", {12, 1, 1, 8, 0, 0, 0}, 48, false},
    {"row count of INT_MIN", {40, 1, INT_MIN, 32, 0, 0, 0}, 48, false},
};

TEST(ClipboardDibGuard, NoByteBeyondTheBlockIsRead)
{
    for (const Hostile& c : kHostile) {
        SCOPED_TRACE(c.what);
        format_fixture::Bytes bytes = Block(c.header, c.blockSize);
        GuardedBlock block(bytes.size());
        ASSERT_TRUE(block.Guarded());
        std::memcpy(block.Bytes(), bytes.data(), bytes.size());
        ClipboardDibLayout layout;
        ASSERT_EQ(c.measured, MeasureClipboardDib(block.Bytes(), int(bytes.size()), layout));
        if (!c.measured) continue;
        Buffer b;
        try {
            if (!DecodeClipboardDib(block.Bytes(), layout, b)) continue;
        } catch (Exception&) {
            continue;  // refused or cut short: what matters is that nothing past the block was read
        }
        // Every byte in the block is zero: any colour came from outside it.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) ASSERT_EQ(0u, *b.At(x, y) & 0xFFFFFF) << x << "," << y;
    }
}

}  // namespace
