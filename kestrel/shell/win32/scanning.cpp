// File > Select Source and Acquire.
#include "scanning.h"

#include "clipboard_dib.h"
#include "gfxfile.h"
#include "imageform.h"
#include "mainform.h"
#include "messages.h"
#include "pictureview.h"
#include "seh_guard.h"
#include "sysutils.h"
#include "toolmanager.h"

namespace {

// The size field that opens the short (core) bitmap header; IsCoreHeader compares a block's first
// four bytes with it.
const uint32_t CoreHeaderSize = 12;

// The plain name, or as a compiler without a definition file exports a
// __stdcall function.
FARPROC TwainProc(HMODULE module, const char* name, int argumentBytes)
{
    // The plain export name is tried first; only when it is absent is the decorated form built, so
    // "TWAIN_AcquireNative" with 8 argument bytes is looked up as "_TWAIN_AcquireNative@8".
    FARPROC proc = GetProcAddress(module, name);
    if (proc) return proc;
    AnsiString decorated = AnsiString("_") + name + "@" + IntToStr(argumentBytes);
    return GetProcAddress(module, decorated.c_str());
}

// Casts through void* to turn the untyped FARPROC into the typed call; a null lookup stays null,
// which Load checks.
template <class Proc> Proc AsProc(FARPROC proc) { return reinterpret_cast<Proc>(reinterpret_cast<void*>(proc)); }

// The decoder reports nothing while it reads a scan from memory.
struct QuietDecoder {
    // The progress callbacks are cleared on construction and reinstalled on destruction, so they
    // come back even when decoding throws; copying is deleted so they are restored only once.
    QuietDecoder() { GFXFile::SetProgFunc(nullptr, nullptr, nullptr); }
    ~QuietDecoder() { InstallProgressHooks(); }
    QuietDecoder(const QuietDecoder&) = delete;
    QuietDecoder& operator=(const QuietDecoder&) = delete;
};

// Keeps the global block locked for the object's lifetime and unlocks it only when the lock
// succeeded, so every early return or exception in OpenScannedBitmap leaves the block unlocked
// before the caller frees it.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block)
        : block_(block), data_(static_cast<const unsigned char*>(GlobalLock(block)))
    {
    }
    ~LockedBlock()
    {
        if (data_) GlobalUnlock(block_);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const unsigned char* Data() const { return data_; }
    int Size() const
    {
        SIZE_T size = GlobalSize(block_);
        // A block larger than an int can count is reported as 0x7FFFFFFF rather than wrapping to a
        // negative size.
        return size > 0x7FFFFFFF ? 0x7FFFFFFF : int(size);
    }

private:
    HGLOBAL block_;
    const unsigned char* data_;
};

bool IsCoreHeader(const unsigned char* data, int size)
{
    uint32_t headerSize = 0;
    // memcpy reads the field without assuming alignment; a block shorter than four bytes leaves 0
    // and so never counts as a core header.
    if (size >= 4) memcpy(&headerSize, data, 4);
    return headerSize == CoreHeaderSize;
}

}  // namespace

bool TwainWrapper::Load()
{
    // All four entries must be found, each under its plain or decorated name with its argument
    // bytes (0, 4 for the window or handle, 8 for window plus pixel types); otherwise the library
    // is freed and no partial wrapper is ever called.
    module_ = TLoadedModule(LoadLibraryA(TwainLibraryName));
    if (!module_) return false;
    isAvailable_ = AsProc<IsAvailableProc>(TwainProc(module_.Get(), "TWAIN_IsAvailable", 0));
    selectImageSource_ = AsProc<SelectImageSourceProc>(TwainProc(module_.Get(), "TWAIN_SelectImageSource", 4));
    acquireNative_ = AsProc<AcquireNativeProc>(TwainProc(module_.Get(), "TWAIN_AcquireNative", 8));
    freeNative_ = AsProc<FreeNativeProc>(TwainProc(module_.Get(), "TWAIN_FreeNative", 4));
    if (isAvailable_ && selectImageSource_ && acquireNative_ && freeNative_) return true;
    module_.Free();
    return false;
}

bool TwainWrapper::Guarded(void (*call)(void*), void* arg)
{
    // A fault is sticky for this object: once GuardedCall reports one, every later call is refused
    // and answers false.
    if (!module_ || faulted_) return false;
    faulted_ = GuardedCall(call, arg) != 0;
    return !faulted_;
}

