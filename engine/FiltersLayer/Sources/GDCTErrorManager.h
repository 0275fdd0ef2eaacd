#pragma once
// libjpeg's error manager for the DCT filters, with the recovery point of the
// library call in progress.
//
// libjpeg reports a fatal error by calling error_exit, which must not return.
// An engine exception thrown from there would unwind through the library's C
// frames, so error_exit jumps back to the recovery point that Call recorded
// instead, and the filter throws from its own frame once Call has returned.
// The same holds for the filters' source and destination hooks: an exception
// raised by an engine stream inside a hook is kept here and the hook jumps
// back; the filter rethrows it unchanged.
//
// Between Call's recovery point and a jump back to it only libjpeg's frames
// and the hooks' frames lie, and none of them holds an object with a
// destructor, so the jump skips no clean-up.
#include <csetjmp>
#include <cstdio>
#include <exception>

#include <jpeglib.h>

#include "GAllocator.h"

static_assert(JPEG_LIB_VERSION == 62, "the DCT filters are written against libjpeg's 6b interface");

struct GDCTErrorManager : public GFastAllocatable {
    // Fills the record with libjpeg's standard routines, then replaces the
    // fatal-error routine by the jump back and the message routines by ones
    // that print nothing; warnings are only counted (fLibrary.num_warnings).
    GDCTErrorManager();

    // The manager of a libjpeg object whose err pointer is one of these.
    static GDCTErrorManager* Of(j_common_ptr cinfo);

    // Runs fn(arg) under a fresh recovery point. False when libjpeg failed or
    // a hook gave up during the call; the failure stays recorded until
    // ThrowFailure or Forget. fn must hold no object with a destructor.
    bool Call(void (*fn)(void*), void* arg);

    // For the hooks: runs fn; false when it raised an exception, which is
    // kept (the hook then abandons the library call).
    template <class Fn>
    bool RunHook(Fn fn) noexcept {
        try {
            fn();
        } catch (...) {
            KeepCurrentException();
            return false;
        }
        return true;
    }
    // From inside a catch handler: keeps the exception in flight.
    void KeepCurrentException() noexcept;
    // For the hooks, outside any catch handler: abandons the library call and
    // returns to the recovery point.
    [[noreturn]] static void Abandon(j_common_ptr cinfo);

    // Throws what the recorded failure stands for: the exception a hook kept,
    // the engine's out-of-memory exception when libjpeg ran out of memory, or
    // 2456 for any other library failure.
    [[noreturn]] void ThrowFailure();
    // Drops the recorded failure (releasing after a failure swallows it).
    void Forget() noexcept;
    // Destroys the library object (compressor or decompressor) under a
    // recovery point; false when the library failed doing so.
    bool Destroy(j_common_ptr cinfo);

    jpeg_error_mgr fLibrary;  // first: libjpeg's err pointer is cast back to the manager
    std::jmp_buf fRecovery;
    std::exception_ptr fKept;  // an exception raised inside a hook
    int fCode;                 // libjpeg's message code of the failure; 0 for none
};
