#pragma once
// Base of every resource (colour spaces, patterns, shadings, XObjects,
// ExtGStates, fonts, property lists): one resource per PDF object, shared by
// an intrusive count and cached by the object factory under that object.
#include "GAObject.h"
#include "GOObject.h"
#include "GRefCount.h"

class GOResource : public GRefCount, public GOObject {
public:
    static constexpr int32_t kKind = 31;
    static const GOTypeSet& ClassTypeSet();

    explicit GOResource(const GAObject& object);
    ~GOResource() override;

    const GOTypeSet& GetTypeSet() const override;

    // The PDF object the resource stands for.
    const GAObject& GetObject() const { return fObject; }

protected:
    GOResource(const GOResource& other);

private:
    GAObject fObject;
};
