#pragma once
// An identifier with an area to fall back on: it saves as its primary
// identifier, or as its area when the primary cannot be saved (a content
// object that was never frozen), and so reads back as one of the two.
#include "GrAreaID.h"
#include "GrObjectID.h"

class GrFallbackID : public GrObjectID {
public:
    // Without an owns flag the caller keeps that part alive.
    GrFallbackID(bool ownsPrimary, GrObjectID* primary, bool ownsArea, GrAreaID* area);
    void Read(const GAObject&) override {}
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kFallback; }
    GAutoPtr<GrObjectID> Clone() const override;
    void Freeze() override;

    const GrObjectID* GetPrimary() const { return fPrimary.Get(); }
    const GrAreaID* GetArea() const { return fArea.Get(); }

private:
    GAutoPtr<GrObjectID> fPrimary;
    GAutoPtr<GrAreaID> fArea;
};
