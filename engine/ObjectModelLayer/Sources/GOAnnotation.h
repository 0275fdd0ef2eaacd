#pragma once
// An annotation of a page.
#include "GOObject.h"
#include "GRectBase.h"

class GOAnnotation : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 51;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // The annotation's Rect.
    virtual void GetRect(GRectBase<double>& out) const;
};