bool TwainWrapper::IsAvailable()
{
    // The guard takes only a plain function and one pointer, so the entry, its arguments and its
    // result are packed into a local struct and a captureless lambda unpacks them.
    struct Call {
        IsAvailableProc proc;
        int result;
    } c{isAvailable_, 0};
    // True only when the call ran without a fault and the wrapper answered nonzero.
    return Guarded([](void* a) { static_cast<Call*>(a)->result = static_cast<Call*>(a)->proc(); }, &c) && c.result;
}

void TwainWrapper::SelectImageSource(HWND window)
{
    struct Call {
        SelectImageSourceProc proc;
        HWND window;
    } c{selectImageSource_, window};
    Guarded([](void* a) { static_cast<Call*>(a)->proc(static_cast<Call*>(a)->window); }, &c);
}

HANDLE TwainWrapper::AcquireNative(HWND window, unsigned pixelTypes)
{
    struct Call {
        AcquireNativeProc proc;
        HWND window;
        unsigned pixelTypes;
        HANDLE result;
    } c{acquireNative_, window, pixelTypes, nullptr};
    auto call = [](void* a) {
        Call* at = static_cast<Call*>(a);
        at->result = at->proc(at->window, at->pixelTypes);
    };
    // After a fault the caller gets null, as if nothing had been acquired.
    return Guarded(call, &c) ? c.result : nullptr;
}

void TwainWrapper::FreeNative(HANDLE block)
{
    struct Call {
        FreeNativeProc proc;
        HANDLE block;
    } c{freeNative_, block};
    Guarded([](void* a) { static_cast<Call*>(a)->proc(static_cast<Call*>(a)->block); }, &c);
}

bool OpenScannedBitmap(HGLOBAL block)
{
    LockedBlock locked(block);
    if (!locked.Data()) return false;
    // The short header's table has three-byte entries that the checks below
    // would read as four.
    if (IsCoreHeader(locked.Data(), locked.Size())) return false;
    ClipboardDibLayout layout;
    // Checks that the header and pixel data fit inside the block's size; a block that fails is not
    // a bitmap and opens no window.
    if (!MeasureClipboardDib(locked.Data(), locked.Size(), layout)) return false;
    // Declared only after the checks, so callbacks are switched off just while a window is made
    // and decoded.
    QuietDecoder quiet;
    const BITMAPINFOHEADER& h = reinterpret_cast<const BITMAPINFO*>(locked.Data())->bmiHeader;
    // Rows stored top to bottom are no reason for a picture of negative size.
    MainForm->NewWidth = h.biWidth;
    // A negative height means rows stored top to bottom, so -480 gives a window 480 high.
    MainForm->NewHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Sized from NewWidth and NewHeight; per the header, EAbort leaves here when the window cannot
    // be made.
    TImageForm* f = MainForm->NewImageWindow();
    try {
        DecodeClipboardDib(locked.Data(), layout, f->Picture);
    } catch (Exception&) {
        // A scan that breaks off keeps the rows that came.
    }
    // The scan counts as a changed picture that has no file of its own.
    f->Picture.modified++;
    f->Picture.noFile = 1;
    f->FitToPicture();
    f->ShowBuf->Invalidate();
    return true;
}

void TMainForm::SelectSource1Click(TObject*)
{
    // Each command makes a new wrapper, so a fault recorded in an earlier command does not block
    // this one.
    TwainWrapper twain;
    if (twain.Load()) twain.SelectImageSource(GetHandle());
}

void TMainForm::Acquire1Click(TObject*)
{
    TwainWrapper twain;
    if (!twain.Load()) return;
    // Every path below that returns resumes the tool, so suspend and resume stay paired.
    SuspendTool();
    HANDLE block = twain.AcquireNative(GetHandle(), 0);
    if (!block) {
        // A wrapper that faulted is told about; one that acquired nothing is not.
        if (twain.Faulted()) TranslatedMessageBox("ErrScan", "Err", MsgIconWarning);
        ResumeTool();
        return;
    }
    // EAbort is caught before the catch-all so a missing window, already reported, is not reported
    // twice.
    try {
        if (!OpenScannedBitmap(static_cast<HGLOBAL>(block))) TranslatedMessageBox("ErrScan", "Err", MsgIconWarning);
    } catch (EAbort&) {
        // No window for the scan: "NoMem" said so.
    } catch (...) {
        TranslatedMessageBox("ErrScan", "Err", MsgIconWarning);
    }
    // The block is handed back whether opening succeeded, failed or threw; the LockedBlock inside
    // OpenScannedBitmap has already unlocked it by now.
    twain.FreeNative(block);
    ResumeTool();
}
