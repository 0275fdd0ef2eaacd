/*
 * Walks the records of a report database in three phases: those of the database itself, then those
 * of each document, then those of each page. The constructor gathers and filters the
 * configurations once; Next resumes from the stored phase, document, page and configuration
 * positions and stops at the next acceptable record. That record's objects belong to the iterator
 * and last until the following call of Next.
 */
#include "GrRDBIterator.h"

#include <algorithm>
#include <cstdint>

#include "GDict.h"
#include "GSharedObject.h"
#include "GrRDBSlicePage.h"
#include "GrRDBSliceDoc.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"

GrRDBIterator::GrRDBIterator(GrReportDatabase* database) : fDatabase(database) {
    if (!fDatabase) {
        fPhase = kDone;
        return;
    }
    GTable<GrRecordConfiguration*> all;
    fDatabase->CollectConfigurations(all);
    fDatabase->CollectDocumentIDs(fDocuments);
    // A committed database keeps its page slices out of memory until they
    // are asked for, and a document slice knows only the configurations of
    // those in memory: the others are read for theirs, or their records
    // would be missed. The configurations belong to the store and outlive
    // a slice that leaves memory again.
    {
        // Holds what is already in the list, so a configuration met on several pages is appended
        // once; a duplicate would have its records reported twice.
        GDict<GrRecordConfiguration*, uint8_t> known;
        for (int32_t i = 0; i < all.Count(); ++i) known.Set(all[i], 1);
        GTable<int32_t> pages;
        GTable<GrRecordConfiguration*> own;
        for (int32_t d = 0; d < fDocuments.Count(); ++d) {
            GrRDBSliceDoc* slice = fDatabase->FindDocSliceInChain(fDocuments[d]);
            if (!slice) continue;
            slice->CollectPageIndices(pages);
            for (int32_t p = 0; p < pages.Count(); ++p) {
                own.RemoveAll();
                slice->CollectPageConfigurations(pages[p], own);
                for (int32_t i = 0; i < own.Count(); ++i) {
                    if (known.Contains(own[i])) continue;
                    known.Set(own[i], 1);
                    all.Append(own[i]);
                }
            }
        }
        // In the order they were made, as the database gives its own.
        if (all.Count() > 1)
            std::sort(&all[0], &all[0] + all.Count(), [](GrRecordConfiguration* a, GrRecordConfiguration* b) {
                return a->GetCreationOrder() < b->GetCreationOrder();
            });
    }
    // A configuration that another one names among its related ones is that
    // one's parent form: only the derived form is reported.
    GDict<GrRecordConfiguration*, uint8_t> named;
    GTable<GrRecordConfiguration*> related;
    for (int32_t i = 0; i < all.Count(); ++i) {
        all[i]->GetRelated(related);
        // A configuration that names itself is not marked, or it would never be reported.
        for (int32_t k = 0; k < related.Count(); ++k)
            if (related[k] != all[i]) named.Set(related[k], 1);
    }
    for (int32_t i = 0; i < all.Count(); ++i)
        if (!named.Contains(all[i])) fConfigurations.Append(all[i]);
}

GrRDBIterator::~GrRDBIterator() { DeleteObjects(); }

void GrRDBIterator::DeleteObjects() {
    for (int32_t i = 0; i < fObjects.Count(); ++i) delete fObjects[i];
    fObjects.RemoveAll();
}

// Accepts a search result only when it is exactly one record; with none or several, Next goes on
// to the next configuration. Records without objects are passed over for documents and pages, but
// not for the database.
bool GrRDBIterator::TakeRecord(const GTable<GrRecord*>& records, bool needObjects) {
    if (records.Count() != 1) return false;
    records[0]->GetObjects(fObjects);
    if (needObjects && fObjects.IsEmpty()) return false;
    if (fPhase == kDatabase)
        fBox = GRectBase<double>();
    else
        records[0]->GetFirstObjectBBox(fBox);
    return true;
}

// Needs fDocument to be 0 or more: in the page phase Next steps off -1 before it calls this.
GrRDBSliceDoc* GrRDBIterator::CurrentDocument() const {
    return fDocument < fDocuments.Count() ? fDatabase->FindDocSliceInChain(fDocuments[fDocument]) : nullptr;
}

// Once the phase is kDone none of the loops runs, so further calls keep returning false.
bool GrRDBIterator::Next() {
    DeleteObjects();
    GTable<GrRecord*> records;
    while (fPhase == kDatabase) {
        if (fConfiguration >= fConfigurations.Count()) {
            fPhase = kDocument;
            fConfiguration = 0;
            fDocument = 0;
            break;
        }
        records.RemoveAll();
        // The position moves on before the record is examined, so the next call starts at the
        // following configuration.
        fDatabase->FindDatabaseRecords(fConfigurations[fConfiguration++], records);
        if (TakeRecord(records, false)) return true;
    }
    while (fPhase == kDocument) {
        if (fDocument >= fDocuments.Count()) {
            fPhase = kPage;
            // With -1 the page loop enters its step to the next document at once, which loads the
            // pages of document 0 by the same path as for later ones.
            fDocument = -1;
            fConfiguration = 0;
            break;
        }
        GrRDBSliceDoc* slice = CurrentDocument();
        if (!slice || fConfiguration >= fConfigurations.Count()) {
            ++fDocument;
            fConfiguration = 0;
            continue;
        }
        records.RemoveAll();
        slice->FindRecords(fConfigurations[fConfiguration++], records);
        if (TakeRecord(records, true)) return true;
    }
    while (fPhase == kPage) {
        if (fDocument < 0 || fPage >= fPages.Count()) {
            // On to the next document and its pages.
            fPageSlice = nullptr;
            ++fDocument;
            fPage = 0;
            fConfiguration = 0;
            fPages.RemoveAll();
            if (fDocument >= fDocuments.Count()) {
                fPhase = kDone;
                break;
            }
            if (GrRDBSliceDoc* slice = CurrentDocument()) slice->CollectPageIndices(fPages);
            continue;
        }
        // The slice is fetched once for each page, at its first configuration, and kept in
        // fPageSlice for the others.
        if (fConfiguration == 0) {
            GrRDBSliceDoc* slice = CurrentDocument();
            fPageSlice = slice ? slice->GetPageSlice(fPages[fPage]) : nullptr;
        }
        if (!fPageSlice || fConfiguration >= fConfigurations.Count()) {
            fPageSlice = nullptr;
            ++fPage;
            fConfiguration = 0;
            continue;
        }
        records.RemoveAll();
        fPageSlice->FindRecords(fConfigurations[fConfiguration++], records);
        if (TakeRecord(records, true)) return true;
    }
    return false;
}

GrRecordConfiguration* GrRDBIterator::GetConfiguration() const {
    // The position is already one past the configuration last searched: with three configurations,
    // 1 to 3 stand for entries 0 to 2, and 0 means none was searched yet.
    if (fPhase == kDone || fConfiguration <= 0 || fConfiguration > fConfigurations.Count()) return nullptr;
    return fConfigurations[fConfiguration - 1];
}

int32_t GrRDBIterator::GetPageIndex() const {
    // Records of the database or of a document lie on no page and give -1.
    return fPhase == kPage && fPage >= 0 && fPage < fPages.Count() ? fPages[fPage] : -1;
}

// Only the pointers are copied: the next call of Next, or the destructor, deletes the objects.
void GrRDBIterator::GetObjects(GTable<GrRecordObject*>& out) const { out = fObjects; }
