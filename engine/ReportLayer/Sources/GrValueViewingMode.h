#pragma once
// An overlay that shows a finding on the page: an XObject (shared, counted).
#include "GOXObjectResource.h"
#include "GSharedObject.h"
#include "GrValue.h"

class GrValueViewingMode : public GrValue {
public:
    GrValueViewingMode() = default;
    explicit GrValueViewingMode(GOXObjectResource* xobject) : fXObject(xobject) {}
    GAutoPtr<GrValue> Clone() const override;
    // "ViewingMode", a stream, through the object factory. A value without
    // XObject is written without the entry and so reads back without one.
    void Read(const GAObject& object) override;
    // The XObject's stream is copied into `doc`.
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrValue& other) const override;
    bool IsEquivalent(const GrValue& other) const override;
    int32_t GetKind() const override { return kViewingMode; }
    void Accept(GrValueVisitor& visitor) const override;

    GOXObjectResource* GetXObject() const { return fXObject.Get(); }

private:
    GSharedObject<GOXObjectResource> fXObject;
};
