/*
 * Appends the visitors that check and change colours against a configured set, and those for
 * NChannel colour. For colour sets, a selection goes into the list first, then the visitor, which
 * is filled through its pointer after it was handed over. The fix and the check read the same keys
 * through the same helpers, so both work from one set of entries.
 */
#include "GBuffer.h"
#include "GOColorSet.h"
#include "GOTypeSet.h"
#include "GOVChangeColorSet.h"
#include "GOVChangeRemoveNChannel.h"
#include "GOVCheckColorSet.h"
#include "GOVCheckColorType.h"
#include "GOVSelectOperator.h"
#include "GOVSelectType.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

constexpr int32_t kGmColorSetImageKind = 53;
constexpr int32_t kGmColorSetEntryCount = 5;

bool GmColorSetOn(const GmProfile& profile, int32_t key) { return build::ReadSwitch(profile, key); }

// Everything, or everything but images.
void GmColorSetSelection(const GmProfile& profile, GmVisitorList& list) {
    if (GmColorSetOn(profile, 14037)) {
        list.Append(build::NewSelectAll());
        return;
    }
    list.Append(new GOVSelectType(GOTypeSet(kGmColorSetImageKind)));
    // The operator follows its operand, so Not turns the image selection just appended into
    // everything else.
    list.Append(build::NewSelectOperator(GOVSelectOperator::kNot));
}

// The entries switched on, in order; the number added.
template <class Visitor>
int32_t GmColorSetAddEntries(const GmProfile& profile, Visitor& visitor) {
    int32_t added = 0;
    for (int32_t i = 0; i < kGmColorSetEntryCount; ++i) {
        // Seven keys per entry: the switch, four numbers, the name switch and the name. Entry 1
        // starts at 14009 and entry 4 ends at 14036, just below 14037.
        const int32_t base = 14002 + 7 * i;
        // A skipped entry leaves no gap in the count: with only entries 0 and 2 on, added ends at
        // 2 and a stored target of 2 is refused.
        if (!GmColorSetOn(profile, base)) continue;
        GOColorSetEntry entry(build::ReadNumber(profile, base + 1) / 100, build::ReadNumber(profile, base + 2) / 100,
                              build::ReadNumber(profile, base + 3) / 100, build::ReadNumber(profile, base + 4) / 100);
        if (GmColorSetOn(profile, base + 5))
            entry.SetSpotName(
                GBuffer(build::ReadText(profile, base + 6).ToStdString(GUTF8Encoding::Instance()).c_str()));
        visitor.AddEntry(entry);
        ++added;
    }
    return added;
}

// The stored target when it is DeviceGray (-1), DeviceCMYK (-2) or an
// entry that was added. Any other value would hand the visitor an index
// that names no entry: DeviceGray instead, and the value counts as not
// understood.
int32_t GmColorSetTarget(const GmProfile& profile, int32_t added) {
    const int32_t stored = build::ReadInt(profile, 14038);
    if (stored == -1 || stored == -2 || (stored >= 0 && stored < added)) return stored;
    build::ClearFullyRecognised();
    return -1;
}

}  // namespace

void GmCategoryBuilders::BuildColorSetFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    // The fix also needs the check's own switch, 14000; 14200 alone builds nothing.
    if (!GmColorSetOn(profile, 14000) || !GmColorSetOn(profile, 14200) || !build::FixesAllowed(profile)) return;
    GmColorSetSelection(profile, fixes);
    auto* fix = new GOVChangeColorSet();
    build::AddFix(fixes, profile, fix);
    fix->SetBlackAndGray(GmColorSetOn(profile, 14001));
    const int32_t added = GmColorSetAddEntries(profile, *fix);
    // With images excluded and no entry added, the stored target is not read, so it cannot mark
    // the profile as not understood.
    fix->SetTarget(GmColorSetOn(profile, 14037) || added > 0 ? GmColorSetTarget(profile, added) : -1);
}

void GmCategoryBuilders::BuildColorSetChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    if (!GmColorSetOn(profile, 14000)) return;
    GmColorSetSelection(profile, checks);
    auto* check = new GOVCheckColorSet();
    build::AddCheck(checks, profile, 14000, check);
    check->SetBlackAndGray(GmColorSetOn(profile, 14001));
    // The inner call runs first, so the entries are in the visitor before the target is checked
    // against their count.
    check->SetTarget(GmColorSetTarget(profile, GmColorSetAddEntries(profile, *check)));
}

void GmCategoryBuilders::BuildNChannelFixes(GmProfile& profile, GmVisitorList&, GmVisitorList& fixes) {
    if (!build::FixesAllowed(profile) || !GmColorSetOn(profile, 34002) || !GmColorSetOn(profile, 34200)) return;
    fixes.Append(build::NewSelectAll());
    build::AddFix(fixes, profile, new GOVChangeRemoveNChannel(6));
}

void GmCategoryBuilders::BuildNChannelChecks(GmProfile& profile, GmVisitorList& checks, GmVisitorList&) {
    // 34200 and the general permission for fixes play no part here.
    if (!GmColorSetOn(profile, 34002)) return;
    build::AddStandardCheck(checks, profile, 34002, new GOVCheckColorType(2, 15, 1, 1));
}
