#include "GAVGatherSaveInfo.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAObject.h"
#include "GANativeObjectFactory.h"
#include "GAObjectId.h"
#include "GASaveInfoTable.h"
#include "GAVFixObjectCompressionForOldAcrobats.h"
#include "GName.h"

namespace {

const GName kAnnots("Annots");
const GName kFields("Fields");
const GName kRoot("Root");

// The mode of the compression fix that a save walks the catalog with.
constexpr int32_t kCatalogFix = 1;

}  // namespace

GAVGatherSaveInfo::GAVGatherSaveInfo(GASaveInfoTable& table, bool fixesCatalog, GANativeObjectFactory* releases)
    : fTable(table), fFixesCatalog(fixesCatalog), fCatalogFixMissed(false), fReleases(releases) {
    fKeys.Append(-1);
}

GAVGatherSaveInfo::~GAVGatherSaveInfo() {}

void GAVGatherSaveInfo::VisitKey(const GName& key) {
    if (fKeys.Count() > 0) fKeys[fKeys.Count() - 1] = key.GetID();
}

void GAVGatherSaveInfo::BeginDict(const GADict& dict) {
    GAVisitor::BeginDict(dict);
    fKeys.Append(-1);
}

void GAVGatherSaveInfo::BeginArray(const GAArray& array) {
    GAVisitor::BeginArray(array);
    fKeys.Append(-1);
}

void GAVGatherSaveInfo::VisitObject(const GAObject& object) {
    if (!object.IsIndirect()) return;
    // The walk holds what it is in, by handles: whatever only the table
    // holds is finished with.
    if (fReleases) fReleases->ReleaseIdleSaveLoads();
    if (fFixesCatalog) {
        // The second key is that of the walk root's (the trailer's) member.
        if (fKeys.Count() > 1 && fKeys[1] == kRoot.GetID()) {
            GAVFixObjectCompressionForOldAcrobats::Fix(object, kCatalogFix, true);
        } else if (!fCatalogFixMissed && GAVFixObjectCompressionForOldAcrobats::Fix(object, kCatalogFix, false)) {
            fCatalogFixMissed = true;
        }
    }
    const uint32_t number = object.GetObjectNumber() & GAObjectId::kNumberMask;
    const uint16_t generation = object.GetGeneration();
    GASaveInfo info(number, generation);
    const int32_t key = fKeys.Count() > 0 ? fKeys[fKeys.Count() - 1] : -1;
    if (key == kAnnots.GetID() || key == kFields.GetID()) info.pinned = true;
    fTable.Set(GAObjectId(number, generation), info);
}

void GAVGatherSaveInfo::EndDict(const GADict&) {
    if (fKeys.Count() > 0) fKeys.RemoveAt(fKeys.Count() - 1);
}

void GAVGatherSaveInfo::EndArray(const GAArray&) {
    if (fKeys.Count() > 0) fKeys.RemoveAt(fKeys.Count() - 1);
}
