/*
 * Builds, compares, orders and hashes the key of a drawn image. The constructor collects the
 * stream, the intent and the transfer functions, and the comparisons and the hash all go by object
 * identity for the stream and functions, not by content. FunctionIdentity is shared by ==, < and
 * Hash, which keeps the three in agreement; a change to one must be made in the others.
 */
#include "ImageKey.h"

#include <cstdint>
#include <functional>

#include "GOElement.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GTable.h"

ImageKey::ImageKey(GOImageInterface* image) {
    auto* xobject = dynamic_cast<GOImage*>(image);
    GOImageResource* resource = xobject ? xobject->GetImageResource() : nullptr;
    // Leaving here keeps the null stream, so the key stays empty.
    if (!resource) return;
    fStream = resource->GetObject();
    fIntent = xobject->GetRenderingIntent();
    GTable<GOFunction*> functions;
    xobject->GetTransferFunctions(functions);
    for (int32_t i = 0; i < functions.Count(); ++i) fTransfers.emplace_back(functions[i]);
}

ImageKey::~ImageKey() = default;

const void* ImageKey::FunctionIdentity(const GOFunction* function) {
    if (!function) return nullptr;
    const GAObject& object = function->GetObject();
    if (object.IsValid() && object.GetType() != kGANull) return object.GetObjectImp();
    return function;
}

bool ImageKey::operator==(const ImageKey& other) const {
    if (fStream.GetObjectImp() != other.fStream.GetObjectImp()) return false;
    if (fIntent != other.fIntent || fTransfers.size() != other.fTransfers.size()) return false;
    for (size_t i = 0; i < fTransfers.size(); ++i)
        if (FunctionIdentity(fTransfers[i].Get()) != FunctionIdentity(other.fTransfers[i].Get())) return false;
    return true;
}

bool ImageKey::operator<(const ImageKey& other) const {
    // std::less orders unrelated pointers consistently, which the built-in < does not promise.
    const std::less<const void*> before;
    const void* a = fStream.GetObjectImp();
    const void* b = other.fStream.GetObjectImp();
    if (a != b) return before(a, b);
    if (fIntent != other.fIntent) return fIntent < other.fIntent;
    // Unequal counts are settled first, so the loop can index both lists with the same `i`.
    if (fTransfers.size() != other.fTransfers.size()) return fTransfers.size() < other.fTransfers.size();
    for (size_t i = 0; i < fTransfers.size(); ++i) {
        const void* x = FunctionIdentity(fTransfers[i].Get());
        const void* y = FunctionIdentity(other.fTransfers[i].Get());
        if (x != y) return before(x, y);
    }
    return false;
}

size_t ImageKey::Hash() const {
    size_t hash = std::hash<const void*>()(fStream.GetObjectImp());
    for (int32_t i = 0; i < fIntent.Length(); ++i) hash = hash * 31u + fIntent[i];
    // Each step multiplies before mixing in the next function, so the order of the functions
    // counts, as it does in ==.
    for (const GSharedObject<GOFunction>& function : fTransfers)
        hash = hash * 1000003u ^ std::hash<const void*>()(FunctionIdentity(function.Get()));
    return hash;
}
