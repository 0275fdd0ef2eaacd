/*
 * Converts the colours of paths, text, images and shadings into one target space, which is either
 * a standard space picked by kind or the space of a stored repository colour. PrepareRun settles
 * the target for the current document; while it is null, nothing is converted. The Change methods
 * skip colours already in the target and log the others as a hit or, under a second configuration,
 * as a failure. ChangeShadingResource replaces resources through the walk's strategy without
 * logging, and the methods for whole objects ask that strategy whether something was replaced and
 * log it then. The settings are mirrored in published parameters, and the two side flags in the
 * strategy as well, so setters must keep all of them in step.
 */
#include "GOVChangeConvertColor.h"

#include <string>
#include <type_traits>
#include <utility>

#include "GAObject.h"
#include "GException.h"
#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GOColorConversion.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOImageConversion.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOShadingConversion.h"
#include "GOShadingResource.h"
#include "GOSoftMaskContent.h"
#include "GOSpecialColorSpace.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"
#include "GODBInterpreter.h"

namespace {

constexpr int32_t kGOVConvertName = 400170;
constexpr int32_t kGOVConvertNamedDescription = 400171;
constexpr int32_t kGOVConvertGray = 440400;
constexpr int32_t kGOVConvertRGB = 440401;
constexpr int32_t kGOVConvertCMYK = 440402;
constexpr int32_t kGOVConvertSpot = 440403;
constexpr int32_t kGOVConvertNoSide = 492797;
constexpr int32_t kGOVConvertNoSwatch = 410253;
constexpr int32_t kGOVConvertMessage = 4308128;
constexpr int32_t kGOVConvertFailedMessage = 4308176;
// Put into the failure configuration by SetUpMessages, and looked for again by WriteRecordReport
// to tell failures from conversions.
constexpr int32_t kGOVConvertFailedCategory = 14;
constexpr int32_t kGOVConvertReport = 308128;
constexpr int32_t kGOVConvertFailedReport = 308176;
constexpr int32_t kGOVConvertErrorHeading = 301002;
constexpr uint32_t kGOVConvertCertify = 0x1000u;
constexpr int32_t kGOVConvertKeyType = 1;
constexpr int32_t kGOVConvertKeySide = 2;
constexpr int32_t kGOVConvertKeyFill = 3;
constexpr int32_t kGOVConvertKeyStroke = 4;
constexpr int32_t kGOVConvertKeyRepository = 5;
// Saving and loading must start from the same key. It lies 15 below the largest int32_t, far from
// keys 1 to 5 above.
constexpr int32_t kGOVConvertColorKey = 2147483632;
const char* const kGOVConvertTypeParameter = "ConvertToType";
const char* const kGOVConvertRepositoryParameter = "ToRepositoryColor";
const char* const kGOVConvertColorParameter = "ColorSpec";
const char* const kGOVConvertFillParameter = "ChangeFillColor";
const char* const kGOVConvertStrokeParameter = "ChangeStrokeColor";
const char* const kGOVConvertValueName = "ColorSpace";

// The stored type numbers, in order.
constexpr int32_t kGOVConvertStoredKinds[] = {
    GOColorSpaceResource::kDeviceGray, GOColorSpaceResource::kDeviceRGB,  GOColorSpaceResource::kDeviceCMYK,
    GOColorSpaceResource::kCalGray,    GOColorSpaceResource::kCalRGB,     GOColorSpaceResource::kLab,
    GOColorSpaceResource::kICCBased,   GOColorSpaceResource::kSeparation, GOColorSpaceResource::kDeviceN,
    GOColorSpaceResource::kIndexed,    GOColorSpaceResource::kShadingPattern};

int32_t GOVConvertKindOf(GOColorSpaceResource* space) { return space ? space->GetColorSpaceType() : 0; }

// The space that decides whether a colour of `space` is already in the
// target's family: an Indexed space's base.
int32_t GOVConvertPaintKind(GOColorSpaceResource* space) {
    // An Indexed space over DeviceCMYK gives kDeviceCMYK. Only one level is followed, and a base
    // that throws when read counts as 0, like a null space.
    if (GOVConvertKindOf(space) == GOColorSpaceResource::kIndexed) {
        try {
            return GOVConvertKindOf(space->GetBaseSpace());
        } catch (const GException&) {
            return 0;
        }
    }
    return GOVConvertKindOf(space);
}

// A colour already in the target: the same space, or a device space of the
// target's kind. Converting it would change nothing but report a change.
bool GOVConvertInTarget(GOColorSpaceResource* space, GOColorSpaceResource* target) {
    if (!space || !target) return false;
    // Two space objects may stand for the same document object, so comparing the pointers alone is
    // not enough.
    if (space == target || space->GetObject().IsSameObject(target->GetObject())) return true;
    const int32_t kind = GOVConvertKindOf(target);
    // A device space is fully described by its kind, so equal kinds are enough. An Indexed space
    // over the target does not count as being in it here; GOVConvertNeedsNoConversion does let it
    // pass.
    if ((kind & 0x200) != 0) return GOVConvertKindOf(space) == kind;
    try {
        // Spaces such as CalRGB or Lab carry parameters of their own, so the same kind must also
        // compare equal. If the comparison throws, the colour counts as outside the target and the
        // conversion is tried.
        return space->GetColorSpaceType() == kind && space->IsEqual(target);
    } catch (const GException&) {
        return false;
    }
}

// Colours the conversion leaves alone on purpose: those already in the
// target, and those of patterns, whose contents are converted where they
// are walked.
bool GOVConvertNeedsNoConversion(GOColorSpaceResource* space, GOColorSpaceResource* target) {
    // Asked after a conversion has produced nothing, to tell a colour that had no need of it from
    // a real failure. With a DeviceRGB target, an Indexed space over DeviceRGB gives true and no
    // failure is logged.
    const int32_t kind = GOVConvertKindOf(space);
    if (kind == GOColorSpaceResource::kTilingPattern || kind == GOColorSpaceResource::kShadingPattern) return true;
    if (!space || !target) return true;
    if (space == target || space->GetObject().IsSameObject(target->GetObject())) return true;
    const int32_t targetKind = GOVConvertKindOf(target);
    const bool device = (targetKind & 0x200) != 0;
    return device && GOVConvertPaintKind(space) == targetKind;
}

// Converts one side of a path or text object and returns true when the colour was exchanged. False
// has several causes: the side is not painted, the colour is already in the target, the conversion
// changed nothing, or it failed. Only the last sets `failed`, which may be null when the caller
// does not care.
template <class Element>
bool GOVConvertElementColor(Element* element, GOColorSpaceResource* target, bool fill, bool text,
                            bool* failed) {
    // Cleared before the early returns, so a caller can reuse one variable for both sides without
    // carrying over the first result.
    if (failed) *failed = false;
    if (!element || !target) return false;
    if (fill ? !element->IsFilled() : !element->IsStroked()) return false;
    const GOColorSpec& color = fill ? element->GetFillColor() : element->GetStrokeColor();
    if (GOVConvertInTarget(color.GetColorSpace(), target)) return false;
    const GOConversionSettings settings = GOVChangeConvertColor::ElementSettings(element, text, fill);
    bool changed = false;
    GOConversionResult result = ConvertColor(color, target, settings, changed);
    // An empty result means that no colour could be made and may be a failure; a colour that came
    // back unchanged is not one.
    if (result.IsEmpty() || !changed) {
        if (failed && result.IsEmpty()) *failed = !GOVConvertNeedsNoConversion(color.GetColorSpace(), target);
        return false;
    }
    const GOColorSpec converted(*result.color);
    if (fill)
        element->SetFillColor(converted);
    else
        element->SetStrokeColor(converted);
    element->SetTransferFunctions(GTable<GOFunction*>());
    return true;
}

void GOVConvertRegister() { GOVRegistry::RegisterPrototype(new GOVChangeConvertColor()); }

}  // namespace

