/*
 * Gives functors their defaults, under which no parameter is known, together with the counting
 * that boost::intrusive_ptr relies on and the name comparison for parameters.
 */
#include "TRuleFunctor.h"

#include <climits>

#include "TException.h"

namespace Trapper {

TRuleFunctor::~TRuleFunctor() = default;

bool TRuleFunctor::SetParameter(const char*, const void*) { return false; }
const void* TRuleFunctor::GetParameter(const char*) const { return nullptr; }
int32_t TRuleFunctor::GetParameterType(const char*) const { return 0; }

void intrusive_ptr_add_ref(TRuleFunctor* f) {
    if (f->fRefCount == INT32_MAX) ADT_THROW_ACCESS();
    ++f->fRefCount;
}

void intrusive_ptr_release(TRuleFunctor* f) {
    // A new functor starts at 0, so taking and releasing a single holder already deletes it.
    if (--f->fRefCount <= 0) delete f;
}

TAction& TConstantRuleFunctor::Evaluate(TAction& out, TFillRef, TFillRef, const TCollapsionList*) {
    out = fAction;
    return out;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
    // Equal only when both are null.
    if (!a || !b) return a == b;
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
        if (!x) return true;
    }
}

}  // namespace Trapper
