/*
 * Keeps a form field reachable after its dictionary has been unloaded. While the cache is valid
 * the dictionary is held directly; when validity is lost, OnValidityChanged notes its position in
 * "Fields" and drops the handle, and Get finds it again by that position. This relies on the order
 * of "Fields" staying the same in between.
 */
#include "GOCachedFieldDict.h"

#include "GAException.h"
#include "GName.h"
#include "GOInteractiveFormManager.h"

// An invalid dictionary has no document to ask, so fDocument stays empty and GetFieldsArray then
// returns an empty array.
GOCachedFieldDict::GOCachedFieldDict(const GADict& dict)
    : GAObjectCache(dict.IsValid() ? dict.GetDoc() : GADoc()), fDict(dict) {
    if (dict.IsValid()) fDocument = dict.GetDoc();
}

GOCachedFieldDict::GOCachedFieldDict(const GADoc& doc, int32_t mode)
    : GAObjectCache(doc), fDict(doc, mode), fDocument(doc) {
    GOInteractiveFormManager::AddRootField(doc, fDict);
}

GOCachedFieldDict::~GOCachedFieldDict() = default;

GAArray GOCachedFieldDict::GetFieldsArray() const {
    if (!fDocument.IsValid()) return GAArray();
    GADict catalog;
    fDocument.GetCatalog(catalog);
    GAObject form;
    catalog.Get(form, GName("AcroForm"));
    if (form.GetType() != kGADict) return GAArray();
    GAArray fields;
    GADict(form).GetArray(fields, GName("Fields"));
    return fields;
}

void GOCachedFieldDict::FindIndex() {
    fIndex = -1;
    if (!fDict.IsValid()) return;
    const GAArray fields = GetFieldsArray();
    if (!fields.IsValid()) return;
    for (int32_t i = 0; i < fields.GetCount(); ++i) {
        GAObject element;
        fields.Get(element, i);
        if (element.IsSameObject(fDict)) {
            fIndex = i;
            return;
        }
    }
}

GADict GOCachedFieldDict::GetByIndex() const {
    if (fIndex < 0) return GADict();
    const GAArray fields = GetFieldsArray();
    if (!fields.IsValid()) return GADict();
    GADict dict;
    fields.GetDict(dict, fIndex);
    return dict;
}

GADict GOCachedFieldDict::Get() {
    // A stale holder looks the element up on each call without keeping it; fDict is filled again
    // only once the cache is valid.
    if (!IsValid()) return GetByIndex();
    if (!fDict.IsValid()) fDict = GetByIndex();
    return fDict;
}

void GOCachedFieldDict::OnValidityChanged() {
    if (IsValid()) return;
    // Called by the object layer while it saves or closes: a form it cannot
    // read leaves the holder without a position rather than failing that.
    try {
        FindIndex();
    } catch (GAException&) {
        fIndex = -1;
    }
    // Dropped only after the search, because FindIndex compares the elements with fDict.
    fDict = GADict();
}

void GOCachedFieldDict::ReloadValue() {
    const GADict dict = Get();
    if (!dict.IsValid()) return;
    GAObject value;
    dict.Get(value, GName("V"));
    if (value.GetType() == kGADict) value.Reload();
}
