/*
 * Checks and repairs PDF annotations by visiting a document: the fixes rewrite flag bits, the
 * checks report annotations by flags, type, place on the page or appearance dictionary. Register
 * hands prototypes to GOVRegistry, and Clone copies them. Settings come in through LoadParameters
 * or ApplyParameters; a check that filters through a selection must then build a new one, because
 * the selection is made from the setting's value. SetUpMessages has to run before logging, since
 * some checks log through configurations it creates. A missing stored key is remembered until
 * IsReady refuses the action, and the area check keeps the box that BeginPage chose.
 */
#include "GOVAnnotationChecks.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GABool.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotWidget.h"
#include "GOAnnotation.h"
#include "GODBInterpreter.h"
#include "GODocument.h"
#include "GOInteractiveFormField.h"
#include "GOPage.h"
#include "GOSignatureField.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GSharedObject.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr uint32_t kGOVAnnotChecksCategory = 0xc00u;
constexpr int32_t kGOVAnnotIncompleteAction = 14710;
// Fields read back from a stored report record: 17 holds the print setting as a bool, 20 the
// annotation name as text.
constexpr int32_t kGOVAnnotRecordFlag = 17;
constexpr int32_t kGOVAnnotRecordName = 20;

// Visits annotations only: every other kind is taken out first.
void GOVAnnotOnlyAnnotations(GOProcessingStrategyDefault& strategy) {
    // The order matters: removing all kinds after the add would take the annotations out as well.
    strategy.RemoveTypes(GOTypeSet(GOTypeSet::kAll));
    strategy.AddTypes(GOTypeSet(GOAnnotation::kKind));
}

// Shared answer for the IsReady methods: true lets the action run. The message is filled in on
// refusal and otherwise left as it was.
bool GOVAnnotRefuse(bool missing, GString& message) {
    if (!missing) return true;
    GStringTable::GetString(kGOVAnnotIncompleteAction, message);
    return false;
}

// One report line with the record's count (1 when absent).
void GOVAnnotWriteLine(const XAReportRecordCursor& record, int32_t word, const GString& text) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without a current interpreter there is nowhere to write, so the line is dropped silently.
    if (!interpreter) return;
    int32_t count = 1;
    // The count is set to 1 again on failure, so the result does not depend on what GetLong leaves
    // in it.
    if (!record.GetLong(GOVDocumentSupport::kFieldCount, count)) count = 1;
    interpreter->WriteLine(word, text, count, 0);
}

bool GOVAnnotSubtypeIs(const GOAnnotation& annotation, const char* subtype) {
    GBuffer name;
    annotation.GetSubtype(name);
    return name == GBuffer(subtype);
}

// Whether the annotation is a Widget of a Btn field. The field type is
// inheritable: the first /FT met on the way up the /Parent chain counts.
// The walk is bounded, so a chain that loops ends.
bool GOVAnnotIsButtonWidget(const GOAnnotation& annotation) {
    // Other subtypes are turned away before the walk, so an FT key on them has no effect.
    if (!GOVAnnotSubtypeIs(annotation, "Widget")) return false;
    constexpr int32_t kMostLevels = 64;
    GAObject node = annotation.GetDict();
    // Level 0 is the annotation's own dictionary, so at most 63 parents are looked at. A missing
    // Parent, or one that is no dictionary, ends the loop and the answer is false.
    for (int32_t level = 0; level < kMostLevels && node.GetType() == kGADict; ++level) {
        const GADict dict(node);
        GAObject type;
        dict.Get(type, GName("FT"));
        // The first FT that is a name decides, whatever it says: a Tx on the widget hides a Btn on
        // its parent. An FT of another type is passed over and the walk goes on. A widget without
        // FT whose parent has Btn gives true at level 1.
        if (type.GetType() == kGAName) return GAName(type).Equals("Btn");
        GAObject parent;
        dict.Get(parent, GName("Parent"));
        node = parent;
    }
    return false;
}

