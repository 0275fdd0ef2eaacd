#include "GOVRegistrationBlock.h"

#include "GOVRegistry.h"

namespace {
GOVRegistrationBlock* gGOVRegistrationBlockCurrent = nullptr;

// Makes a block current for its lifetime and the one before it current again.
class GOVRegistrationBlockScope {
public:
    explicit GOVRegistrationBlockScope(GOVRegistrationBlock* block) : fPrevious(gGOVRegistrationBlockCurrent) {
        gGOVRegistrationBlockCurrent = block;
    }
    ~GOVRegistrationBlockScope() { gGOVRegistrationBlockCurrent = fPrevious; }
    GOVRegistrationBlockScope(const GOVRegistrationBlockScope&) = delete;
    GOVRegistrationBlockScope& operator=(const GOVRegistrationBlockScope&) = delete;

private:
    GOVRegistrationBlock* fPrevious;
};
}  // namespace

GOVRegistrationBlock::GOVRegistrationBlock(Function registerFunction, Function unregisterFunction)
    : fRegister(registerFunction), fUnregister(unregisterFunction) {
    try {
        GOVRegistrationBlockScope current(this);
        if (fRegister) fRegister();
    } catch (...) {
        // No destructor runs for this block: what it filed would stay in the
        // registry without an owner.
        ForgetPrototypes();
        throw;
    }
}

GOVRegistrationBlock::~GOVRegistrationBlock() {
    ForgetPrototypes();
    if (fUnregister) fUnregister();
}

void GOVRegistrationBlock::ForgetPrototypes() {
    for (int32_t i = 0; i < fCodes.Count(); ++i) GOVRegistry::Unregister(fCodes[i]);
    fCodes.RemoveAll();
}

GOVRegistrationBlock* GOVRegistrationBlock::GetCurrent() { return gGOVRegistrationBlockCurrent; }
