// Where objects lie on the page: objects outside a page box and the safe
// type zone (switch 1005), the page scaling factor and objects close to the
// page edge (switch 1033), and annotations in the printable area (switch
// 1028).
#include <memory>

#include "GOTypeSet.h"
#include "GOVChangeCloseToPageEdge.h"
#include "GOVCheckCloseToPageEdge.h"
#include "GOVCheckObjectOutsideBox.h"
#include "GOVCheckSafeTypeZone.h"
#include "GOVCheckScalingFactor.h"
#include "GOVDefaultRemove.h"
#include "GOVMoveObjectsInOutBox.h"
#include "GOVRemoveScalingFactor.h"
#include "GOVAnnotationSelections.h"
#include "GOVSelectInRegion.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// Every annotation type but trap networks.
constexpr int32_t kGmPlacementAnnotsButTrapNet = 0x4fff7fff;
// The trim box, which the printable-area operations replace page by page.
constexpr int32_t kGmPlacementTrimBox = 4;

// The box code of a stored page box; the media box for a value that is no
// page box.
int32_t GmPlacementBox(const GmProfile& profile, int32_t key) {
    int32_t code = 1;
    build::MapPageBox(build::ReadInt(profile, key), code);
    return code;
}

// The values of the page-edge check and fix.
GOVPageEdgeTuple GmPlacementEdgeTuple(const GmProfile& profile) {
    GOVPageEdgeTuple tuple;
    tuple.closeLeft = build::ReadNumber(profile, 38021);
    tuple.closeRight = build::ReadNumber(profile, 38022);
    tuple.closeTop = build::ReadNumber(profile, 38023);
    tuple.closeBottom = build::ReadNumber(profile, 38024);
    tuple.closeMirror = build::ReadSwitch(profile, 38025);
    // Any value but the bleed box measures from the trim box.
    tuple.bleedBox = build::ReadInt(profile, 38026) == 1 ? 5 : 4;
    tuple.bleedLeft = build::ReadNumber(profile, 38027);
    tuple.bleedRight = build::ReadNumber(profile, 38028);
    tuple.bleedTop = build::ReadNumber(profile, 38029);
    tuple.bleedBottom = build::ReadNumber(profile, 38030);
    tuple.bleedMirror = build::ReadSwitch(profile, 38031);
    tuple.subPaths = build::ReadSwitch(profile, 38034);
    return tuple;
}

}  // namespace

void GmCategoryBuilders::BuildObjectsOutsideBox(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    if (!build::ReadSwitch(profile, 8009)) return;
    const int32_t box = GmPlacementBox(profile, 8010);
    if (build::FixesAllowed(profile) && build::ReadSwitch(profile, 8205)) {
        // What paints, but no clip: removing a clip alone would uncover
        // what it hides.
        GOTypeSet kinds(GOTypeSet::kPaintingElement);
        kinds -= GOTypeSet(GOTypeSet::kAnyClip);
        fixes.Append(new GOVSelectType(kinds));
        fixes.Append(new GOVSelectInRegion(box, 0, 0, 0));
        fixes.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
        build::AddFix(fixes, profile, new GOVDefaultRemove(false));
    }
    build::AddStandardCheck(checks, profile, 8009, new GOVCheckObjectOutsideBox(box));
}

void GmCategoryBuilders::BuildSafeTypeZone(GmProfile& profile, GmVisitorList& checks) {
    if (!build::ReadSwitch(profile, 8011)) return;
    const int32_t box = GmPlacementBox(profile, 8012);
    double left = 0, right = 0, top = 0, bottom = 0;
    if (build::ReadSwitch(profile, 8013)) {
        left = build::ReadNumber(profile, 8014);
        right = build::ReadNumber(profile, 8015);
        top = build::ReadNumber(profile, 8016);
        bottom = build::ReadNumber(profile, 8017);
    }
    build::AddStandardCheck(checks, profile, 8011,
                            new GOVCheckSafeTypeZone(box, left, right, top, bottom, build::ReadSwitch(profile, 8018),
                                                     build::ReadSwitch(profile, 8019)));
}

void GmCategoryBuilders::BuildPageSettingsFixes(GmProfile& profile, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    if (build::ReadSwitch(profile, 34003) && build::ReadSwitch(profile, 34201))
        build::AddFix(fixes, profile, new GOVRemoveScalingFactor(build::ReadInt(profile, 34202) == 0 ? 1 : 0));
    if (build::ReadSwitch(profile, 38020) && build::ReadSwitch(profile, 38033))
        build::AddFix(fixes, profile, new GOVChangeCloseToPageEdge(GmPlacementEdgeTuple(profile)));
}

void GmCategoryBuilders::BuildPageSettingsChecks(GmProfile& profile, GmVisitorList& checks) {
    if (build::ReadSwitch(profile, 34003)) build::AddStandardCheck(checks, profile, 34003, new GOVCheckScalingFactor());
    if (build::ReadSwitch(profile, 38020))
        build::AddStandardCheck(checks, profile, 38020, new GOVCheckCloseToPageEdge(GmPlacementEdgeTuple(profile)));
}

void GmCategoryBuilders::BuildPrintableAreaAnnotationFix(GmProfile& profile, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile) || !build::ReadSwitch(profile, 31018) || !build::ReadSwitch(profile, 31211))
        return;
    fixes.Append(new GOVSelectAnnotation(kGmPlacementAnnotsButTrapNet));
    std::unique_ptr<GOVSelectInRegion> region(new GOVSelectInRegion(kGmPlacementTrimBox, 1, 1, 1));
    region->UsePrintingArea();
    fixes.Append(region.release());
    fixes.Append(build::NewSelectOperator(GOVSelectOperator::kAnd));
    if (build::ReadInt(profile, 31212) != 0) {
        std::unique_ptr<GOVMoveObjectsInOutBox> move(new GOVMoveObjectsInOutBox(kGmPlacementTrimBox, 0, 1));
        move->SetUsePrintingArea(true);
        build::AddFix(fixes, profile, move.release());
    } else {
        build::AddFix(fixes, profile, new GOVDefaultRemove(false));
    }
}
