/*
 * Recolours page elements by an ordered list of rules. The Change methods pick the fill and stroke
 * colours that qualify, RemapElementColor walks the rules over such a colour, and ApplyRule
 * carries out a match by replacing, converting or moving a channel, then sets overprint and writes
 * the record. The work on the element goes mostly to other fixes, built on first use and cached by
 * rule, space or side. PrepareRun must come before the elements: it copies the rules into the
 * current document, and FinishRun drops these copies and the caches. The lasting rules are what is
 * saved, loaded and published as a parameter.
 */
#include "GOVChangeColorRemap.h"

#include "GADoc.h"
#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContainerFile.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOInlineImage.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTintSpaces.h"
#include "GOTypeSet.h"
#include "GOCMMOffConversions.h"
#include "GOColorConversion.h"
#include "GOVChangeColorUI.h"
#include "GOVChangeConvertColor.h"
#include "GOVChangeDeviceNRemap.h"
#include "GOColorSpaceFunctions.h"
#include "GOSeparationSpace.h"
#include "GOSpecialColorSpace.h"
#include "GOVChangeOverprint.h"
#include "GOVChangeColorManagement.h"
#include "GOVColorCounts.h"
#include "GOVColorRemapMatching.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPtrTable.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrUniqueObjectID.h"
#include "GrValueString.h"
#include "GrValueStringID.h"

namespace {

constexpr int32_t kGOVRemapName = 400430;
constexpr int32_t kGOVRemapRemapped = 4309519;
constexpr int32_t kGOVRemapOverprintOnOnly = 4309600;
constexpr int32_t kGOVRemapOverprintOffOnly = 4309601;
constexpr int32_t kGOVRemapSpecificColor = 4309521;
constexpr int32_t kGOVRemapColorRange = 4309522;
constexpr int32_t kGOVRemapSpecialRange = 4309523;
constexpr int32_t kGOVRemapAllColors = 4309524;
constexpr int32_t kGOVRemapKeepingOverprint = 4309525;
constexpr int32_t kGOVRemapOverprintToOn = 4309548;
constexpr int32_t kGOVRemapOverprintToOff = 4309549;
// "Cyan channel" to "Black channel", by plate.
constexpr int32_t kGOVRemapPlateChannelTexts[4] = {4310925, 4310926, 4310927, 4310928};
constexpr uint32_t kGOVRemapCertifyCategory = 4096;
constexpr int32_t kGOVRemapEveryContent = 85;
constexpr int32_t kGOVRemapSoftMaskContent = 10;
// Keys in the stored dictionary. Saving and loading share them, and the rules write their own
// fields into the same dictionary by index, so a changed key must neither collide with theirs nor
// orphan values already stored.
constexpr int32_t kGOVRemapCountKey = 1;
constexpr int32_t kGOVRemapModeKey = 2;
constexpr int32_t kGOVRemapContentKey = 2147483632;
const char* const kGOVRemapCarrierTag = "ChangeColorRemapping";
const char* const kGOVRemapTableParameter = "RemapTable";
// Indexed by plate channel, 0 to 3. The names serve twice: to find the source colorant among a
// space's colorant names, and to name the Separation made for a target plate. A changed spelling
// would stop the first from matching.
const char* const kGOVRemapPlateNames[4] = {"Cyan", "Magenta", "Yellow", "Black"};

// A colour without a space counts as no pattern and goes on to the rules.
bool GOVRemapIsColoredPattern(const GOColorSpec& colour) {
    GOColorSpaceResource* space = colour.GetColorSpace();
    return space && space->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern;
}

// The colour of an element and whether it has values: fill or stroke
// colours of paths and text, an image mask's colour, the space alone of
// images and shadings.
GOColorSpec GOVRemapElementColor(GOElement* element, bool fill, bool& hasValues) {
    // Set first, so that images, shadings and unknown elements leave it false without a line of
    // their own. RemapElementColor uses it to hold back rules that need a single colour to work
    // on.
    hasValues = false;
    if (auto* path = dynamic_cast<GOPath*>(element)) {
        hasValues = true;
        return fill ? path->GetFillColor() : path->GetStrokeColor();
    }
    if (auto* text = dynamic_cast<GOText*>(element)) {
        hasValues = true;
        return fill ? text->GetFillColor() : text->GetStrokeColor();
    }
    if (auto* image = dynamic_cast<GOImageInterface*>(element)) {
        if (image->IsImageMask()) {
            GOColorSpec mask(image->GetMaskColor());
            // A mask's colour can come as a space without its value. The value is then fetched
            // separately and cloned, so that the spec does not share the image's own object.
            if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
            hasValues = true;
            return mask;
        }
        // An ordinary image has samples instead of one colour, so its space is all a rule can look
        // at here.
        return GOColorSpec(image->GetColorSpace());
    }
    if (auto* shading = dynamic_cast<GOShading*>(element)) return GOColorSpec(shading->GetColorSpace());
    return GOColorSpec();
}

// Gives the element's fill or stroke colour (an image mask's colour) the
// new colour; false for an element without such a colour.
bool GOVRemapSetElementColor(GOElement* element, bool fill, const GOColorSpec& colour) {
    if (auto* path = dynamic_cast<GOPath*>(element)) {
        fill ? path->SetFillColor(colour) : path->SetStrokeColor(colour);
        return true;
    }
    if (auto* text = dynamic_cast<GOText*>(element)) {
        fill ? text->SetFillColor(colour) : text->SetStrokeColor(colour);
        return true;
    }
    if (auto* image = dynamic_cast<GOImageInterface*>(element)) {
        // An ordinary image has no single colour to set; its samples are changed by conversion
        // instead.
        if (!image->IsImageMask()) return false;
        image->SetMaskColor(colour);
        return true;
    }
    return false;
}

// A null space gives an empty text, so callers need not test for it.
GString GOVRemapSpaceText(GOColorSpaceResource* space) {
    GString text;
    if (space) DescribeColorSpace(space, text, true);
    return text;
}

}  // namespace

