/*
 * Contributes to a run only through AppendExpansion, which swaps this visitor for a chain of
 * steps; no method here edits an object. The chain is bracketed by a push and a pop of the
 * colour-management level, so the push must come first and the pop last. The conversion steps
 * themselves come from a colour remapping built on the spot.
 */
#include "GOVChangeGrayToCMYKBlack.h"

#include <memory>

#include "GOTypeSet.h"
#include "GOVPopCMMLevel.h"
#include "GOVPushCMMLevel.h"
#include "GOVChangeColorManagement.h"
#include "GOVChangeColorRemap.h"
#include "GOVColorRemapData.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVGrayToBlackName = 433390;
constexpr int32_t kGOVGrayToBlackEveryContent = 85;
constexpr int32_t kGOVGrayToBlackSpaces = 32;
constexpr int32_t kGOVGrayToBlackSoftMaskContent = 10;

}  // namespace

GOVChangeGrayToCMYKBlack::GOVChangeGrayToCMYKBlack() {
    GetStrategy().AddTypes(GOTypeSet(kGOVGrayToBlackEveryContent));
    GetStrategy().AddTypes(GOTypeSet(kGOVGrayToBlackSpaces));
    // Removal comes after both additions, so a type in this set stays out even if one of the added
    // sets contains it.
    GetStrategy().RemoveTypes(GOTypeSet(kGOVGrayToBlackSoftMaskContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
}

void GOVChangeGrayToCMYKBlack::Register() { GOVRegistry::RegisterPrototype(new GOVChangeGrayToCMYKBlack()); }

GOVisitorBase* GOVChangeGrayToCMYKBlack::Clone() const { return new GOVChangeGrayToCMYKBlack(*this); }

void GOVChangeGrayToCMYKBlack::GetName(GString& out) const { GStringTable::GetString(kGOVGrayToBlackName, out); }

void GOVChangeGrayToCMYKBlack::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    AppendStep(out, new GOVPushCMMLevel());
    // Objects and images have separate modes, so both are set.
    auto* management = new GOVChangeColorManagement();
    management->SetCMMMode(2, GOVChangeColorManagement::kObjects);
    management->SetCMMMode(2, GOVChangeColorManagement::kImages);
    management->UpdateParameters();
    AppendStep(out, management);
    GOVColorRemapData rule;
    rule.SetSourceKind(GOVColorRemapData::kSourceColorSpace);
    rule.SetSourceColorSpace(GOVColorRemapData::kDeviceGray);
    rule.SetTargetKind(GOVColorRemapData::kTargetColorSpace);
    rule.SetTargetColorSpace(GOVColorRemapData::kDeviceCMYK);
    GTable<GOVColorRemapData*> rules;
    // The table holds the address of a local rule, so it must not be used after this method
    // returns.
    rules.Append(&rule);
    GOVChangeColorRemap remap(rules, GOVChangeColorRemap::kFillAndStroke);
    remap.EnableLogging(true);
    // The remapping is a local object and never joins the chain; only the steps it appends do.
    remap.AppendExpansion(out);
    AppendStep(out, new GOVPopCMMLevel());
}
