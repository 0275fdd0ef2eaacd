/*
 * Snaps page colours to a set of allowed entries. Path, text and stencil mask colours are tested
 * by ColorInSet and, when outside the set, replaced by what SnapColor finds; images and shadings
 * are converted whole into the one space that ImageTargetSpace gives. A colour without a colour
 * space, or a null target, means nothing suitable was found, and the object then stays as it is.
 * The Lab space and the converted images are kept for one run, between PrepareRun and FinishRun. A
 * visit returns 3 for a change and 0 otherwise.
 */
#include "GOVChangeColorSet.h"

#include <cstdio>
#include <memory>

#include "GADoc.h"
#include "GCColorManipulation.h"
#include "GAObject.h"
#include "GOCMMOffConversions.h"
#include "GODBInterpreter.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVColorSetName = 492800;
constexpr int32_t kGOVColorSetMessage = 4308503;
constexpr int32_t kGOVColorSetReport = 308503;
constexpr uint32_t kGOVColorSetCategory = 4096u;
constexpr int32_t kGOVColorSetEveryContent = 85;
constexpr int32_t kGOVColorSetShadingResource = 42;
constexpr int32_t kGOVColorSetSoftMaskContent = 10;
constexpr int32_t kGOVColorSetImageMasks = 4;

// A null space reads as type 0, so the switches below can take a space without a null check of
// their own.
int32_t GOVCSType(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// Spaces made during a run go into the document being processed; with no current document the
// scratch document takes its place.
GADoc GOVCSCurrentDoc() {
    GODocument* document = GOContext::CurrentDocument();
    return document ? document->GetGADoc() : GADoc::GetScratchDoc();
}

// The CMYK values of a colour's value.
bool GOVCSInks(const GOColorSpec& color, double inks[4]) {
    if (!color.GetValue()) return false;
    GTable<double> values;
    color.GetValue()->AppendComponents(values);
    // Fewer than four components cannot be read as CMYK. ColorInSet treats that failure as
    // allowed, so such a colour is left alone. Components past the fourth are ignored.
    if (values.Count() < 4) return false;
    for (int32_t i = 0; i < 4; ++i) inks[i] = values[i];
    return true;
}

}  // namespace

// A new instance allows black and sends images to DeviceGray (-1), with no entries yet.
GOVChangeColorSet::GOVChangeColorSet() : fAllowBlack(true), fImages(-1) {
    GOTypeSet kinds(kGOVColorSetEveryContent);
    kinds |= GOTypeSet(kGOVColorSetShadingResource);
    GetStrategy().AddTypes(kinds);
    // The removal follows both additions; done earlier, an added set that covers this type would
    // bring it back.
    GetStrategy().RemoveTypes(GOTypeSet(kGOVColorSetSoftMaskContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVColorSetCategory);
}

// The Lab space belongs to the run that made it.
GOVChangeColorSet::GOVChangeColorSet(const GOVChangeColorSet& other)
    : GOVDefaultChange(other), fAllowBlack(other.fAllowBlack), fColors(other.fColors), fImages(other.fImages) {}

void GOVChangeColorSet::Register() { GOVRegistry::RegisterPrototype(new GOVChangeColorSet()); }

// The copy constructor does not publish parameters, so the copy's own values are published here.
GOVisitorBase* GOVChangeColorSet::Clone() const {
    GOVChangeColorSet* clone = new GOVChangeColorSet(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeColorSet::GetName(GString& out) const { GStringTable::GetString(kGOVColorSetName, out); }
void GOVChangeColorSet::GetDescription(GString& out) const { GetName(out); }

void GOVChangeColorSet::SaveParameters(GOValueDict& stored) { GOColorSet::Save(stored, fAllowBlack, fImages, fColors); }

void GOVChangeColorSet::LoadParameters(const GOValueDict& stored) {
    GOColorSet::Load(stored, fAllowBlack, fImages, fColors);
    // The published parameters have to follow the loaded values, or a later ApplyParameters would
    // read the old ones back over them.
    UpdateParameters();
}

// Only the black setting and the image target are parameters. The entries are not, so
// ApplyParameters leaves them alone; they arrive through LoadParameters or AddEntry.
void GOVChangeColorSet::PublishParameters() {
    SetParameter(GBuffer("AllowBlack"), GValue(fAllowBlack));
    SetParameter(GBuffer("Images"), GValue(fImages));
}

void GOVChangeColorSet::UpdateParameters() {
    ReplaceParameter(GBuffer("AllowBlack"), GValue(fAllowBlack));
    ReplaceParameter(GBuffer("Images"), GValue(fImages));
}

void GOVChangeColorSet::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "AllowBlack", fAllowBlack);
    GOVDocumentSupport::ReadParameter(*this, "Images", fImages);
}

void GOVChangeColorSet::SetUpMessages() { SetMessage(kGOVColorSetMessage); }

bool GOVChangeColorSet::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without an interpreter there is nowhere to log to; the record still counts as handled.
    if (!interpreter) return true;
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->LogObjectMessage(GODBInterpreter::kSeverityFixed, kGOVColorSetReport, object.count, 1, object.page,
                                  object.box, 0);
    return true;
}

