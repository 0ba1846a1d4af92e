/*
 * Gives a running filter the host's services: memory blocks, a table of handles, resampling
 * between image planes, a few fixed properties, colour picking and conversion, abort and progress,
 * and the advanceState call that rebuilds the tiles. Each callback reaches the run in progress
 * through CurrentPlugInRun, which PlugInRunScope sets and restores. Without a run, most callbacks
 * answer with failure or do nothing. Every proc handed to the filter is wrapped in
 * Callback<...>::Call, so exceptions become failure answers. When memory runs out, noMemory is set
 * on the run so the caller can tell the user.
 */
#include "plugin_services.h"

#include <stdlib.h>
#include <string.h>

#include "plugin_callback.h"

// Null whenever no PlugInRunScope is alive.
PlugInRun* CurrentPlugInRun = nullptr;

PlugInRun::~PlugInRun()
{
    // Unused slots hold a null block, and free(nullptr) does nothing, so every slot can be freed
    // without a check.
    for (PSHandleSlot& s : handles) free(s.block);
}

PlugInRunScope::~PlugInRunScope()
{
    // The record's tile pointers point into buffers owned by the run's tiles, so they are cleared
    // before the run can go away.
    if (run_.record) run_.record->inData = run_.record->outData = run_.record->maskData = nullptr;
    CurrentPlugInRun = outer_;
}

void NotePlugInNoMemory()
{
    // Without a run there is nowhere to note it, so the shortage goes unrecorded.
    if (CurrentPlugInRun) CurrentPlugInRun->noMemory = true;
}

bool PlugInPlaneSpanFits(int64_t rows, int64_t cols, int64_t rowBytes, int64_t colBytes, int64_t extra)
{
    // Negative counts or extra fail at once. Example that fits: rows 3, cols 4, rowBytes -12,
    // colBytes 3, extra 2 gives span 2*12 + 3*3 + 2 = 35.
    if (rows < 0 || cols < 0 || rowBytes < INT32_MIN || colBytes < INT32_MIN || extra < 0) return false;
    const int64_t span = (rows > 0 ? rows - 1 : 0) * (rowBytes < 0 ? -rowBytes : rowBytes) +
                         (cols > 0 ? cols - 1 : 0) * (colBytes < 0 ? -colBytes : colBytes) + extra;
    return span <= INT32_MAX;
}

