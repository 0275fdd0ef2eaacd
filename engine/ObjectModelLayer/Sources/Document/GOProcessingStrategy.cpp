/*
 * Records which objects a walk has visited and what should replace them, and answers from those
 * records when an object is met again. A visitor registers a replacement during a visit. The
 * holder picks it up afterwards, from ProcessSharedChild for clipping objects, from the resource
 * table for resources, or from TakeContentReplacement for other content. The default strategy
 * keeps such tables between calls until they are reset, while the generator strategy remembers
 * soft masks alone and visits clipping objects at each meeting.
 */
#include "GOProcessingStrategy.h"

#include "GOClippingObject.h"
#include "GOContent.h"
#include "GOResource.h"
#include "GOSoftMaskDict.h"
#include "GOVisitor.h"

GOProcessingStrategy::~GOProcessingStrategy() {
    // What is left here was never taken, since TakeContentReplacement erases the entries it hands
    // over.
    for (auto& entry : fContentReplacements) delete entry.second;
}

void GOProcessingStrategy::ReplaceContentObject(GOContentObject* old, GOContentObject* replacement, bool flag) {
    if (!old) {
        delete replacement;
        return;
    }
    if (auto* clip = dynamic_cast<GOClippingObject*>(old)) {
        auto* clipReplacement = dynamic_cast<GOClippingObject*>(replacement);
        // A clipping object can give way to another clipping object or to null. Anything else is
        // deleted and the old object stays in place.
        if (replacement && !clipReplacement) {
            delete replacement;
            return;
        }
        // The shared-child table counts its references.
        GSharedObject<GOClippingObject> held(clipReplacement);
        // The local reference matters when the override stores nothing, as in the generator
        // strategy: the replacement is then released on return.
        ReplaceSharedChild(clip, clipReplacement, flag);
        return;
    }
    auto found = fContentReplacements.find(old);
    if (found != fContentReplacements.end()) {
        // The last replacement recorded for an object wins, and the earlier one is deleted because
        // no content has taken it.
        delete found->second;
        found->second = replacement;
    } else {
        fContentReplacements[old] = replacement;
    }
}

bool GOProcessingStrategy::TakeContentReplacement(GOContentObject* old, GOContentObject*& replacement) {
    if (fContentReplacements.empty()) return false;
    auto found = fContentReplacements.find(old);
    if (found == fContentReplacements.end()) return false;
    replacement = found->second;
    fContentReplacements.erase(found);
    return true;
}

// ---------------------------------------------------------------------------

GOProcessingStrategyDefault::GOProcessingStrategyDefault() : fResourceReplacements(7), fVisitedResources(7) {}

GOProcessingStrategyDefault::GOProcessingStrategyDefault(const GOProcessingStrategyDefault& other)
    : GOProcessingStrategy(other),
      fKinds(other.fKinds),
      fBackwards(other.fBackwards),
      fStreamContent(other.fStreamContent),
      fReplacementPending(other.fReplacementPending),
      fReplaced(other.fReplaced),
      fResourceReplacements(7),
      fVisitedResources(7) {}

GOProcessingStrategyDefault::~GOProcessingStrategyDefault() = default;

bool GOProcessingStrategyDefault::WantsObject(const GOTypeSet& kinds) const { return kinds.Intersects(fKinds); }

void GOProcessingStrategyDefault::ReplaceResource(GOResource* old, GOResource* replacement, bool forgetOld) {
    if (!old || !replacement) return;
    // Keyed by the PDF object, so the entry holds for any GOResource made on the same one. A null
    // replacement was refused above, so removal cannot be recorded this way.
    fResourceReplacements.Set(old->GetObject(), replacement->GetObject());
    fReplacementPending = true;
    if (forgetOld) fVisitedResources.Remove(old->GetObject());
}