// SetRules must run before PublishParameters, which builds its table from the rules held by then.
// The caller keeps its own records, as the rules are copied.
GOVChangeColorRemap::GOVChangeColorRemap(const GTable<GOVColorRemapData*>& rules, int32_t mode) : fMode(mode) {
    SetRules(rules);
    GetStrategy().AddTypes(GOTypeSet(kGOVRemapEveryContent));
    GetStrategy().RemoveTypes(GOTypeSet(kGOVRemapSoftMaskContent));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVRemapCertifyCategory);
}

// Copies the rules one by one, so that both objects can free their own. Working copies, cached
// steps and spaces are left out: they belong to the other object's run, and the copy builds its
// own in PrepareRun.
GOVChangeColorRemap::GOVChangeColorRemap(const GOVChangeColorRemap& other)
    : GOVDefaultChange(other), fMode(other.fMode) {
    for (const auto& rule : other.fRules) fRules.push_back(std::make_unique<GOVColorRemapData>(*rule));
}

GOVChangeColorRemap::~GOVChangeColorRemap() = default;

void GOVChangeColorRemap::Register() {
    GTable<GOVColorRemapData*> rules;
    GOVColorRemapData all;
    all.SetSourceKind(GOVColorRemapData::kSourceAllOther);
    // The address of a local is enough here, because the constructor copies the rule before this
    // method returns.
    rules.Append(&all);
    GOVRegistry::RegisterPrototype(new GOVChangeColorRemap(rules, kFillAndStroke));
}

// Takes copies of the rules and skips null entries. The copies are finished before the old rules
// go, since the table may point at those very rules: the published parameter is built from their
// addresses, and ApplyParameters passes such a table in. Clearing first would leave it dangling.
void GOVChangeColorRemap::SetRules(const GTable<GOVColorRemapData*>& rules) {
    std::vector<std::unique_ptr<GOVColorRemapData>> copies;
    for (int32_t i = 0; i < rules.Count(); ++i)
        if (rules[i]) copies.push_back(std::make_unique<GOVColorRemapData>(*rules[i]));
    // The list is kept from being empty: with nothing usable given, one rule for all other colours
    // stands in. The last rule has the role of the catch-all in RemapElementColor, so one has to
    // exist.
    if (copies.empty()) {
        copies.push_back(std::make_unique<GOVColorRemapData>());
        copies.back()->SetSourceKind(GOVColorRemapData::kSourceAllOther);
    }
    fRules = std::move(copies);
    DropRunState();
}

GOVisitorBase* GOVChangeColorRemap::Clone() const {
    auto* clone = new GOVChangeColorRemap(*this);
    // The clone's table has to list the clone's rules, not those of the object it was copied from.
    clone->PublishParameters();
    return clone;
}

void GOVChangeColorRemap::GetName(GString& out) const { GStringTable::GetString(kGOVRemapName, out); }

// Not ready while a rule that sets a specific colour has none with a colour space. Rules with
// another kind of target do not hold the fix back.
bool GOVChangeColorRemap::IsReady(GString&) {
    for (const auto& rule : fRules)
        if (rule->GetTargetKind() == GOVColorRemapData::kTargetSpecificColor && !rule->GetTargetColor().HasColorSpace())
            return false;
    return true;
}

// Empties what a run has built. The caches use rule addresses as keys, so they must go with the
// working rules: a later rule at a reused address would otherwise find a step made for another
// one. Channel steps go before the space cache they share by plain pointer. The overprint steps
// stay, as they are built from side and on or off alone.
void GOVChangeColorRemap::DropRunState() {
    for (auto& entry : fChannelSteps)
        if (entry.second) entry.second->FinishRun();
    fChannelSteps.clear();
    for (auto& plate : fPlates) plate = nullptr;
    if (fRemappedSpaces) fRemappedSpaces->Clear();
    fReplacements.clear();
    for (auto& entry : fConversions)
        if (entry.second) entry.second->FinishRun();
    fConversions.clear();
    fTargetSpaces.clear();
    fWorking.clear();
    fProcessSpace = nullptr;
}

