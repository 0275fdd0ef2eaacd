/*
 * Reads the version word from the header of a space's ICC profile and logs a hit when it is later
 * than the configured major, minor and bug-fix revision. Logged resources and transparency group
 * spaces reach Test, then IsNewer, which finds the ICC space, unpacks the word and leaves the
 * ordering to IsNewerVersion. The three revisions are held as members, mirrored as named
 * parameters for editing, and stored either as one packed word or as separate numbers.
 * GOVICCBasedSpaceBeneath is a free function, as the component check uses it too.
 */
#include "GOVCheckICCProfileVersion.h"

#include <memory>

#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOForm.h"
#include "GOICCSpace.h"
#include "GOPage.h"
#include "GOTilingColorSpace.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVICCVersionName = 433175;
constexpr int32_t kGOVICCVersionBadMajor = 433176;
constexpr int32_t kGOVICCVersionBadMinor = 433177;
constexpr int32_t kGOVICCVersionBadBugFix = 433178;
constexpr int32_t kGOVICCVersionNoMinor = 433179;
constexpr int32_t kGOVICCVersionMessage = 4309966;

bool GOVICCVersionInRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

uint32_t MakeICCVersionWord(int32_t major, int32_t minor, int32_t bugFix) {
    // Adding 6 for each ten turns the major into binary-coded decimal: 12 becomes 18, which is
    // 0x12, so 12.3.0 gives 0x12300000.
    const uint32_t bcd = static_cast<uint32_t>(major + 6 * (major / 10));
    return ((bcd * 16u + static_cast<uint32_t>(minor)) * 16u + static_cast<uint32_t>(bugFix)) << 16;
}

GOVCheckICCProfileVersion::GOVCheckICCProfileVersion(int32_t major, int32_t minor, int32_t bugFix)
    : fMajor(major), fMinor(minor), fBugFix(bugFix) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOColorSpaceResource::GetColorSpaceTypeSet());
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

GOVCheckICCProfileVersion::GOVCheckICCProfileVersion(const GOVCheckICCProfileVersion& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fMajor(other.fMajor),
      fMinor(other.fMinor),
      fBugFix(other.fBugFix) {
    // The copy publishes the revisions it has just taken over, so its parameters and members agree
    // from the start.
    PublishParameters();
}

void GOVCheckICCProfileVersion::Register() { GOVRegistry::RegisterPrototype(new GOVCheckICCProfileVersion(2, 3, 0)); }

GOVisitorBase* GOVCheckICCProfileVersion::Clone() const { return new GOVCheckICCProfileVersion(*this); }

void GOVCheckICCProfileVersion::GetName(GString& out) const { GStringTable::GetString(kGOVICCVersionName, out); }

bool GOVCheckICCProfileVersion::IsReady(GString& message) {
    if (!GOVDefaultCheck::IsReady(message)) return false;
    int32_t fault = 0;
    // Only the first fault found is reported. The last case refuses something like 2.any.1,
    // because IsNewerVersion stops at an open minor revision and would never look at the bug fix.
    if (!GOVICCVersionInRange(fMajor, 1, 99))
        fault = kGOVICCVersionBadMajor;
    else if (!GOVICCVersionInRange(fMinor, -1, 9))
        fault = kGOVICCVersionBadMinor;
    else if (!GOVICCVersionInRange(fBugFix, -1, 9))
        fault = kGOVICCVersionBadBugFix;
    else if (fMinor == -1 && fBugFix != -1)
        fault = kGOVICCVersionNoMinor;
    if (fault == 0) return true;
    GStringTable::GetString(fault, message);
    return false;
}

void GOVCheckICCProfileVersion::SaveParameters(GOValueDict& stored) {
    // Only LoadParameters sets these flags, so a check that was never loaded is written as version
    // 2 with keys 4 and 5. A loaded one is packed into the word unless a revision is -1, which has
    // no place in a nibble.
    const bool both = fStoredFirst && fStoredSecond;
    if (both && fMinor >= 0 && fBugFix >= 0) {
        // The word is kept as its bit pattern: majors from 80 read negative.
        stored.PutLong(1, static_cast<int32_t>(MakeICCVersionWord(fMajor, fMinor, fBugFix)));
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutLong(1, fMajor);
    stored.PutLong(2, fMinor);
    stored.PutLong(3, fBugFix);
    if (!both) {
        stored.PutBool(4, fStoredFirst);
        stored.PutBool(5, fStoredSecond);
    }
    GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckICCProfileVersion::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    // With any other version the revisions stay as they are, and are merely published again below.
    if (version == 1) {
        int32_t word = 0;
        if (stored.GetLong(1, word)) {
            const uint32_t bits = static_cast<uint32_t>(word);
            // Undoes the decimal coding: for 0x12300000 the top nibbles 1 and 2 give 1 * 10 + 2 =
            // 12, followed by minor 3 and bug fix 0.
            fMajor = static_cast<int32_t>(((bits >> 28) & 0xF) * 10 + ((bits >> 24) & 0xF));
            fMinor = static_cast<int32_t>((bits >> 20) & 0xF);
            fBugFix = static_cast<int32_t>((bits >> 16) & 0xF);
        }
        fStoredFirst = fStoredSecond = true;
    } else if (version == 2) {
        GOVDocumentSupport::TakeLong(stored, 1, fMajor);
        GOVDocumentSupport::TakeLong(stored, 2, fMinor);
        GOVDocumentSupport::TakeLong(stored, 3, fBugFix);
        fStoredFirst = fStoredSecond = true;
    }
    UpdateParameters();
}

void GOVCheckICCProfileVersion::PublishParameters() {
    // The names must stay the same here, in UpdateParameters and in ApplyParameters, since the
    // values are matched by them.
    SetParameter(GBuffer("MajorRevision"), GValue(fMajor));
    SetParameter(GBuffer("MinorRevision"), GValue(fMinor));
    SetParameter(GBuffer("BugFixRevision"), GValue(fBugFix));
}

void GOVCheckICCProfileVersion::UpdateParameters() {
    ReplaceParameter(GBuffer("MajorRevision"), GValue(fMajor));
    ReplaceParameter(GBuffer("MinorRevision"), GValue(fMinor));
    ReplaceParameter(GBuffer("BugFixRevision"), GValue(fBugFix));
}

void GOVCheckICCProfileVersion::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "MajorRevision", fMajor);
    GOVDocumentSupport::ReadParameter(*this, "MinorRevision", fMinor);
    GOVDocumentSupport::ReadParameter(*this, "BugFixRevision", fBugFix);
}

