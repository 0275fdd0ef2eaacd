/*
 * Finds colorant names that end in a known suffix other than the one wanted. fSuffix is a position
 * in kGOVSpotSuffixes, or kNoSuffix when no suffix is wanted at all. The Select functions pass an
 * object's spaces to WrongSuffixNames, which tests the colorant names with HasWrongSuffix.
 * RenameSuffix recognises suffixes by the same rules and exchanges them, so a change to the
 * recognition has to be made in both.
 */
#include "GOVSelectSpotSuffix.h"

#include <cstring>
#include <string>

#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOImageInterface.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOVColorCounts.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSpotSuffixName = 492535;
const char* const kGOVSpotSuffixKey = "Suffix";
// The position is the code that SaveParameters stores and the parameter carries: "CV" is 0, "C" is
// 5. Reordering the entries would change the meaning of saved settings.
const char* const kGOVSpotSuffixes[GOVSelectSpotSuffix::kSuffixCount] = {"CV", "CVC", "CVU", "CVS", "CVP",
                                                                         "C",  "U",   "M",   "EC",  "PC"};

// A suffix counts only after one of these bytes. "Spot 185C" has the suffix "C", as a digit stands
// before it, but "Magic C" needs its space and "MAGIC" has no suffix, since a letter precedes the
// C.
bool GOVSpotSuffixIsSeparator(uint8_t byte) {
    return byte == ' ' || byte == '-' || byte == '_' || (byte >= '0' && byte <= '9');
}

}  // namespace

GOVSelectSpotSuffix::GOVSelectSpotSuffix(int32_t suffix) : fSuffix(suffix) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVSelectSpotSuffix::GOVSelectSpotSuffix(const GOVSelectSpotSuffix& other)
    : GOVDefaultSelect(other), fSuffix(other.fSuffix) {
    PublishParameters();
}

void GOVSelectSpotSuffix::Register() { GOVRegistry::RegisterPrototype(new GOVSelectSpotSuffix(0)); }

GOVisitorBase* GOVSelectSpotSuffix::Clone() const { return new GOVSelectSpotSuffix(*this); }

void GOVSelectSpotSuffix::GetName(GString& out) const { GStringTable::GetString(kGOVSpotSuffixName, out); }

GString GOVSelectSpotSuffix::SuffixText(int32_t suffix) {
    if (suffix < 0 || suffix >= kSuffixCount) return GString();
    return GString(kGOVSpotSuffixes[suffix]);
}

void GOVSelectSpotSuffix::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fSuffix);
    // The code itself is in key 1 either way; the version is 2 only for kNoSuffix. LoadParameters
    // reads key 1 without looking at the version.
    GOVDocumentSupport::StoreVersion(stored, fSuffix == kNoSuffix ? 2 : 1);
}

void GOVSelectSpotSuffix::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fSuffix);
    UpdateParameters();
}

void GOVSelectSpotSuffix::PublishParameters() { SetParameter(GBuffer(kGOVSpotSuffixKey), GValue(fSuffix)); }

void GOVSelectSpotSuffix::UpdateParameters() { ReplaceParameter(GBuffer(kGOVSpotSuffixKey), GValue(fSuffix)); }

void GOVSelectSpotSuffix::ApplyParameters() {
    // Starts from code 0 and not from the old value, so a read that sets nothing leaves "CV".
    fSuffix = 0;
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotSuffixKey, fSuffix);
}

// With "CV" wanted, "Spot 12 CVC" is wrong, "Spot 12 CV" is right, and "Spot 12" is not wrong
// either, since it has no known suffix. The suffixes are all letters and must follow a separator,
// so at most one can fit a name: in "Spot 12 CVC" the final "C" follows a V and is passed over.
bool GOVSelectSpotSuffix::HasWrongSuffix(const GBuffer& name) const {
    bool wrong = false;
    const int32_t length = name.Length();
    for (int32_t code = 0; code < kSuffixCount; ++code) {
        const char* suffix = kGOVSpotSuffixes[code];
        const int32_t size = static_cast<int32_t>(std::strlen(suffix));
        // At least one byte must remain before the suffix, because the separator test reads the
        // byte at length - size - 1. A colorant named just "C" therefore has no suffix.
        if (length <= size) continue;
        const uint8_t* bytes = name.Data();
        // Compared byte by byte, so case matters: "12 cv" does not end in "CV".
        if (std::memcmp(bytes + length - size, suffix, size) != 0) continue;
        if (!GOVSpotSuffixIsSeparator(bytes[length - size - 1])) continue;
        if (fSuffix == kNoSuffix) return true;
        if (code == fSuffix) return false;
        wrong = true;
    }
    return wrong;
}

// Returns true only when the name was changed. A name that already has the wanted suffix, has no
// known one, or comes with a choice out of range is left as it was.
bool GOVSelectSpotSuffix::RenameSuffix(GBuffer& name, int32_t choice) {
    if (choice < 0 || choice > kNoSuffix) return false;
    const int32_t length = name.Length();
    for (int32_t code = 0; code < kSuffixCount; ++code) {
        if (code == choice && choice != kNoSuffix) continue;
        const char* suffix = kGOVSpotSuffixes[code];
        const int32_t size = static_cast<int32_t>(std::strlen(suffix));
        if (length <= size) continue;
        const uint8_t* bytes = name.Data();
        if (std::memcmp(bytes + length - size, suffix, size) != 0) continue;
        if (!GOVSpotSuffixIsSeparator(bytes[length - size - 1])) continue;
        // Copied out before name is assigned, since bytes points into its present data. For "Spot
        // 12 CVC" the length is 11 and the size 3, so the 8 bytes "Spot 12 " remain; choice 5
        // makes it "Spot 12 C". The separator is kept.
        std::string renamed(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length - size));
        if (choice != kNoSuffix) renamed += kGOVSpotSuffixes[choice];
        name = GBuffer(renamed.data(), static_cast<int32_t>(renamed.size()));
        return true;
    }
    return false;
}

bool GOVSelectSpotSuffix::WrongSuffixNames(GOColorSpaceResource* space, GTable<GBuffer>& out) const {
    // Emptied before any early return, so the table never shows names of an earlier space and
    // callers may reuse one table.
    out.RemoveAll();
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    const int32_t type = base->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(base);
    if (!special) return false;
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i)
        if (HasWrongSuffix(names[i])) out.Append(names[i]);
    return !out.IsEmpty();
}

bool GOVSelectSpotSuffix::SelectPath(GOPath* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    GTable<GBuffer> names;
    // Stops at the first space with a wrong suffix; the collected names are not used here, only
    // whether there are any.
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (WrongSuffixNames(spaces[i], names)) return true;
    return false;
}

bool GOVSelectSpotSuffix::SelectText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, true);
    GTable<GBuffer> names;
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (WrongSuffixNames(spaces[i], names)) return true;
    return false;
}

bool GOVSelectSpotSuffix::SelectImageBase(GOImageInterface* object) {
    GTable<GBuffer> names;
    return object && WrongSuffixNames(object->GetColorSpace(), names);
}

bool GOVSelectSpotSuffix::SelectShading(GOShading* object) {
    GTable<GBuffer> names;
    return object && WrongSuffixNames(object->GetColorSpace(), names);
}