namespace {

// --- Buffers: the ID is the block itself ---

OSErr AllocateBuffer(int32_t size, BufferID* id)
{
    // The extra byte means a size of 0 still gets a real, non-null block. A negative size fails
    // with -1 without being counted as a lack of memory.
    if (!id) return -1;
    *id = size >= 0 ? malloc(size_t(size) + 1) : nullptr;
    if (size >= 0 && !*id) NotePlugInNoMemory();
    return *id ? noErr : -1;
}
// Buffers never move, so locking just hands back the block, and unlocking does nothing.
void* LockBuffer(BufferID id, Boolean) { return id; }
void UnlockBuffer(BufferID) {}
void FreeBuffer(BufferID id) { free(id); }
// A constant, whatever memory is actually free.
int32_t BufferSpace() { return 0xA00000; }

// --- Handles: slots of the run's table ---

PSHandleSlot* SlotOf(Handle h)
{
    // A linear search of the slots. A handle to a disposed slot matches its address but is refused
    // because the slot is no longer used.
    if (!CurrentPlugInRun || !h) return nullptr;
    std::vector<PSHandleSlot>& t = CurrentPlugInRun->handles;
    // Only an address the table handed out is a handle; anything else the
    // filter passes is ignored rather than freed.
    for (PSHandleSlot& s : t)
        if (reinterpret_cast<Handle>(&s.block) == h) return s.used ? &s : nullptr;
    return nullptr;
}

Handle NewHandle(int32_t size)
{
    // Needs a run because the table belongs to it. The handle stays valid until DisposeHandle or
    // the end of the run, since nothing here resizes the table.
    if (!CurrentPlugInRun || size < 0) return nullptr;
    for (PSHandleSlot& s : CurrentPlugInRun->handles) {
        if (s.used) continue;
        s.block = static_cast<char*>(malloc(size_t(size) + 1));
        if (!s.block) {
            NotePlugInNoMemory();
            return nullptr;
        }
        // The block, including its extra byte, starts out zeroed.
        memset(s.block, 0, size_t(size) + 1);
        s.size = size;
        s.used = true;
        return reinterpret_cast<Handle>(&s.block);
    }
    // All 1024 slots are in use. This returns null without noting a lack of memory.
    return nullptr;
}
void DisposeHandle(Handle h)
{
    if (PSHandleSlot* s = SlotOf(h)) {
        // Resetting the slot frees it for the next NewHandle.
        free(s->block);
        *s = PSHandleSlot();
    }
}
int32_t GetHandleSize(Handle h)
{
    PSHandleSlot* s = SlotOf(h);
    // Unknown or disposed handles report size 0.
    return s ? s->size : 0;
}
OSErr SetHandleSize(Handle h, int32_t size)
{
    PSHandleSlot* s = SlotOf(h);
    if (!s || size < 0) return -1;
    // The block may move, but *h follows it because the slot's pointer is updated. Bytes added by
    // growing are not zeroed. On failure the old block and size stay as they were.
    char* grown = static_cast<char*>(realloc(s->block, size_t(size) + 1));
    if (!grown) {
        NotePlugInNoMemory();
        return -1;
    }
    s->block = grown;
    s->size = size;
    return noErr;
}
void* LockHandle(Handle h, Boolean)
{
    PSHandleSlot* s = SlotOf(h);
    return s ? s->block : nullptr;
}
void UnlockHandle(Handle) {}
void RecoverSpace(int32_t) {}

// --- Image services ---

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// The offset of a cell of a plane whose span fits (PlaneUsable).
ptrdiff_t Offset(const PSImagePlane* p, int row, int col)
{
    // Offsets are taken in 64 bits, relative to the plane's top-left, and may be negative for
    // negative strides.
    return ptrdiff_t(int64_t(row - p->bounds.top) * p->rowBytes + int64_t(col - p->bounds.left) * p->colBytes);
}

unsigned char SourceAt(const PSImagePlane* p, int row, int col)
{
    return static_cast<const unsigned char*>(p->data)[Offset(p, row, col)];
}

// Blends with a 16-bit weight and rounds to nearest. Example: a=0, b=255, f=32768 gives
// (255*32768+32768)>>16 = 128.
int Mix(int a, int b, int f) { return (a * (65536 - f) + b * f + 32768) >> 16; }

// One axis: the sample at 16.16 position c between first and last.
struct AxisSample {
    int i0, i1, f;
};
AxisSample Sample(Fixed c, int first, int last, bool linear)
{
    if (!linear) {
        // Nearest neighbour rounds the 16.16 value: c=0x28000 (2.5) becomes index 3.
        const int i = Clamp(int((int64_t(c) + 0x8000) >> 16), first, last);
        return {i, i, 0};
    }
    // Bilinear takes the floor and keeps the fraction: c=0x28000 gives i0=2, i1=3, f=0x8000.
    const int i = Clamp(int(c >> 16), first, last);
    // No weighting at the last row or column: there is no neighbour.
    return i >= last ? AxisSample{i, i, 0} : AxisSample{i, i + 1, int(c & 0xFFFF)};
}

bool PlaneUsable(const PSImagePlane* p)
{
    // Requires data and non-empty bounds, so every cell offset fits the check in
    // PlugInPlaneSpanFits.
    return p && p->data && p->bounds.bottom > p->bounds.top && p->bounds.right > p->bounds.left &&
           PlugInPlaneSpanFits(p->bounds.bottom - p->bounds.top, p->bounds.right - p->bounds.left, p->rowBytes,
                               p->colBytes);
}

bool Inside(const PSRect& area, const PSRect& bounds)
{
    return area.top >= bounds.top && area.left >= bounds.left && area.bottom <= bounds.bottom &&
           area.right <= bounds.right;
}

OSErr Resample(PSImagePlane* src, PSImagePlane* dst, PSRect* area, Fixed* coords, int16_t method, bool twoD)
{
    if (!PlaneUsable(src) || !PlaneUsable(dst) || !area || !coords) return -1;
    // Results go only into the destination plane; the coordinates are read
    // as one array, which no filter can hold past 2 GB.
    if (area->top < area->bottom && area->left < area->right && !Inside(*area, dst->bounds)) return paramErr;
    const int64_t cells = int64_t(area->bottom - area->top) * (area->right - area->left);
    // For example, a 2-D request of 20000 x 20000 cells needs 3.2 GB of coordinates and is
    // refused.
    if (cells > 0 && cells * (twoD ? 2 : 1) * int64_t(sizeof(Fixed)) > INT32_MAX) return paramErr;
    const int lastRow = src->bounds.bottom - 1, lastCol = src->bounds.right - 1;
    unsigned char* out = static_cast<unsigned char*>(dst->data);
    size_t i = 0;
    for (int row = area->top; row < area->bottom; row++)
        for (int col = area->left; col < area->right; col++, i++) {
            // In 2-D, coords holds a y,x pair per cell in row-major order. In 1-D, coords holds
            // only x, and y is the destination row itself.
            const Fixed y = twoD ? coords[2 * i] : Fixed(row) << 16;
            const Fixed x = twoD ? coords[2 * i + 1] : coords[i];
            // Sample clamps every index into the source bounds, so reads never leave the source
            // plane. Any nonzero method means bilinear.
            const AxisSample sy = Sample(y, src->bounds.top, lastRow, method != 0);
            const AxisSample sx = Sample(x, src->bounds.left, lastCol, method != 0);
            const int top = Mix(SourceAt(src, sy.i0, sx.i0), SourceAt(src, sy.i0, sx.i1), sx.f);
            const int bottom = Mix(SourceAt(src, sy.i1, sx.i0), SourceAt(src, sy.i1, sx.i1), sx.f);
            out[Offset(dst, row, col)] = (unsigned char)Mix(top, bottom, sy.f);
        }
    return noErr;
}
OSErr Interpolate1D(PSImagePlane* s, PSImagePlane* d, PSRect* a, Fixed* c, int16_t m) { return Resample(s, d, a, c, m, false); }
OSErr Interpolate2D(PSImagePlane* s, PSImagePlane* d, PSRect* a, Fixed* c, int16_t m) { return Resample(s, d, a, c, m, true); }

// --- Properties ---

const OSType Sig8BIM = PS_FOURCC('8', 'B', 'I', 'M');

OSErr GetProperty(OSType signature, OSType key, int32_t index, intptr_t* simple, Handle* complex)
{
    if (signature != Sig8BIM) return -1;
    if (key == PS_FOURCC('i', 'n', 't', 'p')) {
        // 2 when the run allows interpolation, otherwise 1.
        if (simple) *simple = CurrentPlugInRun && CurrentPlugInRun->interpolation ? 2 : 1;
        return noErr;
    }
    if (key == PS_FOURCC('m', 'o', 'd', 'e')) {
        if (simple) *simple = 3;
        return noErr;
    }
    if (key == PS_FOURCC('n', 'u', 'c', 'h')) {
        if (simple) *simple = 3;
        return noErr;
    }
    // Channel names are handles from the run's table: one letter and a terminating 0. The handle
    // comes from the same table the filter frees through DisposeHandle.
    if (key == PS_FOURCC('n', 'm', 'c', 'h') && index >= 0 && index <= 2 && complex) {
        Handle h = NewHandle(2);
        // Fails when the handle table is full or malloc fails.
        if (!h) return memFullErr;
        (*h)[0] = "RGB"[index];
        (*h)[1] = 0;
        *complex = h;
        return noErr;
    }
    return -1;
}
// Accepts every property and stores nothing.
OSErr SetProperty(OSType, OSType, int32_t, intptr_t, Handle) { return noErr; }

// The user's cancel counts only while a run with an abort function is in progress.
Boolean HostAbort() { return CurrentPlugInRun && CurrentPlugInRun->abort && CurrentPlugInRun->abort(); }
void HostProgress(int32_t done, int32_t total)
{
    if (CurrentPlugInRun && CurrentPlugInRun->progress) CurrentPlugInRun->progress(done, total);
}

// --- Colour services ---

void ToComponents(unsigned long rgb, ColorServicesInfo* info)
{
    // Splits 0x00RRGGBB into three components, and the fourth is zeroed.
    info->colorComponents[0] = int16_t(rgb >> 16 & 0xFF);
    info->colorComponents[1] = int16_t(rgb >> 8 & 0xFF);
    info->colorComponents[2] = int16_t(rgb & 0xFF);
    info->colorComponents[3] = 0;
}

// The record's colours hold R, G, B, 0 in memory, the channel order of RGB mode.
unsigned long FilterColorValue(const FilterColor c) { return (unsigned long)c[0] << 16 | (unsigned long)c[1] << 8 | c[2]; }

OSErr ConvertColour(ColorServicesInfo* info)
{
    int16_t* c = info->colorComponents;
    int r, g, b;
    // Components arrive from the filter: anything outside 0..255 is clamped
    // rather than carried into the other space.
    if (info->sourceSpace <= plugIncolorServicesRGBSpace) {
        // Any source space up to the RGB selector, including lower values, is read as RGB.
        r = Clamp(c[0], 0, 255), g = Clamp(c[1], 0, 255), b = Clamp(c[2], 0, 255);
    } else if (info->sourceSpace == plugIncolorServicesCMYKSpace) {
        const int k = Clamp(c[3], 0, 255);
        // Each channel is 255 minus the clamped sum of its ink and black. Example: C=100, K=50
        // gives R=255-150=105.
        r = 255 - Clamp(Clamp(c[0], 0, 255) + k, 0, 255);
        g = 255 - Clamp(Clamp(c[1], 0, 255) + k, 0, 255);
        b = 255 - Clamp(Clamp(c[2], 0, 255) + k, 0, 255);
    } else if (info->sourceSpace == plugIncolorServicesGraySpace) {
        r = g = b = Clamp(c[0], 0, 255);
    } else {
        return -1;
    }
    if (info->resultSpace <= plugIncolorServicesRGBSpace) {
        c[0] = int16_t(r), c[1] = int16_t(g), c[2] = int16_t(b);
    } else if (info->resultSpace == plugIncolorServicesCMYKSpace) {
        // Output always has black 0, so all of the darkness goes into C, M and Y.
        c[0] = int16_t(255 - r), c[1] = int16_t(255 - g), c[2] = int16_t(255 - b), c[3] = 0;
    } else if (info->resultSpace == plugIncolorServicesGraySpace) {
        // Weights 3:4:1 out of 8. Example: pure red 255,0,0 gives 765>>3 = 95.
        c[0] = int16_t((3 * r + 4 * g + b) >> 3);
    } else {
        return -1;
    }
    return noErr;
}

}  // namespace