// Whether the annotation's Rect is a point: its first two numbers equal its
// last two. A missing or malformed Rect is not.
bool GOVAnnotRectIsPoint(const GADict& annotation) {
    GAObject rect;
    annotation.Get(rect, GName("Rect"));
    if (rect.GetType() != kGAArray) return false;
    const GAArray corners(rect);
    if (corners.GetCount() != 4) return false;
    double values[4];
    for (int32_t i = 0; i < 4; ++i) {
        GAObject value;
        corners.Get(value, i);
        if (value.GetType() != kGANumber) return false;
        values[i] = GANumber(value).GetValue();
    }
    // The comparison is exact and needs both axes to match: [10 20 10 20] is a point, while [10 20
    // 10 25] has no width but still a height, so it is not.
    return values[0] == values[2] && values[1] == values[3];
}

}  // namespace

// ---------------------------------------------------------------------------
// Flags fix

GOVChangeAnnotFlags::GOVChangeAnnotFlags(int32_t flagBits, bool set) : fFlagBits(flagBits), fSet(set) {
    // Adds annotations to whatever the strategy visits by default, where GOVAnnotOnlyAnnotations
    // would clear the other kinds first.
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAnnotChecksCategory);
}

// The prototype changes nothing as it stands: with no flag bits, flags & ~0 equals flags and
// ChangeAnnotation returns 0.
void GOVChangeAnnotFlags::Register() { GOVRegistry::RegisterPrototype(new GOVChangeAnnotFlags(0, false)); }
// The copy takes fKeysMissing along, so a clone of a refused fix is refused too.
GOVisitorBase* GOVChangeAnnotFlags::Clone() const { return new GOVChangeAnnotFlags(*this); }
bool GOVChangeAnnotFlags::IsReady(GString& message) { return GOVAnnotRefuse(fKeysMissing, message); }

void GOVChangeAnnotFlags::SaveParameters(GOValueDict& stored) {
    // Keys 1 and 2 are the stored layout that LoadParameters reads back; the two methods must be
    // changed together.
    stored.PutLong(1, fFlagBits);
    stored.PutBool(2, fSet);
}

void GOVChangeAnnotFlags::LoadParameters(const GOValueDict& stored) {
    // Both loads are done before their results are combined. Joined in one || expression, a
    // missing first key would leave the second setting unread.
    const bool bits = GOVDocumentSupport::LoadLong(stored, 1, fFlagBits);
    const bool set = GOVDocumentSupport::LoadBool(stored, 2, fSet);
    // One missing key is enough to refuse: the bits mean nothing without the direction, nor the
    // direction without the bits.
    fKeysMissing = !bits || !set;
}

void GOVChangeAnnotFlags::PublishParameters() {
    SetParameter(GBuffer("FlagBits"), GValue(fFlagBits));
    SetParameter(GBuffer("Set"), GValue(fSet));
}

void GOVChangeAnnotFlags::UpdateParameters() {
    ReplaceParameter(GBuffer("FlagBits"), GValue(fFlagBits));
    ReplaceParameter(GBuffer("Set"), GValue(fSet));
}

void GOVChangeAnnotFlags::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "FlagBits", fFlagBits);
    GOVDocumentSupport::ReadParameter(*this, "Set", fSet);
}

void GOVChangeAnnotFlags::SetUpMessages() { SetMessage(4309526); }

// Returns 3 when the flags were changed and 0 when the annotation was left alone.
int32_t GOVChangeAnnotFlags::ChangeAnnotation(GOAnnotation* object) {
    if (!object) return 0;
    const int32_t flags = object->GetAnnotFlags();
    // With flags 5 and fFlagBits 4, clearing gives 5 & ~4 = 1, while setting gives 5 | 4 = 5,
    // which is no change. Bits outside fFlagBits keep their value either way.
    const int32_t changed = fSet ? flags | fFlagBits : flags & ~fFlagBits;
    // Annotations already in the wanted state are neither written to nor logged, so a second run
    // over the same document finds nothing to do.
    if (changed == flags) return 0;
    object->SetAnnotFlags(changed);
    LogHit();
    return 3;
}

// ---------------------------------------------------------------------------
// Print-setting fix

GOVChangeAnnotPrintSetting::GOVChangeAnnotPrintSetting(bool setPrint) : fSetPrint(setPrint) {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAnnotChecksCategory);
}

