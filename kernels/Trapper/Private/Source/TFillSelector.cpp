/*
 * Keeps a presence flag beside each owned name, so an empty name stays distinct from a null one.
 */
#include "TFillSelector.h"

namespace Trapper {

TFillSelector::~TFillSelector() = default;

void TFillSelector::SetFirstName(const char* name) {
    fHasFirst = name != nullptr;
    fFirst = name ? name : "";
}

void TFillSelector::SetSecondName(const char* name) {
    fHasSecond = name != nullptr;
    fSecond = name ? name : "";
}

}  // namespace Trapper
