#include "GflFlavorData.h"

namespace {
GflFlavorData* gflFlavorInstance = nullptr;
}  // namespace

GflFlavorData::GflFlavorData(const GString& productName, int32_t major, int32_t updateValue, int32_t releaseKind,
                             int32_t preReleaseNumber, int32_t buildNumber)
    : fProductName(productName),
      fMajor(major),
      fUpdateValue(updateValue),
      fReleaseKind(releaseKind),
      fPreRelease(preReleaseNumber),
      fBuild(buildNumber) {}

GString GflFlavorData::GetVersionText() const {
    GString text;
    if (fMajor < 10) text = GString("0");
    text += GString(fMajor);
    if (GetUpdateNumber() > 0) {
        text += GString(", update ");
        text += GString(GetUpdateNumber());
    }
    const char* stage = nullptr;
    switch (fReleaseKind) {
        case 1: stage = " Alpha "; break;
        case 2: stage = " Beta "; break;
        case 3: stage = " RC "; break;
        default: break;
    }
    if (stage) {
        text += GString(stage);
        text += GString(fPreRelease);
    }
    return text;
}

GString GflFlavorData::GetFullVersionText() const {
    GString text = GetVersionText();
    text += GString(" Build ");
    text += GString(fBuild);
    return text;
}

GflFlavorData* GflFlavorData::GetFlavorData() { return gflFlavorInstance; }

void GflFlavorData::SetFlavorData(GflFlavorData* data) {
    if (data == gflFlavorInstance) return;
    GflFlavorData* old = gflFlavorInstance;
    gflFlavorInstance = data;
    delete old;
}
