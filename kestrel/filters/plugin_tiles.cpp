/*
 * Builds the buffers a plug-in filter reads and writes from the RGB pixels of the input and output
 * pictures. Advance compares each rectangle and plane layout in the record with the key its buffer
 * was built for. It rebuilds only those that changed, and writes the finished output tile back
 * before replacing it. Each buffer interleaves the pixel's leading dummy planes, its real planes
 * and its trailing dummy planes. MeasureTile sizes each buffer before any memory is touched. Drop
 * clears the record's pointers on every error.
 */
#include "plugin_tiles.h"

#include <stdint.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace {

bool Empty(const PSRect& r) { return r.top >= r.bottom || r.left >= r.right; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Rounded-up count of sampled positions. Example: 0 to 10 in steps of 3 gives (10+2)/3 = 4, namely
// 0, 3, 6 and 9.
int Count(int from, int to, int step) { return to > from ? (to - from + step - 1) / step : 0; }

// Plane 0 is bits 16 to 23, plane 1 bits 8 to 15, and plane 2 bits 0 to 7. Any other plane reads
// as 0.
int Channel(unsigned long pixel, int plane) { return plane < 0 || plane > 2 ? 0 : int(pixel >> (16 - 8 * plane)) & 0xFF; }

// Planes the picture has: red, green, blue.
bool PlanesExist(const TileKey& k) { return k.lo >= 0 && k.hi <= 2 && k.lo <= k.hi; }

}  // namespace

bool TileKey::operator==(const TileKey& o) const
{
    return rect.top == o.rect.top && rect.left == o.rect.left && rect.bottom == o.rect.bottom &&
           rect.right == o.rect.right && lo == o.lo && hi == o.hi && pre == o.pre && post == o.post &&
           padding == o.padding && step == o.step;
}

OSErr MeasureTile(const TileKey& k, size_t budget, TileShape& shape)
{
    shape = TileShape();
    if (Empty(k.rect)) return noErr;
    // The record's fields are 16-bit, so every count below fits an int and
    // their products fit 64 bits.
    const int64_t planes = int64_t(k.hi) - k.lo + 1 + k.pre + k.post;
    // Dummy planes count toward the plane total. Example: planes 0 to 2 with one leading dummy
    // gives 4.
    if (k.pre < 0 || k.post < 0 || planes < 1 || planes > PlugInMaxTilePlanes) return paramErr;
    const int64_t cols = Count(k.rect.left, k.rect.right, k.step), rows = Count(k.rect.top, k.rect.bottom, k.step);
    const int64_t bytes = cols * rows * planes;
    // Checked against the budget before INT32_MAX. Example: a 10 x 5 rect with 4 planes at step 1
    // gives rowBytes 40 and 200 bytes.
    if (uint64_t(bytes) > budget || bytes > INT32_MAX) return memFullErr;
    shape.cols = int(cols);
    shape.rows = int(rows);
    shape.planes = int(planes);
    shape.rowBytes = int32_t(cols * planes);
    shape.bytes = size_t(bytes);
    return noErr;
}

PlugInTiles::PlugInTiles(Buffer& input, Buffer& output, PSRect filterRect, unsigned long maskBit, size_t budget)
    : input_(input), output_(output), filter_(filterRect), maskBit_(maskBit), budget_(budget)
{
}

void PlugInTiles::Build(TileBuffer& t, const TileShape& s, Buffer& src, int dummyValue)
{
    t.valid = true;
    t.bytes.clear();
    t.bytes.resize(s.bytes);
    const TileKey& k = t.key;
    unsigned char* p = t.bytes.data();
    const int w = src.Width(), h = src.Height();
    for (int row = 0; row < s.rows; row++) {
        const int y = k.rect.top + row * k.step;
        const bool outside = y < 0 || y >= h;
        // Rows outside the picture read the edge row, unless padding gives them a fixed byte
        // instead. Columns outside the picture always read the edge column.
        const int sy = Clamp(y, 0, h - 1);
        for (int col = 0; col < s.cols; col++) {
            const unsigned long pixel = *src.At(src.left + Clamp(k.rect.left + col * k.step, 0, w - 1), src.top + sy);
            // One pixel's bytes follow each other: leading dummies, planes lo to hi, then trailing
            // dummies.
            for (int i = 0; i < k.pre; i++) *p++ = (unsigned char)dummyValue;
            for (int plane = k.lo; plane <= k.hi; plane++)
                *p++ = (unsigned char)(outside && k.padding != -1 ? k.padding : Channel(pixel, plane));
            for (int i = 0; i < k.post; i++) *p++ = (unsigned char)dummyValue;
        }
    }
}

