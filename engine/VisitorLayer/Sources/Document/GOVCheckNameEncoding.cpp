/*
 * Tests the bytes of names for valid UTF-8 and logs a hit for what fails. fNameType picks one
 * family of names, and each Log method does nothing unless its own family is set. Texts go to
 * TestFont or TestPainted, paths to TestPainted, and shadings and images straight to TestSpace,
 * which gets its number of hits from CountInvalidColorants. Structure types are handled in
 * LogDocument by a walk over the tree. The type lives in the field and in the "NameType"
 * parameter: publishing and updating copy the field out, ApplyParameters copies the parameter
 * back.
 */
#include "GOVCheckNameEncoding.h"

#include <set>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAObject.h"
#include "GName.h"
#include "GOClipText.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GODocument.h"
#include "GOFontResource.h"
#include "GOGraphicsState.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVTransparencyFacts.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVNameEncName = 405010;
constexpr int32_t kGOVNameEncDescription = 405011;
// Indexed by fNameType, as is kGOVNameEncTypeWords, so the order has to follow the NameType enum.
constexpr int32_t kGOVNameEncFamilies[3] = {405012, 405013, 405014};
constexpr int32_t kGOVNameEncMessage = 4310225;
constexpr int32_t kGOVNameEncTypeWords[3] = {4310226, 4310227, 4310228};
constexpr uint32_t kGOVNameEncCategory = 0xe3fe3000u;
// Base spaces are followed this many steps at most: a pattern whose base
// leads back to itself ends here.
constexpr int32_t kGOVNameEncMaxBaseSteps = 16;
// A structure tree deeper than this is not followed further down.
constexpr int32_t kGOVNameEncMaxDepth = 4096;

// Kids that are marked-content or object references are no elements.
bool GOVNameEncIsReference(const GADict& kid) {
    return GOVDocumentSupport::NameEntryIs(kid, "Type", "MCR") || GOVDocumentSupport::NameEntryIs(kid, "Type", "OBJR");
}

// The element dictionaries under a "K" value, in order.
void GOVNameEncKids(const GAObject& k, std::vector<GAObject>& out) {
    // "K" holds either one kid or an array of kids. Numbers and other types match neither branch
    // and add nothing, so an array of a number and an element dictionary yields one entry.
    if (k.GetType() == kGADict) {
        if (!GOVNameEncIsReference(GADict(k))) out.push_back(k);
    } else if (k.GetType() == kGAArray) {
        const GAArray array(k);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject element;
            array.Get(element, i);
            if (element.GetType() == kGADict && !GOVNameEncIsReference(GADict(element))) out.push_back(element);
        }
    }
}

}  // namespace

GOVCheckNameEncoding::GOVCheckNameEncoding(int32_t nameType) : fNameType(nameType) {
    // The content types are added whatever nameType is; LoadParameters and ApplyParameters can
    // change the type later and leave the strategy alone.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVNameEncCategory);
}

void GOVCheckNameEncoding::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNameEncoding(kFontNames)); }

GOVisitorBase* GOVCheckNameEncoding::Clone() const {
    GOVCheckNameEncoding* clone = new GOVCheckNameEncoding(*this);
    // Sets the parameter of the clone from the clone's own field.
    clone->PublishParameters();
    return clone;
}

void GOVCheckNameEncoding::GetName(GString& out) const { GStringTable::GetString(kGOVNameEncName, out); }

void GOVCheckNameEncoding::GetDescription(GString& out) const {
    // The type can come unchecked from stored data or a parameter, so it is tested before it
    // indexes the table; other values give an empty description.
    if (fNameType < 0 || fNameType > 2) {
        out = GString();
        return;
    }
    out = GOVDocumentSupport::FormatText(kGOVNameEncDescription, GStringTable::GetString(kGOVNameEncFamilies[fNameType]));
}

void GOVCheckNameEncoding::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fNameType);
    if (fNameType == kFontNames || fNameType == kSeparationNames) GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVCheckNameEncoding::LoadParameters(const GOValueDict& stored) {
    // A value outside 0 to 2 is kept as it is. No Log method matches it, so such a check reports
    // nothing.
    GOVDocumentSupport::LoadLong(stored, 1, fNameType);
    UpdateParameters();
}

void GOVCheckNameEncoding::PublishParameters() { SetParameter(GBuffer("NameType"), GValue(fNameType)); }
void GOVCheckNameEncoding::UpdateParameters() { ReplaceParameter(GBuffer("NameType"), GValue(fNameType)); }

void GOVCheckNameEncoding::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("NameType"));
    // The reset comes before the lookup is tested, so a missing parameter gives 0 too.
    fNameType = 0;
    if (value && value->GetType() == GValueTypeOf<int32_t>::kType) value->GetValue(fNameType);
}

void GOVCheckNameEncoding::SetUpMessages() {
    SetMessage(kGOVNameEncMessage);
    if (fNameType >= 0 && fNameType <= 2) SetRecordValue(GBuffer("NameType"), kGOVNameEncTypeWords[fNameType]);
}

bool GOVCheckNameEncoding::IsValidName(const GBuffer& bytes) {
    return GIsValidInEncoding(bytes, GUTF8Encoding::Instance());
}

