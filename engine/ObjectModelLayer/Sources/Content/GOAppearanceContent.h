#pragma once
// An annotation appearance's content.
#include "GOContent.h"

class GOAppearanceContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 83;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // A plain copy: no objects, the same owner.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

protected:
    GOAppearanceContent(const GOAppearanceContent& other) : GOContent(other) {}
};