void GOVChangeColorRemap::BindToDocument(const GADoc& document) {
    DropRunState();
    // Copying the colours is no change of the document's own.
    document.BeginUntrackedChanges();
    // Working rules are made in the order of the lasting ones, as the order decides which rule
    // applies first. Without an object factory the process space stays null, and MoveChannel then
    // leaves DeviceCMYK colours alone.
    try {
        for (const auto& rule : fRules) {
            fWorking.push_back(std::make_unique<GOVColorRemapData>(*rule));
            fWorking.back()->DeepCopyColorsInto(document);
        }
        if (GOObjectFactory* factory = GOObjectFactory::GetInstance())
            fProcessSpace = factory->CreateProcessDeviceNSpace(document);
    } catch (...) {
        // The untracked state must end on this path too, or later changes to the document would go
        // untracked. The run state is dropped because RemapElementColor prefers a working list
        // that is not empty, so a half-filled one would silently lose the remaining rules.
        document.EndUntrackedChanges();
        DropRunState();
        throw;
    }
    document.EndUntrackedChanges();
}

void GOVChangeColorRemap::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    // Every run copies anew into its own document, so that nothing of an
    // earlier document is handed out.
    DropRunState();
    // Without a current document the working list stays empty, and RemapElementColor falls back to
    // the lasting rules.
    if (GODocument* document = GOContext::CurrentDocument()) {
        BindToDocument(document->GetGADoc());
    }
}

void GOVChangeColorRemap::FinishRun() {
    GOVDefaultChange::FinishRun();
    DropRunState();
}

// The main message is for changed colours. The two configurations are for matches where the colour
// stayed and overprint alone was set, one for on and one for off.
void GOVChangeColorRemap::SetUpMessages() {
    SetMessage(kGOVRemapRemapped);
    fOverprintOn = CreateConfiguration(GetLevel());
    fOverprintOff = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fOverprintOn, kGOVRemapOverprintOnOnly);
    SetConfigurationMessage(fOverprintOff, kGOVRemapOverprintOffOnly);
}

// Wraps the base class's ID, whose ownership passes to the new one, together with the current
// record number. An element whose fill and stroke are both changed thus gets records with
// different numbers.
void GOVChangeColorRemap::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GOVDefaultChange::MakeObjectID(out);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, out.Release(), fRecordNumber));
}

// Must run before the record is logged, since MakeObjectID reads the number. ApplyRule calls it
// once for a record.
void GOVChangeColorRemap::StartRecord() { fRecordNumber = GOVColorCounts::NextSerialNumber(); }

void GOVChangeColorRemap::LogRemapped(const GString& actual, const GString& required, int32_t overprintText) {
    // Without a hit there is no record to attach the values to.
    if (!LogHit()) return;
    LogValue(GName("ActualColorType"), GAutoPtr<GrValue>(new GrValueString(actual)));
    LogValue(GName("RequiredColorType"), GAutoPtr<GrValue>(new GrValueString(required)));
    LogValue(GName("OverprintAction"), GAutoPtr<GrValue>(new GrValueStringID(overprintText)));
}

void GOVChangeColorRemap::LogOverprintOnly(const GString& actual, int32_t action) {
    LogConfigurationWithText(action == GOVColorRemapData::kOverprintOn ? fOverprintOn : fOverprintOff,
                             GBuffer("ActualColorType"), actual);
}

// Names what was found, for the record. A rule on a colour space names the element's own space,
// while rules on a specific colour, a range or all colours give a fixed text. The colour passed in
// must be the one read before the change, or the new space would be reported as the old.
GString GOVChangeColorRemap::ActualColorType(const GOVColorRemapData& rule, const GOColorSpec& colour) const {
    switch (rule.GetSourceKind()) {
        case GOVColorRemapData::kSourceColorSpace: return GOVRemapSpaceText(colour.GetColorSpace());
        case GOVColorRemapData::kSourceSpecificColor: return GStringTable::GetString(kGOVRemapSpecificColor);
        case GOVColorRemapData::kSourceColorRange: return GStringTable::GetString(kGOVRemapColorRange);
        case GOVColorRemapData::kSourceSpecialRange: return GStringTable::GetString(kGOVRemapSpecialRange);
        case GOVColorRemapData::kSourceAllOther: return GStringTable::GetString(kGOVRemapAllColors);
        case GOVColorRemapData::kSourceChannel:
            // A channel is named only where it moved.
            if (rule.GetTargetKind() != GOVColorRemapData::kTargetMoveChannel) return GString();
            return ChannelText(rule.GetChannel(), rule.SourceSeparation());
        default: return GString();
    }
}