int32_t GOVCheckNameEncoding::CountInvalidColorants(GOColorSpaceResource* space) {
    // An indexed space over a separation takes two steps: step 0 moves to the base, step 1 counts
    // its names. A null space or null base ends the loop with 0.
    for (int32_t step = 0; space && step < kGOVNameEncMaxBaseSteps; ++step) {
        const int32_t family = space->GetColorSpaceType();
        if (family == GOColorSpaceResource::kSeparation || family == GOColorSpaceResource::kDeviceN) {
            auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
            if (!special) return 0;
            GTable<GBuffer> names;
            special->GetColorantNames(names);
            int32_t invalid = 0;
            // Counts each failing entry of the table, so three names of which two are invalid give
            // 2 and later two hits.
            for (int32_t i = 0; i < names.Count(); ++i)
                if (!IsValidName(names[i])) ++invalid;
            return invalid;
        }
        // Only these three families lead on to a base space; any other has no colourant names to
        // test and gives 0.
        if (family != GOColorSpaceResource::kIndexed && family != GOColorSpaceResource::kShadingPattern &&
            family != GOColorSpaceResource::kUncoloredTilingPattern)
            return 0;
        GOColorSpaceResource* base = space->GetBaseSpace();
        // Catches a space that is its own base at once; longer loops run until the step limit.
        if (base == space) return 0;
        space = base;
    }
    return 0;
}

bool GOVCheckNameEncoding::HasInvalidStructureType(const GADict& root) {
    if (!root.IsValid()) return false;
    GAObject k;
    root.Get(k, GName("K"));
    std::vector<GAObject> starts;
    GOVNameEncKids(k, starts);
    // Depth first in order, without recursion; each dictionary once, so a
    // "K" that leads back up ends.
    std::vector<std::pair<GAObject, int32_t>> stack;
    // Pushed in reverse so that the first kid is popped first. With kids A and B, A is on top, and
    // the kids of A then land above B and are tested before it.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) stack.emplace_back(*it, 0);
    std::set<const GAObjectImp*> seen;
    // seen stores bare addresses only; kept holds the handles of the visited objects until the
    // walk ends.
    std::vector<GAObject> kept;
    while (!stack.empty()) {
        const std::pair<GAObject, int32_t> top = stack.back();
        stack.pop_back();
        if (!seen.insert(top.first.GetObjectImp()).second) continue;
        kept.push_back(top.first);
        const GADict element(top.first);
        GAName type;
        element.GetName(type, GName("S"));
        GBuffer bytes;
        type.GetString(bytes);
        if (!IsValidName(bytes)) return true;
        // An element at the depth limit has had its own type tested by now; only its kids are left
        // out.
        if (top.second >= kGOVNameEncMaxDepth) continue;
        GAObject kids;
        element.Get(kids, GName("K"));
        std::vector<GAObject> below;
        GOVNameEncKids(kids, below);
        for (auto it = below.rbegin(); it != below.rend(); ++it) stack.emplace_back(*it, top.second + 1);
    }
    return false;
}

void GOVCheckNameEncoding::LogDocument(GODocument* object) {
    if (!object || fNameType != kStructureTypeNames) return;
    GADict catalog;
    object->GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return;
    GAObject root;
    catalog.Get(root, GName("StructTreeRoot"));
    // The type is tested before the object is taken as a dictionary, so a catalog without a
    // structure tree ends here without a hit.
    if (root.GetType() != kGADict || !HasInvalidStructureType(GADict(root))) return;
    LogHit();
    SetFailed();
}

// Type 3 fonts are judged by "Name", all others by "BaseFont". A font without that entry, or with
// one that is no name, is passed over. The test runs per text object, so one bad font can give
// many hits.
void GOVCheckNameEncoding::TestFont(GOTextBase* text) {
    GOFontResource* font = text ? text->GetFont() : nullptr;
    if (!font || font->GetObject().GetType() != kGADict) return;
    const GADict dict(font->GetObject());
    GAObject name;
    dict.Get(name, GName(font->IsType3() ? "Name" : "BaseFont"));
    if (name.GetType() != kGAName) return;
    GBuffer bytes;
    GAName(name).GetString(bytes);
    if (IsValidName(bytes)) return;
    LogHit();
    SetFailed();
}

void GOVCheckNameEncoding::TestSpace(GOColorSpaceResource* space) {
    for (int32_t i = CountInvalidColorants(space); i > 0; --i) {
        LogHit();
        SetFailed();
    }
}

// Tests only the colours the element really paints with, since the graphics state also holds a
// colour for the unused part. An element filled and stroked in the same space with one invalid
// name gives two hits.
void GOVCheckNameEncoding::TestPainted(GOElement* element) {
    bool fill = false, stroke = false;
    GOVTransparencyFacts::PaintedParts(element, fill, stroke);
    if (!fill && !stroke) return;
    GOGraphicsState state;
    element->GetGraphicsState(state);
    if (fill) TestSpace(state.GetFillColor().GetColorSpace());
    if (stroke) TestSpace(state.GetStrokeColor().GetColorSpace());
}

void GOVCheckNameEncoding::LogText(GOText* object) {
    if (!object) return;
    if (fNameType == kFontNames) TestFont(object);
    if (fNameType == kSeparationNames) TestPainted(object);
}

// Clipping text is tested for its font only; the colour test is left to LogText.
void GOVCheckNameEncoding::LogClipText(GOClipText* object) {
    if (object && fNameType == kFontNames) TestFont(object);
}

void GOVCheckNameEncoding::LogPath(GOPath* object) {
    if (object && fNameType == kSeparationNames) TestPainted(object);
}

void GOVCheckNameEncoding::LogShading(GOShading* object) {
    // No null test is needed for the space, as CountInvalidColorants returns 0 for null.
    if (object && fNameType == kSeparationNames) TestSpace(object->GetColorSpace());
}

void GOVCheckNameEncoding::LogImage(GOImage* object) {
    if (object && fNameType == kSeparationNames) TestSpace(object->GetColorSpace());
}

void GOVCheckNameEncoding::LogInlineImage(GOInlineImage* object) {
    if (object && fNameType == kSeparationNames) TestSpace(object->GetColorSpace());
}