void GOVChangeAnnotPrintSetting::Register() { GOVRegistry::RegisterPrototype(new GOVChangeAnnotPrintSetting(true)); }

GOVisitorBase* GOVChangeAnnotPrintSetting::Clone() const {
    GOVChangeAnnotPrintSetting* clone = new GOVChangeAnnotPrintSetting(*this);
    // The constructor of this class does not publish, so the clone does it here, from its own copy
    // of fSetPrint.
    clone->PublishParameters();
    return clone;
}

void GOVChangeAnnotPrintSetting::GetName(GString& out) const { GStringTable::GetString(492690, out); }
void GOVChangeAnnotPrintSetting::GetDescription(GString& out) const { GStringTable::GetString(492690, out); }
bool GOVChangeAnnotPrintSetting::IsReady(GString& message) { return GOVAnnotRefuse(fKeyMissing, message); }
void GOVChangeAnnotPrintSetting::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fSetPrint); }

void GOVChangeAnnotPrintSetting::LoadParameters(const GOValueDict& stored) {
    // A missing key makes IsReady refuse, because the value then in fSetPrint was not chosen by
    // the stored settings.
    fKeyMissing = !GOVDocumentSupport::LoadBool(stored, 1, fSetPrint);
}

void GOVChangeAnnotPrintSetting::PublishParameters() { SetParameter(GBuffer("SetPrint"), GValue(fSetPrint)); }
void GOVChangeAnnotPrintSetting::UpdateParameters() { ReplaceParameter(GBuffer("SetPrint"), GValue(fSetPrint)); }

void GOVChangeAnnotPrintSetting::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("SetPrint"));
    // An absent parameter, or one that is not a bool, changes nothing: the old setting stays, and
    // so does a refusal from LoadParameters.
    if (!value || value->GetType() != GValueTypeOf<bool>::kType) return;
    value->GetValue(fSetPrint);
    // The setting has now been given explicitly, so a refusal caused by a missing stored key is
    // lifted.
    fKeyMissing = false;
}

void GOVChangeAnnotPrintSetting::SetUpMessages() {
    SetMessage(4308490);
    // The record carries a text id chosen by the direction of the fix, 4309400 for setting the
    // flag and 4309401 for clearing it.
    SetRecordValue(GBuffer("AnnotPrintSetting"), fSetPrint ? 4309400 : 4309401);
}

bool GOVChangeAnnotPrintSetting::WriteRecordReport(XAReportRecordCursor& record) {
    // Starts from this fix's own setting, which the record's flag field may replace, so the line
    // describes what was done when the record was made.
    bool print = fSetPrint;
    record.GetBool(kGOVAnnotRecordFlag, print);
    GOVAnnotWriteLine(record, GOVDocumentSupport::kWordFixed, GStringTable::GetString(print ? 308490 : 308491));
    return true;
}

int32_t GOVChangeAnnotPrintSetting::ChangeAnnotation(GOAnnotation* object) {
    if (!object) return 0;
    const int32_t flags = object->GetAnnotFlags();
    // The bit comes from the selection class that the print check also uses, so fix and check
    // cannot come to disagree about which flag is meant.
    const int32_t print = GOVSelectAnnotationByPrint::kPrintFlag;
    const int32_t changed = fSetPrint ? flags | print : flags & ~print;
    if (changed == flags) return 0;
    // The hit is logged while the annotation still has its old flags; the new ones are written
    // afterwards.
    LogHit();
    object->SetAnnotFlags(changed);
    return 3;
}

// ---------------------------------------------------------------------------
// Flags check

GOVCheckAnnotFlags::GOVCheckAnnotFlags(int32_t flagBits, bool set) : fFlagBits(flagBits), fSet(set) {
    GOVAnnotOnlyAnnotations(GetStrategy());
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAnnotChecksCategory);
    // fSet is the state asked for, so the selection gets the opposite one: it has to pick the
    // annotations that break the rule.
    SetSelection(new GOVSelectAnnotationByFlags(fFlagBits, !fSet));
}