GString GOVChangeColorRemap::ChannelText(int32_t channel, GOColorSpaceResource* separation) {
    // The channel is used directly as the table index, so the plate channels must stay numbered 0
    // to 3 in the order of the texts.
    if (channel >= GOVColorRemapData::kChannelCyan && channel <= GOVColorRemapData::kChannelBlack)
        return GStringTable::GetString(kGOVRemapPlateChannelTexts[channel]);
    if (channel == GOVColorRemapData::kChannelSpot) return GOVRemapSpaceText(separation);
    if (channel == GOVColorRemapData::kChannelProcess) {
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        return GOVRemapSpaceText(factory ? factory->GetDeviceCMYKSpace() : nullptr);
    }
    return GString();
}

// Finds the space a rule converts into and remembers it for the run. Separation comes from the
// rule itself; the range test for the others relies on the colour types from DeviceGray to Lab
// being consecutive.
GOColorSpaceResource* GOVChangeColorRemap::TargetSpaceFor(const GOVColorRemapData& rule) {
    auto found = fTargetSpaces.find(&rule);
    if (found != fTargetSpaces.end()) return found->second.Get();
    const int32_t type = rule.GetTargetColorSpace();
    GSharedObject<GOColorSpaceResource> space;
    // ICCBased, DeviceN, Indexed and patterns name no space to convert
    // into: such a rule leaves colours as they are.
    if (type == GOVColorRemapData::kSeparation)
        space = rule.TargetSeparation();
    else if (type >= GOVColorRemapData::kDeviceGray && type <= GOVColorRemapData::kLab)
        space = GOVChangeConvertColor::TargetSpaceOfKind(ColorTypeToSpaceKinds(type));
    // A null result is remembered as well, so a rule without a usable target is worked out once
    // and then gives null from the cache.
    fTargetSpaces[&rule] = space;
    return space.Get();
}

// Steps are cached by target space and side, not by rule, so two rules that lead to the same space
// share one. The key is a plain pointer, kept valid by the reference in the target-space cache;
// DropRunState clears the conversions first.
GOVChangeConvertColor* GOVChangeColorRemap::ConversionFor(GOColorSpaceResource* target, bool fill) {
    const std::pair<GOColorSpaceResource*, int32_t> key(target, fill ? GOVChangeConvertColor::kFillSide
                                                                     : GOVChangeConvertColor::kStrokeSide);
    std::unique_ptr<GOVChangeConvertColor>& step = fConversions[key];
    if (!step) {
        step = std::make_unique<GOVChangeConvertColor>(target, key.second);
        // Its failures are this fix's.
        step->SetExceptionHandlerEnabled(false);
        step->PrepareRun();
    }
    return step.get();
}

bool GOVChangeColorRemap::ReplaceColor(const GOVColorRemapData& rule, GOElement* element, bool fill) {
    // The side is part of the key because a step is built for fill or stroke, and a rule may be
    // applied to both.
    std::unique_ptr<GOVChangeColorUI>& step = fReplacements[std::make_pair(&rule, fill)];
    if (!step) {
        step = std::make_unique<GOVChangeColorUI>(rule.GetTargetColor(), fill);
        step->SetExceptionHandlerEnabled(false);
        step->PrepareRun();
    }
    element->Accept(*step);
    return true;
}

bool GOVChangeColorRemap::ConvertElement(const GOVColorRemapData& rule, GOElement* element, bool fill) {
    GOColorSpaceResource* target = TargetSpaceFor(rule);
    if (!target || !element) return false;
    // The conversion fix leaves colours that are in the target already; a
    // device link from a space to itself still changes them.
    bool hasValues = false;
    const GOColorSpec colour = GOVRemapElementColor(element, fill, hasValues);
    GOColorSpaceResource* space = colour.GetColorSpace();
    // The kinds are compared, not the objects: a different space resource of the target's kind
    // takes this way too, provided the kind has the tested bit. Everything else goes to the
    // conversion fix.
    if (space && space->GetColorSpaceType() == target->GetColorSpaceType() &&
        (target->GetColorSpaceType() & 0x200) != 0)
        return ConvertWithinSpace(element, colour, hasValues, target, fill);
    GOVChangeConvertColor* conversion = ConversionFor(target, fill);
    // The flag tells about this element alone.
    conversion->ClearConverted();
    element->Accept(*conversion);
    return conversion->HasConverted();
}

// Converts an element whose space is of the target's kind already. Ordinary images are converted
// as a whole; for masks, paths and text one colour is converted and written back. Shadings have
// neither samples nor a single colour here and stay unchanged.
bool GOVChangeColorRemap::ConvertWithinSpace(GOElement* element, const GOColorSpec& colour, bool hasValues,
                                             GOColorSpaceResource* target, bool fill) {
    auto* image = dynamic_cast<GOImageInterface*>(element);
    if (image && !image->IsImageMask()) return ConvertImageToSpace(target, image, nullptr);
    if (!hasValues) return false;
    bool changed = false;
    GOConversionResult converted =
        image ? ConvertImageColor(element, colour, target, nullptr, &changed)
              : ConvertColor(colour, target,
                             GOVChangeConvertColor::ElementSettings(element, dynamic_cast<GOText*>(element) != nullptr,
                                                                    fill),
                             changed);
    // An empty result, one without a space or one equal to the old colour counts as no change, so
    // ApplyRule does not log a remapping for it. The emptiness test must come first, because the
    // others read the converted colour.
    if (converted.IsEmpty() || !converted.color->HasColorSpace() || !changed || *converted.color == colour)
        return false;
    return GOVRemapSetElementColor(element, fill, *converted.color);
}

