/*
 * A stateless identifier: its kind is its whole content, so Read has nothing to take in.
 */
#pragma once
// The document: any two document identifiers are equal.
#include "GrObjectID.h"

class GrDocumentID : public GrObjectID {
public:
    GrDocumentID() = default;
    void Read(const GAObject&) override {}
    GAObject Write(const GADoc& doc) const override;
    // Equal identifiers must hash alike, and any two document identifiers are equal.
    int32_t Hash() const override { return 0; }
    bool IsEqual(const GrObjectID& other) const override { return other.GetKind() == kDocument; }
    int32_t GetKind() const override { return kDocument; }
    GAutoPtr<GrObjectID> Clone() const override { return GAutoPtr<GrObjectID>(new GrDocumentID()); }
};