// kBothSides switches on fill and stroke together. A side number other than the three known ones
// leaves both off, which IsReady then refuses.
GOVChangeConvertColor::GOVChangeConvertColor(int32_t targetKind, int32_t side)
    : fTargetKind(targetKind), fFill(side == kFillSide || side == kBothSides),
      fStroke(side == kStrokeSide || side == kBothSides) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOColorSpaceResource::kKind));
    // Has to follow the additions above, as adding types afterwards could bring soft mask contents
    // back into the walk.
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    WalkPatternCells();
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVConvertCertify);
    ApplySides();
}

// The delegated constructor has already published the parameters without the colour, so they are
// updated once the colour is in place. A null space gives target kind 0.
GOVChangeConvertColor::GOVChangeConvertColor(GOColorSpaceResource* space, int32_t side)
    : GOVChangeConvertColor(GOVConvertKindOf(space), side) {
    fToRepository = true;
    fRepositoryColor = GOColorSpec(space);
    UpdateParameters();
}

// The target, the image cache and the failure configuration are not taken over. They belong to a
// run, and the copy gets its own from PrepareRun and SetUpMessages.
GOVChangeConvertColor::GOVChangeConvertColor(const GOVChangeConvertColor& other)
    : GOVDefaultChange(other),
      fTargetKind(other.fTargetKind),
      fToRepository(other.fToRepository),
      fRepositoryColor(other.fRepositoryColor),
      fFill(other.fFill),
      fStroke(other.fStroke),
      fConverted(other.fConverted) {}

