/*
 * Turns spot colours of text, paths, images and shadings into DeviceCMYK. Each Change method asks
 * IsSpotToConvert for the alternate space and the spot names, runs the conversion through
 * GOVSpotColorUnderAlternate, and ends in ReportSpotConversion. The names and the two changed
 * flags are members shared by these steps, so names must be gathered before converting and flags
 * set before reporting. Text, paths and images are converted through the object itself, while a
 * shading resource is replaced by a new one.
 */
#include "GOVChangeSpotColor.h"

#include <memory>
#include <type_traits>

#include "GAObject.h"
#include "GOCMMOffConversions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GODBInterpreter.h"
#include "GOImageConversion.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOShadingConversion.h"
#include "GOShadingResource.h"
#include "GOSoftMaskContent.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVChangeConvertColor.h"
#include "GOVColorCounts.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPlatformEncoding.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"
#include "GOColorSpaceFunctions.h"

namespace {

constexpr int32_t kGOVSpotColorName = 410590;
constexpr int32_t kGOVSpotColorMessage = 4301096;
constexpr int32_t kGOVSpotColorLine = 301096;
constexpr uint32_t kGOVSpotColorCategory = 0x1000u;
constexpr int32_t kGOVSpotColorKeyRestricted = 1;
const char* const kGOVSpotColorParameter = "IfAlternateIsCMYKOrGray";
const char* const kGOVSpotColorNames = "ActualSpotColor";

// Runs the conversion with colour management off when the spot's alternate
// is DeviceCMYK, so that its alternate values are taken as they stand; the
// level closes on every way out.
template <class Convert>
auto GOVSpotColorUnderAlternate(GOColorSpaceResource* alternate, Convert convert) {
    // Stays empty for a missing alternate or one of another type, and the conversion then runs
    // under the settings in force. Otherwise the level lives until convert has returned.
    std::unique_ptr<GOCMMOffLevel> off;
    if (alternate && alternate->GetColorSpaceType() == GOColorSpaceResource::kDeviceCMYK) off.reset(new GOCMMOffLevel());
    return convert();
}

}  // namespace

GOVChangeSpotColor::GOVChangeSpotColor(bool ifAlternateIsCMYKOrGray) : fRestricted(ifAlternateIsCMYKOrGray) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    // Soft mask content is taken back out of the broad content set added above.
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVSpotColorCategory);
}

// The flags and name tables are not listed, so they start from their defaults. A new setting has
// to be added to this list, or a clone would silently lose it.
GOVChangeSpotColor::GOVChangeSpotColor(const GOVChangeSpotColor& other)
    : GOVDefaultChange(other), fRestricted(other.fRestricted) {}

GOVChangeSpotColor::~GOVChangeSpotColor() = default;

void GOVChangeSpotColor::Register() { GOVRegistry::RegisterPrototype(new GOVChangeSpotColor(false)); }

GOVisitorBase* GOVChangeSpotColor::Clone() const {
    GOVChangeSpotColor* clone = new GOVChangeSpotColor(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeSpotColor::GetName(GString& out) const { GStringTable::GetString(kGOVSpotColorName, out); }

void GOVChangeSpotColor::SaveParameters(GOValueDict& stored) {
    if (fRestricted) stored.PutBool(kGOVSpotColorKeyRestricted, true);
    GOVDocumentSupport::StoreVersion(stored, fRestricted ? 2 : 1);
}

void GOVChangeSpotColor::LoadParameters(const GOValueDict& stored) {
    // Cleared first, so a restriction held from before cannot survive loading. The key is read
    // only from version 2, the version SaveParameters writes when the restriction is on.
    fRestricted = false;
    if (GetStoredVersion(stored) == 2) stored.GetBool(kGOVSpotColorKeyRestricted, fRestricted);
    UpdateParameters();
}

void GOVChangeSpotColor::PublishParameters() { SetParameter(GBuffer(kGOVSpotColorParameter), GValue(fRestricted)); }

void GOVChangeSpotColor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSpotColorParameter), GValue(fRestricted));
}

void GOVChangeSpotColor::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotColorParameter, fRestricted);
}

void GOVChangeSpotColor::SetUpMessages() { SetMessage(kGOVSpotColorMessage); }

bool GOVChangeSpotColor::WriteRecordReport(XAReportRecordCursor& record) {
    GBuffer names;
    record.GetBytes(17, names);
    const GString text =
        GOVDocumentSupport::FormatText(kGOVSpotColorLine, GString(names, GPlatformEncoding::Default()));
    // Without an interpreter no line is written, yet the record still counts as handled.
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
        interpreter->WriteCountedObjectLine(GOVDocumentSupport::FixWord(record), text, object.count, 1, object.page,
                                            object.box, 0);
    }
    return true;
}

