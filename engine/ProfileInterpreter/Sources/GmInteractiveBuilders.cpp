/*
 * Builds the visitors for form fields, metadata, scripts, actions, object compression, layers and
 * screen colours from the switches of a profile. Checks and fixes go to separate lists, and a fix
 * here needs the switch of its check as well as its own. The metadata builders collect their
 * visitors first, so that the select-all in front is written only when something follows it.
 */
#include <memory>
#include <vector>

#include "GOVActionChecks.h"
#include "GOVChangeRemoveJavascript.h"
#include "GOVChangeRemoveMetaInfo.h"
#include "GOVChangeRemoveUnusedDests.h"
#include "GOVCheckActions.h"
#include "GOVCheckColorType.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVCheckJavascript.h"
#include "GOVCheckMetaData.h"
#include "GOVCheckOptionalContent.h"
#include "GOVCheckUnusedDests.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveFormFields.h"
#include "GOVRemoveMarkedContent.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

bool GmInteractiveOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// Ties a fix to its check: with the check switched off, the fix is not made even if its own switch
// is on.
bool GmInteractiveBoth(const GmProfile& profile, int32_t check, int32_t fix) {
    return GmInteractiveOn(profile, check) && GmInteractiveOn(profile, fix);
}

// The removal flags of thumbnails, bookmarks and article threads.
struct GmInteractiveMetaRow {
    int32_t checkKey;
    int32_t fixKey;
    int32_t flag;
};

// Six colour checks of every object: what the screen colours leave out.
void GmInteractiveScreenChecks(const GmProfile& profile, GmVisitorList& checks, int32_t key,
                               const int32_t (&types)[6]) {
    checks.Append(build::NewSelectAll());
    // Each colour type gets a check of its own, all under the same profile key, so one switch
    // yields six visitors.
    for (int32_t type : types) build::AddCheck(checks, profile, key, new GOVCheckColorType(2, type, 1, 1));
}

}  // namespace

void GmCategoryBuilders::BuildMetadataFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile)) return;
    static const GmInteractiveMetaRow kMetaRows[] = {{29001, 29201, 2}, {29002, 29202, 0x20}, {29003, 29203, 4}};
    // The fixes wait here under unique ownership until it is known whether there are any; the
    // order of insertion is the order in which they reach the list.
    std::vector<std::unique_ptr<GOVisitorBase>> made;
    if (GmInteractiveBoth(profile, 29000, 29200)) made.emplace_back(new GOVRemoveFormFields());
    // The three removals share one visitor. With thumbnails and article threads chosen, the flags
    // are 2 | 4 = 6; with 0 no visitor is made.
    int32_t flags = 0;
    for (const GmInteractiveMetaRow& row : kMetaRows)
        if (GmInteractiveBoth(profile, row.checkKey, row.fixKey)) flags |= row.flag;
    if (flags != 0) made.emplace_back(new GOVChangeRemoveMetaInfo(flags));
    if (GmInteractiveBoth(profile, 29004, 29204)) made.emplace_back(new GOVChangeRemoveUnusedDests());
    if (GmInteractiveBoth(profile, 29005, 29205)) made.emplace_back(new GOVRemoveMarkedContent());
    if (GmInteractiveBoth(profile, 31012, 31207)) made.emplace_back(new GOVChangeRemoveJavascript());
    if (GmInteractiveBoth(profile, 31017, 31210)) made.emplace_back(new GOVChangeRemoveActions());
    if (made.empty()) return;
    fixes.Append(build::NewSelectAll());
    for (auto& fix : made) {
        // AddFix is not used here, so logging has to be set by hand before the fix is handed over.
        // After release the unique pointer no longer deletes the object, which then belongs to the
        // list.
        build::SetFixLogging(*fix, profile);
        fixes.Append(fix.release());
    }
}

void GmCategoryBuilders::BuildMetadataChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    // The position in this array is the argument of the check, so 29002 gives 2. Reordering the
    // keys would change what is checked; 29005 continues the series with 4 further down.
    static const int32_t kItemKeys[] = {29000, 29001, 29002, 29003};
    GmVisitorList local;
    for (int32_t item = 0; item < 4; ++item)
        if (GmInteractiveOn(profile, kItemKeys[item]))
            build::AddCheck(local, profile, kItemKeys[item], new GOVCheckMetaData(item));
    if (GmInteractiveOn(profile, 29004)) build::AddCheck(local, profile, 29004, new GOVCheckUnusedDests());
    if (GmInteractiveOn(profile, 29005)) build::AddCheck(local, profile, 29005, new GOVCheckMetaData(4));
    if (GmInteractiveOn(profile, 31012)) build::AddCheck(local, profile, 31012, new GOVCheckJavascript());
    if (GmInteractiveOn(profile, 31017)) build::AddCheck(local, profile, 31017, new GOVCheckActions(GTable<int32_t>()));
    if (local.IsEmpty()) return;
    checks.Append(build::NewSelectAll());
    checks.AppendCopies(local);
}

void GmCategoryBuilders::BuildObjectCompression(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    // Gates the fix as well as the check, so 33103 has no effect on its own.
    if (!GmInteractiveOn(profile, 33002)) return;
    if (build::FixesAllowed(profile) && GmInteractiveOn(profile, 33103)) {
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVRemoveComprObjStreams());
    }
    build::AddStandardCheck(checks, profile, 33002, new GOVCheckComprObjStreams(false));
}

void GmCategoryBuilders::BuildLayers(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    // Added through AddStandardCheck without a selector in front, like the object compression
    // check above.
    if (GmInteractiveOn(profile, 33003))
        build::AddStandardCheck(checks, profile, 33003, new GOVCheckOptionalContent(false));
}

// The two sets differ only in their first two types. With both switches on, the other four are
// checked twice, once under each key, so a hit can be reported for either setting.
void GmCategoryBuilders::BuildScreenColorChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    // CalGray, CalRGB, DeviceCMYK, Lab, ICC based, spot.
    static const int32_t kNotScreen[6] = {7, 8, 1, 9, 10, 12};
    // DeviceGray, DeviceRGB, DeviceCMYK, Lab, ICC based, spot.
    static const int32_t kNotCalibrated[6] = {6, 0, 1, 9, 10, 12};
    if (GmInteractiveOn(profile, 10000)) GmInteractiveScreenChecks(profile, checks, 10000, kNotScreen);
    if (GmInteractiveOn(profile, 10001)) GmInteractiveScreenChecks(profile, checks, 10001, kNotCalibrated);
}
