// The TWAIN wrapper library, loaded when a command needs it so that the
// program runs on machines without it. Its four calls take the
// application's window and hand over a scan as a global memory block of a
// packed device-independent bitmap.
#ifndef KESTREL_SCANNING_H
#define KESTREL_SCANNING_H

#include "loadedmodule.h"
#include "winapi.h"

class TwainWrapper {
public:
    typedef int(__stdcall* IsAvailableProc)();
    typedef int(__stdcall* SelectImageSourceProc)(HWND window);
    typedef HANDLE(__stdcall* AcquireNativeProc)(HWND window, unsigned pixelTypes);
    typedef void(__stdcall* FreeNativeProc)(HANDLE block);

    // False when the library (TwainLibraryName) or one of its calls is
    // missing; nothing is called then.
    bool Load();

    // The wrapper is outside code: each call runs behind the fault guard.
    // After a fault nothing more is called in it, and the calls answer as
    // without a source (false, nothing acquired); Faulted() tells the two apart.
    bool IsAvailable();
    void SelectImageSource(HWND window);
    HANDLE AcquireNative(HWND window, unsigned pixelTypes);
    void FreeNative(HANDLE block);
    bool Faulted() const { return faulted_; }

private:
    bool Guarded(void (*call)(void*), void* arg);

    TLoadedModule module_;
    IsAvailableProc isAvailable_ = nullptr;
    SelectImageSourceProc selectImageSource_ = nullptr;
    AcquireNativeProc acquireNative_ = nullptr;
    FreeNativeProc freeNative_ = nullptr;
    bool faulted_ = false;
};

// The scanned picture in the block, checked as clipboard bitmaps are,
// read into a new image window; false (nothing opened) for a block that
// is no bitmap. EAbort when the window could not be made (the user was
// told).
bool OpenScannedBitmap(HGLOBAL block);

#endif