bool GOVChangeSpotColor::IsSpotToConvert(GOColorSpaceResource* space, GOColorSpaceResource*& alternate,
                                         GTable<GString>& names) const {
    // Both results are reset before the first early return. On a false result the names are empty,
    // but the alternate may already be set, so callers may use it only after a true result.
    names.RemoveAll();
    alternate = nullptr;
    // An Indexed space is judged by its base, one step down. The null test below covers both a
    // missing space and a missing base.
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed) space = space->GetBaseSpace();
    if (!space) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type != GOColorSpaceResource::kSeparation && type != GOColorSpaceResource::kDeviceN) return false;
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return false;
    alternate = special->GetAlternateSpace();
    if (fRestricted) {
        const int32_t kind = alternate ? alternate->GetColorSpaceType() : 0;
        if (kind != GOColorSpaceResource::kDeviceCMYK && kind != GOColorSpaceResource::kDeviceGray) return false;
    }
    GTable<GBuffer> colorants;
    special->GetColorantNames(colorants);
    // Only spot colorants are collected: a DeviceN space with one process and one spot colorant
    // yields one name. A space with none yields an empty list and is not converted.
    for (int32_t i = 0; i < colorants.Count(); ++i)
        if (GOGetColorantKind(colorants[i]) == kGOColorantSpot) names.Append(GOVColorCounts::NameText(colorants[i]));
    return !names.IsEmpty();
}

// Joins the names of the changed sides, fill first, into one hit. If the fill uses "Gold" and the
// stroke "Silver" but only the stroke was converted, the hit names "Silver" alone.
void GOVChangeSpotColor::ReportSpotConversion() {
    if (!fFillChanged && !fStrokeChanged) return;
    GTable<GString> names;
    if (fFillChanged) names.AppendRange(fFillNames.Data(), fFillNames.Count());
    if (fStrokeChanged) names.AppendRange(fStrokeNames.Data(), fStrokeNames.Count());
    // Needed because ChangeColors writes a side's flag only when that side is painted with a spot
    // to convert. A flag left true would make the next element report a change it never had.
    fFillChanged = fStrokeChanged = false;
    GOVColorCounts::LogHitWithNames(*this, kGOVSpotColorNames, names);
}

template <class Element>
int32_t GOVChangeSpotColor::ChangeColors(Element* element) {
    if (!element) return 0;
    GOProcessingStrategy* strategy = GetWalkStrategy();
    // Remembers whether the walk replaced something for this element, so that 3 is returned even
    // when nothing is converted here.
    const bool replaced = strategy && strategy->TakeReplaced();
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    GOColorSpaceResource* alternate = nullptr;
    // The names are read before converting, since afterwards the fill colour no longer refers to
    // the spot space.
    if (element->IsFilled() && IsSpotToConvert(element->GetFillColor().GetColorSpace(), alternate, fFillNames))
        fFillChanged = GOVSpotColorUnderAlternate(
            alternate, [&] { return GOVChangeConvertColor::ConvertElementColor(element, cmyk, true); });
    // Reuses the alternate variable, which is free again because the fill's conversion has
    // finished. Each side thus has colour management switched by its own alternate.
    if (element->IsStroked() && IsSpotToConvert(element->GetStrokeColor().GetColorSpace(), alternate, fStrokeNames))
        fStrokeChanged = GOVSpotColorUnderAlternate(
            alternate, [&] { return GOVChangeConvertColor::ConvertElementColor(element, cmyk, false); });
    if (fFillChanged || fStrokeChanged) {
        ReportSpotConversion();
        return 3;
    }
    return replaced ? 3 : 0;
}

int32_t GOVChangeSpotColor::ChangeText(GOText* object) { return ChangeColors(object); }
int32_t GOVChangeSpotColor::ChangePath(GOPath* object) { return ChangeColors(object); }

int32_t GOVChangeSpotColor::ChangeImageInterface(GOImageInterface* object) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    const bool replaced = strategy && strategy->TakeReplaced();
    if (!object) return 0;
    GOColorSpaceResource* alternate = nullptr;
    // An image mask carries no colours of its own and is painted in its mask colour, so the space
    // comes from there. Images and shadings use the fill's names and flag.
    GOColorSpaceResource* space = object->IsImageMask() ? object->GetMaskColor().GetColorSpace() : object->GetColorSpace();
    if (IsSpotToConvert(space, alternate, fFillNames)) {
        GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
        // When the conversion reports no change, the flag stays false, nothing is logged, and only
        // an earlier replacement can still give 3.
        if (GOVSpotColorUnderAlternate(alternate, [&] { return ConvertImage(object, cmyk); })) {
            fFillChanged = true;
            ReportSpotConversion();
            return 3;
        }
    }
    return replaced ? 3 : 0;
}

int32_t GOVChangeSpotColor::ChangeShadingResource(GOShadingResource* object) {
    if (!object) return 0;
    GOColorSpaceResource* alternate = nullptr;
    if (!IsSpotToConvert(object->GetColorSpace(), alternate, fFillNames)) return 0;
    GOColorSpaceResource* cmyk = GOObjectFactory::GetInstance()->GetDeviceCMYKSpace();
    GAObject made;
    // The true returned here tells nothing; the outcome is read from the object in made.
    GOVSpotColorUnderAlternate(alternate, [&] {
        ConvertShadingResource(made, *object, cmyk);
        return true;
    });
    // An invalid object, a null object or the very same object all mean that no new shading was
    // made. Going on would log a hit for an unchanged shading.
    if (!made.IsValid() || made.GetType() == kGANull || made.IsSameObject(object->GetObject())) return 0;
    GSharedObject<GOResource> resource(GOObjectFactory::GetInstance()->CreateShadingResource(made));
    if (!resource) return 0;
    // Comes only after the new resource is known to exist, so a failed creation leaves the old
    // shading in use and logs nothing.
    GetWalkStrategy()->ReplaceResource(object, resource.Get(), false);
    fFillChanged = true;
    ReportSpotConversion();
    return 3;
}