GString GOVCheckICCProfileVersion::VersionText() const {
    std::string text = std::to_string(fMajor);
    // The text ends at the first open revision, so 2, 3, -1 reads "2.3" and 2, -1, -1 reads "2".
    if (fMinor >= 0) {
        text += "." + std::to_string(fMinor);
        if (fBugFix >= 0) text += "." + std::to_string(fBugFix);
    }
    return GString(text.c_str());
}

void GOVCheckICCProfileVersion::SetUpMessages() {
    SetMessage(kGOVICCVersionMessage);
    SetRecordText(GBuffer("ProfileVersion"), VersionText());
}

bool GOVCheckICCProfileVersion::IsNewerVersion(int32_t major, int32_t minor, int32_t bugFix) const {
    // The first revision that differs decides, and an open one ends the comparison as not newer.
    // With 2.3 and any bug fix configured, 2.3.1 passes while 2.4.0 and 3.0.0 are newer; with 2
    // and any minor, 2.4.0 passes too.
    if (major != fMajor) return major > fMajor;
    if (fMinor == -1) return false;
    if (minor != fMinor) return minor > fMinor;
    if (fBugFix == -1) return false;
    return bugFix > fBugFix;
}

GOColorSpaceResource* GOVICCBasedSpaceBeneath(GOColorSpaceResource* space) {
    // Tiling spaces are turned away before the switch, so that their type is never used to step to
    // a base.
    if (!space || space->GetTypeSet().Intersects(GOTypeSet(GOTilingColorSpace::kKind))) return nullptr;
    GOColorSpaceResource* underlying = space;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kIndexed:
        case GOColorSpaceResource::kShadingPattern:
        case GOColorSpaceResource::kUncoloredTilingPattern:
            underlying = space->GetBaseSpace();
            // An uncoloured pattern's step gives its [/Pattern base] space.
            if (underlying && underlying->GetColorSpaceType() == GOColorSpaceResource::kPatternWithBase)
                underlying = underlying->GetBaseSpace();
            break;
        default:
            break;
    }
    // One test at the end covers all the ways through the switch: a missing base or a space of
    // another type comes out as null.
    return underlying && underlying->GetColorSpaceType() == GOColorSpaceResource::kICCBased ? underlying : nullptr;
}

bool GOVCheckICCProfileVersion::IsNewer(GOColorSpaceResource* space) const {
    // The cast of a null pointer is null again, so this one test handles both a space without a
    // profile and an object of another class.
    auto* icc = dynamic_cast<GOICCSpace*>(GOVICCBasedSpaceBeneath(space));
    if (!icc) return false;
    GICCProfileReader reader(icc->GetProfileStream(), true);
    const uint32_t word = reader.GetVersion();
    // The same nibble layout as in LoadParameters: 0x04200000 is read as 4, 2, 0.
    return IsNewerVersion(static_cast<int32_t>(((word >> 28) & 0xF) * 10 + ((word >> 24) & 0xF)),
                          static_cast<int32_t>((word >> 20) & 0xF), static_cast<int32_t>((word >> 16) & 0xF));
}

void GOVCheckICCProfileVersion::Test(GOColorSpaceResource* space) {
    if (!IsNewer(space)) return;
    LogHit();
    SetFailed();
}

void GOVCheckICCProfileVersion::LogColorSpaceResource(GOColorSpaceResource* object) { Test(object); }

void GOVCheckICCProfileVersion::LogPage(GOPage* object) {
    // A page that is no transparency group has no blending space to test.
    if (object && object->IsTransparencyGroup()) Test(object->GetGroupColorSpace());
}

void GOVCheckICCProfileVersion::LogForm(GOForm* object) {
    if (object && object->IsTransparencyGroup()) Test(object->GetGroupColorSpace());
}

std::string GOVCheckICCProfileVersion::DescribeArguments() const {
    // Unlike VersionText, this shows open revisions as -1, so all three settings can be told
    // apart.
    return "(" + std::to_string(fMajor) + ", " + std::to_string(fMinor) + ", " + std::to_string(fBugFix) + ")";
}