void GOProcessingStrategyDefault::ProcessChild(GOResource* resource, GOVisitor& visitor) {
    if (!resource) return;
    const GAObject& object = resource->GetObject();
    if (!fVisitedResources.Contains(object)) {
        // Marked before the visit, so a resource that reaches itself through its own content is
        // not entered again.
        fVisitedResources.Set(object, true);
        resource->Accept(visitor);
    } else if (fResourceReplacements.Contains(object)) {
        // Raises the flag again for a later holder. If A was replaced at its first holder and the
        // flag then cleared, the second holder does not visit A but still learns that a
        // replacement waits.
        fReplacementPending = true;
    }
}

GOClippingObject* GOProcessingStrategyDefault::ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) {
    if (!object) return nullptr;
    if (fVisitedShared.find(object) == fVisitedShared.end()) {
        fVisitedShared[object] = object;
        object->Accept(visitor);
    }
    // Looked up after the visit, because that visit may be what records the replacement. A
    // recorded null is returned as null, so the holder drops the object.
    auto replaced = fSharedReplacements.find(object);
    return replaced == fSharedReplacements.end() ? object : replaced->second.second.Get();
}

void GOProcessingStrategyDefault::ReplaceSharedChild(GOClippingObject* old, GOClippingObject* replacement,
                                                     bool forgetOld) {
    if (!old) return;
    // Holding the old object as well keeps its address from being reused by a new one while it
    // serves as a key.
    fSharedReplacements[old] = std::make_pair(GSharedObject<GOClippingObject>(old),
                                              GSharedObject<GOClippingObject>(replacement));
    if (forgetOld) fVisitedShared.erase(old);
}

void GOProcessingStrategyDefault::ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) {
    if (!softMask || fVisitedSoftMasks.find(softMask) != fVisitedSoftMasks.end()) return;
    fVisitedSoftMasks[softMask] = softMask;
    if (GOContent* content = softMask->GetContent()) content->Accept(visitor);
}

void GOProcessingStrategyDefault::ResetSharedChildren() {
    fVisitedShared.clear();
    fSharedReplacements.clear();
}

void GOProcessingStrategyDefault::Reset() {
    ResetSharedChildren();
    fVisitedResources.RemoveAll();
    fResourceReplacements.RemoveAll();
}

bool GOProcessingStrategyDefault::TakeReplaced() {
    // Read and clear in one step, so one MarkReplaced is reported to a single caller.
    const bool replaced = fReplaced;
    fReplaced = false;
    return replaced;
}

void GOProcessingStrategyDefault::ForgetResource(GOResource* resource) {
    if (resource) fVisitedResources.Remove(resource->GetObject());
}

void GOProcessingStrategyDefault::AddTypes(const GOTypeSet& kinds) { fKinds |= kinds; }

void GOProcessingStrategyDefault::RemoveTypes(const GOTypeSet& kinds) { fKinds -= kinds; }

// ---------------------------------------------------------------------------

GOProcStrategyGenerator::GOProcStrategyGenerator() = default;

GOProcStrategyGenerator::~GOProcStrategyGenerator() = default;

bool GOProcStrategyGenerator::WantsObject(const GOTypeSet& kinds) const {
    static const GOTypeSet written = [] {
        GOTypeSet set(10);
        set |= GOTypeSet(55);
        set |= GOTypeSet(56);
        return set;
    }();
    // Tests against this fixed set and not fKinds, so the answer is the same for each instance.
    return kinds.Intersects(written);
}

GOReplacementMap& GOProcStrategyGenerator::GetReplacements() {
    static GOReplacementMap empty(0);
    return empty;
}

GOClippingObject* GOProcStrategyGenerator::ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) {
    if (object) object->Accept(visitor);
    return object;
}

void GOProcStrategyGenerator::ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor&) {
    if (!softMask || fHandledSoftMasks.find(softMask) != fHandledSoftMasks.end()) return;
    // Recorded before the write, so a mask met again during WriteBack is skipped.
    fHandledSoftMasks[softMask] = softMask;
    softMask->WriteBack();
}
