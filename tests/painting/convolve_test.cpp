/*
 * Checks the convolution filter, its kernel file format and its weight text editing against values
 * worked out in the test itself. Each filter test fills a saved buffer with seeded random colours,
 * builds a Convolver over that buffer, runs it into a second buffer over a rectangle, and compares
 * the pixels. ReferencePixel supplies the expected value, tap by tap. The remaining tests encode
 * and decode kernels as bytes and filter typed weight text.
 */
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>

#include <random>

#include "acffile.h"
#include "convolve.h"
#include "exceptions.h"
#include "weightedit.h"

namespace {

// Writes a random 24-bit colour to every pixel of the buffer's rectangle, ORed with flags in the
// top byte. The same seed always gives the same picture, so a failing case repeats.
void FillRandom(Buffer& b, unsigned seed, unsigned long flags)
{
    std::mt19937 rng(seed);
    for (int y = b.top; y <= b.bottom; y++)
        for (int x = b.left; x <= b.right; x++) *b.At(x, y) = (rng() & 0xFFFFFF) | flags;
}

// The arithmetic written out plainly, one channel at a time.
unsigned long ReferencePixel(Buffer& src, const ConvolveKernel& k, int size, int x, int y)
{
    // rad is the kernel's reach, and skip centres a smaller kernel in the 5x5 weight grid. Size 3
    // gives rad 1 and skip 1, so tap dy = dx = -1 reads weights[6], the first weight of the inner
    // 3x3. Size 5 gives skip 0 and reads the whole grid.
    const int rad = size / 2, skip = (5 - size) / 2;
    const int w = src.Width(), h = src.Height();
    // Pixels whose whole window lies inside the picture are rounded to nearest with lrintf. The
    // others are truncated toward zero, so the expected value depends on which of the two cases
    // applies.
    const bool inner = x >= rad && y >= rad && x < w - rad && y < h - rad;
    // The top byte (the flags) is copied from the source pixel unchanged. Only red, green and
    // blue, at shifts 16, 8 and 0, are filtered.
    unsigned long result = *src.At(x, y) & 0xFF000000;
    for (int shift = 16; shift >= 0; shift -= 8) {
        float sum = 0.0f;
        for (int dy = -rad; dy <= rad; dy++)
            for (int dx = -rad; dx <= rad; dx++) {
                // Coordinates outside the picture are clamped to the nearest edge pixel, so the
                // edges repeat outward.
                const int sx = std::min(std::max(x + dx, 0), w - 1), sy = std::min(std::max(y + dy, 0), h - 1);
                // Each weight is divided by div before it multiplies, and bias is added after the
                // sum. The float steps stay in this order because the comparison is exact and a
                // different order can round differently.
                const float c = float(k.weights[(dy + rad + skip) * 5 + dx + rad + skip]) / float(k.div);
                sum = sum + c * float((*src.At(sx, sy) >> shift) & 0xFF);
            }
        sum = sum + float(k.bias);
        const long v = inner ? lrintf(sum) : long(sum);
        // The channel is clamped to 0..255 before it goes back into its byte, so negative sharpen
        // or emboss results become 0.
        result |= (unsigned long)std::min(std::max(v, 0L), 255L) << shift;
    }
    return result;
}

// Lays the listed weights into the 5x5 grid row by row. Weights not listed stay 0 from the value
// initialisation.
ConvolveKernel Kernel(std::initializer_list<int> grid, int div, int bias)
{
    ConvolveKernel k{};
    int i = 0;
    for (int w : grid) k.weights[i++] = (short)w;
    k.div = div;
    k.bias = bias;
    return k;
}

// size is the kernel width that Convolver::Size must report and that ReferencePixel then uses.
struct Case {
    const char* name;
    ConvolveKernel kernel;
    int w, h;
    int size;
};

}  // namespace

