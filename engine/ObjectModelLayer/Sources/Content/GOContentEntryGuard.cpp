#include "GOContentEntryGuard.h"

#include <vector>

#include "GOSimpleException.h"

namespace {

// The sources whose content the walk is inside, outermost first. One thread
// at a time walks the object model.
std::vector<const GAObjectImp*>& GOCEGStack() {
    static std::vector<const GAObjectImp*> stack;
    return stack;
}

}  // namespace

GOContentEntryGuard::GOContentEntryGuard(const GAObject& source) {
    if (!source.IsValid() || IsEntered(source)) return;
    std::vector<const GAObjectImp*>& stack = GOCEGStack();
    if (static_cast<int32_t>(stack.size()) >= kMaxDepth) throw GOSimpleException(kTooDeepMessage);
    stack.push_back(source.GetObjectImp());
    fEntered = true;
}

GOContentEntryGuard::~GOContentEntryGuard() {
    if (fEntered) GOCEGStack().pop_back();
}

bool GOContentEntryGuard::IsEntered(const GAObject& source) {
    for (const GAObjectImp* entered : GOCEGStack())
        if (entered == source.GetObjectImp()) return true;
    return false;
}

int32_t GOContentEntryGuard::Depth() { return static_cast<int32_t>(GOCEGStack().size()); }
