/*
 * Replaces an image that has alternates by one member of the set, chosen by fKeep, and strips the
 * Alternates entry from the result. ChangeImage does the work for one placement at a time. It
 * first asks fResults whether the same image was already handled, and only otherwise chooses,
 * swaps or strips, and records the outcome for later placements. The other methods carry the
 * single argument between storage, the published parameter and fKeep.
 */
#include "GOVChangeRemoveAlternates.h"

#include <vector>

#include "GADict.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GName.h"
#include "GOImage.h"
#include "GOObjectFactory.h"
#include "GOResource.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVImageFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

// Width times height of an image stream as its dictionary gives them; -1
// when either is missing or not positive, so such an image is never chosen
// by its size.
double GOVPixelCount(const GAStream& stream) {
    GADict dict;
    stream.GetDict(dict);
    double size = 1;
    for (const char* key : {"Width", "Height"}) {
        GAObject value;
        dict.Get(value, GName(key));
        if (value.GetType() != kGANumber) return -1;
        const double n = GANumber(value).GetValue();
        // Written as a negated test so that a NaN is turned away along with zero and negative
        // values.
        if (!(n > 0)) return -1;
        size *= n;
    }
    return size;
}

// Goes through the factory's cache when there is a factory and builds the resource directly
// otherwise. The cast gives null if the cached resource is of another kind, and ChangeImage then
// leaves the image alone.
GOImageResource* GOVMakeImageResource(const GAStream& stream) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return new GOImageResource(stream);
    GOResource* made = factory->CreateCachedResource(
        stream, [](const GAObject& object) -> GOResource* { return new GOImageResource(object); });
    return dynamic_cast<GOImageResource*>(made);
}

}  // namespace

GOVChangeRemoveAlternates::GOVChangeRemoveAlternates(int32_t keep) : fKeep(keep) {
    GetStrategy().AddTypes(GOTypeSet(GOImage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

// A copy starts without results: they belong to the document it ran over.
GOVChangeRemoveAlternates::GOVChangeRemoveAlternates(const GOVChangeRemoveAlternates& other)
    : GOVDefaultChange(other), fKeep(other.fKeep) {}

GOVisitorBase* GOVChangeRemoveAlternates::Clone() const {
    GOVChangeRemoveAlternates* clone = new GOVChangeRemoveAlternates(*this);
    // The published list points at fKeep, and the clone has an fKeep of its own, so it publishes
    // again.
    clone->PublishParameters();
    return clone;
}

void GOVChangeRemoveAlternates::GetName(GString& out) const { GStringTable::GetString(492330, out); }
void GOVChangeRemoveAlternates::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fKeep); }
void GOVChangeRemoveAlternates::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 0, fKeep);
    UpdateParameters();
}

void GOVChangeRemoveAlternates::PublishParameters() {
    GOVImageFacts::PublishParameters(*this, {{"Keep", GOVImageFacts::Parameter::kLong, &fKeep, nullptr}}, false);
}
void GOVChangeRemoveAlternates::UpdateParameters() {
    GOVImageFacts::PublishParameters(*this, {{"Keep", GOVImageFacts::Parameter::kLong, &fKeep, nullptr}}, true);
}
void GOVChangeRemoveAlternates::ApplyParameters() {
    GOVImageFacts::ApplyParameters(*this, {{"Keep", GOVImageFacts::Parameter::kLong, &fKeep, nullptr}});
}

void GOVChangeRemoveAlternates::SetUpMessages() { SetMessage(4310915); }

int32_t GOVChangeRemoveAlternates::ChangeImage(GOImage* object) {
    if (!object || !object->GetImageResource()) return 0;
    // Held: replacing the element's resource may drop the last other hold.
    GSharedObject<GOImageResource> old(object->GetImageResource());
    // A negative answer means nothing is recorded for this image yet. This comes before the
    // alternates test, so a repeated placement gets the recorded result without a second choice.
    const int32_t shared = fResults.TakeResult(object);
    if (shared >= 0) return shared;
    if (!object->HasAlternates(false)) return 0;

    GTable<GAStream> alternates;
    GAStream kept;  // empty: the image itself
    if (fKeep == 1 || fKeep == 2) {
        object->GetAlternates(alternates, false);
        // The image itself is the first candidate. With 1000 by 1000 pixels and alternates of 500
        // by 500 and 2000 by 2000, best starts at 1000000; keep 1 ends with 250000, keep 2 with
        // 4000000.
        double best = GOVPixelCount(old->GetStream());
        for (int32_t i = 0; i < alternates.Count(); ++i) {
            const double pixels = GOVPixelCount(alternates[i]);
            if (pixels < 0) continue;
            // When the image's own size is unknown, the first alternate with a usable size wins.
            // The comparisons are strict, so on a tie the earlier candidate stays.
            if (best < 0 || (fKeep == 1 ? pixels < best : pixels > best)) {
                best = pixels;
                kept = alternates[i];
            }
        }
    } else {
        // Every value of fKeep other than 1 and 2 ends here. An empty list leaves kept invalid,
        // which selects the image itself below.
        object->GetAlternates(alternates, true);
        if (alternates.Count() > 0) kept = alternates[0];
    }

    if (kept.IsValid()) {
        GSharedObject<GOImageResource> made(GOVMakeImageResource(kept));
        if (!made) return 0;
        // The chosen stream may carry alternates of its own, so they go before the element
        // receives it.
        if (made->HasAlternates(false)) made->RemoveAlternates();
        object->SetImageResource(made.Get());
    } else {
        object->RemoveAlternates();
    }
    // Recorded with the old resource, because the element may already hold the new one while later
    // placements still refer to the old.
    fResults.Record(object, old.Get(), true, GetProcessingStrategy());
    return 1;
}

void GOVChangeRemoveAlternates::Register() { GOVRegistry::RegisterPrototype(new GOVChangeRemoveAlternates()); }
