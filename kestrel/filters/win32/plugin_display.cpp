/*
 * Draws a rectangle of a plug-in's pixel map on a device context as 24-bit, top-down bitmap bands.
 * PlugInDisplayPixels checks the rectangle against the map's bounds and its plane layout, then
 * gathers each row's three channels into a band of B, G, R bytes and sends each band through
 * SetDIBitsToDevice. The ICM flag is set by SetDisplayICM and read on every later call, both by
 * FillHeader and when the DC's ICM mode is set, so it must be set before the call it should
 * affect.
 */
#include "plugin_display.h"

#include <string.h>

#include <vector>

#include "plugin_services.h"
#include "plugin_tiles.h"
#include "winapi.h"

namespace {

bool icmOn = false;

// Target size of one band: width 1000 gives a stride of 3000 bytes, so 10 rows are drawn per call.
const int BandBytes = 32768;

// 2.30 fixed point, as colour-space end points are stored.
long Fx230(double v) { return long(v * 1073741824.0 + 0.5); }

// The size field decides how much of the header is read: without ICM it is a plain
// BITMAPINFOHEADER, and the colour-space fields after it are left out.
void FillHeader(BITMAPV4HEADER& h, int width, int rows)
{
    memset(&h, 0, sizeof h);
    h.bV4Size = icmOn ? sizeof(BITMAPV4HEADER) : sizeof(BITMAPINFOHEADER);
    h.bV4Width = width;
    // A negative height makes band row 0 the top, so it lands at dstRow + first.
    h.bV4Height = -rows;  // top-down
    h.bV4Planes = 1;
    h.bV4BitCount = 24;
    h.bV4V4Compression = BI_RGB;
    if (!icmOn) return;
    h.bV4CSType = LCS_CALIBRATED_RGB;
    h.bV4GammaRed = h.bV4GammaGreen = h.bV4GammaBlue = 0x00023333;
    h.bV4Endpoints.ciexyzRed = {Fx230(0.64), Fx230(0.33), Fx230(0.03)};
    h.bV4Endpoints.ciexyzGreen = {Fx230(0.30), Fx230(0.60), Fx230(0.10)};
    h.bV4Endpoints.ciexyzBlue = {Fx230(0.15), Fx230(0.06), Fx230(0.79)};
}

}  // namespace

void SetDisplayICM(bool on) { icmOn = on; }

OSErr PlugInDisplayPixels(const PSPixelMap* source, const VRect* srcRect, int32_t dstRow, int32_t dstCol,
                          void* platformContext)
{
    HDC dc = static_cast<HDC>(platformContext);
    if (!source || !srcRect || !dc || !source->baseAddr) return -1;
    // A map with planes one byte apart but fewer than three column bytes has no room for three
    // channels.
    if (source->planeBytes == 1 && source->colBytes < 3) return noErr;  // not RGB: nothing to show
    const VRect& b = source->bounds;
    // In 64 bits so that extreme rectangle coordinates cannot overflow the subtraction.
    const int64_t width = int64_t(srcRect->right) - srcRect->left, rows = int64_t(srcRect->bottom) - srcRect->top;
    if (width <= 0 || rows <= 0) return noErr;
    // Only the pixel map's own pixels are read, and a row must fit a block.
    if (srcRect->left < b.left || srcRect->top < b.top || srcRect->right > b.right || srcRect->bottom > b.bottom ||
        !PlugInPlaneSpanFits(int64_t(b.bottom) - b.top, int64_t(b.right) - b.left, source->rowBytes, source->colBytes,
                             2 * int64_t(source->planeBytes < 0 ? -source->planeBytes : source->planeBytes)))
        return paramErr;
    if (width * 3 > int64_t(PlugInTileBudget)) return memFullErr;
    // Bitmap rows are padded to four bytes: width 5 needs 15 bytes and gets a stride of 16.
    const int stride = int((width * 3 + 3) & ~3);
    // A row wider than a band still gets a band of one row.
    const int bandRows = stride > BandBytes ? 1 : BandBytes / stride;
    std::vector<unsigned char> band(size_t(stride) * bandRows);
    SetICMMode(dc, icmOn ? ICM_ON : ICM_OFF);
    const unsigned char* base = static_cast<const unsigned char*>(source->baseAddr);
    for (int64_t first = 0; first < rows; first += bandRows) {
        const int n = int(rows - first < bandRows ? rows - first : bandRows);
        for (int i = 0; i < n; i++) {
            const int64_t y = int64_t(srcRect->top) + first + i - b.top;
            unsigned char* out = &band[size_t(i) * stride];
            for (int64_t x = 0; x < width; x++) {
                const unsigned char* p =
                    base + ptrdiff_t(y * source->rowBytes + (srcRect->left + x - b.left) * source->colBytes);
                // 24-bit bitmaps hold B, G, R, so red goes last. G and B are read planeBytes and
                // twice planeBytes past R, which serves both separate planes and interleaved
                // pixels.
                out[3 * x + 2] = p[0];                         // R
                out[3 * x + 1] = p[source->planeBytes];        // G
                out[3 * x] = p[2 * source->planeBytes];        // B
            }
        }
        BITMAPV4HEADER h;
        FillHeader(h, width, n);
        SetDIBitsToDevice(dc, dstCol, int(dstRow + first), DWORD(width), DWORD(n), 0, 0, 0, UINT(n), band.data(),
                          reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS);
    }
    return noErr;
}
