/*
 * Lets a single strategy answer for many visitors in one walk: construction merges the members'
 * kinds and copies two options, and the calls defined here then go straight on to the last
 * member's strategy, so no replacement state is held in this object.
 */
#include "GOProcessingStrategyCombined.h"

#include "GOClippingObject.h"
#include "GOVisitor.h"
#include "GSharedObject.h"

// The table must not be empty, since the last member is read at Count() - 1, and every member's
// strategy must be non-null because the loop dereferences it.
GOProcessingStrategyCombined::GOProcessingStrategyCombined(const GTable<GOVisitor*>& members)
    : fPrimary(members[members.Count() - 1]->GetProcessingStrategy()) {
    fVisitsResources = fPrimary->VisitsResources();
    fSecondFlag = fPrimary->GetSecondFlag();
    // With members wanting {A} and {B}, fKinds becomes {A, B}, so WantsObject accepts an A
    // although the primary alone wants only {B}.
    for (int32_t i = 0; i < members.Count(); ++i) fKinds |= members[i]->GetProcessingStrategy()->GetTypeSet();
}

GOProcessingStrategyCombined::~GOProcessingStrategyCombined() = default;

bool GOProcessingStrategyCombined::HasReplacements() const { return fPrimary->HasReplacements(); }

GOReplacementMap& GOProcessingStrategyCombined::GetReplacements() { return fPrimary->GetReplacements(); }

void GOProcessingStrategyCombined::ReplaceResource(GOResource* old, GOResource* replacement, bool forgetOld) {
    fPrimary->ReplaceResource(old, replacement, forgetOld);
}

void GOProcessingStrategyCombined::ForgetResource(GOResource* resource) { fPrimary->ForgetResource(resource); }

void GOProcessingStrategyCombined::MarkReplaced() { fPrimary->MarkReplaced(); }

void GOProcessingStrategyCombined::ClearHasReplacements() { fPrimary->ClearHasReplacements(); }

// The primary works with the visitor the caller passes in, which need not be the last member.
void GOProcessingStrategyCombined::ProcessChild(GOResource* resource, GOVisitor& visitor) {
    fPrimary->ProcessChild(resource, visitor);
}

GOClippingObject* GOProcessingStrategyCombined::ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) {
    // A member may drop the holder's last reference while it is visited.
    const GSharedObject<GOClippingObject> keep(object);
    return fPrimary->ProcessSharedChild(object, visitor);
}

void GOProcessingStrategyCombined::ReplaceSharedChild(GOClippingObject* old, GOClippingObject* replacement,
                                                      bool forgetOld) {
    fPrimary->ReplaceSharedChild(old, replacement, forgetOld);
}

void GOProcessingStrategyCombined::ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) {
    fPrimary->ProcessSoftMask(softMask, visitor);
}

void GOProcessingStrategyCombined::ResetSharedChildren() { fPrimary->ResetSharedChildren(); }

// Only the primary's state is reset; the merged kinds and the copied options stay as construction
// left them.
void GOProcessingStrategyCombined::Reset() { fPrimary->Reset(); }

bool GOProcessingStrategyCombined::VisitsBackwards() const { return fPrimary->VisitsBackwards(); }

bool GOProcessingStrategyCombined::StreamsContent() const { return fPrimary->StreamsContent(); }

bool GOProcessingStrategyCombined::TakeReplaced() { return fPrimary->TakeReplaced(); }
