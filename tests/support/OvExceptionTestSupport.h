#pragma once
// The message id of the engine exception a piece of test code throws.
#include <cstdint>

#include "GException.h"

namespace ovtest {

// The id of the exception of class E that `work` throws; `none` when it
// throws nothing. Any other exception passes on to the test.
template <class E = GException, class Work>
int32_t ThrownId(Work&& work, int32_t none = 0) {
    try {
        work();
    } catch (const E& e) {
        return e.GetID();
    }
    return none;
}

}  // namespace ovtest
