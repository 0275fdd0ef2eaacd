// A stored profile file: the profile under the container's catalog path,
// its loading rules (versions, change stamps, the lock and its check value),
// every setting read as text, its fingerprint over the canonical bytes of
// its settings (references may loop, nest deeply or decode to much more than
// they store) and the first embedded action lists opened.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GAFileLayer.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GmActionList.h"
#include "GmProfile.h"
#include "GmProfileFile.h"

namespace {

// Setting numbers and embedded lists looked at per input.
constexpr int32_t kProfileFuzzLists = 4;
const int32_t kProfileFuzzSettings[] = {1000, 1001, 2000, 36100, 36101, 40999, 200000};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ovfuzz::StartObjectModel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = ovfuzz::WriteScratchFile("profile.qvp", data, size);
    ovfuzz::Guarded([&] {
        GmProfileFile file(GPathName(path.c_str()), false);
        GmProfile* profile = file.GetProfile();
        if (!profile || !file.IsValid()) return;
        GString text;
        profile->GetName(text);
        GDate date;
        profile->GetLastChanged(date);
        for (int32_t number : kProfileFuzzSettings) {
            profile->GetSettingText(number, text);
            GTable<GString> names;
            profile->GetEmbeddedListNames(number, names);
            for (int32_t i = 0; i < names.Count() && i < kProfileFuzzLists; ++i) {
                if (GmActionList* list = profile->GetEmbeddedActionList(number, i)) list->GetActionCount();
            }
        }
        ovfuzz::Guarded([&] {
            GBuffer fingerprint;
            profile->GetFingerprint(fingerprint);
        });
    });
    return 0;
}
