/*
 * Identifies the report as a whole and carries no state, so reading takes nothing from the object
 * and equality looks only at the other identifier's kind.
 */
#pragma once
// The report itself: any two report identifiers are equal.
#include "GrObjectID.h"

class GrReportID : public GrObjectID {
public:
    GrReportID() = default;
    void Read(const GAObject&) override {}
    GAObject Write(const GADoc& doc) const override;
    // Constant, because equal identifiers must hash alike.
    int32_t Hash() const override { return 0; }
    bool IsEqual(const GrObjectID& other) const override { return other.GetKind() == kReport; }
    int32_t GetKind() const override { return kReport; }
    GAutoPtr<GrObjectID> Clone() const override { return GAutoPtr<GrObjectID>(new GrReportID()); }
};
