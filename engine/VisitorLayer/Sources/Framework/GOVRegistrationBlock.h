#pragma once
// One registration step of the visitor layer: a register function that
// files prototypes (GOVRegistry::RegisterPrototype) and an unregister
// function that empties what the class keeps of its own. The block records
// the codes filed while its register function runs and deletes their
// prototypes when it goes.
#include <cstdint>

#include "GTable.h"

class GOVRegistrationBlock {
public:
    typedef void (*Function)();

    // Makes this block current, runs `registerFunction` and makes the block
    // that was current before current again. When the register function
    // throws, the prototypes it filed are deleted again and the exception
    // leaves the constructor.
    GOVRegistrationBlock(Function registerFunction, Function unregisterFunction);
    // Deletes the prototypes of the block's codes (in filing order), then
    // calls the unregister function.
    ~GOVRegistrationBlock();
    GOVRegistrationBlock(const GOVRegistrationBlock&) = delete;
    GOVRegistrationBlock& operator=(const GOVRegistrationBlock&) = delete;

    // The codes filed by the register function, in filing order.
    const GTable<int32_t>& GetCodes() const { return fCodes; }

    // The block whose register function runs, or null.
    static GOVRegistrationBlock* GetCurrent();

private:
    friend class GOVRegistry;
    void ForgetPrototypes();

    Function fRegister;
    Function fUnregister;
    GTable<int32_t> fCodes;
};
