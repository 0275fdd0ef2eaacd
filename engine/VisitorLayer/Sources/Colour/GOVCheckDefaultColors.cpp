/*
 * Reports default colour spaces in one of two modes, and the attached selection decides which.
 * Without a standard, each painted object that reaches LogPath, LogText, LogImage, LogInlineImage
 * or LogShading is a hit as it stands. In output-intent mode RecordConflicts works out which
 * device colour families of a page, form, Type 3 font or tiling pattern clash with the intent, and
 * logs them with the hit. VisitDocument has to come first there, since it stores the intent's kind
 * in fKind for the comparison. The check holds no settings itself: the parameter methods pass
 * their work to the selection.
 */
#include "GOVCheckDefaultColors.h"

#include "GAutoPtr.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOType3FontResource.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectDefaultColors.h"
#include "GStringTable.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckDefaultColorsName = 492858;
constexpr int32_t kGOVDefaultColorsConflict = 4308875;
constexpr int32_t kGOVDefaultColorsUsed = 4308513;
constexpr int32_t kGOVWordGray = 4304006;
constexpr int32_t kGOVWordRGB = 4304007;
constexpr int32_t kGOVWordCMYK = 4304008;
constexpr int32_t kGOVWordNotDefined = 4304010;

}  // namespace

GOVCheckDefaultColors::GOVCheckDefaultColors() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(4));
    SetCertifyCategory(0x1000u);
    // No pointer to the selection is kept here; every later use fetches it again through
    // GetDefaultColorsSelection().
    SetSelection(new GOVSelectDefaultColors());
}

GOVCheckDefaultColors::GOVCheckDefaultColors(int32_t standard) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(4));
    SetCertifyCategory(0x1000u);
    SetSelection(new GOVSelectDefaultColors(standard));
}

// fKind is copied too, so a copy made after VisitDocument already carries the intent's kind, while
// one made earlier starts with 0.
GOVCheckDefaultColors::GOVCheckDefaultColors(const GOVCheckDefaultColors& other)
    : GOVDefaultCheck(other), GOPDFXSupport::GOPartialPDFXCheck(other), fKind(other.fKind) {}

void GOVCheckDefaultColors::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDefaultColors()); }

GOVisitorBase* GOVCheckDefaultColors::Clone() const { return new GOVCheckDefaultColors(*this); }

void GOVCheckDefaultColors::GetName(GString& out) const { GStringTable::GetString(kGOVCheckDefaultColorsName, out); }

// Gives null when there is no selection or when it is of another class, so each caller tests the
// result before using it.
GOVSelectDefaultColors* GOVCheckDefaultColors::GetDefaultColorsSelection() const {
    return dynamic_cast<GOVSelectDefaultColors*>(GetSelection());
}

// Makes one call on the selection, or does nothing without one. The expansion is a complete braced
// if, which is why the uses below carry no semicolon.
#define OV_DEFAULT_COLORS_FORWARD(Call)                                   \
    if (GOVSelectDefaultColors* selection = GetDefaultColorsSelection()) { \
        selection->Call;                                                  \
    }

void GOVCheckDefaultColors::SaveParameters(GOValueDict& stored) { OV_DEFAULT_COLORS_FORWARD(SaveParameters(stored)) }
void GOVCheckDefaultColors::LoadParameters(const GOValueDict& stored) {
    OV_DEFAULT_COLORS_FORWARD(LoadParameters(stored))
}
// Setting, finding and replacing all go to the selection. They must stay redirected together: a
// value set there would not be found if FindParameter looked among the check's own parameters.
void GOVCheckDefaultColors::SetParameter(const GBuffer& name, const GValue& value) {
    OV_DEFAULT_COLORS_FORWARD(SetParameter(name, value))
}
void GOVCheckDefaultColors::ReplaceParameter(const GBuffer& name, const GValue& value) {
    OV_DEFAULT_COLORS_FORWARD(ReplaceParameter(name, value))
}
void GOVCheckDefaultColors::UpdateParameters() { OV_DEFAULT_COLORS_FORWARD(UpdateParameters()) }
void GOVCheckDefaultColors::ApplyParameters() { OV_DEFAULT_COLORS_FORWARD(ApplyParameters()) }

#undef OV_DEFAULT_COLORS_FORWARD

GValue* GOVCheckDefaultColors::FindParameter(const GBuffer& name) {
    GOVSelectDefaultColors* selection = GetDefaultColorsSelection();
    return selection ? selection->FindParameter(name) : nullptr;
}

// Maps an output-intent kind to the number of its colour word. CMYK is 4 and RGB is 5, so kind 4
// gives 4304008 and kind 5 gives 4304007. Any other value, including the initial 0 of fKind, gives
// the "not defined" word.
int32_t GOVCheckDefaultColors::KindWord(int32_t kind) {
    switch (kind) {
        case 3: return kGOVWordGray;
        case 4: return kGOVWordCMYK;
        case 5: return kGOVWordRGB;
        default: return kGOVWordNotDefined;
    }
}

