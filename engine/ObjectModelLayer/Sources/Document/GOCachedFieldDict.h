#pragma once
// Holds the dictionary of a form field across the moments when the object
// layer unloads the document's objects (before a save writes the file, and
// at close): a stale holder finds its dictionary again through its position
// in the form's "Fields" array.
#include <cstdint>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAObjectCache.h"

class GOCachedFieldDict : public GAObjectCache {
public:
    explicit GOCachedFieldDict(const GADict& dict);
    // A new dictionary of the document (`mode` 0 direct, 1 indirect), added
    // to the form's "Fields".
    GOCachedFieldDict(const GADoc& doc, int32_t mode);
    ~GOCachedFieldDict() override;

    // The dictionary; after an unload the element of "Fields" at the last
    // known position; empty when it cannot be found.
    GADict Get();
    // "Fields" of the catalog's "AcroForm" dictionary; empty without one.
    GAArray GetFieldsArray() const;
    void FindIndex();
    GADict GetByIndex() const;
    int32_t GetIndex() const { return fIndex; }
    // Reads the "V" dictionary again from the file.
    void ReloadValue();

    void OnValidityChanged() override;

private:
    GADict fDict;
    int32_t fIndex = -1;
    GADoc fDocument;
};
