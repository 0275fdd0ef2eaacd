#pragma once
// A page's content.
#include "GOContent.h"

class GOPageContent : public GOContent {
public:
    using GOContent::GOContent;

    static constexpr int32_t kKind = 6;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    // A copy of every object for `strategy`, owned by no page.
    GOObject* Clone(GOCloneStrategy& strategy) const override;
    void Accept(GOVisitor& visitor) override;

protected:
    GOPageContent(const GOPageContent& other, GOCloneStrategy& strategy) : GOContent(other, strategy) {}
};
