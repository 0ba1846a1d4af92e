// The clipboard's CF_DIB as another program puts and reads it.
#ifndef TESTS_SHELL_CLIPBOARD_BLOCKS_H
#define TESTS_SHELL_CLIPBOARD_BLOCKS_H

#include <cstring>
#include <vector>

#include "winapi.h"

// The whole block, as long as the system says it is; empty when there is none.
inline std::vector<unsigned char> ClipboardDib()
{
    std::vector<unsigned char> bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    HANDLE block = GetClipboardData(CF_DIB);
    const unsigned char* at = block ? static_cast<const unsigned char*>(GlobalLock(block)) : nullptr;
    if (at) bytes.assign(at, at + GlobalSize(block));
    if (at) GlobalUnlock(block);
    CloseClipboard();
    return bytes;
}

// Replaces what the clipboard holds; an empty dib leaves it empty.
inline bool PutClipboardDib(const std::vector<unsigned char>& dib)
{
    HGLOBAL block = dib.empty() ? nullptr : GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (block) {
        std::memcpy(GlobalLock(block), dib.data(), dib.size());
        GlobalUnlock(block);
    }
    if (!OpenClipboard(nullptr)) {
        if (block) GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    if (block) SetClipboardData(CF_DIB, block);
    CloseClipboard();
    return true;
}

#endif
