#pragma once
// An ordered tree of content objects.
#include <vector>

#include "GOObject.h"
#include "GOContainer.h"

class GOContentObject;

class GOContent : public GOObject {
public:
    GOContent() = default;
    ~GOContent() override;

    static constexpr int32_t kKind = 5;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;

    // The page, form, pattern, glyph or appearance that owns this content (may be null).
    GOContainer* GetOwner() const { return fOwner; }
    void SetOwner(GOContainer* owner) { fOwner = owner; }
    // The object of this content being walked right now, or null.
    virtual GOContentObject* GetCurrent() const;
    // Takes `child` as the last object of the content.
    virtual void Append(GOContentObject* child);
    int32_t GetCount() const { return static_cast<int32_t>(fChildren.size()); }
    GOContentObject* GetAt(int32_t index) const { return fChildren[static_cast<size_t>(index)]; }

protected:
    GOContent(const GOContent& other) : GOObject(other), fOwner(other.fOwner) {}

private:
    GOContainer* fOwner = nullptr;
    std::vector<GOContentObject*> fChildren;  // owned
};