// Builds the step that redirects one colorant of a space, cached by rule and space because the
// table depends on the colorants of that space. The early null returns leave an empty entry in the
// cache, so the next element simply tries again.
GOVChangeDeviceNRemap* GOVChangeColorRemap::ChannelVisitorFor(const GOVColorRemapData& rule,
                                                              GOColorSpaceResource* space) {
    std::unique_ptr<GOVChangeDeviceNRemap>& step = fChannelSteps[std::make_pair(&rule, space)];
    if (step) {
        // A cached step is prepared again before it visits the next element, and MoveChannel reads
        // HasChanged straight after that visit.
        step->PrepareRun();
        return step.get();
    }
    auto* special = dynamic_cast<GOSpecialColorSpace*>(space);
    if (!special) return nullptr;
    GBuffer source;
    const int32_t channel = rule.GetChannel();
    if (channel >= 0 && channel < 4) {
        source = GBuffer(kGOVRemapPlateNames[channel]);
    } else if (auto* separation = dynamic_cast<GOSeparationSpace*>(rule.SourceSeparation())) {
        separation->GetColorantName(source);
    } else {
        // A spot channel needs a colour in its Separation.
        return nullptr;
    }
    const int32_t target = rule.GetTargetChannel();
    GSharedObject<GOColorSpaceResource> plate;
    GBuffer plateName;
    if (target >= 0 && target < 4) {
        GODocument* document = GOContext::CurrentDocument();
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        if (!document || !factory) return nullptr;
        // Every space moved onto a plate shares its Separation.
        GSharedObject<GOColorSpaceResource>& shared = fPlates[target];
        if (!shared) {
            // Full ink on the target plate and none on the others: target 1 gives 0, 1, 0, 0 and
            // the name Magenta.
            double inks[4] = {0, 0, 0, 0};
            inks[target] = 1;
            shared = factory->CreateCMYKSeparationSpace(document->GetGADoc(), GString(kGOVRemapPlateNames[target]),
                                                        inks[0], inks[1], inks[2], inks[3]);
        }
        plate = shared;
        plateName = GBuffer(kGOVRemapPlateNames[target]);
    } else if (target == GOVColorRemapData::kChannelSpot) {
        auto* separation = dynamic_cast<GOSeparationSpace*>(rule.TargetSeparation());
        if (!separation) return nullptr;
        plate = separation;
        separation->GetColorantName(plateName);
    } else if (target != GOVColorRemapData::kChannelProcess) {
        return nullptr;
    }
    GTable<GBuffer> names;
    special->GetColorantNames(names);
    GTable<GOVChangeDeviceNRemap::Channel> table;
    // The table has one entry per colorant, in the space's order, and entries left at their
    // defaults are not redirected. For a space of Cyan and Orange and a rule from channel 0 to 3,
    // entry 0 gets the Black Separation and its name, and entry 1 stays as it is.
    for (int32_t i = 0; i < names.Count(); ++i) {
        GOVChangeDeviceNRemap::Channel entry;
        if (names[i] == source) {
            entry.kind = target == GOVColorRemapData::kChannelProcess ? GOVChangeDeviceNRemap::kProcess
                                                                      : GOVChangeDeviceNRemap::kSeparation;
            if (entry.kind == GOVChangeDeviceNRemap::kSeparation) {
                entry.space = plate;
                entry.name = plateName;
            }
        }
        table.Append(entry);
    }
    step = std::make_unique<GOVChangeDeviceNRemap>(table, 2);
    // One cache serves the channel steps of all rules. The steps hold it by plain pointer, which
    // is why DropRunState empties it but does not replace it.
    if (!fRemappedSpaces) fRemappedSpaces = std::make_unique<RemappedSpaceCache>();
    step->ShareSpaces(fRemappedSpaces.get());
    step->SetExceptionHandlerEnabled(false);
    step->PrepareRun();
    return step.get();
}

bool GOVChangeColorRemap::MoveChannel(const GOVColorRemapData& rule, GOElement* element, const GOColorSpec& colour) {
    GOColorSpaceResource* space = colour.GetColorSpace();
    // The test goes by the underlying space, so a colour whose space is built on another is judged
    // by that base.
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    GOColorSpaceResource* moved = nullptr;
    const int32_t kind = base->GetColorSpaceType();
    // DeviceCMYK has no colorant list of its own to build a table from, so the document's process
    // DeviceN space supplies the names. Separation and DeviceN bring theirs; colours of other
    // kinds have no channel to move and stay as they are.
    if (kind == GOColorSpaceResource::kDeviceCMYK)
        moved = fProcessSpace.Get();
    else if (kind == GOColorSpaceResource::kSeparation || kind == GOColorSpaceResource::kDeviceN)
        moved = base;
    if (!moved) return false;
    GOVChangeDeviceNRemap* step = ChannelVisitorFor(rule, moved);
    if (!step) return false;
    element->Accept(*step);
    return step->HasChanged();
}

