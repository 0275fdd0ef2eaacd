#pragma once
// What a report database holds for one record configuration, read back
// from its records wherever they were placed: the database itself, its
// document slices and their page slices.
#include <algorithm>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GName.h"
#include "GString.h"
#include "GTable.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrValue.h"

namespace grtest {

// One value logged for one object.
struct RecordedValue {
    std::string name;
    const GrValue* value;
};

// Every record of the configuration in the database.
inline std::vector<GrRecord*> RecordsOf(const GrReportDatabase& database, GrRecordConfiguration* configuration) {
    GTable<GrRecord*> found;
    database.FindDatabaseRecords(configuration, found);
    for (int32_t s = 0; s < database.GetDocSliceCount(); ++s) {
        GrRDBSliceDoc* slice = database.GetDocSlice(s);
        slice->FindRecords(configuration, found);
        GTable<int32_t> pages;
        slice->CollectPageIndices(pages);
        for (int32_t p = 0; p < pages.Count(); ++p)
            if (GrRDBSlicePage* page = slice->GetPageSlice(pages[p])) page->FindRecords(configuration, found);
    }
    std::vector<GrRecord*> out;
    for (int32_t i = 0; i < found.Count(); ++i)
        if (std::find(out.begin(), out.end(), found[i]) == out.end()) out.push_back(found[i]);
    return out;
}

// One entry per object each value was logged for: the hits ("Instances")
// first, then the other values by name.
inline std::vector<RecordedValue> Recorded(const GrReportDatabase& database, GrRecordConfiguration* configuration) {
    std::vector<RecordedValue> out;
    if (!configuration) return out;
    for (GrRecord* record : RecordsOf(database, configuration)) {
        const GDict<GName, GrRecord::ValueTable*>& variables = record->GetVariables();
        for (int32_t v = variables.FirstEntry(); v >= 0; v = variables.NextEntry(v)) {
            const std::string name = GBufferToStdString(variables.KeyAt(v).GetText());
            const GrRecord::ValueTable* values = variables.ValueAt(v);
            for (int32_t i = values->FirstEntry(); i >= 0; i = values->NextEntry(i))
                for (int32_t n = 0; n < values->ValueAt(i)->Count(); ++n) out.push_back({name, values->KeyAt(i)});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const RecordedValue& a, const RecordedValue& b) {
        const bool aHit = a.name == "Instances", bHit = b.name == "Instances";
        if (aHit != bHit) return aHit;
        return a.name < b.name;
    });
    return out;
}

// Every object recorded on the first `pages` pages of the document, page by
// page: visit(page index, message of its configuration, object); the object
// is deleted afterwards.
template <class Visit>
void ForEachPageObjectAt(GrReportDatabase& database, const GADoc& document, int32_t pages, Visit visit) {
    GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document);
    for (int32_t p = 0; p < pages; ++p) {
        GrRDBSlicePage* page = slice->GetPageSlice(p);
        if (!page) continue;
        GTable<GrRecordConfiguration*> configurations;
        page->CollectConfigurations(configurations);
        for (int32_t i = 0; i < configurations.Count(); ++i) {
            GTable<GrRecord*> records;
            page->FindRecords(configurations[i], records);
            for (int32_t r = 0; r < records.Count(); ++r) {
                GTable<GrRecordObject*> objects;
                records[r]->GetObjects(objects);
                for (int32_t o = 0; o < objects.Count(); ++o) {
                    visit(p, configurations[i]->GetContext()->GetStringID(), *objects[o]);
                    delete objects[o];
                }
            }
        }
    }
}

// The same without the page index: visit(message, object).
template <class Visit>
void ForEachPageObject(GrReportDatabase& database, const GADoc& document, int32_t pages, Visit visit) {
    ForEachPageObjectAt(database, document, pages,
                        [&visit](int32_t, int32_t message, const GrRecordObject& object) { visit(message, object); });
}

}  // namespace grtest