// Every proc is the Callback wrapper of the function above, so no exception crosses into the
// filter.
BufferProcs HostBufferProcs = {2, 5, Callback<AllocateBuffer>::Call, Callback<LockBuffer>::Call,
                               Callback<UnlockBuffer>::Call, Callback<FreeBuffer>::Call, Callback<BufferSpace>::Call};
HandleProcs HostHandleProcs = {1, 7, Callback<NewHandle>::Call, Callback<DisposeHandle>::Call,
                               Callback<GetHandleSize>::Call, Callback<SetHandleSize>::Call,
                               Callback<LockHandle>::Call, Callback<UnlockHandle>::Call, Callback<RecoverSpace>::Call};
// Count 1 although both procs are there: the count filters have always seen.
ImageServicesProcs HostImageServicesProcs = {1, 1, Callback<Interpolate1D>::Call, Callback<Interpolate2D>::Call};
PropertyProcs HostPropertyProcs = {1, 2, Callback<GetProperty>::Call, Callback<SetProperty>::Call};

namespace {

OSErr ColorServices(ColorServicesInfo* info)
{
    // Fails if the filter's struct is smaller than this host's ColorServicesInfo.
    if (!info || info->infoSize < int32_t(sizeof(ColorServicesInfo))) return -1;
    PlugInRun* run = CurrentPlugInRun;
    switch (info->selector) {
    case plugIncolorServicesChooseColor: {
        if (!run || !run->pickColour) return -1;
        const int16_t* c = info->colorComponents;
        // Only the low byte of each component is used, so the picker always gets 0x00RRGGBB.
        const unsigned long colour = (unsigned long)(c[0] & 0xFF) << 16 | (unsigned long)(c[1] & 0xFF) << 8 | (c[2] & 0xFF);
        std::string prompt;
        // The prompt is a length-prefixed string: byte 0 holds the count, and the characters
        // follow it.
        if (const unsigned char* p = info->selectorParameter.pickerPrompt) prompt.assign((const char*)p + 1, p[0]);
        ToComponents(run->pickColour(colour, prompt), info);
        return noErr;
    }
    case plugIncolorServicesConvertColor:
        return ConvertColour(info);
    case plugIncolorServicesSamplePoint: {
        const PSPoint* pt = info->selectorParameter.globalSamplePoint;
        if (!run || !run->input || !pt) return -1;
        Buffer& in = *run->input;
        // The point is relative to the input buffer's top-left and must lie inside it.
        if (pt->h < 0 || pt->v < 0 || pt->h >= in.Width() || pt->v >= in.Height()) return -1;
        ToComponents(*in.At(in.left + pt->h, in.top + pt->v), info);
        return noErr;
    }
    case plugIncolorServicesGetSpecialColor:
        if (!run || !run->record) return -1;
        // ID 0 selects the foreground colour. Any other ID selects the background.
        ToComponents(FilterColorValue(info->selectorParameter.specialColorID == 0 ? run->record->foreColor
                                                                                   : run->record->backColor),
                     info);
        return noErr;
    default:
        return -1;
    }
}

OSErr AdvanceState()
{
    PlugInRun* run = CurrentPlugInRun;
    // Fails while no tiles or record are attached to the run.
    if (!run || !run->tiles || !run->record) return -1;
    return AdvanceRunTiles(*run);
}

}  // namespace