GOVChangeConvertColor::~GOVChangeConvertColor() = default;

void GOVChangeConvertColor::Register() { GOVConvertRegister(); }

GOVisitorBase* GOVChangeConvertColor::Clone() const {
    GOVChangeConvertColor* clone = new GOVChangeConvertColor(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeConvertColor::GetName(GString& out) const { GStringTable::GetString(kGOVConvertName, out); }

void GOVChangeConvertColor::GetDescription(GString& out) const {
    int32_t word = 0;
    GString name;
    switch (fTargetKind) {
        case GOColorSpaceResource::kSeparation: {
            auto* special = dynamic_cast<GOSpecialColorSpace*>(fRepositoryColor.GetColorSpace());
            GTable<GBuffer> names;
            if (special) special->GetColorantNames(names);
            // The first colorant name of the repository colour stands for a Separation target.
            // Without a usable name, the general word for spot colours is shown instead.
            if (names.Count() > 0 && !names[0].IsEmpty()) name = GString(names[0], GUTF8Encoding::Instance());
            if (name.IsEmpty()) word = kGOVConvertSpot;
            break;
        }
        case GOColorSpaceResource::kDeviceRGB: word = kGOVConvertRGB; break;
        case GOColorSpaceResource::kDeviceCMYK: word = kGOVConvertCMYK; break;
        case GOColorSpaceResource::kDeviceGray: word = kGOVConvertGray; break;
        default: GetName(out); return;
    }
    // 0 means that `name` already holds the colorant name, which must not be overwritten.
    if (word) GStringTable::GetString(word, name);
    out = GOVDocumentSupport::FormatText(kGOVConvertNamedDescription, name);
}

bool GOVChangeConvertColor::IsReady(GString& message) {
    if (!fFill && !fStroke) {
        GStringTable::GetString(kGOVConvertNoSide, message);
        return false;
    }
    if (fToRepository && !fRepositoryColor.HasColorSpace()) {
        GStringTable::GetString(kGOVConvertNoSwatch, message);
        return false;
    }
    return true;
}

// The device spaces come straight from the factory, while the calibrated ones and Lab are made for
// a document and so are null without a current one. Kinds without a default here, such as ICCBased
// or Separation, also give null; such a target can come only from a repository colour.
GSharedObject<GOColorSpaceResource> GOVChangeConvertColor::TargetSpaceOfKind(int32_t kind) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) return nullptr;
    GODocument* document = GOContext::CurrentDocument();
    switch (kind) {
        case GOColorSpaceResource::kDeviceRGB: return factory->GetDeviceRGBSpace();
        case GOColorSpaceResource::kDeviceCMYK: return factory->GetDeviceCMYKSpace();
        case GOColorSpaceResource::kDeviceGray: return factory->GetDeviceGraySpace();
        case GOColorSpaceResource::kCalRGB:
            return document ? factory->CreateDefaultCalRGBSpace(document->GetGADoc()) : nullptr;
        case GOColorSpaceResource::kLab:
            return document ? factory->CreateDefaultLabSpace(document->GetGADoc()) : nullptr;
        case GOColorSpaceResource::kCalGray:
            return document ? factory->CreateDefaultCalGraySpace(document->GetGADoc()) : nullptr;
        default: return nullptr;
    }
}

