#pragma once
// Writes a page's boxes, rotation and annotation list into its page
// dictionary for the document model; made by the implementation factory and
// owned by the page it serves. The page checks permissions before it calls.
#include <cstdint>

#include "GNonCopyable.h"
#include "GRectBase.h"

class GOAnnotation;

class GOPageImp : public GNonCopyable {
public:
    virtual ~GOPageImp();

    // Stores the rectangle (left, bottom, right, top, as given) under the
    // box's key, replacing what was there.
    virtual void SetBox(int32_t type, const GRectBase<double>& box) = 0;
    // Removes the box; the media box is never removed.
    virtual void RemoveBox(int32_t type) = 0;
    // Appends the annotation's dictionary to "Annots", making the array when
    // there is none.
    virtual void AddAnnotation(GOAnnotation* annotation) = 0;
    // Removes the annotation's dictionary from "Annots"; true when the array
    // got shorter.
    virtual bool RemoveAnnotation(GOAnnotation* annotation) = 0;
    // Writes the rotation brought to 0..359 unless the page already has it.
    virtual void SetRotate(int32_t degrees) = 0;
};
