#pragma once
// An ordered tree of content objects.
#include "GOObject.h"
#include "GOContainer.h"

class GOContent : public GOObject {
public:
    using GOObject::GOObject;

    static constexpr int32_t kKind = 5;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    // The page, form, pattern, glyph or appearance that owns this content (may be null).
    GOContainer* GetOwner() const { return fOwner; }
    void SetOwner(GOContainer* owner) { fOwner = owner; }
    // The object of this content being walked right now, or null.
    virtual GOContentObject* GetCurrent() const;

private:
    GOContainer* fOwner = nullptr;
};
