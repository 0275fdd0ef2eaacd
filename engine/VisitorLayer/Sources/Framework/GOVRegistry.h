#pragma once
// The process-wide registry that turns an identity code back into a working
// visitor: one prototype per code, filed while the visitor layer starts, and
// cloned for every caller. It lives as long as the visitor layer is started;
// it has no lock (start-up, shut-down and the chains run on one thread).
#include <cstdint>

class GOVisitorBase;

class GOVRegistry {
public:
    // Files a new prototype under its identity code (replacing and deleting
    // one filed there before) and records the code in the current
    // registration block; the registry takes ownership. Only while a block's
    // register function runs: otherwise the prototype is deleted and an
    // engine exception raised.
    static void RegisterPrototype(GOVisitorBase* prototype);
    // A new visitor of the code, owned by the caller, or null for a code
    // without prototype.
    static GOVisitorBase* Create(int32_t code);
    // The prototype of the code (owned by the registry), or null.
    static const GOVisitorBase* Find(int32_t code);
    // How many prototypes are filed.
    static int32_t GetCount();

    // Takes the code's prototype out of the registry and deletes it; false
    // when no prototype has the code. Blocks call it when they go.
    static bool Unregister(int32_t code);
};
