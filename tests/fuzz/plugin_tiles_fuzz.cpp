// Fuzzes the plug-in host's tiles: a small picture, then requests as a
// filter makes them (rects, planes, dummy planes, padding, sampling steps)
// with the host's advanceState after each. Every tile the host hands out is
// read and written whole, as far as its rect and row size say, so that
// AddressSanitizer sees any tile smaller than what the record promises, and
// the write-back of each finished output tile is checked the same way.
#include <stdint.h>
#include <string.h>

#include "plugin_tiles.h"

namespace {

// One request, laid out as the fuzzer's bytes come.
struct Request {
    int16_t in[4], out[4], mask[4];  // top, left, bottom, right
    int16_t inLo, inHi, outLo, outHi;
    int16_t inPre, inPost, outPre, outPost;
    int16_t inPadding, outPadding, dummy;
    int32_t inRate, maskRate;
};

PSRect RectOf(const int16_t v[4]) { return PSRect{v[0], v[1], v[2], v[3]}; }

// Rows a tile of rect has at a step, worked out apart from the host's code.
int64_t Rows(const PSRect& r, int64_t step)
{
    return r.top < r.bottom && r.left < r.right ? (int64_t(r.bottom) - r.top + step - 1) / step : 0;
}

int64_t StepOf(Fixed rate) { return rate > 0x10000 ? rate / 0x10000 : 1; }

// Reads and writes every byte the record says a tile has.
void Touch(void* data, int64_t rows, int32_t rowBytes)
{
    if (!data) return;
    unsigned char* p = static_cast<unsigned char*>(data);
    for (int64_t i = 0; i < rows * rowBytes; i++) p[i] = (unsigned char)(p[i] + 1);
}

// Small, so that a run stays quick; what is refused above it is refused
// above the real budget by the same measure.
const size_t FuzzBudget = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8) return 0;
    Buffer input, output;
    input.Alloc({1 + data[0] % 9, 1 + data[1] % 9});
    output.Alloc({input.Width(), input.Height()});
    for (int i = 0; i < input.Width() * input.Height(); i++) input.pixels[i] = 0x010203UL * i | (i % 3 ? 0x04000000 : 0);
    output.Copy(input, {0, 0}, 0xFFFFFFFF);
    const PSRect filterRect{int8_t(data[2]), int8_t(data[3]), int8_t(data[4]), int8_t(data[5])};
    PlugInTiles tiles(input, output, filterRect, data[6] & 1 ? 0x04000000 : 0, FuzzBudget);
    FilterRecord r;
    memset(&r, 0, sizeof r);
    for (size_t at = 8; at + sizeof(Request) <= size; at += sizeof(Request)) {
        Request q;
        memcpy(&q, data + at, sizeof q);
        r.inRect = RectOf(q.in), r.outRect = RectOf(q.out), r.maskRect = RectOf(q.mask);
        r.inLoPlane = q.inLo, r.inHiPlane = q.inHi, r.outLoPlane = q.outLo, r.outHiPlane = q.outHi;
        r.inPreDummyPlanes = q.inPre, r.inPostDummyPlanes = q.inPost;
        r.outPreDummyPlanes = q.outPre, r.outPostDummyPlanes = q.outPost;
        r.inputPadding = q.inPadding, r.outputPadding = q.outPadding, r.dummyPlaneValue = q.dummy;
        r.inputRate = q.inRate, r.maskRate = q.maskRate;
        if (tiles.Advance(r) != noErr) {
            if (r.inData || r.outData || r.maskData) __builtin_trap();
            continue;
        }
        Touch(r.inData, Rows(r.inRect, StepOf(r.inputRate)), r.inRowBytes);
        Touch(r.outData, Rows(r.outRect, 1), r.outRowBytes);
        Touch(r.maskData, Rows(r.maskRect, StepOf(r.maskRate)), r.maskRowBytes);
    }
    r.inRect = r.outRect = r.maskRect = PSRect{0, 0, 0, 0};
    if (tiles.Advance(r) != noErr) __builtin_trap();
    return 0;
}