// Sets overprint on one side and leaves the other alone. For a stroke to be set on, side is 1 and
// on is 1, and the step is built with leave-alone for the fill and overprint for the stroke. Four
// steps at most are made.
void GOVChangeColorRemap::ApplyOverprint(int32_t action, GOElement* element, bool fill) {
    const int32_t side = fill ? 0 : 1;
    const int32_t on = action == GOVColorRemapData::kOverprintOn ? 1 : 0;
    std::unique_ptr<GOVChangeOverprint>& step = fOverprintSteps[side][on];
    if (!step) {
        const int32_t request = on ? GOVChangeOverprint::kOverprint : GOVChangeOverprint::kKnockout;
        step = std::make_unique<GOVChangeOverprint>(fill ? request : GOVChangeOverprint::kLeaveAlone,
                                                    fill ? GOVChangeOverprint::kLeaveAlone : request);
        // ApplyRule writes the record for this change, so the step must not add one of its own.
        step->EnableLogging(false);
    }
    step->ChangeElement(element);
}

// Applies one rule to one side of an element. The colour is handled first, then overprint, and at
// the end there is at most one record that covers both. The result tells the caller separately
// whether the rule matched, whether the colour stayed and whether overprint was left alone.
GOVChangeColorRemap::RuleResult GOVChangeColorRemap::ApplyRule(const GOVColorRemapData& rule, GOElement* element,
                                                              const GOColorSpec& colour, bool fill) {
    RuleResult result;
    if (!RuleMatches(rule, element, colour, fill)) return result;
    result.matched = true;
    GString actual;
    GString required;
    bool changed = true;
    switch (rule.GetTargetKind()) {
        case GOVColorRemapData::kTargetKeep: changed = false; break;
        case GOVColorRemapData::kTargetSpecificColor:
            // Counts as changed whether or not it differed before.
            ReplaceColor(rule, element, fill);
            required = GStringTable::GetString(kGOVRemapSpecificColor);
            break;
        case GOVColorRemapData::kTargetColorSpace:
            changed = ConvertElement(rule, element, fill);
            if (changed) required = GOVRemapSpaceText(TargetSpaceFor(rule));
            break;
        case GOVColorRemapData::kTargetMoveChannel:
            changed = MoveChannel(rule, element, colour);
            if (changed) required = ChannelText(rule.GetTargetChannel(), rule.TargetSeparation());
            break;
        default: changed = false; break;
    }
    result.colourUnchanged = !changed;
    // The number is drawn only when a record will follow. The text for the old colour still comes
    // out right here, as it is taken from the spec read before the element was changed.
    if (changed) {
        StartRecord();
        actual = ActualColorType(rule, colour);
    }
    const int32_t overprint = rule.GetOverprintAction();
    // Any value other than off or on means that overprint is kept. A match that changed nothing
    // then leaves without a record.
    if (overprint != GOVColorRemapData::kOverprintOff && overprint != GOVColorRemapData::kOverprintOn) {
        if (changed) LogRemapped(actual, required, kGOVRemapKeepingOverprint);
        return result;
    }
    result.overprintKept = false;
    ApplyOverprint(overprint, element, fill);
    // With overprint set on, a converted colour gives one remapping record that mentions it, while
    // a colour that stayed gives the overprint-only record.
    if (!changed) {
        StartRecord();
        LogOverprintOnly(ActualColorType(rule, colour), overprint);
    } else {
        LogRemapped(actual, required,
                    overprint == GOVColorRemapData::kOverprintOn ? kGOVRemapOverprintToOn : kGOVRemapOverprintToOff);
    }
    return result;
}

// Tries the rules in order on one colour. The last one is the catch-all and is used only if no
// earlier rule matched, so its position matters more than its source kind. With a single rule the
// loop does not run at all and that rule is the catch-all.
bool GOVChangeColorRemap::RemapElementColor(GOElement* element, bool fill) {
    const std::vector<std::unique_ptr<GOVColorRemapData>>& rules = fWorking.empty() ? fRules : fWorking;
    if (rules.empty()) return false;
    bool changed = false;
    bool noneMatched = true;
    const size_t last = rules.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const GOVColorRemapData& rule = *rules[i];
        bool hasValues = false;
        // Read afresh for each rule, so a later rule sees what an earlier one made: if the first
        // turns RGB into CMYK, a second one for CMYK applies as well.
        const GOColorSpec colour = GOVRemapElementColor(element, fill, hasValues);
        // Images and shadings have a space but no single colour. For them, only rules that select
        // by space without setting a specific colour, and rules that move a channel, can be tried.
        if (!hasValues) {
            const int32_t kind = rule.GetSourceKind();
            const int32_t action = rule.GetTargetKind();
            const bool spaceRule =
                kind == GOVColorRemapData::kSourceColorSpace && action != GOVColorRemapData::kTargetSpecificColor;
            const bool channelRule =
                kind == GOVColorRemapData::kSourceChannel && action == GOVColorRemapData::kTargetMoveChannel;
            if (!spaceRule && !channelRule) continue;
        }
        const RuleResult result = ApplyRule(rule, element, colour, fill);
        if (!result.matched) continue;
        noneMatched = false;
        // A match that altered neither colour nor overprint ends the walk. This is how a keep rule
        // shields a colour from the rules after it and from the catch-all; a conversion that had
        // no effect stops here too.
        if (result.colourUnchanged && result.overprintKept) return false;
        changed = true;
    }
    if (!noneMatched) return changed;
    const GOVColorRemapData& catchAll = *rules[last];
    bool hasValues = false;
    const GOColorSpec colour = GOVRemapElementColor(element, fill, hasValues);
    // The catch-all is stricter with images and shadings than the loop: it may convert their space
    // and nothing else.
    if (!hasValues && catchAll.GetTargetKind() != GOVColorRemapData::kTargetColorSpace) return false;
    const RuleResult result = ApplyRule(catchAll, element, colour, fill);
    return result.matched && !(result.colourUnchanged && result.overprintKept);
}

