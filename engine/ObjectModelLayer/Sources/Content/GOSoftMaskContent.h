#pragma once
// The drawing of a soft mask as a content: one form over the mask's group.
// A change inside it is passed on to the content that uses the mask.
#include "GOContent.h"

class GOGraphicsState;
class GOSoftMaskDict;

class GOSoftMaskContent : public GOContent {
public:
    explicit GOSoftMaskContent(GOSoftMaskDict* owner = nullptr);

    static constexpr int32_t kKind = 10;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    // Not entered again while the walk is already inside it: a mask whose
    // drawing paints under the same mask, directly or through forms, is
    // walked once.
    void Accept(GOVisitor& visitor) override;
    // Marks the content changed and tells the nearest other content below
    // it on the walk's stack, which uses the mask.
    void MarkModified() override;

    // The graphics state the mask's drawing starts from.
    virtual void GetInitialGraphicsState(GOGraphicsState& out) const;

    // Whether `content` is on the walk's stack of contents.
    static bool IsBeingWalked(const GOContent* content);

protected:
    GOSoftMaskContent(const GOSoftMaskContent& other, GOCloneStrategy& strategy) : GOContent(other, strategy) {}
};
