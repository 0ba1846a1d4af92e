// The tiles a plug-in filter reads and writes: the input, output and mask
// buffers the host builds when the filter asks for new rectangles (the
// advanceState callback), and the write-back of each finished output tile.
// Rectangles are the record's: bottom and right exclusive.
#ifndef KESTREL_PLUGIN_TILES_H
#define KESTREL_PLUGIN_TILES_H

#include <stddef.h>

#include <vector>

#include "buffer.h"
#include "plugin_api.h"

// What one buffer was built for; a change of any of it builds a new one.
struct TileKey {
    PSRect rect = {0, 0, 0, 0};
    int lo = 0, hi = -1;      // planes
    int pre = 0, post = 0;    // dummy planes around them
    int padding = 0;          // rows outside the picture: its low byte; -1 repeats the edge row
    int step = 1;             // sampling step
    bool operator==(const TileKey& o) const;
};

// The most bytes one tile may take. A 32-bit process has about 2 GB of
// address space, which the picture, its working copy and the program
// already share: a larger block could never be had, and the bound keeps
// every row size within the record's 32-bit fields.
const size_t PlugInTileBudget = 0x40000000;
// The planes one pixel of a tile may carry, dummy planes included: far more
// than any layout a filter asks for, few enough that a row stays a row.
const int PlugInMaxTilePlanes = 64;

// A tile's size, measured in 64 bits from the filter's values.
struct TileShape {
    int cols = 0, rows = 0, planes = 0;
    int32_t rowBytes = 0;
    size_t bytes = 0;
};

// noErr with the shape (all 0 for an empty rect), paramErr for dummy planes
// the interface does not allow, memFullErr for more than budget bytes.
OSErr MeasureTile(const TileKey& k, size_t budget, TileShape& shape);

struct TileBuffer {
    TileKey key;
    bool valid = false;
    std::vector<unsigned char> bytes;
};

// The pictures a run works on and the buffers it has handed out.
class PlugInTiles {
public:
    // input: what the filter reads; output: where its results go (a copy
    // of input); filterRect exclusive; maskBit 0 for no mask; budget: the
    // most bytes one tile may take.
    PlugInTiles(Buffer& input, Buffer& output, PSRect filterRect, unsigned long maskBit,
                size_t budget = PlugInTileBudget);

    // Brings the record's inData, outData and maskData up to its rects,
    // writing the previous output tile back first. noErr; on an error the
    // old buffers are gone and the pointers null: memFullErr for a tile
    // larger than the budget or the memory left, paramErr for dummy planes
    // out of range, errPlugInHostInsufficient for planes the picture does
    // not have.
    OSErr Advance(FilterRecord& r);
    // Forgets every buffer without writing anything back (a failed run).
    void Discard();

    static int Step(Fixed rate) { return rate > 0x10000 ? rate >> 16 : 1; }

private:
    OSErr Drop(FilterRecord& r, OSErr e);
    void Build(TileBuffer& t, const TileShape& s, Buffer& src, int dummyValue);
    void WriteBack();
    void BuildMask(const TileShape& s);

    Buffer& input_;
    Buffer& output_;
    PSRect filter_;
    unsigned long maskBit_;
    size_t budget_;
    TileBuffer in_, out_, mask_;
};

#endif