void GOVChangeConvertColor::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fConverted = false;
    GODocument* document = GOContext::CurrentDocument();
    // Converted images and the target belong to the run that made them: a
    // later run, even over the same document, starts from nothing.
    fImageCache.clear();
    fTarget = nullptr;
    if (fToRepository) {
        if (fRepositoryColor.HasColorSpace()) {
            // The stored colour is copied into the document of the run, so that converted objects
            // refer to a space of their own document. Only the space of the copy becomes the
            // target; its colour values play no part.
            const GOColorSpec copy =
                document ? GOVDocumentSupport::CopyColorInto(fRepositoryColor, document->GetGADoc()) : fRepositoryColor;
            fTarget = copy.GetColorSpace();
        }
    } else {
        fTarget = TargetSpaceOfKind(fTargetKind);
    }
}

void GOVChangeConvertColor::FinishRun() { GOVDefaultChange::FinishRun(); }

// fToRepository stays as it is. While it is set, PrepareRun still takes the target from the
// repository colour and not from this kind.
void GOVChangeConvertColor::SetTargetKind(int32_t kind) {
    fTargetKind = kind;
    UpdateParameters();
}

// Unlike the constructor that takes a space, this does not derive fTargetKind from the colour.
// GetDescription and SaveParameters go by fTargetKind, so a caller who needs them to match sets
// the kind as well.
void GOVChangeConvertColor::SetRepositoryColor(const GOColorSpec& color) {
    fRepositoryColor = color;
    fToRepository = true;
    UpdateParameters();
}

void GOVChangeConvertColor::SetSides(bool fill, bool stroke) {
    fFill = fill;
    fStroke = stroke;
    UpdateParameters();
    ApplySides();
}

// Must run after every change of fFill or fStroke, since the strategy keeps its own flags.
// Resources are visited only for the fill side, which agrees with ChangeShadingResource doing
// nothing without fFill.
void GOVChangeConvertColor::ApplySides() {
    GetStrategy().SetVisitsResources(fFill);
    GetStrategy().SetSecondFlag(fStroke);
}

// The stored number is the position in the table, so kLab is written as 5 and the entries must
// keep their order. Tiling patterns share 10 with shading patterns and therefore load as
// kShadingPattern. An unknown kind is stored as 0, DeviceGray. The bound 11 is the table's length
// and has to grow with it, here and in StoredTypeToKind.
int32_t GOVChangeConvertColor::KindToStoredType(int32_t kind) {
    if (kind == GOColorSpaceResource::kTilingPattern) return 10;
    for (int32_t i = 0; i < 11; ++i)
        if (kGOVConvertStoredKinds[i] == kind) return i;
    return 0;
}

// Numbers outside 0 to 10 read as DeviceGray, so a damaged value cannot index past the table.
int32_t GOVChangeConvertColor::StoredTypeToKind(int32_t type) {
    return type >= 0 && type < 11 ? kGOVConvertStoredKinds[type] : kGOVConvertStoredKinds[0];
}

void GOVChangeConvertColor::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVConvertKeyType, KindToStoredType(fTargetKind));
    // Two layouts are written. With at least one side on and no repository colour, a single side
    // number is enough and the action is marked as version 1, which LoadParameters reads that way.
    // The other cases need separate flags, and the colour where there is one.
    if ((fFill || fStroke) && !fToRepository) {
        stored.PutLong(kGOVConvertKeySide, GetSide());
        GOVDocumentSupport::StoreVersion(stored, 1);
        return;
    }
    stored.PutBool(kGOVConvertKeyFill, fFill);
    stored.PutBool(kGOVConvertKeyStroke, fStroke);
    stored.PutBool(kGOVConvertKeyRepository, fToRepository);
    if (fToRepository) {
        int32_t key = kGOVConvertColorKey;
        SaveColor(stored, GetValueContainer(), key, GBuffer("2007"), fRepositoryColor);
    }
}

