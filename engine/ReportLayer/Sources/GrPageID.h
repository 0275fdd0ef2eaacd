/*
 * Holds a plain number and no live page, so the inherited Freeze, which does nothing, is enough.
 */
#pragma once
// A page by its index; -1 for no page.
#include "GrObjectID.h"

class GOPage;

class GrPageID : public GrObjectID {
public:
    explicit GrPageID(GOPage* page = nullptr);
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    // Agrees with IsEqual, which GrObjectIDBucket relies on for this kind.
    int32_t Hash() const override { return fPageIndex; }
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kPage; }
    GAutoPtr<GrObjectID> Clone() const override;

    int32_t GetPageIndex() const { return fPageIndex; }

private:
    int32_t fPageIndex;
};
