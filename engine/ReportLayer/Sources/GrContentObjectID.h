#pragma once
// A content object of a page: live by pointer while a check runs, then by
// its position in the page's signature. Only a frozen identifier can be
// saved; a live one saves as the null object.
#include "GrObjectID.h"

class GOObject;
class GOPageSignature;

class GrContentObjectID : public GrObjectID {
public:
    explicit GrContentObjectID(GOObject* object) : fObject(object), fIndex(-1) {}
    explicit GrContentObjectID(int32_t index) : fObject(nullptr), fIndex(index) {}
    // A number: the signature position.
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    // By pointer when this identifier holds one, else by position.
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kContentObject; }
    GAutoPtr<GrObjectID> Clone() const override;
    // Takes the object's position in the page signature being frozen
    // against (-1 when it is not there) and lets go of the object. Without
    // such a signature the identifier stays live.
    void Freeze() override;

    GOObject* GetObject() const { return fObject; }
    int32_t GetIndex() const { return fIndex; }

    // The page signature that identifiers are frozen against, set by the
    // page whose records are being frozen; null outside that time.
    static GOPageSignature* GetFreezeSignature();
    // Returns the signature set before.
    static GOPageSignature* SetFreezeSignature(GOPageSignature* signature);

private:
    GOObject* fObject;
    int32_t fIndex;
};