void GOVChangeConvertColor::LoadParameters(const GOValueDict& stored) {
    int32_t type = 0;
    GOVDocumentSupport::LoadLong(stored, kGOVConvertKeyType, type);
    fTargetKind = StoredTypeToKind(type);
    if (GetStoredVersion(stored) < 2) {
        // The old layout has one number for both flags and knows no repository colour, so that
        // setting is switched off explicitly.
        int32_t side = kBothSides;
        GOVDocumentSupport::TakeLong(stored, kGOVConvertKeySide, side);
        fFill = side == kFillSide || side == kBothSides;
        fStroke = side == kStrokeSide || side == kBothSides;
        fToRepository = false;
    } else {
        GOVDocumentSupport::TakeBool(stored, kGOVConvertKeyFill, fFill);
        GOVDocumentSupport::TakeBool(stored, kGOVConvertKeyStroke, fStroke);
        GOVDocumentSupport::TakeBool(stored, kGOVConvertKeyRepository, fToRepository);
    }
    // Cleared before loading, so that neither a former colour nor a target made from it outlives
    // the new settings. PrepareRun makes the next target.
    fRepositoryColor = GOColorSpec();
    fTarget = nullptr;
    if (fToRepository) {
        int32_t key = kGOVConvertColorKey;
        bool present = false;
        LoadColor(stored, GetValueContainer(), key, fRepositoryColor, present);
    }
    // Parameters and strategy flags both follow the loaded fields; skipping either would leave the
    // old sides in force there.
    UpdateParameters();
    ApplySides();
    fConverted = false;
}

void GOVChangeConvertColor::PublishParameters() {
    // Published as the enum type and not as a plain integer; ApplyParameters reads it back through
    // a variable of that same type.
    SetParameter(GBuffer(kGOVConvertTypeParameter),
                 GValue(static_cast<GOColorSpaceResource::ColorSpaceType>(fTargetKind)));
    SetParameter(GBuffer(kGOVConvertRepositoryParameter), GValue(fToRepository));
    SetParameter(GBuffer(kGOVConvertColorParameter), GValue(fRepositoryColor));
    SetParameter(GBuffer(kGOVConvertFillParameter), GValue(fFill));
    SetParameter(GBuffer(kGOVConvertStrokeParameter), GValue(fStroke));
}

void GOVChangeConvertColor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVConvertTypeParameter),
                     GValue(static_cast<GOColorSpaceResource::ColorSpaceType>(fTargetKind)));
    ReplaceParameter(GBuffer(kGOVConvertRepositoryParameter), GValue(fToRepository));
    ReplaceParameter(GBuffer(kGOVConvertColorParameter), GValue(fRepositoryColor));
    ReplaceParameter(GBuffer(kGOVConvertFillParameter), GValue(fFill));
    ReplaceParameter(GBuffer(kGOVConvertStrokeParameter), GValue(fStroke));
}

void GOVChangeConvertColor::ApplyParameters() {
    // Starts from the present kind and goes through a local variable, because the parameter holds
    // the enum type while the field is an int32_t.
    GOColorSpaceResource::ColorSpaceType kind = static_cast<GOColorSpaceResource::ColorSpaceType>(fTargetKind);
    GOVDocumentSupport::ReadParameter(*this, kGOVConvertTypeParameter, kind);
    fTargetKind = kind;
    GOVDocumentSupport::ReadParameter(*this, kGOVConvertRepositoryParameter, fToRepository);
    GOVDocumentSupport::ReadParameter(*this, kGOVConvertColorParameter, fRepositoryColor);
    GOVDocumentSupport::ReadParameter(*this, kGOVConvertFillParameter, fFill);
    GOVDocumentSupport::ReadParameter(*this, kGOVConvertStrokeParameter, fStroke);
    // The sides may have changed just above, and the strategy does not see the fields.
    ApplySides();
}

void GOVChangeConvertColor::SetUpMessages() {
    SetMessage(kGOVConvertMessage);
    // A second configuration beside the one for hits gives colours that could not be converted
    // their own level, category and message.
    fFailed = CreateConfiguration(GetFailureLevel(), kGOVConvertFailedCategory);
    SetConfigurationMessage(fFailed, kGOVConvertFailedMessage);
}