// Takes the family constants of the selection, not the kinds that KindWord takes. Whatever is
// neither CMYK nor RGB comes out as gray; there is no "not defined" result here.
int32_t GOVCheckDefaultColors::FamilyWord(int32_t family) {
    switch (family) {
        case GOVSelectDefaultColors::kFamilyCMYK: return kGOVWordCMYK;
        case GOVSelectDefaultColors::kFamilyRGB: return kGOVWordRGB;
        default: return kGOVWordGray;
    }
}

// The kind is read before the base class visits the document, so it is already in place for
// anything that visit sets off. Without a document, or outside output-intent mode, fKind keeps its
// earlier value.
void GOVCheckDefaultColors::VisitDocument(GODocument* object) {
    const GOVSelectDefaultColors* selection = GetDefaultColorsSelection();
    if (object && selection && selection->GetCheckPDFX())
        fKind = GOPDFXSupport::GetOutputIntentKind(*object, selection->GetStandard());
    GOVDefaultCheck::VisitDocument(object);
}

// The message follows the mode at the time of this call; a selection exchanged later needs the
// messages set up again.
void GOVCheckDefaultColors::SetUpMessages() {
    const GOVSelectDefaultColors* selection = GetDefaultColorsSelection();
    SetMessage(selection && selection->GetCheckPDFX() ? kGOVDefaultColorsConflict : kGOVDefaultColorsUsed);
}

void GOVCheckDefaultColors::Hit() {
    LogHit();
    SetFailed();
}

// Computes the conflicts afresh from the owner, because the record has to name the families and
// not just the fact of a hit. A null owner, a selection without output-intent mode or an empty
// result ends the method with neither a hit nor a failure.
void GOVCheckDefaultColors::RecordConflicts(GOObject* owner) {
    const GOVSelectDefaultColors* selection = GetDefaultColorsSelection();
    if (!owner || !selection || !selection->GetCheckPDFX()) return;
    const GTable<int32_t> families = GOVSelectDefaultColors::Conflicts(owner, fKind, selection->GetStandard());
    if (families.IsEmpty()) return;
    // Values are attached only if LogHit returns true. SetFailed stands outside this branch, so a
    // conflict fails the document even when LogHit returns false.
    if (LogHit()) {
        if (UsesVariable(GName("OutputIntentColor")))
            LogValue(GName("OutputIntentColor"), GAutoPtr<GrValue>(new GrValueStringID(KindWord(fKind))));
        if (UsesVariable(GName("DeviceColor"))) {
            // A single family is logged as a plain word, several as a table in the order Conflicts
            // gave them: CMYK followed by RGB becomes a table of 4304008 and 4304007.
            if (families.Count() == 1) {
                LogValue(GName("DeviceColor"), GAutoPtr<GrValue>(new GrValueStringID(FamilyWord(families[0]))));
            } else {
                GAutoPtr<GrValueTable> table(new GrValueTable());
                for (int32_t i = 0; i < families.Count(); ++i)
                    table->Append(GAutoPtr<GrValue>(new GrValueStringID(FamilyWord(families[i]))));
                // Release hands the table over to the new pointer, so that only one of the two
                // owns it.
                LogValue(GName("DeviceColor"), GAutoPtr<GrValue>(table.Release()));
            }
        }
    }
    SetFailed();
}

void GOVCheckDefaultColors::LogPage(GOPage* object) { RecordConflicts(object); }

void GOVCheckDefaultColors::LogForm(GOForm* object) { RecordConflicts(object); }

void GOVCheckDefaultColors::LogType3FontResource(GOType3FontResource* object) { RecordConflicts(object); }

void GOVCheckDefaultColors::LogColorSpaceResource(GOColorSpaceResource* object) {
    // Of the colour space resources only tiling patterns matter here, as they have a content
    // stream in which device colours can be used.
    if (object && object->GetColorSpaceType() == GOColorSpaceResource::kTilingPattern) RecordConflicts(object);
}

// The choice has been made by the selection before this call, so the painted-object methods test
// only for null.
void GOVCheckDefaultColors::LogPath(GOPath* object) {
    if (object) Hit();
}

void GOVCheckDefaultColors::LogText(GOText* object) {
    if (object) Hit();
}

void GOVCheckDefaultColors::LogImage(GOImage* object) {
    if (object) Hit();
}

void GOVCheckDefaultColors::LogInlineImage(GOInlineImage* object) {
    if (object) Hit();
}

void GOVCheckDefaultColors::LogShading(GOShading* object) {
    if (object) Hit();
}

bool GOVCheckDefaultColors::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t kind = 0;
    record.GetLong(20, kind);
    const int32_t line = kind == 1 ? 308511 : kind == 2 ? 308512 : kind == 3 ? 308513 : 308510;
    return GOVDocumentSupport::WriteCheckObjectLine(record, line);
}

std::string GOVCheckDefaultColors::DescribeArguments() const {
    const GOVSelectDefaultColors* selection = GetDefaultColorsSelection();
    return selection ? selection->DescribeArguments() : "()";
}
