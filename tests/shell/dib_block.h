// Device-independent bitmap blocks as other programs put them on the
// clipboard or a scanner hands them over: a long-form header with the
// fields a test sets, then zeros up to the block's size.
#ifndef TESTS_SHELL_DIB_BLOCK_H
#define TESTS_SHELL_DIB_BLOCK_H

#include "../pixmill/format_fixture.h"

namespace dib_block {

const unsigned Rle8 = 1;
const unsigned BitFields = 3;

struct DibHeader {
    unsigned size;
    int width, height;
    unsigned bits, compression, imageSize, coloursUsed;
};

inline format_fixture::Bytes Block(const DibHeader& h, size_t blockSize)
{
    using namespace format_fixture;
    Bytes b;
    Put32(b, h.size);
    Put32(b, unsigned(h.width));
    Put32(b, unsigned(h.height));
    Put16(b, 1);
    Put16(b, h.bits);
    Put32(b, h.compression);
    Put32(b, h.imageSize);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, h.coloursUsed);
    Put32(b, 0);
    b.resize(blockSize);
    return b;
}

}  // namespace dib_block

#endif
