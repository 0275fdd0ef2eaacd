/*
 * Identifies something by a number its creator chooses; two such identifiers are equal when they
 * hold the same number, and a clone carries it on unchanged.
 */
#pragma once
// A plain index.
#include "GrObjectID.h"

class GrAnyObjectID : public GrObjectID {
public:
    explicit GrAnyObjectID(int32_t index = 0) : fIndex(index) {}
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override { return fIndex; }
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kAnyObject; }
    GAutoPtr<GrObjectID> Clone() const override;

    int32_t GetIndex() const { return fIndex; }

private:
    int32_t fIndex;
};
