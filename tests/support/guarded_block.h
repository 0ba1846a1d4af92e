// Memory whose last byte is followed by a PAGE_NOACCESS page: one byte
// read or written past it faults and ends the test program.
#ifndef TESTS_SUPPORT_GUARDED_BLOCK_H
#define TESTS_SUPPORT_GUARDED_BLOCK_H

#include <windows.h>

#include <stddef.h>

class GuardedBlock {
public:
    explicit GuardedBlock(size_t bytes)
    {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        size_t page = info.dwPageSize;
        size_t span = (bytes + page - 1) / page * page;
        base_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, span + page, MEM_RESERVE | MEM_COMMIT,
                                                         PAGE_READWRITE));
        DWORD old;
        guardOk_ = base_ && VirtualProtect(base_ + span, page, PAGE_NOACCESS, &old);
        data_ = base_ + span - bytes;
    }
    ~GuardedBlock() { VirtualFree(base_, 0, MEM_RELEASE); }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    bool Guarded() const { return guardOk_; }
    unsigned char* Bytes() { return data_; }

private:
    unsigned char* base_;
    unsigned char* data_;
    bool guardOk_;
};

#endif
