/*
 * Judges colour spaces by their colorants, either by kind when fSelectAll is set or by comparing
 * names. The name is held in three connected parts: the bytes in fColorName, the readings derived
 * from them, and fVerdicts, a memo of answers per colorant. SetColorName renews all three
 * together, so loading and applying parameters go through it. The Select functions only gather an
 * object's spaces and pass them to MatchesSpace.
 */
#include "GOVSelectSpotColor.h"

#include "GAValueUtilities.h"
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
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSpotColorName = 410140;
constexpr int32_t kGOVSpotColorAll = 410141;
constexpr int32_t kGOVSpotColorNamed = 410142;
const char* const kGOVSpotColorKeyName = "ColorName";
const char* const kGOVSpotColorKeyAll = "SelectAll";
// The answers kept per colorant name; a file with more names than this is
// still judged, only without the memo.
constexpr int32_t kGOVSpotColorMaxVerdicts = 4096;

}  // namespace

GOVSelectSpotColor::GOVSelectSpotColor() : fSelectAll(true) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

GOVSelectSpotColor::GOVSelectSpotColor(const GString& name) : fSelectAll(false) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetColorName(name);
}

// The readings are copied because they belong to the copied name. The memo is not: the copy starts
// with an empty one and fills it as it meets colorants.
GOVSelectSpotColor::GOVSelectSpotColor(const GOVSelectSpotColor& other)
    : GOVDefaultSelect(other),
      fColorName(other.fColorName),
      fSelectAll(other.fSelectAll),
      fReadings(other.fReadings) {
    PublishParameters();
}

void GOVSelectSpotColor::Register() { GOVRegistry::RegisterPrototype(new GOVSelectSpotColor()); }

GOVisitorBase* GOVSelectSpotColor::Clone() const { return new GOVSelectSpotColor(*this); }

void GOVSelectSpotColor::GetName(GString& out) const { GStringTable::GetString(kGOVSpotColorName, out); }

void GOVSelectSpotColor::GetDescription(GString& out) const {
    if (fSelectAll)
        GStringTable::GetString(kGOVSpotColorAll, out);
    else
        out = GOVDocumentSupport::FormatText(kGOVSpotColorNamed, GetColorNameText());
}

GString GOVSelectSpotColor::TextOfName(const GBuffer& name) {
    // UTF-8 is tried first, and PDF text is the fallback. The bytes C3 A9 are valid UTF-8 and read
    // as é; a lone E9 is not, and is decoded as PDF text, where it is é too. NameOfText turns
    // either result into C3 A9.
    if (GIsValidInEncoding(name, GUTF8Encoding::Instance())) return GString(name, GUTF8Encoding::Instance());
    GString text;
    DecodePDFTextString(name, text);
    return text;
}

GBuffer GOVSelectSpotColor::NameOfText(const GString& text) {
    return GBufferFromStdString(text.ToStdString(GUTF8Encoding::Instance()));
}

GString GOVSelectSpotColor::GetColorNameText() const { return TextOfName(fColorName); }

void GOVSelectSpotColor::SetColorName(const GString& name) {
    fColorName = NameOfText(name);
    // Must follow the assignment above, as the readings are made from the new bytes.
    GOGetSpotNameReadings(fColorName, fReadings);
    // The remembered answers were given for the old name and would be wrong for the new one.
    fVerdicts = GDict<GBuffer, bool>();
}

void GOVSelectSpotColor::SaveParameters(GOValueDict& stored) {
    stored.PutBytes(1, fColorName, true);
    stored.PutBool(2, fSelectAll);
}

void GOVSelectSpotColor::LoadParameters(const GOValueDict& stored) {
    GBuffer name = fColorName;
    // Going through text turns a name stored in another encoding into UTF-8 bytes. Without key 1
    // the present name is kept, with its readings and memo.
    if (stored.GetBytes(1, name)) SetColorName(TextOfName(name));
    fSelectAll = false;
    if (stored.Has(2)) stored.GetBool(2, fSelectAll);
    UpdateParameters();
}

void GOVSelectSpotColor::PublishParameters() {
    SetParameter(GBuffer(kGOVSpotColorKeyName), GValue(GetColorNameText()));
    SetParameter(GBuffer(kGOVSpotColorKeyAll), GValue(fSelectAll));
}

void GOVSelectSpotColor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSpotColorKeyName), GValue(GetColorNameText()));
    ReplaceParameter(GBuffer(kGOVSpotColorKeyAll), GValue(fSelectAll));
}

void GOVSelectSpotColor::ApplyParameters() {
    GString name;
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotColorKeyName, name);
    // Set through SetColorName and not by assignment, so that the readings follow a name edited in
    // the parameters.
    SetColorName(name);
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotColorKeyAll, fSelectAll);
}

// Not const, because a first meeting with a colorant is recorded in the memo. Switching fSelectAll
// needs no reset of the memo: it holds answers of the name comparison only.
bool GOVSelectSpotColor::MatchesColorant(const GBuffer& colorant) {
    bool verdict = false;
    if (fVerdicts.Get(colorant, verdict)) return verdict;
    verdict = GOSpotNameMatchesReadings(colorant, fColorName, fReadings);
    // Past the limit new names are compared again at each meeting, while those already in the memo
    // are still answered from it.
    if (fVerdicts.Count() < kGOVSpotColorMaxVerdicts) fVerdicts.Set(colorant, verdict);
    return verdict;
}

bool GOVSelectSpotColor::MatchesSpace(GOColorSpaceResource* space) {
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    const int32_t type = base->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(base);
    if (!special) return false;
    // Selecting all ignores the name and asks for kinds: either of the two bits is enough, so a
    // DeviceN space that mixes process colorants with one spot colorant is selected.
    if (fSelectAll) return (GOGetColorantKinds(special) & (kGOColorantAll | kGOColorantSpot)) != 0;
    GTable<GBuffer> names;
    // A DeviceN space can have several colorants, and one that matches selects the whole space.
    special->GetColorantNames(names);
    for (int32_t i = 0; i < names.Count(); ++i)
        if (MatchesColorant(names[i])) return true;
    return false;
}

bool GOVSelectSpotColor::SelectPath(GOPath* object) {
    // The path is selected as soon as one of its paint spaces matches; the remaining ones are not
    // examined.
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, false);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVSelectSpotColor::SelectText(GOText* object) {
    const GTable<GOColorSpaceResource*> spaces = GOVColorCounts::PaintSpaces(object, false);
    for (int32_t i = 0; i < spaces.Count(); ++i)
        if (MatchesSpace(spaces[i])) return true;
    return false;
}

bool GOVSelectSpotColor::SelectImageBase(GOImageInterface* object) {
    // A null object gives false before its space is asked for, and a null space gives false in
    // MatchesSpace.
    return object && MatchesSpace(object->GetColorSpace());
}

bool GOVSelectSpotColor::SelectShading(GOShading* object) { return object && MatchesSpace(object->GetColorSpace()); }