// Fill and stroke are remapped independently, as far as the mode allows and the text is painted
// that way. The results are joined with |=, which evaluates both; a short-circuiting operator
// would skip the stroke once the fill had changed.
int32_t GOVChangeColorRemap::ChangeText(GOText* object) {
    if (!object) return 0;
    bool changed = false;
    if (fMode != kStrokeOnly && object->IsFilled() && !GOVRemapIsColoredPattern(object->GetFillColor()))
        changed |= RemapElementColor(object, true);
    if (fMode != kFillOnly && object->IsStroked() && !GOVRemapIsColoredPattern(object->GetStrokeColor()))
        changed |= RemapElementColor(object, false);
    // The records are written here, one per change.
    return changed ? 2 : 0;
}

// Handles fill and stroke apart, under the same conditions as text.
int32_t GOVChangeColorRemap::ChangePath(GOPath* object) {
    if (!object) return 0;
    bool changed = false;
    if (fMode != kStrokeOnly && object->IsFilled() && !GOVRemapIsColoredPattern(object->GetFillColor()))
        changed |= RemapElementColor(object, true);
    if (fMode != kFillOnly && object->IsStroked() && !GOVRemapIsColoredPattern(object->GetStrokeColor()))
        changed |= RemapElementColor(object, false);
    return changed ? 2 : 0;
}

int32_t GOVChangeColorRemap::ChangeImage(GOImage* object) {
    // An image counts as fill, so a fix limited to strokes passes it by. The same holds for inline
    // images and shadings.
    if (!object || fMode == kStrokeOnly) return 0;
    if (object->IsImageMask() && GOVRemapIsColoredPattern(object->GetMaskColor())) return 0;
    return RemapElementColor(object, true) ? 2 : 0;
}

int32_t GOVChangeColorRemap::ChangeInlineImage(GOInlineImage* object) {
    if (!object || fMode == kStrokeOnly) return 0;
    if (object->IsImageMask() && GOVRemapIsColoredPattern(object->GetMaskColor())) return 0;
    return RemapElementColor(object, true) ? 2 : 0;
}

int32_t GOVChangeColorRemap::ChangeShading(GOShading* object) {
    if (!object || fMode == kStrokeOnly) return 0;
    GOColorSpaceResource* space = object->GetColorSpace();
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern) return 0;
    return RemapElementColor(object, true) ? 2 : 0;
}

// Gives the number of the most demanding feature in use, tested from the highest down: rules with
// the ICC range and a mode other than fill and stroke give 4, not 3. A new feature needs its test
// above the lower ones, since loading passes the version on to the rules.
int32_t GOVChangeColorRemap::GetStoredValuesVersion() const {
    bool channels = false, icc = false, allowance = false;
    for (const auto& rule : fRules) {
        channels |= rule->UsesChannels();
        icc |= rule->GetSpecialRangeIncludesICC();
        allowance |= rule->HasClearedAllowance();
    }
    if (channels) return 5;
    if (icc) return 4;
    if (fMode != kFillAndStroke) return 3;
    return allowance ? 2 : 1;
}