// Clears what FinishRun also clears, so a run that did not reach its end cannot hand converted
// images or a Lab space to the next one.
void GOVChangeColorSet::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fLab = nullptr;
    fImageCache.clear();
}

void GOVChangeColorSet::FinishRun() {
    // The entries serve the next run as well; the spaces they made belong
    // to this run's document.
    fLab = nullptr;
    fImageCache.clear();
    for (int32_t i = 0; i < fColors.Count(); ++i) fColors[i].DropSpotColorSpace();
    GOVDefaultChange::FinishRun();
}

// Made on first use and then shared by colour, image and shading conversions until the run state
// is dropped. Null when there is no object factory.
GOColorSpaceResource* GOVChangeColorSet::LabSpace() {
    if (!fLab) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (factory) fLab = factory->CreateDefaultLabSpace(GADoc::GetScratchDoc());
    }
    return fLab.Get();
}

std::string GOVChangeColorSet::DescribeArguments() const {
    std::vector<GOColorSetEntry> entries;
    for (int32_t i = 0; i < fColors.Count(); ++i) entries.push_back(fColors[i]);
    return "()" + GOColorSet::Describe(fAllowBlack, fImages, entries);
}

// Decides by the resolved base colour. Anything that cannot be judged (no base colour, no space,
// unreadable inks) counts as in the set, so that it is not changed blindly.
bool GOVChangeColorSet::ColorInSet(const GOColorSpec& color) {
    const int32_t kind = GOVCSType(color.GetColorSpace());
    // These patterns carry no single colour to compare, so they pass. An uncoloured tiling pattern
    // has a type of its own and goes on to be judged by its base colour.
    if (kind == GOColorSpaceResource::kShadingPattern || kind == GOColorSpaceResource::kTilingPattern) return true;
    std::unique_ptr<GOColorSpec> direct(color.ResolveBaseColor());
    if (!direct || !direct->HasColorSpace()) return true;
    GOColorSpaceResource* space = direct->GetColorSpace();
    switch (GOVCSType(space)) {
        // Only the space is handed over, not the tint, so a matching spot passes at 20 percent as
        // well as at 100.
        case GOColorSpaceResource::kSeparation: return GOColorSet::MatchesSpot(space, fColors);
        case GOColorSpaceResource::kDeviceCMYK: {
            double inks[4];
            if (!GOVCSInks(*direct, inks)) return true;
            return GOColorSet::MatchesProcess(inks[0], inks[1], inks[2], inks[3], fAllowBlack, fColors);
        }
        // The gray value plays no part: with black allowed every DeviceGray colour passes, and
        // without it even 0 is snapped.
        case GOColorSpaceResource::kDeviceGray: return fAllowBlack;
        // Other types are outside the set whatever they look like; a DeviceRGB colour that appears
        // identical to an entry is still snapped.
        default: return false;
    }
}