// The prototype asks for bit 1 to be clear, so an annotation that has it set is reported.
void GOVCheckAnnotFlags::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAnnotFlags(1, false)); }
GOVisitorBase* GOVCheckAnnotFlags::Clone() const { return new GOVCheckAnnotFlags(*this); }
void GOVCheckAnnotFlags::GetName(GString& out) const { GStringTable::GetString(433370, out); }
void GOVCheckAnnotFlags::GetDescription(GString& out) const { GStringTable::GetString(433370, out); }
bool GOVCheckAnnotFlags::IsReady(GString& message) { return GOVAnnotRefuse(fKeysMissing, message); }

void GOVCheckAnnotFlags::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fFlagBits);
    stored.PutBool(2, fSet);
}

void GOVCheckAnnotFlags::LoadParameters(const GOValueDict& stored) {
    const bool bits = GOVDocumentSupport::LoadLong(stored, 1, fFlagBits);
    const bool set = GOVDocumentSupport::LoadBool(stored, 2, fSet);
    fKeysMissing = !bits || !set;
    // The selection from the constructor was built with the earlier values and would go on
    // filtering by them, so it is replaced once both settings are read.
    SetSelection(new GOVSelectAnnotationByFlags(fFlagBits, !fSet));
}

void GOVCheckAnnotFlags::SetUpMessages() {
    SetMessage(4310460);
    SetRecordValue(GBuffer("OnOff"), fSet ? 4310461 : 4310462);
}

// The ids must stay consecutive and in bit order, since they are computed from the bit's position:
// bits = 5 has positions 0 and 2 and gives 4310465 and 4310467. Bits above 256 have no name and
// are skipped. Names are appended, so what the table already holds is kept.
void GOVCheckAnnotFlags::FlagNames(int32_t bits, GTable<int32_t>& out) {
    for (int32_t bit = 0; bit < 9; ++bit)
        if (bits & (1 << bit)) out.Append(4310465 + bit);
}

void GOVCheckAnnotFlags::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    const int32_t flags = object->GetAnnotFlags();
    // Keeps just the bits in the wrong state, so that the report names those alone. With fFlagBits
    // 6 and flags 2, asking for set bits gives ~2 & 6 = 4, and asking for clear bits gives 2 & 6 =
    // 2.
    const int32_t offending = fSet ? ~flags & fFlagBits : flags & fFlagBits;
    GTable<int32_t> names;
    FlagNames(offending, names);
    // The hit is logged even when the list of names is empty: the decision to report belongs to
    // the selection, not to this method.
    LogHitWithTextIdList(GBuffer("AnnotationFlags"), names);
    SetFailed();
}

// ---------------------------------------------------------------------------
// Print-setting check

GOVCheckAnnotPrintSetting::GOVCheckAnnotPrintSetting(bool printSet) : fPrintSet(printSet) {
    GOVAnnotOnlyAnnotations(GetStrategy());
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAnnotChecksCategory);
    // The setting is passed as it stands, not inverted as in GOVCheckAnnotFlags: fPrintSet is the
    // state that gets reported, not the state asked for.
    SetSelection(new GOVSelectAnnotationByPrint(fPrintSet));
    PublishParameters();
}

void GOVCheckAnnotPrintSetting::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAnnotPrintSetting(true)); }

GOVisitorBase* GOVCheckAnnotPrintSetting::Clone() const {
    GOVCheckAnnotPrintSetting* clone = new GOVCheckAnnotPrintSetting(*this);
    // The constructor's PublishParameters call does not run for a copy, so the clone publishes its
    // setting itself.
    clone->PublishParameters();
    return clone;
}

void GOVCheckAnnotPrintSetting::GetName(GString& out) const { GStringTable::GetString(492680, out); }
void GOVCheckAnnotPrintSetting::GetDescription(GString& out) const { GStringTable::GetString(492680, out); }
bool GOVCheckAnnotPrintSetting::IsReady(GString& message) { return GOVAnnotRefuse(fKeyMissing, message); }
void GOVCheckAnnotPrintSetting::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fPrintSet); }

void GOVCheckAnnotPrintSetting::LoadParameters(const GOValueDict& stored) {
    fKeyMissing = !GOVDocumentSupport::LoadBool(stored, 1, fPrintSet);
    // Replaces the selection made for the earlier setting; without this the check would report by
    // one state and word its message by the other.
    SetSelection(new GOVSelectAnnotationByPrint(fPrintSet));
}

