#pragma once
// Copies a selection: resources merge as GOCloneStrategyMergeRes merges
// them, and of a clip only the selected parts are copied (once per run);
// a clip with no selected part is dropped.
#include "GOCloneStrategyMergeRes.h"

class GOCloneStratSelMergeRes : public GOCloneStrategyMergeRes {
public:
    explicit GOCloneStratSelMergeRes(const GADoc& target);
    ~GOCloneStratSelMergeRes() override;

    GOClippingObject* CloneClip(GOClippingObject* clip) override;
};
