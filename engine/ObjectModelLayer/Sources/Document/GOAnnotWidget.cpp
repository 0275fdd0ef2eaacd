/*
 * Ties a widget to its form field, found on first request or set by the caller, either by merging
 * both dictionaries or by linking them as parent and kid.
 */
#include "GOAnnotWidget.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInteractiveFormField.h"
#include "GOObjectFactory.h"

GOAnnotWidget::~GOAnnotWidget() = default;

GOAnnotWidget::GOAnnotWidget(const GADoc& document, const GRectBase<double>& rect)
    : GOAnnotation(GBuffer("Widget"), rect, document) {
    fDict.Put(GName("MK"), GADict(document, kGADirect));
}

GSharedObject<GOInteractiveFormField> GOAnnotWidget::GetField() {
    if (!fFieldLookedUp && !fField) {
        // Set before the lookup, so a null answer is remembered too.
        fFieldLookedUp = true;
        fField = GOObjectFactory::GetInstance()->GetFormField(fDict);
    }
    return fField;
}

void GOAnnotWidget::SetField(GOInteractiveFormField* field, bool merge) {
    // Counts as looked up even for a null field; otherwise GetField would ask the factory again.
    fFieldLookedUp = true;
    fField = field;
    // Without a field there is no dictionary to join.
    if (!field) return;
    const GADict fieldDict = field->GetDictionary();
    if (merge) {
        GTable<GName> keys;
        ListKeys(fDict, keys);
        for (int32_t i = 0; i < keys.Count(); ++i) {
            GAObject value;
            fDict.Get(value, keys[i]);
            // The value is adopted for the field's document before it is stored there. Where both
            // dictionaries have a key, the widget's value wins.
            GAAdoptObject(value, fieldDict.GetDoc(), fieldDict.IsInline());
            fieldDict.Put(keys[i], value);
        }
        fDict = fieldDict;
        return;
    }
    GAObject kids;
    fieldDict.Get(kids, GName("Kids"));
    if (kids.GetType() == kGANull) {
        kids = GAArray(fieldDict.GetDoc(), kGAIndirect);
        fieldDict.Put(GName("Kids"), kids);
    }
    // The link needs both directions: "Kids" leads down to the widget and "Parent" back up.
    GAArray(kids).Append(fDict);
    fDict.Put(GName("Parent"), fieldDict);
}
