/*
 * Flags pages that use transparency without naming a blending colour space, in documents that lack
 * a PDF/A output intent. The document handler runs first and stores whether an intent was found;
 * the page handler reads that flag and then inspects the page.
 */
#include "GOVCheckTransparentPageBlendCS.h"

#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVHasPageTransparency.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVTransparentPageBlendCSName = 433188;
constexpr int32_t kGOVTransparentPageBlendCSMessage = 4309968;
// The PDF/A-2 standard code: its intents are those of subtype GTS_PDFA1.
constexpr int32_t kGOVTransparentPageBlendCSCode = 7;

}  // namespace

GOVCheckTransparentPageBlendCS::GOVCheckTransparentPageBlendCS() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1f000u);
}

void GOVCheckTransparentPageBlendCS::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckTransparentPageBlendCS());
}

void GOVCheckTransparentPageBlendCS::GetName(GString& out) const {
    GStringTable::GetString(kGOVTransparentPageBlendCSName, out);
}

void GOVCheckTransparentPageBlendCS::SetUpMessages() { SetMessage(kGOVTransparentPageBlendCSMessage); }

void GOVCheckTransparentPageBlendCS::LogDocument(GODocument* object) {
    // Cleared before the null test, so a missing document cannot inherit the answer of the one
    // walked before and its pages stay unreported.
    fWithoutIntent = false;
    if (!object) return;
    int32_t status = 0;
    // Several PDF/A intents are an intent too, reported by the intent check.
    fWithoutIntent = !GOPDFXSupport::FindOutputIntent(*object, kGOVTransparentPageBlendCSCode, status) && status != 18;
}

// A group with a colour space settles the matter without a walk. A group lacking one, or no group
// at all, still counts only if the finder meets transparency on the page.
bool GOVCheckTransparentPageBlendCS::LacksBlendSpace(GOPage& page) {
    if (page.IsTransparencyGroup() && page.GetGroupColorSpace()) return false;
    GOVHasPageTransparency finder;
    page.Accept(finder);
    return finder.HasFound();
}

void GOVCheckTransparentPageBlendCS::LogPage(GOPage* object) {
    if (!object || !fWithoutIntent || !LacksBlendSpace(*object)) return;
    LogHit();
    SetFailed();
}