void PlugInTiles::WriteBack()
{
    if (!out_.valid || out_.bytes.empty()) return;
    const TileKey& k = out_.key;
    TileShape s;
    // The key was measured successfully when this tile was built, so only the shape is needed
    // here.
    MeasureTile(k, budget_, s);
    // Only where the tile, the picture and the filter rectangle meet.
    const int top = std::max({int(k.rect.top), 0, int(filter_.top)});
    const int bottom = std::min({int(k.rect.bottom), output_.Height(), int(filter_.bottom)});
    const int left = std::max({int(k.rect.left), 0, int(filter_.left)});
    const int right = std::min({int(k.rect.right), output_.Width(), int(filter_.right)});
    for (int y = top; y < bottom; y++) {
        for (int x = left; x < right; x++) {
            unsigned long* dst = output_.At(output_.left + x, output_.top + y);
            // With a mask bit set, pixels whose mask bit is clear keep their old value.
            if (maskBit_ && !(*dst & maskBit_)) continue;
            const unsigned char* src =
                &out_.bytes[size_t(y - k.rect.top) * size_t(s.rowBytes) + size_t(x - k.rect.left) * s.planes + k.pre];
            unsigned long v = *dst;
            for (int plane = k.lo; plane <= k.hi; plane++, src++) {
                const int shift = 16 - 8 * plane;
                // Replaces only planes lo to hi. The pixel's other bits are kept.
                v = (v & ~(0xFFUL << shift)) | (unsigned long)*src << shift;
            }
            *dst = v;
        }
    }
}

void PlugInTiles::BuildMask(const TileShape& s)
{
    mask_.valid = true;
    mask_.bytes.clear();
    mask_.bytes.resize(s.bytes);
    const PSRect& r = mask_.key.rect;
    const int step = mask_.key.step;
    unsigned char* p = mask_.bytes.data();
    const int w = input_.Width(), h = input_.Height();
    for (int row = 0; row < s.rows; row++)
        for (int col = 0; col < s.cols; col++) {
            const int x = r.left + col * step, y = r.top + row * step;
            const bool inside = x >= filter_.left && x < filter_.right && y >= filter_.top && y < filter_.bottom &&
                                x >= 0 && y >= 0 && x < w && y < h;
            // Without a mask bit, every pixel inside the filter rect and the picture is selected.
            const bool marked = !maskBit_ || (inside && (*input_.At(input_.left + x, input_.top + y) & maskBit_));
            *p++ = inside && marked ? 255 : 0;
        }
}

OSErr PlugInTiles::Drop(FilterRecord& r, OSErr e)
{
    Discard();
    // With the buffers gone, the filter must not keep the old pointers.
    r.inData = r.outData = r.maskData = nullptr;
    r.inRowBytes = r.outRowBytes = r.maskRowBytes = 0;
    return e;
}

OSErr PlugInTiles::Advance(FilterRecord& r)
{
    TileKey in{r.inRect, r.inLoPlane, r.inHiPlane, r.inPreDummyPlanes, r.inPostDummyPlanes, r.inputPadding,
               Step(r.inputRate)};
    TileKey out{r.outRect, r.outLoPlane, r.outHiPlane, r.outPreDummyPlanes, r.outPostDummyPlanes, r.outputPadding, 1};
    // The mask always has one plane and no dummies.
    TileKey mask{r.maskRect, 0, 0, 0, 0, 0, Step(r.maskRate)};
    // A plane range the picture does not have would size the buffer from
    // nonsense; sizes are measured before anything is allocated or written.
    TileShape inShape, outShape, maskShape;
    // Everything is checked before anything is built, so a refused request leaves no half-built
    // buffer behind.
    for (const TileKey* k : {&in, &out})
        if (!Empty(k->rect) && !PlanesExist(*k)) return Drop(r, errPlugInHostInsufficient);
    for (OSErr e : {MeasureTile(in, budget_, inShape), MeasureTile(out, budget_, outShape),
                    MeasureTile(mask, budget_, maskShape)})
        if (e != noErr) return Drop(r, e);
    try {
        if (!in_.valid || !(in == in_.key)) {
            in_.key = in;
            Build(in_, inShape, input_, r.dummyPlaneValue);
        }
        if (!out_.valid || !(out == out_.key)) {
            // Must come before out_ is rebuilt, or the filter's results for the old rectangle
            // would be lost.
            WriteBack();
            out_.key = out;
            Build(out_, outShape, output_, r.dummyPlaneValue);
        }
        if (!mask_.valid || !(mask == mask_.key)) {
            mask_.key = mask;
            BuildMask(maskShape);
        }
    } catch (const std::bad_alloc&) {
        return Drop(r, memFullErr);
    } catch (const std::length_error&) {
        return Drop(r, memFullErr);
    }
    // An empty tile gives a null pointer rather than the address of an empty vector.
    r.inData = in_.bytes.empty() ? nullptr : in_.bytes.data();
    r.inRowBytes = inShape.rowBytes;
    r.outData = out_.bytes.empty() ? nullptr : out_.bytes.data();
    r.outRowBytes = outShape.rowBytes;
    r.maskData = mask_.bytes.empty() ? nullptr : mask_.bytes.data();
    r.maskRowBytes = maskShape.rowBytes;
    return noErr;
}

void PlugInTiles::Discard()
{
    in_ = TileBuffer();
    out_ = TileBuffer();
    mask_ = TileBuffer();
}
