#pragma once
// The strategy of one walk that serves several visitors: it wants every kind
// that any member wants, and for everything else speaks with the voice of the
// last member's strategy (the primary): all bookkeeping of shared objects and
// replacements, the content order and content streaming are the primary's,
// read live. The two resource options are taken from the primary when the
// strategy is made and are its own from then on; the kinds are the union of
// the members' kinds when it is made.
//
// The primary is not owned: it belongs to the last member, which must
// outlive this strategy.
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GTable.h"

class GOVisitor;

class GOProcessingStrategyCombined : public GOProcessingStrategy {
public:
    // `members` in walk order, at least one.
    explicit GOProcessingStrategyCombined(const GTable<GOVisitor*>& members);
    GOProcessingStrategyCombined(const GOProcessingStrategyCombined&) = delete;
    GOProcessingStrategyCombined& operator=(const GOProcessingStrategyCombined&) = delete;
    ~GOProcessingStrategyCombined() override;

    bool WantsObject(const GOTypeSet& kinds) const override { return fKinds.Intersects(kinds); }
    const GOTypeSet& GetTypeSet() const override { return fKinds; }

    bool HasReplacements() const override;
    GOReplacementMap& GetReplacements() override;
    void ReplaceResource(GOResource* old, GOResource* replacement, bool forgetOld) override;
    void ForgetResource(GOResource* resource) override;
    void MarkReplaced() override;
    void ClearHasReplacements() override;
    void ProcessChild(GOResource* resource, GOVisitor& visitor) override;
    // The object is kept alive for the length of the call.
    GOClippingObject* ProcessSharedChild(GOClippingObject* object, GOVisitor& visitor) override;
    void ReplaceSharedChild(GOClippingObject* old, GOClippingObject* replacement, bool forgetOld) override;
    void ReplaceContentObject(GOContentObject* old, GOContentObject* replacement, bool flag) override {
        fPrimary->ReplaceContentObject(old, replacement, flag);
    }
    bool TakeContentReplacement(GOContentObject* old, GOContentObject*& replacement) override {
        return fPrimary->TakeContentReplacement(old, replacement);
    }
    void ProcessSoftMask(GOSoftMaskDict* softMask, GOVisitor& visitor) override;
    void ResetSharedChildren() override;
    void Reset() override;
    bool VisitsBackwards() const override;
    bool StreamsContent() const override;
    bool TakeReplaced() override;

    GOProcessingStrategy* GetPrimary() const { return fPrimary; }

private:
    GOTypeSet fKinds;
    GOProcessingStrategy* fPrimary;
};
