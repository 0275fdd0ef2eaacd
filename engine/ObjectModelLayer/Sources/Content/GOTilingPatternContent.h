#pragma once
// The content of one tiling pattern cell, and whether its pattern paints
// its own colours.
#include "GOContent.h"

class GOTilingPatternContent : public GOContent {
public:
    using GOContent::GOContent;
    GOTilingPatternContent(GOContainer* owner, bool colored) : GOContent(owner), fColored(colored) {}

    static constexpr int32_t kKind = 9;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

    bool IsColored() const { return fColored; }

protected:
    GOTilingPatternContent(const GOTilingPatternContent& other, GOCloneStrategy& strategy)
        : GOContent(other, strategy), fColored(other.fColored) {}

private:
    bool fColored = true;
};
