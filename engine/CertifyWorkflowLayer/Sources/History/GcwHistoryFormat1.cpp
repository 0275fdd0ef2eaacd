/*
 * Looks up and creates the history dictionaries under the document catalog. The Find functions
 * answer false when the catalog cannot be read, while the GetOrCreate pair lets that exception
 * reach the caller.
 */
#include "GcwHistoryFormat1.h"

#include "GADoc.h"
#include "GException.h"
#include "GName.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"

namespace {

// The catalog, or an empty handle when it cannot be had.
GADict GcwCatalog(const GADoc& doc) {
    GADict catalog;
    if (!doc.IsValid()) return catalog;
    try {
        doc.GetCatalog(catalog);
    } catch (const GException&) {
        catalog = GADict();
    }
    return catalog;
}

}  // namespace

namespace GcwHistoryFormat1 {

bool FindHistory(const GADoc& doc, GADict& out) {
    GADict privateDict;
    if (!GcwHistoryValues::GetDict(GcwCatalog(doc), GcwHistoryKeys::kPrivateDict, privateDict)) {
        // Clears a handle the caller may have passed in filled, so no earlier history survives
        // this failed lookup.
        out = GADict();
        return false;
    }
    return GcwHistoryValues::GetDict(privateDict, GcwHistoryKeys::kHistory, out);
}

bool HasHistory(const GADoc& doc) {
    GADict history;
    return FindHistory(doc, history);
}

GADict GetOrCreatePrivateDict(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    return GcwHistoryValues::GetOrCreateDict(doc, catalog, GcwHistoryKeys::kPrivateDict);
}

GADict GetOrCreateHistory(const GADoc& doc) {
    return GcwHistoryValues::GetOrCreateDict(doc, GetOrCreatePrivateDict(doc), GcwHistoryKeys::kHistory);
}

// The record is looked up directly in the session document's catalog, under the same key but
// without the private dictionary between.
bool FindSessionRecord(const GADoc& sessionDoc, GADict& out) {
    return GcwHistoryValues::GetDict(GcwCatalog(sessionDoc), GcwHistoryKeys::kHistory, out);
}

}  // namespace GcwHistoryFormat1
