#pragma once
// The version-2 history moved between a root and XMP. Reading replaces
// the root's content with what a packet holds; writing brings the root's
// working XMP up to date, changing as little of what is stored as it can:
// users, sessions and certificates are appended, certificates moved, and
// items that no longer belong are deleted, yet an item once written is not
// rewritten. Packets are the XMP toolkit's objects.
#include <cstdint>

#include "VP2Root.h"

namespace VP2 {

class HistoryXMP {
public:
    // Any failure leaves the root empty: the history's own exceptions pass
    // on, the toolkit's errors as XMPException.
    static void Read(void* xmp, Root& root);
    // SimpleException 7 before anything is written when a new
    // certificate's class is not registered under its exact id.
    static void Write(Root& root);
    // Write, then the history's properties copied into `target`.
    static void WriteInto(Root& root, void* target);
};

// The XMP toolkit and the certificate classes for the whole process; the
// starts and stops are counted, the last stop tears down.
class Toolkit {
public:
    // SimpleException 0 when the toolkit does not initialise.
    static void Start();
    static void Stop();
    static int32_t UseCount();
};

}  // namespace VP2