TEST(Convolve, MatchesThePlainArithmetic)
{
    // The two ring cases differ only in div. With 300 the outer ring of ones must be dropped and
    // the kernel treated as 3x3; with 256 it must stay 5x5. The 1x1 and 2x2 pictures have no inner
    // pixel, so every result there comes from clamped edge reads and truncation.
    const Case cases[] = {
        {"start values 1x1", DefaultConvolveKernel(), 1, 1, 3},
        {"start values", DefaultConvolveKernel(), 6, 5, 3},
        {"box blur", Kernel({0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 9, 0), 17, 13, 3},
        {"sharpen", Kernel({0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, -1, 5, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0}, 1, 0), 17, 13,
         3},
        {"emboss with bias", Kernel({0, 0, 0, 0, 0, 0, -2, -1, 0, 0, 0, -1, 1, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0}, 1, 128),
         17, 13, 3},
        {"5x5 div 9", Kernel({1, 2, 3, 2, 1, 2, 4, 6, 4, 2, 3, 6, 9, 6, 3, 2, 4, 6, 4, 2, 1, 2, 3, 2, 1}, 9, -3), 17, 13, 5},
        {"5x5 on 2x2", Kernel({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}, 5, 0), 2, 2, 5},
        {"ring 1 div 300 is 3x3", Kernel({1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 300, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 300, 0),
         9, 7, 3},
        {"ring 1 div 256 is 5x5", Kernel({1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 256, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1}, 256, 0),
         9, 7, 5},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer saved, out;
        saved.Alloc({c.w, c.h});
        out.Alloc({c.w, c.h});
        // seed++ gives every case its own picture, and flags 0 leaves the top byte empty.
        FillRandom(saved, seed++, 0);
        Convolver conv(saved, c.kernel);
        EXPECT_EQ(c.size, conv.Size());
        // Run gets false here; in the selection test below, true limits the change to flagged
        // pixels.
        conv.Run(out, saved.GetRect(), false);
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++)
                ASSERT_EQ(ReferencePixel(saved, c.kernel, c.size, x, y), *out.At(x, y)) << x << "," << y;
    }
}

TEST(Convolve, IdentityLeavesThePictureAndItsFlags)
{
    for (int side : {1, 2, 16}) {
        Buffer saved, out;
        saved.Alloc({side, side});
        out.Alloc({side, side});
        // Every pixel carries the 0x04000000 flag, so the check covers the top byte too. The side
        // length doubles as the seed.
        FillRandom(saved, side, 0x04000000);
        const ConvolveKernel identity =
            Kernel({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 0);
        Convolver(saved, identity).Run(out, saved.GetRect(), false);
        for (int y = 0; y < side; y++)
            for (int x = 0; x < side; x++) ASSERT_EQ(*saved.At(x, y), *out.At(x, y));
    }
}

// A second run over a selection must still see the selected pixels: the
// flag byte is carried over, and only flagged pixels change.
TEST(Convolve, SelectionIsKeptSoASecondRunChangesAgain)
{
    const ConvolveKernel blur = Kernel({0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0}, 9, 0);
    Buffer pic, saved;
    pic.Alloc({12, 10});
    saved.Alloc({12, 10});
    FillRandom(pic, 7, 0);
    // Flags a 5 x 4 block, the same rectangle that is later passed to Run, so 20 pixels can
    // change.
    for (int y = 3; y <= 6; y++)
        for (int x = 4; x <= 8; x++) *pic.At(x, y) |= 0x04000000;
    Buffer original;
    original.Alloc({12, 10});
    // original keeps the starting flag bytes, which must survive both passes.
    original.Copy(pic, {0, 0}, 0xFFFFFFFF);
    for (int pass = 0; pass < 2; pass++) {
        // Each pass first copies the current picture into saved. The second pass therefore blurs
        // the already blurred picture and is compared against it.
        saved.Copy(pic, {0, 0}, 0xFFFFFFFF);
        Convolver(saved, blur).Run(pic, Rect{4, 3, 8, 6}, true);
        int changed = 0;
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 12; x++) {
                const bool inSel = x >= 4 && x <= 8 && y >= 3 && y <= 6;
                EXPECT_EQ(*original.At(x, y) & 0xFF000000, *pic.At(x, y) & 0xFF000000);
                if (!inSel) {
                    EXPECT_EQ(*saved.At(x, y), *pic.At(x, y));
                }
                changed += inSel && *saved.At(x, y) != *pic.At(x, y);
            }
        // More than half of the 20 selected pixels must change on each pass. A second pass that
        // found no flagged pixels would change none.
        EXPECT_GT(changed, 10) << "pass " << pass;
    }
}

TEST(Convolve, DivisorOutOfRangeIsClamped)
{
    // zero and one start from the same kernel and differ only in div. A div of 0 must give exactly
    // the picture that the unchanged start kernel gives.
    ConvolveKernel zero = DefaultConvolveKernel(), one = DefaultConvolveKernel();
    zero.div = 0;
    Buffer saved, a, b;
    saved.Alloc({5, 4});
    a.Alloc({5, 4});
    b.Alloc({5, 4});
    FillRandom(saved, 3, 0);
    Convolver(saved, zero).Run(a, saved.GetRect(), false);
    Convolver(saved, one).Run(b, saved.GetRect(), false);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) ASSERT_EQ(*b.At(x, y), *a.At(x, y));
}