// Works on the base colour, as ColorInSet does, and returns a colour without a space when there is
// nothing to convert or no nearest tint. Callers must test HasColorSpace before they set the
// result.
GOColorSpec GOVChangeColorSet::SnapColor(const GOColorSpec& color, int32_t category, bool stroke) {
    std::unique_ptr<GOColorSpec> direct(color.ResolveBaseColor());
    if (!direct || !direct->HasColorSpace() || !direct->GetValue()) return GOColorSpec();
    GOColorSet::ConversionOptions options;
    options.category = category;
    options.sourceFlag = stroke ? 0 : 1;
    // Missing profiles are errors only where colour management is on.
    options.strict = GCColorManipulation::Instance().IsColorManaged(category);
    GOColorSpec snapped =
        GOColorSet::FindNearest(*direct, options, fAllowBlack, fColors, LabSpace(), GOVCSCurrentDoc());
    if (!snapped.HasColorSpace()) return snapped;
    GOColorSpaceResource* space = color.GetColorSpace();
    // An uncoloured tiling pattern takes its colour through a Pattern space with an underlying
    // space. The snapped space is therefore wrapped in a new Pattern space, made in the old
    // space's document, while the snapped value is kept.
    if (GOVCSType(space) == GOColorSpaceResource::kUncoloredTilingPattern) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!factory) return GOColorSpec();
        GSharedObject<GOColorSpaceResource> pattern(
            factory->CreatePatternSpace(space->GetObject().GetDoc(), snapped.GetColorSpace()));
        if (!pattern) return GOColorSpec();
        GOColorSpec result(snapped);
        result.SetColorSpace(pattern.Get());
        return result;
    }
    return snapped;
}

GOColorSpaceResource* GOVChangeColorSet::ImageTargetSpace() {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    if (fImages == -2) return factory->GetDeviceCMYKSpace();
    if (fImages == -1) return factory->GetDeviceGraySpace();
    // An index past the entries yields null, and images and shadings then stay unconverted: with
    // two entries, 0 and 1 are valid and 2 is not. Paths, text and masks do not depend on this.
    if (fImages >= 0 && fImages < fColors.Count()) return fColors[fImages].GetSpotColorSpace(GOVCSCurrentDoc());
    return nullptr;
}

bool GOVChangeColorSet::SpaceIsImageTarget(GOColorSpaceResource* space) {
    // An indexed image is judged by the space of its palette, so one based on DeviceCMYK needs no
    // conversion when the target is -2.
    if (GOVCSType(space) == GOColorSpaceResource::kIndexed) space = space->GetBaseSpace();
    switch (GOVCSType(space)) {
        case GOColorSpaceResource::kSeparation: {
            if (fImages < 0 || fImages >= fColors.Count()) return false;
            auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
            GTable<GBuffer> names;
            if (special) special->GetColorantNames(names);
            // Spots are compared by colorant name alone, and exactly one name is required. If the
            // cast failed the list is empty and the answer is false.
            return names.Count() == 1 && names[0] == fColors[fImages].GetSpotName();
        }
        case GOColorSpaceResource::kDeviceCMYK: return fImages == -2;
        case GOColorSpaceResource::kDeviceGray: return fImages == -1;
        default: return false;
    }
}

// Fill and stroke are judged independently, and one hit is logged for the element even if both
// change. The result starts at 3 when the walk strategy reports a replacement, so the element
// counts as changed even with both its colours in the set.
template <class Element>
int32_t GOVChangeColorSet::ChangeColors(Element* element) {
    if (!element) return 0;
    GOProcessingStrategy* strategy = GetWalkStrategy();
    int32_t result = strategy && strategy->TakeReplaced() ? 3 : 0;
    if (element->IsFilled() && !ColorInSet(element->GetFillColor())) {
        GOColorSpec snapped = SnapColor(element->GetFillColor(), 1, false);
        if (snapped.HasColorSpace()) {
            element->SetFillColor(snapped);
            result = 3;
        }
    }
    if (element->IsStroked() && !ColorInSet(element->GetStrokeColor())) {
        GOColorSpec snapped = SnapColor(element->GetStrokeColor(), 1, true);
        if (snapped.HasColorSpace()) {
            element->SetStrokeColor(snapped);
            result = 3;
        }
    }
    if (result == 3) LogHit();
    return result;
}

