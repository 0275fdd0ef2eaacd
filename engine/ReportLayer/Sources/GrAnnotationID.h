#pragma once
// An annotation: persistent from the start (its object number, its page, its
// index in the page's annotation list, its rectangle and its subtype code are
// taken when it is made). Its identity is the annotation, never its box: an
// indirect annotation is its object number and generation, a direct one its
// page and index. Identifiers saved without an object number or page (older
// report databases) compare by the index they hold.
#include "GrObjectID.h"

class GOAnnotation;

class GrAnnotationID : public GrObjectID {
public:
    explicit GrAnnotationID(GOAnnotation* annotation = nullptr);
    void Read(const GAObject& object) override;
    GAObject Write(const GADoc& doc) const override;
    int32_t Hash() const override;
    bool IsEqual(const GrObjectID& other) const override;
    int32_t GetKind() const override { return kAnnotation; }
    GAutoPtr<GrObjectID> Clone() const override;

    GOAnnotation* GetAnnotation() const { return fAnnotation; }
    const GRectBase<double>& GetRect() const { return fRect; }
    int32_t GetIndex() const { return fIndex; }
    int32_t GetAnnotType() const { return fAnnotType; }
    // 0 for a direct annotation (or one saved without it).
    uint32_t GetObjectNumber() const { return fObjectNumber; }
    // The page's index, -1 when not known; saved for direct annotations only.
    int32_t GetPageIndex() const { return fPageIndex; }

private:
    GOAnnotation* fAnnotation;
    GRectBase<double> fRect;
    int32_t fIndex = -1;
    int32_t fAnnotType = 0;
    uint32_t fObjectNumber = 0;
    int32_t fGeneration = 0;
    int32_t fPageIndex = -1;
};

// The annotation's rectangle; all zero when its Rect is missing or is no
// rectangle, so that such an annotation is still reported on its own.
void GrAnnotationRect(const GOAnnotation& annotation, GRectBase<double>& out);