void GOVCheckAnnotPrintSetting::PublishParameters() { SetParameter(GBuffer("PrintSet"), GValue(fPrintSet)); }
void GOVCheckAnnotPrintSetting::UpdateParameters() { ReplaceParameter(GBuffer("PrintSet"), GValue(fPrintSet)); }

void GOVCheckAnnotPrintSetting::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("PrintSet"));
    // A missing or wrongly typed parameter leaves setting, refusal and selection as they were, so
    // the three stay in step.
    if (!value || value->GetType() != GValueTypeOf<bool>::kType) return;
    value->GetValue(fPrintSet);
    fKeyMissing = false;
    SetSelection(new GOVSelectAnnotationByPrint(fPrintSet));
}

void GOVCheckAnnotPrintSetting::SetUpMessages() { SetMessage(fPrintSet ? 4308488 : 4308489); }

bool GOVCheckAnnotPrintSetting::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    bool print = fPrintSet;
    // The record's own flag, when it has one, picks the wording in place of this check's current
    // setting.
    record.GetBool(kGOVAnnotRecordFlag, print);
    GOVAnnotWriteLine(record, word, GStringTable::GetString(print ? 308488 : 308489));
    // True is returned for a warning alone; other words still get their line but give false.
    return word == GOVDocumentSupport::kWordWarning;
}

// The annotation is not looked at, because the selection already decides which ones are reported.
void GOVCheckAnnotPrintSetting::LogAnnotation(GOAnnotation*) { LogHit(); }
int32_t GOVCheckAnnotPrintSetting::GetReportedKind() const { return GOAnnotation::kKind; }

// ---------------------------------------------------------------------------
// Annotations in an area

GOVCheckAnnotInArea::GOVCheckAnnotInArea(int32_t mode) : fMode(mode) {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    // The two modes are separate checks to the registry, each with its own identity. Another mode
    // value would get no identity number here.
    if (mode == 0) SetIdentityNumber(kIdentityPrintable);
    if (mode == 1) SetIdentityNumber(kIdentityArtOrTrim);
    SetCertifyCategory(0x420u);
    fHit.SetHitMode(1);
}

void GOVCheckAnnotInArea::Register() {
    // One prototype per mode, since the mode is fixed at construction and is not among the stored
    // settings.
    GOVRegistry::RegisterPrototype(new GOVCheckAnnotInArea(0));
    GOVRegistry::RegisterPrototype(new GOVCheckAnnotInArea(1));
}

// The raw configuration pointers are copied too, so until SetUpMessages runs on a mode 0 clone
// they are the ones of the original.
GOVisitorBase* GOVCheckAnnotInArea::Clone() const { return new GOVCheckAnnotInArea(*this); }

void GOVCheckAnnotInArea::GetName(GString& out) const { GStringTable::GetString(fMode == 1 ? 492941 : 492940, out); }
void GOVCheckAnnotInArea::GetDescription(GString& out) const { GetName(out); }

void GOVCheckAnnotInArea::SetUpMessages() {
    if (fMode == 1) {
        SetMessage(4309985);
        return;
    }
    // Mode 0 needs two configurations, as its message either names the annotation's type or has no
    // type to name. LogAnnotation uses both, so this must have run before it. Mode 1 gets by with
    // the single message set above.
    fTyped = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fTyped, 4310970);
    fUntyped = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fUntyped, 4308530);
}

void GOVCheckAnnotInArea::BeginPage(GOPage* object) {
    // Cleared first, so that a page without a usable box does not inherit the previous page's
    // region. While fBox is -1, LogAnnotation reports nothing.
    fBox = -1;
    fHit.SetRegion(GRectBase<double>());
    if (object) {
        // The first box present wins: bleed, trim, then art in mode 0, and trim, then art in mode
        // 1. Art is the fallback and is not tested for. A page with just a trim box gives trim in
        // both modes; one with none of the three gives art.
        if (fMode == 0)
            fBox = object->HasBox(GOPage::kBleedBox)  ? GOPage::kBleedBox
                   : object->HasBox(GOPage::kTrimBox) ? GOPage::kTrimBox
                                                      : GOPage::kArtBox;
        else if (fMode == 1)
            fBox = object->HasBox(GOPage::kTrimBox) ? GOPage::kTrimBox : GOPage::kArtBox;
        if (fBox != -1) fHit.SetRegion(object->GetBox(fBox, false));
    }
    // The base class is called last, with box and region already in place.
    GOVDefaultCheck::BeginPage(object);
}