int32_t GOVChangeColorSet::ChangePath(GOPath* object) { return ChangeColors(object); }
int32_t GOVChangeColorSet::ChangeText(GOText* object) { return ChangeColors(object); }

bool GOVChangeColorSet::SnapImage(GOImageInterface* image) {
    if (!image) return false;
    if (image->IsImageMask()) {
        GOColorSpec mask(image->GetMaskColor());
        // The mask colour can come without a value while the image holds that value separately. It
        // is cloned, so the image's own value object is not shared with this local colour.
        if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
        if (ColorInSet(mask)) return false;
        GOColorSpec snapped = SnapColor(mask, kGOVColorSetImageMasks, false);
        if (!snapped.HasColorSpace()) return false;
        image->SetMaskColor(snapped);
        return true;
    }
    // Checked before the target is fetched, so an image already in the target space does not cause
    // a spot space to be made.
    if (SpaceIsImageTarget(image->GetColorSpace())) return false;
    GOColorSpaceResource* target = ImageTargetSpace();
    if (!target) return false;
    const bool separation = GOVCSType(target) == GOColorSpaceResource::kSeparation;
    // The Lab space is handed over only for a Separation target; the device targets get null.
    return ConvertImageToSpace(target, image, separation ? LabSpace() : nullptr);
}

int32_t GOVChangeColorSet::ChangeInlineImage(GOInlineImage* object) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    const bool replaced = strategy && strategy->TakeReplaced();
    const bool changed = SnapImage(object);
    if (changed) LogHit();
    return changed || replaced ? 3 : 0;
}

// Every use of an image XObject under the same rendering intent takes the
// one converted XObject; the conversion applied the use's transfer
// functions, so the element keeps none.
int32_t GOVChangeColorSet::ChangeImage(GOImage* object) {
    if (!object) return 0;
    GOProcessingStrategy* strategy = GetWalkStrategy();
    const bool replaced = strategy && strategy->TakeReplaced();
    // The original is held before SnapImage runs, because the conversion can put another resource
    // into the element and the cache needs the old one as its key.
    GSharedObject<GOImageResource> original(object->GetImageResource());
    const GBuffer intent = object->GetRenderingIntent();
    for (const ConvertedImage& cached : fImageCache) {
        // Both resource and intent must match: one XObject used under two intents is converted
        // twice and gets two entries. Comparing pointers works because each entry holds a
        // reference, so the address cannot pass to another resource meanwhile.
        if (cached.original.Get() != original.Get() || !(cached.intent == intent)) continue;
        object->SetImageResource(cached.converted.Get());
        object->SetTransferFunctions(GTable<GOFunction*>());
        LogHit();
        return 3;
    }
    const bool changed = SnapImage(object);
    if (changed) {
        // Masks are not cached: what changed is the colour of this one use, and another use of the
        // same mask may be painted in a different colour. They also keep their transfer functions.
        if (!object->IsImageMask()) {
            fImageCache.push_back({original, intent, GSharedObject<GOImageResource>(object->GetImageResource())});
            object->SetTransferFunctions(GTable<GOFunction*>());
        }
        LogHit();
    }
    return changed || replaced ? 3 : 0;
}

// Replaces the shared resource through the walk strategy and logs no hit here; ChangeShading logs
// it for the element that uses the resource.
int32_t GOVChangeColorSet::ChangeShadingResource(GOShadingResource* shading) {
    if (!shading || SpaceIsImageTarget(shading->GetColorSpace())) return 0;
    GOColorSpaceResource* target = ImageTargetSpace();
    if (!target) return 0;
    const bool separation = GOVCSType(target) == GOColorSpaceResource::kSeparation;
    GSharedObject<GOShadingResource> made(ConvertShadingToSpace(target, shading, separation ? LabSpace() : nullptr));
    if (!made) return 0;
    GetWalkStrategy()->ReplaceResource(shading, made.Get(), false);
    return 3;
}

// Converts nothing itself. It turns a replacement already noted by the strategy into a hit and a
// changed result, so the resource has to be visited before the element.
int32_t GOVChangeColorSet::ChangeShading(GOShading*) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    if (!strategy || !strategy->TakeReplaced()) return 0;
    LogHit();
    return 3;
}
