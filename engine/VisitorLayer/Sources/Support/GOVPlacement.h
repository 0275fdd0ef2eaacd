#pragma once
// Where an action puts the objects it places on a page: the page box it
// measures from, the point of that box and the point of the objects that are
// brought together, and an offset. The action keeps the five values as one
// text parameter in the engine's one-block key-value form.
#include <cstdint>

#include "GDictText.h"
#include "GString.h"

class GOVPlacement {
public:
    GOVPlacement(int32_t objectsAnchor, int32_t referenceBoxAnchor, int32_t referenceBox, double xOffset,
                 double yOffset);

    // Replaces `out` by the text of the five values (integers as "%d",
    // offsets as "%f").
    void ToText(GString& out) const;
    // Takes the five values from a text that holds all five keys; false, with
    // nothing changed, for any other text.
    bool FromText(const GString& text);

    // Any entries in the one-block text form.
    static void WriteDictionaryText(const GDictTextEntries& entries, GString& out);

    int32_t GetReferenceBox() const { return fReferenceBox; }
    int32_t GetReferenceBoxAnchor() const { return fReferenceBoxAnchor; }
    int32_t GetObjectsAnchor() const { return fObjectsAnchor; }
    double GetXOffset() const { return fXOffset; }
    double GetYOffset() const { return fYOffset; }

private:
    int32_t fReferenceBox;
    int32_t fReferenceBoxAnchor;
    int32_t fObjectsAnchor;
    double fXOffset;
    double fYOffset;
};

#include "GConcreteValueImp.h"
#include "GValueImp.h"

// A position travels as an action parameter.
template <>
struct GValueTypeOf<GOVPlacement> {
    static constexpr uint32_t kType = GValueImp::kTypePositionInfo;
};
