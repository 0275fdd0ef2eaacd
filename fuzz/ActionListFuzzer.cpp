// A stored action-list file: the container's catalog path to the list, the
// list's loading rules (versions, change stamps, the lock and its check
// value), every action's values read through the value dictionary, and the
// repository entries of the second page listed and fetched.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GAFileLayer.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOInitialize.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GPtrTable.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GmActionList.h"
#include "GmActionListFile.h"

namespace {

// Actions and repository entries looked at per input.
constexpr int32_t kActionListFuzzItems = 64;

void ActionListFuzzRead(const GOValueDict& values) {
    for (int32_t key : {0, 1, 2, 100000, 100005, GmActionList::kFirstRepositoryKey}) {
        int32_t number = 0;
        values.GetLong(key, number);
        double real = 0;
        values.GetDouble(key, real);
        GBuffer bytes;
        values.GetBytes(key, bytes);
        GString text;
        values.GetString(key, text);
        GTable<int32_t> table;
        values.GetLongTable(key, table);
        GRectBase<double> rect;
        values.GetRect(key, rect);
        GMatrixBase<double> matrix;
        values.GetMatrix(key, matrix);
        GRangeSet range;
        values.GetRange(key, range);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("actionlist.kxl", data, size);
    ovfuzz::Guarded([&] {
        GmActionListFile file(GPathName(path.c_str()), false);
        GmActionList* list = file.GetActionList();
        if (!list) return;
        file.IsValid();
        GString text;
        list->GetName(text);
        GDate date;
        list->GetLastChanged(date);
        int32_t major = 0, minor = 0;
        list->GetVersion(major, minor);
        if (GOValueDict* record = list->GetGlobalChangeInfo()) ActionListFuzzRead(*record);
        for (int32_t i = 0; i < list->GetActionCount() && i < kActionListFuzzItems; ++i) {
            GOValueDict values;
            list->GetAction(i, values);
            if (values.IsBound()) ActionListFuzzRead(values);
            GPtrTable<GOContentObject> objects(true);
            list->FetchRepositoryObjects(i, GmActionList::kFirstRepositoryKey, objects);
        }
        GTable<GBuffer> ids;
        file.GetContainer()->ListIds(ids);
        for (int32_t i = 0; i < ids.Count() && i < kActionListFuzzItems; ++i) {
            GPtrTable<GOContentObject> objects(true);
            file.GetContainer()->FetchObjectsToScratch(ids[i], objects);
        }
    });
    return 0;
}