int32_t GOVCheckAnnotInArea::TypeText(GOAnnotation* object) {
    if (!object) return 0;
    const int32_t bit = GOVAnnotationTypeBit(*object);
    // Widgets are named by the form field behind them, which the type bit alone cannot tell.
    if (bit == 0x40000) {
        GOAnnotWidget* widget = dynamic_cast<GOAnnotWidget*>(object);
        GSharedObject<GOInteractiveFormField> field;
        // If the cast fails the field stays empty, and the general widget text 1130016 is used.
        if (widget) field = widget->GetField();
        // Tested before the general field kind: a signature field whose type set also holds that
        // kind would otherwise get the less exact text.
        if (field && field->GetTypeSet().Intersects(GOTypeSet(GOSignatureField::kKind))) return 4310972;
        if (field && field->GetTypeSet().Intersects(GOTypeSet(GOInteractiveFormField::kKind))) return 4310971;
        return 1130016;
    }
    // A table, because the text ids do not follow the bit order: 0x4 maps to 1130015 but 0x10 to
    // 1130002. Bit 0x40000 is left out, as the widget branch above has returned by then.
    static const struct {
        int32_t bit;
        int32_t text;
    } kTexts[] = {{0x1, 1130000},       {0x2, 1130001},       {0x4, 1130015},      {0x8, 1130014},
                  {0x10, 1130002},      {0x20, 1130010},      {0x40, 1130003},     {0x80, 1130004},
                  {0x100, 1130005},     {0x200, 1130009},     {0x400, 1130006},    {0x800, 1130007},
                  {0x1000, 1130011},    {0x2000, 1130013},    {0x4000, 1130012},   {0x8000, 1130018},
                  {0x10000, 1130008},   {0x20000, 1130017},   {0x80000, 1130020},  {0x100000, 1130021},
                  {0x200000, 1130022},  {0x400000, 1130023},  {0x800000, 1130024}, {0x1000000, 1130025}};
    // Many subtypes can share the custom code, so the subtype name has to choose the text here.
    if (bit == GOAnnotation::kCustomCode) {
        GBuffer subtype;
        object->GetSubtype(subtype);
        return GOAnnotation::SubtypeDisplayNameId(subtype);
    }
    // Matches the whole value, not single bits, so a code of 0 or one with several bits finds no
    // entry and gives 0. LogAnnotation then uses the untyped configuration.
    for (const auto& entry : kTexts)
        if (entry.bit == bit) return entry.text;
    return 0;
}

void GOVCheckAnnotInArea::LogAnnotation(GOAnnotation* object) {
    // Tests the annotation against the region BeginPage set, so that method must have been called
    // for the same page.
    if (!object || fBox == -1 || !fHit.SelectAnnotation(object)) return;
    if (fMode == 1) {
        // In mode 1 BeginPage chooses trim or art and nothing else, so whatever is not trim is
        // art.
        LogHitWithTextId(GBuffer("PageBox"), fBox == GOPage::kTrimBox ? 4308608 : 4308607);
    } else {
        const int32_t text = TypeText(object);
        if (text != 0)
            LogConfigurationWithTextId(fTyped, GBuffer("AnnotationType"), text);
        else
            LogConfiguration(fUntyped);
    }
    SetFailed();
}

// ---------------------------------------------------------------------------
// Annotation types

GOVCheckAnnotationType::GOVCheckAnnotationType(int32_t mask) : fMask(mask) {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVAnnotChecksCategory);
    // The selection narrows what is visited; LogAnnotation tests the mask again, so the two must
    // hold the same value.
    SetSelection(new GOVSelectAnnotation(fMask));
    PublishParameters();
}

