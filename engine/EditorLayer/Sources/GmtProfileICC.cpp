#include "GmtProfileICC.h"

#include "GADict.h"
#include "GAFilter.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GString.h"
#include "GmProfile.h"

std::unique_ptr<GICCProfileReader> LoadProfileICC(GmProfile& profile, int32_t key) {
    GString text;
    if (!profile.GetSettingText(key, text) || text.IsEmpty()) return nullptr;
    GAObject object;
    if (!profile.GetSettingObject(key + kGmtAttachedDataOffset, object) || object.GetType() != kGAStream)
        return nullptr;
    // Read into memory, so that the reader does not depend on the profile's
    // document; one byte past the limit is enough to tell a profile too large.
    std::unique_ptr<GInStream> in(GAStream(object).GetInStream(true));
    std::unique_ptr<GBuffer> bytes(new GBuffer());
    GBuffer chunk;
    while (in && bytes->Length() <= GICCProfileReader::kMaxProfileSize) {
        const int32_t left = GICCProfileReader::kMaxProfileSize + 1 - bytes->Length();
        const int32_t got = in->Read(chunk, left < 65536 ? left : 65536);
        if (got <= 0) break;
        bytes->Append(chunk);
    }
    return std::unique_ptr<GICCProfileReader>(new GICCProfileReader(new GMemoryInStream(bytes.release()), true));
}

void StoreProfileICC(GmProfile& profile, int32_t key, GICCProfileReader& icc) {
    if (!icc.IsValid()) return;
    GString description;
    icc.GetDescription(description);
    const GADoc doc = profile.GetRoot().GetDoc();
    const GAStream stream(doc, GADict(doc, kGADirect), icc.GetData(), GTable<GAFilter>(), kGAIndirect);
    profile.SetSettingText(key, description);
    profile.PutSettingObject(key + kGmtAttachedDataOffset, stream);
}
