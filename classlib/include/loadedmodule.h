// TLoadedModule: a DLL loaded at run time and freed when its owner goes,
// on every path out (an early return, a refused file, an exception), so no
// outside DLL stays mapped after the work that needed it.
#ifndef CLASSLIB_LOADEDMODULE_H
#define CLASSLIB_LOADEDMODULE_H

#include <utility>

#include "winapi.h"

class TLoadedModule {
public:
    TLoadedModule() = default;
    explicit TLoadedModule(HMODULE module) : module_(module) {}
    ~TLoadedModule() { Free(); }
    TLoadedModule(TLoadedModule&& o) noexcept : module_(std::exchange(o.module_, nullptr)) {}
    TLoadedModule& operator=(TLoadedModule&& o) noexcept
    {
        if (this != &o) {
            Free();
            module_ = std::exchange(o.module_, nullptr);
        }
        return *this;
    }
    TLoadedModule(const TLoadedModule&) = delete;
    TLoadedModule& operator=(const TLoadedModule&) = delete;

    HMODULE Get() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }
    // An export's address, null when the module has none of that name.
    void* Export(const char* name) const
    {
        return module_ ? reinterpret_cast<void*>(GetProcAddress(module_, name)) : nullptr;
    }
    // Gives the module up without freeing it (a caller that keeps it loaded).
    HMODULE Release() { return std::exchange(module_, nullptr); }
    void Free()
    {
        if (module_) FreeLibrary(std::exchange(module_, nullptr));
    }

private:
    HMODULE module_ = nullptr;
};

#endif