void GOVCheckAnnotationType::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAnnotationType(kEveryType)); }

GOVisitorBase* GOVCheckAnnotationType::Clone() const {
    GOVCheckAnnotationType* clone = new GOVCheckAnnotationType(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckAnnotationType::GetName(GString& out) const { GStringTable::GetString(400185, out); }
void GOVCheckAnnotationType::GetDescription(GString& out) const { GStringTable::GetString(400185, out); }
bool GOVCheckAnnotationType::IsReady(GString& message) { return GOVAnnotRefuse(fKeyMissing, message); }

void GOVCheckAnnotationType::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fMask);
    // The oldest version that reads the mask back unchanged; the current
    // one is the class's own.
    const int32_t version = GOVSelectAnnotation::StoredFormat(fMask);
    if (version < 3) GOVDocumentSupport::StoreVersion(stored, version);
}

void GOVCheckAnnotationType::LoadParameters(const GOValueDict& stored) {
    fKeyMissing = !GOVDocumentSupport::LoadLong(stored, 1, fMask);
    // The stored number must be converted before the selection is built, because the meaning of
    // the mask depends on the version it was stored with.
    fMask = GOVSelectAnnotation::MaskOfFormat(fMask, GetStoredVersion(stored));
    SetSelection(new GOVSelectAnnotation(fMask));
}

void GOVCheckAnnotationType::PublishParameters() { SetParameter(GBuffer("Type"), GValue(fMask)); }
void GOVCheckAnnotationType::UpdateParameters() { ReplaceParameter(GBuffer("Type"), GValue(fMask)); }

void GOVCheckAnnotationType::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("Type"));
    if (!value || value->GetType() != GValueTypeOf<int32_t>::kType) return;
    // A parameter is taken without conversion: PublishParameters gives out fMask in its current
    // form, so no older format is expected here.
    value->GetValue(fMask);
    fKeyMissing = false;
    SetSelection(new GOVSelectAnnotation(fMask));
}

void GOVCheckAnnotationType::SetUpMessages() { SetMessage(4301124); }

bool GOVCheckAnnotationType::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GString name;
    // The name comes from the record, since the mask can cover many types and would not tell which
    // one was found.
    record.GetText(kGOVAnnotRecordName, name);
    GOVAnnotWriteLine(record, word, GOVDocumentSupport::FormatText(301124, name));
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckAnnotationType::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    const int32_t bit = GOVAnnotationTypeBit(*object);
    // kEveryType skips the bit test, so an annotation whose code is 0, or lies outside 0x4fffffff,
    // is reported as well. With a mask of 0x40000, a code of 0x1 gives 0 and is left out.
    if (fMask != kEveryType && (bit & fMask) == 0) return;
    GBuffer subtype;
    object->GetSubtype(subtype);
    // The standard subtypes without a code of their own are named too.
    if (bit == GOAnnotation::kCustomCode && !GOAnnotation::IsStandardSubtype(subtype))
        LogHitWithTextId(GBuffer("AnnotationName"), 4303018);
    else
        LogHitWithText(GBuffer("AnnotationName"), GString(subtype.CString()));
    SetFailed();
}

// ---------------------------------------------------------------------------
// Appearances

GOVCheckAppearances::GOVCheckAppearances() {
    // The other kinds are not removed, because this check also has work to do in LogDocument.
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0c00u);
}

void GOVCheckAppearances::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAppearances()); }
GOVisitorBase* GOVCheckAppearances::Clone() const { return new GOVCheckAppearances(*this); }
void GOVCheckAppearances::GetName(GString& out) const { GStringTable::GetString(433385, out); }
void GOVCheckAppearances::GetDescription(GString& out) const { GStringTable::GetString(433385, out); }

void GOVCheckAppearances::SetUpMessages() {
    // Two configurations, because a bad annotation and a form that asks for appearances are
    // different findings with their own messages.
    fAnnotation = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fAnnotation, 4310495);
    fForm = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fForm, 4310496);
}

