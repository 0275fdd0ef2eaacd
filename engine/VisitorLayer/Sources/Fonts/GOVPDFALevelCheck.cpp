/*
 * Carries one number, the level, between the stored dictionary, the published setting and the
 * field that checks built on this class judge by. Construction and loading both end by publishing
 * it, under the same name that ApplyParameters passes on.
 */
#include "GOVPDFALevelCheck.h"

#include "GOVFontFacts.h"
#include "GOValueDict.h"

namespace {

constexpr const char* kGOVLevelParameter = "PDFAVersion";

}  // namespace

GOVPDFALevelCheck::GOVPDFALevelCheck(int32_t identity, int32_t hitMessage, int32_t notCheckableMessage, int32_t level)
    : GOVFontCheck(identity, hitMessage, notCheckableMessage), fLevel(level) {
    PublishParameters();
}

void GOVPDFALevelCheck::SaveParameters(GOValueDict& stored) { stored.PutLong(0, fLevel); }

void GOVPDFALevelCheck::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(0, fLevel);
    // Without this the published setting would still show the level given at construction.
    UpdateParameters();
}

void GOVPDFALevelCheck::PublishParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVLevelParameter, fLevel, false, false);
}

void GOVPDFALevelCheck::UpdateParameters() {
    GOVFontFacts::PublishSetting(*this, kGOVLevelParameter, fLevel, false, true);
}

void GOVPDFALevelCheck::ApplyParameters() { GOVFontFacts::ApplySetting(*this, kGOVLevelParameter, fLevel, false); }
