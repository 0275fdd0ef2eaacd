/*
 * Sets or clears the last-added flag on each visited object, whichever was chosen at construction;
 * the processing strategy holds the content and clip kinds to visit.
 */
#include "GOVSetLastAdded.h"

#include "GOObject.h"
#include "GOTypeSet.h"
#include "GString.h"
#include "GStringTable.h"

namespace {
constexpr int32_t kGOVSetLastAddedName = 494160;
// Every content kind and every clipping kind.
constexpr int32_t kGOVSetLastAddedContents = 85;
constexpr int32_t kGOVSetLastAddedClips = 93;
}  // namespace

GOVSetLastAdded::GOVSetLastAdded(bool set) : fSet(set), fHandler(this) {
    fStrategy.AddTypes(GOTypeSet(kGOVSetLastAddedContents));
    fStrategy.AddTypes(GOTypeSet(kGOVSetLastAddedClips));
    SetIdentityNumber(kIdentity);
    SetLevel(1);
    SetFailureLevel(1);
}

// The choice and the strategy are copied, but the handler is made for this visitor, so that it
// does not refer to the one copied from.
GOVSetLastAdded::GOVSetLastAdded(const GOVSetLastAdded& other)
    : GOVisitorBase(other), fSet(other.fSet), fStrategy(other.fStrategy), fHandler(this) {}

GOVSetLastAdded::~GOVSetLastAdded() = default;

void GOVSetLastAdded::GetName(GString& out) const { GStringTable::GetString(kGOVSetLastAddedName, out); }

void GOVSetLastAdded::VisitObject(GOObject* object) {
    if (!object) return;
    if (fSet)
        object->SetFlags(kLastAddedFlag);
    else
        object->ClearFlags(kLastAddedFlag);
}
