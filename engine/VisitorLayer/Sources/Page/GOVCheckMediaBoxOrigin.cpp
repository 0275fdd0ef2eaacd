/*
 * Tests the lower left corner of each page's media box directly in LogPage, without a selection or
 * any settings to store, and logs a plain hit when either coordinate is off zero.
 */
#include "GOVCheckMediaBoxOrigin.h"

#include <cmath>

#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVCheckMediaBoxOriginName = 410644;
constexpr int32_t kGOVCheckMediaBoxOriginMessage = 4310942;
constexpr uint32_t kGOVCheckMediaBoxOriginCategory = 32;
constexpr double kGOVMediaBoxOriginTolerance = 0.001;

}  // namespace

GOVCheckMediaBoxOrigin::GOVCheckMediaBoxOrigin() {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckMediaBoxOriginCategory);
}

void GOVCheckMediaBoxOrigin::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMediaBoxOrigin()); }

void GOVCheckMediaBoxOrigin::GetName(GString& out) const {
    GStringTable::GetString(kGOVCheckMediaBoxOriginName, out);
}

void GOVCheckMediaBoxOrigin::SetUpMessages() { SetMessage(kGOVCheckMediaBoxOriginMessage); }

void GOVCheckMediaBoxOrigin::LogPage(GOPage* page) {
    if (!page) return;
    // The absolute values catch shifts in both directions: a left edge of 0.0005 passes, while
    // 0.01 or -10 is reported. One coordinate out of tolerance is enough, since both must pass for
    // the early return.
    const GRectBase<double> media = page->GetBox(GOPage::kMediaBox, false);
    // Written so that a coordinate that is no number is reported too.
    if (std::fabs(media.left) <= kGOVMediaBoxOriginTolerance && std::fabs(media.bottom) <= kGOVMediaBoxOriginTolerance)
        return;
    LogHit();
}
