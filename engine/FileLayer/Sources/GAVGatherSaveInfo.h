#pragma once
// Fills a save's table with one record per indirect object that the walk
// reaches, under the object's own number and generation. An object reached
// as the value of an "Annots" or "Fields" entry is pinned: it keeps its
// identity when equal objects are merged. Only the entry's value itself is
// pinned: the elements of an annotation array are entered under no key.
//
// Walking a trailer with `fixesCatalog`, it also does the work of the
// catalog's compression fix (GAVFixObjectCompressionForOldAcrobats, mode 1)
// on every object it reaches under the trailer's "Root", sparing a save its
// own walk of the catalog. An object that the walk reaches first under
// another entry of the trailer is not reached again under "Root"; when such
// an object is one the fix would change, CatalogFixMissed() tells the caller
// to run the fix's own walk after all.
//
// Given the document's factory, it lets the factory drop the large objects
// the walk has finished with (GANativeObjectFactory::ReleaseIdleSaveLoads)
// each time it reaches an object.
#include <cstdint>

#include "GAVisitor.h"
#include "GTable.h"

class GANativeObjectFactory;
class GASaveInfoTable;

class GAVGatherSaveInfo : public GAVisitor {
public:
    explicit GAVGatherSaveInfo(GASaveInfoTable& table, bool fixesCatalog = false,
                               GANativeObjectFactory* releases = nullptr);
    ~GAVGatherSaveInfo() override;

    void VisitKey(const GName& key) override;
    void BeginDict(const GADict& dict) override;
    void BeginArray(const GAArray& array) override;
    void VisitObject(const GAObject& object) override;
    void EndDict(const GADict& dict) override;
    void EndArray(const GAArray& array) override;

    bool CatalogFixMissed() const { return fCatalogFixMissed; }

private:
    GASaveInfoTable& fTable;
    // Per open dictionary or array, the key under which its current member
    // was found (a name id), -1 for none.
    GTable<int32_t> fKeys;
    bool fFixesCatalog;
    bool fCatalogFixMissed;
    GANativeObjectFactory* fReleases;
};
