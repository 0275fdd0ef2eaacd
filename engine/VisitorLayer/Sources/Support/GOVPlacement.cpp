#include "GOVPlacement.h"

namespace {

const char* const kGOVPlacementReferenceBox = "ReferenceBox";
const char* const kGOVPlacementReferenceBoxAnchor = "ReferenceBoxAnchor";
const char* const kGOVPlacementObjectsAnchor = "ObjectsAnchor";
const char* const kGOVPlacementXOffset = "XOffset";
const char* const kGOVPlacementYOffset = "YOffset";

}  // namespace

GOVPlacement::GOVPlacement(int32_t objectsAnchor, int32_t referenceBoxAnchor, int32_t referenceBox, double xOffset,
                           double yOffset)
    : fReferenceBox(referenceBox),
      fReferenceBoxAnchor(referenceBoxAnchor),
      fObjectsAnchor(objectsAnchor),
      fXOffset(xOffset),
      fYOffset(yOffset) {}

void GOVPlacement::ToText(GString& out) const {
    GDictTextEntries entries;
    entries.Set(GString(kGOVPlacementReferenceBox), GDictTextFromInt(fReferenceBox));
    entries.Set(GString(kGOVPlacementReferenceBoxAnchor), GDictTextFromInt(fReferenceBoxAnchor));
    entries.Set(GString(kGOVPlacementObjectsAnchor), GDictTextFromInt(fObjectsAnchor));
    entries.Set(GString(kGOVPlacementXOffset), GDictTextFromDouble(fXOffset));
    entries.Set(GString(kGOVPlacementYOffset), GDictTextFromDouble(fYOffset));
    WriteDictionaryText(entries, out);
}

bool GOVPlacement::FromText(const GString& text) {
    GDictTextEntries entries;
    if (!GDictTextRead(text, entries)) return false;
    GString box, boxAnchor, objectsAnchor, x, y;
    if (!entries.Get(GString(kGOVPlacementReferenceBox), box) ||
        !entries.Get(GString(kGOVPlacementReferenceBoxAnchor), boxAnchor) ||
        !entries.Get(GString(kGOVPlacementObjectsAnchor), objectsAnchor) ||
        !entries.Get(GString(kGOVPlacementXOffset), x) || !entries.Get(GString(kGOVPlacementYOffset), y))
        return false;
    fReferenceBox = GDictTextToInt(box);
    fReferenceBoxAnchor = GDictTextToInt(boxAnchor);
    fObjectsAnchor = GDictTextToInt(objectsAnchor);
    fXOffset = GDictTextToDouble(x);
    fYOffset = GDictTextToDouble(y);
    return true;
}

void GOVPlacement::WriteDictionaryText(const GDictTextEntries& entries, GString& out) {
    GDictTextWrite(entries, out);
}
