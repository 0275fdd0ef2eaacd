/*
 * Settles which colour, type and spelling an ink gets when its name is defined, and reports where
 * the given values disagree with a reference. A name already in the process-wide separation
 * manager is returned unchanged; otherwise the ink library is searched through SearchSettings and
 * the outcome is registered. DefineSeparation keeps the given spelling and reports differences,
 * while DefineSeparationQuietly prefers the library's values and reports nothing.
 * DefineInkListSeparations picks between the two for each channel of an image. A warning builds
 * its localised title and description while it is constructed, by filling placeholders in the
 * texts.
 */
#include "SeparationWarnings.h"

#include "DocumentTexts.h"
#include "SettingsConnection.h"

namespace KvelDoc {

using KvelSys::Core::uni16string;

namespace {

// Representations within this of each other (normalised units) agree.
const float kRepresentationTolerance = 0.01f;

uni16string LocalizedWarningText(const char* key) {
    uni16string text;
    LocalizeDocKey(text, key);
    return text;
}

// The size test comes first because the subtraction would wrap around for a text shorter than the
// suffix.
bool EndsWithUnits(const uni16string& text, const char16_t* tail) {
    const uni16string suffix(tail);
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Matched by name, since the settings enumeration and the document's are separate types whose
// numbers need not agree.
InkType InkTypeOfRecord(SettingsConfigurator::InkType type) {
    switch (type) {
        case SettingsConfigurator::kInkStandard: return kInkStandard;
        case SettingsConfigurator::kInkOpaque: return kInkOpaque;
        case SettingsConfigurator::kInkVarnish: return kInkVarnish;
        case SettingsConfigurator::kInkTechnical: return kInkTechnical;
        case SettingsConfigurator::kInkWhite: return kInkWhite;
        case SettingsConfigurator::kInkBlack: return kInkBlack;
        default: return kInkStandard;
    }
}

// Null when the manager has no such name; the callers then go on to define it.
std::shared_ptr<KvelColor::Separation> RegisteredSeparation(const uni16string& name) {
    const KvelColor::SeparationManager& manager = KvelColor::SeparationManager::Instance();
    auto found = manager.Find(name);
    return found == manager.end() ? nullptr : found->second;
}

// The process index passed along is -1 for an ink other than the four process names.
std::shared_ptr<KvelColor::Separation> RegisterSeparation(const uni16string& name, InkType inkType,
                                                const KvelColor::Representation& representation) {
    return KvelColor::SeparationManager::Instance().AddOrUpdate(name, name, ProcessSeparationIndex(name), inkType,
                                                                representation);
}

}  // namespace

// --- SeparationWarning ----------------------------------------------------------

SeparationWarning::SeparationWarning(Kind kind, const uni16string& name, const char* titleKey,
                                     const char* descriptionKey)
    : Error(2), fKind(kind), fSeparationName(name), fTitle(LocalizedWarningText(titleKey)), fDescription(LocalizedWarningText(descriptionKey)) {}

// The title is the same for both references; only the kind and the description depend on
// `fromLibrary`.
SeparationWarning::SeparationWarning(const uni16string& name, bool fromLibrary)
    : SeparationWarning(fromLibrary ? kRepresentationAgainstLibrary : kRepresentationAgainstEarlier, name,
                        "INCONSISTENT SEPARATION REPRESENTATION",
                        fromLibrary ? "SEPARATION REPRESENTATION INCONSISTENT WITH LIBRARY"
                                    : "SEPARATION REPRESENTATION INCONSISTENT WITH EARLIER DEFINITION") {
    NameSeparation();
}

SeparationWarning::SeparationWarning(const uni16string& name, const uni16string& originalName, bool fromLibrary)
    : SeparationWarning(fromLibrary ? kNameAgainstLibrary : kNameAgainstEarlier, name, "INCONSISTENT SEPARATION NAME",
                        fromLibrary ? "SEPARATION NAME INCONSISTENT WITH LIBRARY"
                                    : "SEPARATION NAME INCONSISTENT WITH EARLIER DEFINITION") {
    ReplaceInDescription(u"__ORIGINAL_NAME__", originalName);
    NameSeparation();
}

SeparationWarning::SeparationWarning(const uni16string& name, InkType inkType, InkType originalInkType,
                                     bool fromLibrary)
    : SeparationWarning(fromLibrary ? kTypeAgainstLibrary : kTypeAgainstEarlier, name, "INCONSISTENT SEPARATION TYPE",
                        fromLibrary ? "SEPARATION TYPE INCONSISTENT WITH LIBRARY"
                                    : "SEPARATION TYPE INCONSISTENT WITH EARLIER DEFINITION") {
    ReplaceInDescription(u"__INK_TYPE__", InkTypeText(inkType));
    ReplaceInDescription(u"__ORIGINAL_INK_TYPE__", InkTypeText(originalInkType));
    NameSeparation();
}

SeparationWarning::~SeparationWarning() = default;

void SeparationWarning::ReplaceInDescription(const char16_t* placeholder, const uni16string& text) {
    KvelSys::Core::ReplaceAllInPlace(fDescription, placeholder, text);
}

// Runs last in the public constructors: the name goes in after the other placeholders have been
// filled, so a separation name that happens to contain one of those is shown as it is.
void SeparationWarning::NameSeparation() {
    KvelSys::Core::ReplaceAllInPlace(fTitle, u"__SEPARATION_NAME__", fSeparationName);
    KvelSys::Core::ReplaceAllInPlace(fDescription, u"__SEPARATION_NAME__", fSeparationName);
}

// --- SeparationSearcher ---------------------------------------------------------

SeparationSearcher::SeparationSearcher(const uni16string& name) : SearchVisitor("InkProperties"), fName(name) {}

// True asks for the next setting, false stops, so fRecord is not overwritten by a later library.
bool SeparationSearcher::VisitSetting(SettingsConfigurator::RefPtr<SettingsConfigurator::Setting> setting) {
    SettingsConfigurator::InkPropertyArray library(setting);
    SettingsConfigurator::RefPtr<SettingsConfigurator::Group> record;
    if (library.FindInkProperty(fName, record)) {
        fRecord = SettingsConfigurator::InkProperty(record);
        fFound = true;
    }
    return !fFound;
}

// --- Ink properties ---------------------------------------------------------------

uni16string InkTypeText(InkType inkType) {
    // Standard has no case of its own; it shares the default with the unknown codes.
    switch (inkType) {
        case kInkBlack: return LocalizedWarningText("BLACK");
        case kInkOpaque: return LocalizedWarningText("OPAQUE");
        case kInkWhite: return LocalizedWarningText("WHITE");
        case kInkTechnical: return LocalizedWarningText("TECHNICAL");
        case kInkVarnish: return LocalizedWarningText("VARNISH");
        default: return LocalizedWarningText("STANDARD");
    }
}

int32_t ProcessSeparationIndex(const uni16string& name) {
    const char16_t* const kProcess[] = {u"Cyan", u"Magenta", u"Yellow", u"Black"};
    for (int32_t index = 0; index < 4; ++index)
        if (name == kProcess[index]) return index;
    return -1;
}

uni16string CurrentColorBookName(const uni16string& name) {
    uni16string current;
    // "Red 12 CVC" loses two units and becomes "Red 12 C"; "Red 12 CVU" loses three and gains "U",
    // which gives "Red 12 U".
    if (name.size() >= 4 && EndsWithUnits(name, u" CVC"))
        current = name.substr(0, name.size() - 2);
    else if (name.size() >= 4 && EndsWithUnits(name, u" CVU"))
        current = name.substr(0, name.size() - 3) + u"U";
    // The shorter endings are tried only when the longer ones did not match. "Red 12 CV" loses one
    // unit and becomes "Red 12 C"; "Red 12 CU" loses two and gains "U". A name that already ends
    // in " C" matches nothing, so the result stays empty and LookUpInkLibrary makes no second
    // search.
    if (current.empty() && name.size() >= 3) {
        if (EndsWithUnits(name, u" CV"))
            current = name.substr(0, name.size() - 1);
        else if (EndsWithUnits(name, u" CU"))
            current = name.substr(0, name.size() - 2) + u"U";
    }
    return current;
}

void ReadInkRecord(const SettingsConfigurator::InkProperty& record, uni16string& name,
                   KvelColor::Representation& representation, InkType& inkType) {
    name = record.GetName();
    // One buffer serves all three colour forms, so each setter has to run before the next getter
    // fills the buffer again. A form the record lacks is not set, which lets
    // DefineSeparationQuietly start from the given colour and have the library's laid over it.
    double v[4] = {0, 0, 0, 0};
    if (record.GetCMYK(v[0], v[1], v[2], v[3])) representation.SetCmykPercent(v[0], v[1], v[2], v[3]);
    if (record.GetRGB(v[0], v[1], v[2])) representation.SetRgb255(v[0], v[1], v[2]);
    if (record.GetLab(v[0], v[1], v[2])) representation.SetLabValues(v[0], v[1], v[2]);
    inkType = InkTypeOfRecord(record.GetType());
}

// Starts from a newly constructed representation, so that only the record's own values enter the
// result; the name and type that ReadInkRecord also delivers are dropped.
void GetInkRecordRgb(const SettingsConfigurator::InkProperty& record, double& red, double& green, double& blue) {
    uni16string name;
    KvelColor::Representation representation;
    InkType inkType = kInkStandard;
    ReadInkRecord(record, name, representation, inkType);
    const std::vector<float>& rgb = representation.GetRgb();
    red = rgb[0];
    green = rgb[1];
    blue = rgb[2];
}

bool LookUpInkLibrary(const uni16string& name, uni16string& libraryName, KvelColor::Representation& representation,
                      InkType& inkType) {
    // The name as asked for has precedence; its current colour-book spelling is tried only when
    // this search finds nothing.
    SeparationSearcher searcher(name);
    SearchSettings(searcher);
    if (searcher.IsFound()) {
        ReadInkRecord(searcher.GetRecord(), libraryName, representation, inkType);
        return true;
    }
    const uni16string current = CurrentColorBookName(name);
    if (current.empty()) return false;
    // The searcher refers to `current` instead of copying it, so `current` has to be declared
    // before it and stay unchanged.
    SeparationSearcher again(current);
    SearchSettings(again);
    if (!again.IsFound()) return false;
    ReadInkRecord(again.GetRecord(), libraryName, representation, inkType);
    // Found only under its current spelling: not a different name.
    libraryName = name;
    return true;
}

// The three checks are independent, so one call can add anything from no warning to three. Names
// are compared exactly although the manager is searched ignoring case: "gold" against a registered
// "Gold" of the same colour and type raises the name warning alone.
void ReportSeparationInconsistencies(const uni16string& name, const KvelColor::Representation& representation,
                                     InkType inkType, const uni16string& referenceName,
                                     const KvelColor::Representation& referenceRepresentation,
                                     InkType referenceInkType, bool fromLibrary, ErrorAggregator& aggregator) {
    if (!representation.IsClose(referenceRepresentation, kRepresentationTolerance))
        aggregator.Report(SeparationWarning(name, fromLibrary));
    if (name != referenceName) aggregator.Report(SeparationWarning(name, referenceName, fromLibrary));
    if (referenceInkType != inkType)
        aggregator.Report(SeparationWarning(name, inkType, referenceInkType, fromLibrary));
}

std::shared_ptr<KvelColor::Separation> DefineSeparation(const uni16string& name,
                                                        const KvelColor::Representation& representation,
                                                        std::optional<InkType> inkType, ErrorAggregator& aggregator) {
    if (std::shared_ptr<KvelColor::Separation> earlier = RegisteredSeparation(name)) {
        // With no type given, the earlier separation's type is compared with itself, so no type
        // warning can arise.
        const InkType type = inkType ? *inkType : earlier->GetInkType();
        ReportSeparationInconsistencies(name, representation, type, earlier->GetName(), earlier->GetRepresentation(),
                                        earlier->GetInkType(), false, aggregator);
        return earlier;
    }
    KvelColor::Representation working = representation;
    InkType type = inkType ? *inkType : kInkStandard;
    uni16string libraryName;
    KvelColor::Representation library;
    InkType libraryType = kInkStandard;
    if (LookUpInkLibrary(name, libraryName, library, libraryType)) {
        // Adopting the library's type also keeps the type check below from warning about a type
        // that nobody gave.
        if (!inkType) type = libraryType;
        // The library completes the given colour only when the two agree within the tolerance.
        // Otherwise the given values are registered as they came, and the report below warns of
        // the difference.
        if (working.IsClose(library, kRepresentationTolerance)) working.Complete(library);
        ReportSeparationInconsistencies(name, working, type, libraryName, library, libraryType, true, aggregator);
    }
    // Registered under the spelling given, even where the library spells the name differently; the
    // name warning has then been reported.
    return RegisterSeparation(name, type, working);
}

std::shared_ptr<KvelColor::Separation> DefineSeparationQuietly(const uni16string& name,
                                                               const KvelColor::Representation& representation,
                                                               InkType inkType) {
    if (std::shared_ptr<KvelColor::Separation> earlier = RegisteredSeparation(name)) return earlier;
    // These locals start as the given values and LookUpInkLibrary changes them only on success, so
    // its result needs no test: an ink the library lacks is registered as given. The name is a
    // copy because the lookup writes its output while `name` is still in use as its input.
    uni16string definedName = name;
    KvelColor::Representation working = representation;
    InkType type = inkType;
    LookUpInkLibrary(name, definedName, working, type);
    return RegisterSeparation(definedName, type, working);
}

int32_t DefineInkListSeparations(const std::vector<KvelImg::ChannelInfo>& channels, ErrorAggregator& aggregator) {
    const int32_t count = static_cast<int32_t>(channels.size());
    for (int32_t index = 0; index < count; ++index) {
        const KvelImg::ChannelInfo& channel = channels[static_cast<size_t>(index)];
        // Without a display colour there is nothing to compare, and kInkStandard counts only if
        // the name is neither registered nor in the library. The other branch gives no type, so
        // that the earlier separation or the library supplies it; Standard is used when neither
        // has the name.
        if (channel.GetDisplayColor().IsEmpty())
            DefineSeparationQuietly(channel.GetName(), KvelColor::Representation(), kInkStandard);
        else
            DefineSeparation(channel.GetName(), channel.GetDisplayColor(), std::nullopt, aggregator);
    }
    return count;
}

}  // namespace KvelDoc
