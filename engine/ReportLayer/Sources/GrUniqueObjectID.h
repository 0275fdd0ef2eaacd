#pragma once
// An identifier made unique by a number: the same object found by two
// checks is kept apart.
#include "GrObjectID.h"

class GrUniqueObjectID : public GrObjectID {
public:
    GrUniqueObjectID() : fNumber(0) {}
    // Without `owns` the caller keeps the inner identifier alive.
    GrUniqueObjectID(bool owns, GrObjectID* inner, int32_t number);
    // "ObjectID" through GrFactory::ReadObjectID, "UniqueID".
    void Read(const GAObject& object) override;
    // The null object when the inner identifier saves as the null object.
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kUnique; }
    GAutoPtr<GrObjectID> Clone() const override;
    void Freeze() override;

    const GrObjectID* GetInner() const { return fInner.Get(); }
    int32_t GetNumber() const { return fNumber; }

private:
    GAutoPtr<GrObjectID> fInner;
    int32_t fNumber;
};
