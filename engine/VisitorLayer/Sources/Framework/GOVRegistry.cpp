/*
 * Keeps one prototype per identity code in a process-wide dictionary that owns them. Filing works
 * together with the current registration block, which notes the code and later hands it to
 * Unregister, while Create clones what Find returns.
 */
#include "GOVRegistry.h"

#include "GDict.h"
#include "GException.h"
#include "GOVRegistrationBlock.h"
#include "GOVisitorBase.h"
#include "GString.h"

namespace {

GDict<int32_t, GOVisitorBase*>& GOVRegistryPrototypes() {
    static GDict<int32_t, GOVisitorBase*> prototypes(7);
    return prototypes;
}

}  // namespace

void GOVRegistry::RegisterPrototype(GOVisitorBase* prototype) {
    if (!prototype) return;
    GOVRegistrationBlock* block = GOVRegistrationBlock::GetCurrent();
    if (!block) {
        // Nothing would ever delete it.
        delete prototype;
        throw GCustomException(-1, GString("A visitor prototype was filed outside a registration block"));
    }
    const int32_t code = prototype->GetIdentityCode();
    try {
        // The code is noted before the prototype is filed, so a failed append leaves the
        // dictionary unchanged. A code filed twice in one block is noted twice; the second
        // Unregister finds nothing and returns false.
        block->fCodes.Append(code);
    } catch (...) {
        delete prototype;
        throw;
    }
    GDict<int32_t, GOVisitorBase*>& prototypes = GOVRegistryPrototypes();
    GOVisitorBase* previous = nullptr;
    const bool replaced = prototypes.Get(code, previous);
    prototypes.Set(code, prototype);
    // A prototype filed again under its code replaces the old one, which has
    // no other owner.
    if (replaced && previous != prototype) delete previous;
}

GOVisitorBase* GOVRegistry::Create(int32_t code) {
    const GOVisitorBase* prototype = Find(code);
    return prototype ? prototype->Clone() : nullptr;
}

const GOVisitorBase* GOVRegistry::Find(int32_t code) {
    GOVisitorBase* prototype = nullptr;
    return GOVRegistryPrototypes().Get(code, prototype) ? prototype : nullptr;
}

int32_t GOVRegistry::GetCount() { return GOVRegistryPrototypes().Count(); }

bool GOVRegistry::Unregister(int32_t code) {
    GDict<int32_t, GOVisitorBase*>& prototypes = GOVRegistryPrototypes();
    GOVisitorBase* prototype = nullptr;
    if (!prototypes.Get(code, prototype)) return false;
    // The entry goes first, so the dictionary never holds a pointer to a deleted prototype.
    prototypes.Remove(code);
    delete prototype;
    return true;
}