void GOVChangeColorRemap::SaveParameters(GOValueDict& stored) {
    stored.PutLong(kGOVRemapCountKey, static_cast<int32_t>(fRules.size()));
    // The colours travel outside the dictionary, in a plain sequence: source before target, rule
    // by rule, with colours that lack a space left out. If the first rule has just a target and
    // the second has both, the carriers are target 1, source 2, target 2. LoadParameters counts on
    // exactly this order.
    GPtrTable<GOContentObject> carriers(true);
    for (size_t i = 0; i < fRules.size(); ++i) {
        const GOVColorRemapData& rule = *fRules[i];
        rule.Save(stored, static_cast<int32_t>(i));
        if (rule.GetSourceColor().HasColorSpace()) carriers.Append(MakeColorCarrier(rule.GetSourceColor(), false));
        if (rule.GetTargetColor().HasColorSpace()) carriers.Append(MakeColorCarrier(rule.GetTargetColor(), false));
    }
    if (GOContainerFile* container = GetValueContainer()) {
        GBuffer name;
        // A name stored earlier is used again, so saving twice writes to the same container entry;
        // a unique one is made only the first time.
        if (!stored.GetBytes(kGOVRemapContentKey, name)) {
            name = GBuffer("2069");
            container->MakeUniqueId(name);
            stored.PutBytes(kGOVRemapContentKey, name, true);
        }
        container->StoreContainer(name, carriers, GBuffer(kGOVRemapCarrierTag));
    }
    if (fMode != kFillAndStroke) stored.PutLong(kGOVRemapModeKey, fMode);
    GTable<int32_t> versions;
    versions.Append(GetStoredValuesVersion());
    stored.PutLongTable(kKeyVersions, versions);
}

// Reads mode and rules back. A missing or out-of-range mode becomes fill and stroke. Without a
// stored content name the present rules stay, and just the parameter is refreshed.
void GOVChangeColorRemap::LoadParameters(const GOValueDict& stored) {
    int32_t count = 0;
    stored.GetLong(kGOVRemapCountKey, count);
    int32_t mode = kFillAndStroke;
    fMode = stored.GetLong(kGOVRemapModeKey, mode) && mode >= 0 && mode <= 2 ? mode : kFillAndStroke;
    GBuffer name;
    if (!stored.GetBytes(kGOVRemapContentKey, name)) {
        UpdateParameters();
        return;
    }
    GPtrTable<GOContentObject> carriers(true);
    if (GOContainerFile* container = GetValueContainer()) container->FetchContainerContent(name, carriers);
    const int32_t version = GetStoredVersion(stored);
    std::vector<std::unique_ptr<GOVColorRemapData>> rules;
    int32_t next = 0;
    // Hands out the next carrier's colour. The position moves on even if the carrier is not a
    // path, so that the colours after it still reach their own rules. When the carriers run out,
    // the colour stays empty.
    auto takeColor = [&carriers, &next](GOColorSpec& out) {
        if (next >= carriers.Count()) return;
        if (auto* path = dynamic_cast<GOPath*>(carriers[next])) out = path->GetFillColor();
        ++next;
    };
    // The count comes from the file: the rules stop at the first one that
    // is not there, whatever the count says.
    for (int32_t i = 0; i < count && GOVColorRemapData::IsStored(stored, i); ++i) {
        auto rule = std::make_unique<GOVColorRemapData>();
        bool hasSource = false, hasTarget = false;
        rule->Load(stored, i, version, hasSource, hasTarget);
        // Source before target, as they were saved; swapping the two blocks would exchange the
        // colours of a rule that has both.
        if (hasSource) {
            GOColorSpec colour;
            takeColor(colour);
            rule->SetSourceColor(colour);
        }
        if (hasTarget) {
            GOColorSpec colour;
            takeColor(colour);
            rule->SetTargetColor(colour);
        }
        rules.push_back(std::move(rule));
    }
    // If nothing could be read, the present rules stay, which keeps the list from becoming empty.
    // When they are replaced, the caches go too, since they may be keyed by the old rules'
    // addresses.
    if (!rules.empty()) {
        fRules = std::move(rules);
        DropRunState();
    }
    UpdateParameters();
}

// The table holds plain pointers to the rules, so it is valid only until they are replaced.
// LoadParameters and ApplyParameters therefore end by writing it anew.
void GOVChangeColorRemap::PublishParameters() {
    GTable<GOVColorRemapData*> table;
    for (const auto& rule : fRules) table.Append(rule.get());
    SetParameter(GBuffer(kGOVRemapTableParameter), GValue(table));
}

void GOVChangeColorRemap::UpdateParameters() {
    GTable<GOVColorRemapData*> table;
    for (const auto& rule : fRules) table.Append(rule.get());
    ReplaceParameter(GBuffer(kGOVRemapTableParameter), GValue(table));
}

void GOVChangeColorRemap::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer(kGOVRemapTableParameter));
    // A missing parameter, or below one of another type, leaves the rules as they are.
    if (!value) return;
    const GTable<GOVColorRemapData*>* table = value->PeekValue<GTable<GOVColorRemapData*>>();
    if (!table) return;
    // The records stay the value's: the fix takes copies, so that neither
    // side frees what the other still uses.
    SetRules(*table);
    // SetRules has just freed the rules the old table may point at, so the parameter gets the new
    // addresses. The table read above must not be used after this.
    UpdateParameters();
}

std::string GOVChangeColorRemap::DescribeArguments() const {
    std::string out = "(" + std::to_string(fMode) + ") rules:";
    // Rules are numbered from 1 here, while they are stored by index from 0.
    for (size_t i = 0; i < fRules.size(); ++i) out += " [" + std::to_string(i + 1) + " " + fRules[i]->Describe() + "]";
    return out;
}
