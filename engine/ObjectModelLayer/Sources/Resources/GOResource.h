#pragma once
// Base of every resource (colour spaces, patterns, shadings, XObjects,
// ExtGStates, fonts, property lists): one resource per PDF object, shared by
// an intrusive count and cached by the object factory under that object.
#include "GAObject.h"
#include "GOObject.h"
#include "GRefCount.h"

class GACloneStrategy;

class GOResource : public GRefCount, public GOObject {
public:
    static constexpr int32_t kKind = 31;
    static const GOTypeSet& ClassTypeSet();

    explicit GOResource(const GAObject& object);
    ~GOResource() override;

    const GOTypeSet& GetTypeSet() const override;

    // The PDF object the resource stands for.
    virtual const GAObject& GetObject() const { return fObject; }
    // The resource the object factory makes for another PDF object of the
    // same sort; null where a class cannot make one.
    virtual GOResource* CreateFromObject(const GAObject& object) const;
    // Holds `object` instead of the current one.
    virtual void SetObject(const GAObject& object);

    // The resource now stands for `object`: the factory's cache follows it.
    void ReplaceObject(const GAObject& object);
    // A private copy: the held object cloned inside its own document under
    // `strategy`, made into a resource of the same sort.
    GOResource* CloneWithStrategy(GACloneStrategy& strategy);

protected:
    GOResource(const GOResource& other);
    // A copy that stands for another PDF object (a clone in another document).
    GOResource(const GOResource& other, const GAObject& object);

private:
    GAObject fObject;
};
