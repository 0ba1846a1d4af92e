// Where the parts of a clipboard bitmap lie. A CF_DIB block is the info
// header, the colour masks or table, then the pixel rows; every size in it
// comes from another program and is checked against the block before the
// decoder is handed a byte.
#ifndef KESTREL_SHELL_CLIPBOARD_DIB_H
#define KESTREL_SHELL_CLIPBOARD_DIB_H

#include "buffer.h"

struct ClipboardDibLayout {
    int infoBytes;  // header, masks and colour table: what the decoder's info holds
    int bitsBytes;  // pixel rows, cut off at the end of the block
};

// False (layout untouched) when the block cannot be a bitmap: shorter than
// a header, a header, masks or table running past the block, bit-field
// masks with no place of their own, no width or height, or nothing left
// for the pixels.
bool MeasureClipboardDib(const unsigned char* block, int blockSize, ClipboardDibLayout& layout);

// Decodes a measured block into b (allocated when empty, else clipped to
// it), reading no byte outside the layout's two parts. Returns and raises
// what the picture decoder does.
bool DecodeClipboardDib(const unsigned char* block, const ClipboardDibLayout& layout, Buffer& b);

#endif
