// A profile's settings as the visitor builder reads them: a version and a
// map of setting keys to arbitrary texts, then the build of the run table
// and of the information visitors, and of the profile converted from
// version 1. Every build ends with a result from 0 to
// 3 whatever the texts hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "GODocument.h"
#include "GOVLayer.h"
#include "GOVTable.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmInformationBuilder.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVersion1Settings.h"
#include "GmVersion1Upgrade.h"

namespace {

// A key the builders read: a check key, a category switch, a key of the
// document format, a general switch, a version-1 setting or font pair, or
// any key at all.
int32_t ProfileBuilderFuzzKey(ovfuzz::Params& params) {
    const uint8_t pick = params.U8();
    switch (pick % 7) {
        case 0: return GmProfileBuild::CheckKeys()[params.U8() % GmProfileBuild::kCheckKeyCount];
        case 1: return 1000 + params.U8() % 40;
        case 2: return 3000 + params.U16() % 300;
        case 3: return 2000 + params.U8() % 6;
        case 4: return 11000 + params.U16() % 7100;
        case 5: return 200000 + params.U8() % 20;
        default: return params.I32();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    // The registry's prototypes go with the layer at the end of the process.
    if (GOVLayerStart()) std::atexit([] { GOVLayerStop(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::Params params(data, size);
    ovfuzz::Guarded([&] {
        GODocument holder(true);
        GmProfile profile(holder.GetGADoc());
        if (!profile.IsValid()) return;
        profile.SetVersion(params.U8() % 4, params.U8() % 20);
        for (int32_t entries = 0; entries < 256 && params.Remaining() > 0; ++entries) {
            const int32_t key = ProfileBuilderFuzzKey(params);
            const GBuffer text = params.Take(params.U8() % 24);
            profile.SetSettingText(key, GString(text, GUTF8Encoding::Instance()));
        }
        GOVTable table;
        const int32_t result = GmProfileVisitorBuilder(table, &profile);
        if (result < 0 || result > 3) std::abort();
        GRangeSet pages;
        pages.SetAll();
        GmBuildInformationVisitors(table, &profile, pages);
        // A version-1 profile converted to version 2 builds as well.
        GmProfileAllowsBinaryData(profile);
        UpgradeVersion1Profile(profile);
        GOVTable converted;
        const int32_t convertedResult = GmProfileVisitorBuilder(converted, &profile);
        if (convertedResult < 0 || convertedResult > 3) std::abort();
    });
    return 0;
}