// The row cache of a picture 214,748,361 pixels wide is 2^32 + 4 floats:
// in 32 bits that wrapped to 4, and the rows were written far past them.
TEST(Convolve, RowCacheTooLargeForTheAddressSpaceIsRefused)
{
    if (sizeof(size_t) > 4) GTEST_SKIP() << "the product only wraps in a 32-bit program";
    unsigned long pixel = 0;
    Buffer wide;
    // The buffer is given one pixel of outside storage instead of its full width, so only the size
    // of the row cache is at stake. The Convolver constructor must throw EOutOfMemory.
    wide.Alloc(Pair<int>{214748361, 1}, &pixel, 1);
    ConvolveKernel k = DefaultConvolveKernel();
    k.weights[0] = 1;  // the 5x5 kernel, radius 2
    EXPECT_THROW(Convolver(wide, k), EOutOfMemory);
}

TEST(AcfFile, RoundTripsAndRefusesShortFiles)
{
    // Weights 1 to 25, div 9 and bias -3 give known bytes. Each value is a 16-bit big-endian word:
    // weights at offsets 0..49, div at 50..51 and bias at 52..53, so -3 is 0xFF 0xFD.
    ConvolveKernel k{};
    for (int i = 0; i < 25; i++) k.weights[i] = (short)(i + 1);
    k.div = 9;
    k.bias = -3;
    unsigned char bytes[AcfFileSize];
    EncodeAcf(k, bytes);
    EXPECT_EQ(0x00, bytes[0]);
    EXPECT_EQ(0x01, bytes[1]);
    EXPECT_EQ(0x19, bytes[49]);
    EXPECT_EQ(0x09, bytes[51]);
    EXPECT_EQ(0xFF, bytes[52]);
    EXPECT_EQ(0xFD, bytes[53]);

    ConvolveKernel back = DefaultConvolveKernel();
    // Decoding and then encoding again must give the same bytes, so no field is lost or changed on
    // the way.
    ASSERT_TRUE(DecodeAcf(bytes, sizeof bytes, back));
    unsigned char again[AcfFileSize];
    EncodeAcf(back, again);
    EXPECT_EQ(0, memcmp(bytes, again, sizeof bytes));

    ConvolveKernel kept = DefaultConvolveKernel();
    // Input one byte short is refused, and kept stays as it was. This is checked by comparing its
    // encoding with that of a fresh start kernel.
    EXPECT_FALSE(DecodeAcf(bytes, AcfFileSize - 1, kept));
    unsigned char keptBytes[AcfFileSize], startBytes[AcfFileSize];
    EncodeAcf(kept, keptBytes);
    EncodeAcf(DefaultConvolveKernel(), startBytes);
    EXPECT_EQ(0, memcmp(startBytes, keptBytes, sizeof keptBytes));
}

TEST(AcfFile, DivAndBiasComeInRange)
{
    unsigned char bytes[AcfFileSize] = {};
    bytes[50] = 0x00, bytes[51] = 0x00;  // div 0
    bytes[52] = 0x80, bytes[53] = 0x00;  // bias -32768
    ConvolveKernel k{};
    // Out-of-range values are accepted and clamped rather than refused: div 0 becomes 1 and bias
    // -32768 becomes -9999.
    ASSERT_TRUE(DecodeAcf(bytes, sizeof bytes, k));
    EXPECT_EQ(1, k.div);
    EXPECT_EQ(-9999, k.bias);
}

TEST(WeightEdit, TypingAndLeaving)
{
    struct Typed {
        const char* text;
        int caret;
        const char* kept;
        int keptCaret;
    } typed[] = {{"1a2", 2, "12", 1}, {"-12", 3, "-12", 3}, {"1-2", 2, "12", 1}, {"+-5", 2, "+5", 1}, {"x", 1, "", 0}};
    for (const Typed& t : typed) {
        int caret = t.caret;
        EXPECT_EQ(t.kept, FilterWeightText(t.text, caret)) << t.text;
        EXPECT_EQ(t.keptCaret, caret) << t.text;
    }
    // On leaving the field, empty text, a lone sign and any zero become "". A leading plus and
    // leading zeros are dropped. Values beyond 999 in size are clamped to 999 or -999, even ones
    // too long for 64 bits.
    const char* left[][2] = {{"", ""}, {"+", ""}, {"-", ""}, {"0", ""}, {"-0", ""}, {"2000", "999"},
                             {"-2000", "-999"}, {"+7", "7"}, {"0000000000005", "5"}, {"99999999999999999999", "999"}};
    for (auto& l : left) EXPECT_EQ(l[1], NormaliseWeightText(l[0])) << l[0];
}