bool GOVChangeConvertColor::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t category = 0;
    // A record without a category, or with another one, is an ordinary conversion and gets the
    // fixed report.
    const bool failed = record.GetLong(7, category) && category == kGOVConvertFailedCategory;
    if (!failed) return WriteFixedRecord(record, kGOVConvertReport);
    int32_t count = 1;
    // Set again after a failed read, so that a record without a count is reported as a single
    // failure.
    if (!record.GetLong(8, count)) count = 1;
    GString text;
    GStringTable::GetString(kGOVConvertFailedReport, text);
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        // A count of 5 writes one line carrying the number 5, and a count of 1 writes the plain
        // message. Without a current interpreter nothing is written, yet the record still counts
        // as handled.
        if (count > 1)
            interpreter->WriteLine(kGOVConvertErrorHeading, text, count, 0);
        else
            interpreter->WriteMessage(kGOVConvertErrorHeading, text, 0);
    }
    return true;
}

// The hit carries the target space as its value, so this must be called while fTarget is that of
// the run.
void GOVChangeConvertColor::LogConverted() {
    fConverted = true;
    LogHitWithValue(GBuffer(kGOVConvertValueName), fTarget.Get());
}

void GOVChangeConvertColor::LogFailed() {
    if (ShouldLog(fFailed)) LogConfiguration(fFailed);
}

// Gathers what the conversion needs to know about an element: category 2 for text and 1 for the
// rest, the side, the rendering intent, and the element's transfer functions, undercolour removal
// and black generation. A null element is allowed and leaves out the element's share.
GOConversionSettings GOVChangeConvertColor::ElementSettings(GOElement* element, bool text, bool fill) {
    GOConversionSettings settings;
    settings.category = text ? 2 : 1;
    settings.sourceFlag = fill ? 1 : 0;
    GCColorManipulation& context = GCColorManipulation::Instance();
    settings.strict = context.IsColorManaged(settings.category);
    int32_t intent = 0;
    // An intent from the colour management settings wins when it lies between 1 and 4. If the call
    // gives none, or a value such as 0, the element's own intent is used, and 3 when there is no
    // element.
    if (context.GetRenderingIntent(settings.category, intent) && intent >= 1 && intent <= 4)
        settings.renderingIntent = intent;
    else
        settings.renderingIntent = element ? RenderingIntentCode(element->GetRenderingIntent()) : 3;
    if (element) {
        GTable<GOFunction*> transfer;
        element->GetTransferFunctions(transfer);
        for (int32_t i = 0; i < transfer.Count(); ++i) settings.transferFunctions.Append(transfer[i]);
        settings.undercolourRemoval = element->GetUndercolorRemoval();
        settings.blackGeneration = element->GetBlackGeneration();
    }
    return settings;
}

bool GOVChangeConvertColor::ConvertElementColor(GOPath* element, GOColorSpaceResource* target, bool fill) {
    return GOVConvertElementColor(element, target, fill, false, nullptr);
}

bool GOVChangeConvertColor::ConvertElementColor(GOText* element, GOColorSpaceResource* target, bool fill) {
    return GOVConvertElementColor(element, target, fill, true, nullptr);
}

template <class Element>
int32_t GOVChangeConvertColor::ChangeColors(Element* element) {
    if (!element) return 0;
    GOProcessingStrategy* strategy = GetWalkStrategy();
    // Asked before anything else, so that a resource replaced inside the object is reported even
    // when neither side changes or there is no target.
    int32_t result = strategy && strategy->TakeReplaced() ? 3 : 0;
    bool failed = false;
    if (fTarget) {
        constexpr bool text = std::is_same<Element, GOText>::value;
        // Each side reports into this variable and is then added to `failed`, so a stroke that
        // converts well cannot hide a fill that failed.
        bool sideFailed = false;
        if (fFill && GOVConvertElementColor(element, fTarget.Get(), true, text, &sideFailed)) result = 3;
        failed |= sideFailed;
        if (fStroke && GOVConvertElementColor(element, fTarget.Get(), false, text, &sideFailed)) result = 3;
        failed |= sideFailed;
    }
    // Both logs are possible for one object: if the fill converts and the stroke fails, it gets a
    // hit and a failure. Two converted sides still make one hit.
    if (result == 3) LogConverted();
    if (failed) LogFailed();
    return result;
}

