// A report database read from a file: the input is opened as a database
// document, every document slice and every page slice it lists is read
// (page slices through their cache), the database is walked with the report
// iterator, committed back into its document and walked again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GPathName.h"
#include "GTable.h"
#include "GrRDBIterator.h"
#include "GrRDBSliceDoc.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"

namespace {

void ReportDatabaseFuzzWalk(GrReportDatabase& database) {
    GrRDBIterator iterator(&database);
    while (iterator.Next()) {
        GTable<GrRecordObject*> objects;
        iterator.GetObjects(objects);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartEngine();
    GrReportLayerStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("database.pdf", data, size);
    ovfuzz::Guarded([&] {
        GrReportDatabase database{GPathName(path.c_str())};
        GrReportDatabaseScope current(&database);
        for (int32_t i = 0; i < database.GetDocSliceCount(); ++i) {
            GTable<int32_t> pages;
            database.GetDocSlice(i)->CollectPageIndices(pages);
            for (int32_t p = 0; p < pages.Count(); ++p)
                ovfuzz::Guarded([&] { database.GetDocSlice(i)->GetPageSlice(pages[p]); });
        }
        ovfuzz::Guarded([&] { ReportDatabaseFuzzWalk(database); });
        database.SetModified(true);
        database.Commit();
        ReportDatabaseFuzzWalk(database);
    });
    return 0;
}