void GOVCheckAppearances::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    GAObject appearance;
    object->GetDict().Get(appearance, GName("AP"));
    // No appearance dictionary means nothing to judge here; whether one is required is the matter
    // of GOVCheckAppearancePresent.
    if (appearance.GetType() != kGADict) return;
    const GADict dict(appearance);
    GAObject normal;
    dict.Get(normal, GName("N"));
    // A button has one look per state, so its N must be a dictionary holding them; for anything
    // else N is the one stream to draw.
    const int32_t wanted = GOVAnnotIsButtonWidget(*object) ? kGADict : kGAStream;
    // Once N is known to be there, a count of 1 proves it is the sole entry. N together with D
    // makes 2 and is reported, and so is an empty dictionary, where N has neither wanted type.
    if (normal.GetType() == wanted && dict.GetCount() <= 1) return;
    LogConfiguration(fAnnotation);
    SetFailed();
}

void GOVCheckAppearances::LogDocument(GODocument* object) {
    if (!object) return;
    GADict catalog;
    object->GetGADoc().GetCatalog(catalog);
    // From here on, a missing catalog, form or flag ends the method quietly: a document without a
    // form has nothing to report.
    if (!catalog.IsValid()) return;
    GAObject form;
    catalog.Get(form, GName("AcroForm"));
    if (form.GetType() != kGADict) return;
    GAObject need;
    GADict(form).Get(need, GName("NeedAppearances"));
    // Just a boolean true counts. An absent key, false or a value of another type is let through.
    if (need.GetType() != kGABool || !GABool(need).GetValue()) return;
    LogConfiguration(fForm);
    SetFailed();
}

// ---------------------------------------------------------------------------
// Appearance present

GOVCheckAppearancePresent::GOVCheckAppearancePresent(bool everyAnnotation) : fEveryAnnotation(everyAnnotation) {
    // Annotations only: the document and its pages have no appearance.
    GOVAnnotOnlyAnnotations(GetStrategy());
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0c00u);
}

// Uses the constructor's default, so the registered prototype looks at widgets alone.
void GOVCheckAppearancePresent::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAppearancePresent()); }
GOVisitorBase* GOVCheckAppearancePresent::Clone() const { return new GOVCheckAppearancePresent(*this); }
void GOVCheckAppearancePresent::GetName(GString& out) const { GStringTable::GetString(433386, out); }
void GOVCheckAppearancePresent::GetDescription(GString& out) const { GStringTable::GetString(433386, out); }
void GOVCheckAppearancePresent::SaveParameters(GOValueDict& stored) { stored.PutBool(1, fEveryAnnotation); }

// A missing key does not lead to a refusal here, unlike in the checks that override IsReady,
// because there is a fallback to run with.
void GOVCheckAppearancePresent::LoadParameters(const GOValueDict& stored) {
    // Absent: the narrower rule, widgets only.
    if (!GOVDocumentSupport::LoadBool(stored, 1, fEveryAnnotation)) fEveryAnnotation = false;
}

void GOVCheckAppearancePresent::SetUpMessages() { SetMessage(4310497); }

void GOVCheckAppearancePresent::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    // Left out in both modes; the wider one needs this line, as its test below excludes Link
    // alone.
    if (GOVAnnotSubtypeIs(*object, "Popup")) return;
    // The test flips with the setting: the wider mode drops Link and keeps the rest, the narrower
    // keeps Widget and drops the rest. A Text annotation therefore passes in the first and returns
    // in the second.
    if (fEveryAnnotation ? GOVAnnotSubtypeIs(*object, "Link") : !GOVAnnotSubtypeIs(*object, "Widget")) return;
    const GADict& dict = object->GetDict();
    if (GOVAnnotRectIsPoint(dict)) return;
    GAObject appearance;
    dict.Get(appearance, GName("AP"));
    // Any dictionary satisfies this check, even an empty one, since its contents are judged
    // elsewhere.
    if (appearance.GetType() == kGADict) return;
    GBuffer subtype;
    object->GetSubtype(subtype);
    LogHitWithText(GBuffer("AnnotationName"), GString(subtype.CString()));
    SetFailed();
}

// The flags fix supplies a name but no GetDescription of its own, so its description is the base
// class's.
void GOVChangeAnnotFlags::GetName(GString& out) const { GStringTable::GetString(472750, out); }
