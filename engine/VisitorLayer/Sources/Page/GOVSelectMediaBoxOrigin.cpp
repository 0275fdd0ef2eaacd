/*
 * Finds pages whose media box has its lower-left corner away from the origin; each page is decided
 * when it begins, with nothing carried over from the page before.
 */
#include "GOVSelectMediaBoxOrigin.h"

#include "GOPage.h"
#include "GOVRegistry.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSelectMediaBoxOriginName = 494490;
constexpr uint32_t kGOVSelectMediaBoxOriginCategory = 0x20;

}  // namespace

GOVSelectMediaBoxOrigin::GOVSelectMediaBoxOrigin() {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSelectMediaBoxOriginCategory);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectMediaBoxOrigin::Register() { GOVRegistry::RegisterPrototype(new GOVSelectMediaBoxOrigin()); }

void GOVSelectMediaBoxOrigin::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectMediaBoxOriginName, out);
}

bool GOVSelectMediaBoxOrigin::SelectBeginPage(GOPage* page) {
    if (!page) return false;
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    // One coordinate is enough and there is no tolerance: left 0 with bottom 0.01 selects the
    // page.
    return media.left != 0 || media.bottom != 0;
}