OSErr AdvanceRunTiles(PlugInRun& run)
{
    const OSErr e = run.tiles->Advance(*run.record);
    // The error still goes back to the filter. The flags only let the caller explain the failure
    // afterwards.
    if (e == memFullErr) run.noMemory = true;
    if (e == paramErr || e == errPlugInHostInsufficient) run.refused = true;
    return e;
}

// Plain functions, not wrappers, because the record holds these two procs directly.
OSErr HostColorServices(ColorServicesInfo* info) { return Callback<ColorServices>::Call(info); }
OSErr HostAdvanceState() { return Callback<AdvanceState>::Call(); }

void InstallHostProcs(FilterRecord& r)
{
    r.abortProc = Callback<HostAbort>::Call;
    r.progressProc = Callback<HostProgress>::Call;
    r.bufferProcs = &HostBufferProcs;
    r.handleProcs = &HostHandleProcs;
    r.imageServicesProcs = &HostImageServicesProcs;
    r.propertyProcs = &HostPropertyProcs;
    // The obsolete slot gets the same wrapped GetProperty.
    r.getPropertyObsolete = HostPropertyProcs.getPropertyProc;
    r.advanceState = HostAdvanceState;
    r.colorServices = HostColorServices;
    // Read at call time, so this must run while the run's scope is current, or the record gets
    // null.
    r.displayPixels = CurrentPlugInRun ? CurrentPlugInRun->displayPixels : nullptr;
}