int32_t GOVChangeConvertColor::ChangeText(GOText* object) { return ChangeColors(object); }
int32_t GOVChangeConvertColor::ChangePath(GOPath* object) { return ChangeColors(object); }

int32_t GOVChangeConvertColor::ChangeImageInterface(GOImageInterface* object) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    // Read up front because a successful conversion returns early below, and the strategy's answer
    // must have been taken by then.
    const bool replaced = strategy && strategy->TakeReplaced();
    if (object && fTarget && fFill) {
        // An image mask has no colours of its own and is painted with its mask colour, so that
        // colour's space decides.
        GOColorSpaceResource* space = object->IsImageMask() ? object->GetMaskColor().GetColorSpace()
                                                            : object->GetColorSpace();
        // An image already in the target stays as it is, as a path's colour
        // in it does: with colour management on, converting it again would
        // ask for a source profile of the target's own space, and fail.
        if (!GOVConvertInTarget(space, fTarget.Get())) {
            if (ConvertImage(object, fTarget.Get())) {
                LogConverted();
                return 3;
            }
            // A failed conversion does not end the method: a resource replaced during the walk is
            // still logged and reported below.
            if (!GOVConvertNeedsNoConversion(space, fTarget.Get())) LogFailed();
        }
    }
    if (!replaced) return 0;
    LogConverted();
    return 3;
}

int32_t GOVChangeConvertColor::ChangeImage(GOImage* object) {
    if (!object) return 0;
    // Images with an equal key take the resource made for the first of them and are not converted
    // again. An empty key switches the cache off for this image, for both lookup and storing.
    const ImageKey key(object);
    auto cached = key.IsEmpty() ? fImageCache.end() : fImageCache.find(key);
    if (cached != fImageCache.end()) {
        GOProcessingStrategy* strategy = GetWalkStrategy();
        // The answer is dropped on purpose, since the hit is logged here in either case. It is
        // still taken, as on the path through ChangeImageInterface.
        if (strategy) strategy->TakeReplaced();
        object->SetImageResource(cached->second.Get());
        // A cached image does not pass through ConvertImage, so its transfer functions are cleared
        // here.
        object->SetTransferFunctions(GTable<GOFunction*>());
        LogConverted();
        return 3;
    }
    // Held during the conversion so that the old resource stays alive and its address cannot be
    // reused, which the comparison below relies on.
    GSharedObject<GOImageResource> original(object->GetImageResource());
    const int32_t result = ChangeImageInterface(object);
    // A result of 3 may come from a replaced resource alone, with the image's own resource
    // untouched. Caching that one would pass an unconverted image off as a converted one.
    if (result == 3 && !key.IsEmpty() && object->GetImageResource() != original.Get())
        fImageCache[key] = object->GetImageResource();
    return result;
}

// Converts nothing itself: the colours lie in the shading resource, which ChangeShadingResource
// handles. Here the replacement is only logged and reported for the object that uses it.
int32_t GOVChangeConvertColor::ChangeShading(GOShading*) {
    GOProcessingStrategy* strategy = GetWalkStrategy();
    if (!strategy || !strategy->TakeReplaced()) return 0;
    LogConverted();
    return 3;
}

int32_t GOVChangeConvertColor::ChangeShadingResource(GOShadingResource* object) {
    if (!object || !fTarget || !fFill) return 0;
    GAObject made;
    ConvertShadingResource(made, *object, fTarget.Get());
    // An invalid or null object, or the very object that went in, means there is nothing to
    // replace.
    if (!made.IsValid() || made.GetType() == kGANull || made.IsSameObject(object->GetObject())) return 0;
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GSharedObject<GOResource> resource(factory ? factory->CreateShadingResource(made) : nullptr);
    if (!resource) return 0;
    GetWalkStrategy()->ReplaceResource(object, resource.Get(), false);
    // Only the flag is set. The hit is logged by the methods for the objects once they learn of
    // the replacement, so it is counted per object and not here as well.
    fConverted = true;
    return 3;
}

// Gives the kind as its raw number, not as the table position that KindToStoredType writes.
std::string GOVChangeConvertColor::DescribeArguments() const {
    return "(" + std::to_string(fTargetKind) + ", " + std::to_string(GetSide()) + ")";
}
