// The host's callbacks as a filter calls them. A C++ exception must never
// unwind into the filter: its frames carry no unwind tables, so the runtime
// would end the program there. Callback<Proc>::Call runs Proc and turns any
// exception into the proc's failure answer; a lack of memory is noted on the
// run in progress so that the user can be told.
#ifndef KESTREL_PLUGIN_CALLBACK_H
#define KESTREL_PLUGIN_CALLBACK_H

#include <new>
#include <stdexcept>

#include "plugin_api.h"

// Notes on the run in progress that the host could not serve a memory request.
void NotePlugInNoMemory();

// What a callback answers when it could not do its work: null, 0 or nothing
// by default; an error code for the procs that return one; "stop" for the
// abort proc.
template <class R>
R CallbackFailure(bool) { return R(); }
template <>
inline OSErr CallbackFailure<OSErr>(bool noMemory) { return noMemory ? OSErr(memFullErr) : OSErr(-1); }
template <>
inline Boolean CallbackFailure<Boolean>(bool) { return 1; }
template <>
inline void CallbackFailure<void>(bool) {}

template <auto Proc>
struct Callback;

template <class R, class... A, R (*Proc)(A...)>
struct Callback<Proc> {
    static R Call(A... args) noexcept
    {
        try {
            return Proc(args...);
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        } catch (...) {
            return CallbackFailure<R>(false);
        }
        NotePlugInNoMemory();
        return CallbackFailure<R>(true);
    }
};

#endif
