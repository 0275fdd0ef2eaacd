#pragma once
// An annotation: persistent from the start (its rectangle, its index in the
// page's annotation list and its subtype code are taken when it is made).
// One made from a live annotation compares by pointer; one read back
// compares by rectangle and hashes to 0, so tables find it by equality.
#include "GrObjectID.h"

class GOAnnotation;

class GrAnnotationID : public GrObjectID {
public:
    explicit GrAnnotationID(GOAnnotation* annotation = nullptr);
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return GrHashPointer(fAnnotation); }
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kAnnotation; }
    GAutoPtr<GrObjectID> Clone() const override;

    GOAnnotation* GetAnnotation() const { return fAnnotation; }
    const GRectBase<double>& GetRect() const { return fRect; }
    int32_t GetIndex() const { return fIndex; }
    int32_t GetAnnotType() const { return fAnnotType; }

private:
    GOAnnotation* fAnnotation;
    GRectBase<double> fRect;
    int32_t fIndex = -1;
    int32_t fAnnotType = 0;
};
