#include "component_memory.h"

#include "seh_guard.h"

#include <cstring>

namespace {

// Plain copies only inside the guard: a fault leaves nothing half built.
struct Copy {
    const char* from;
    char* to;
    int size;  // the bytes of a value; for text the room, NUL included
    bool text;
};

void CopyBytes(void* arg)
{
    Copy* c = static_cast<Copy*>(arg);
    if (!c->text) {
        std::memcpy(c->to, c->from, size_t(c->size));
        return;
    }
    int i = 0;
    for (; i < c->size - 1 && c->from[i]; ++i) c->to[i] = c->from[i];
    c->to[i] = 0;
}

bool GuardedCopy(long address, char* to, int size, bool text)
{
    if (!address) return false;
    Copy c{reinterpret_cast<const char*>(address), to, size, text};
    return GuardedCall(CopyBytes, &c) == 0;
}

}  // namespace

bool ReadComponentDouble(long address, double& out)
{
    char bytes[sizeof(double)];
    if (!GuardedCopy(address, bytes, sizeof bytes, false)) return false;
    std::memcpy(&out, bytes, sizeof out);
    return true;
}

bool ReadComponentText(long address, AnsiString& out)
{
    char text[ComponentTextLimit + 1];
    if (!GuardedCopy(address, text, sizeof text, true)) return false;
    out = text;
    return true;
}
