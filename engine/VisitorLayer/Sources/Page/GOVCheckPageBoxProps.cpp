/*
 * Judges one property of a page's boxes: a selection picks the failing pages, and every page that
 * gets through it is logged as a hit. The option chooses the selection, while the identity,
 * derived from the option once in the constructor, chooses the name, the message and the report
 * line. The settings live in the fields and are mirrored as published parameters; loading fills
 * the fields, then rebuilds the selection and the mirror, and applying reads the mirror back into
 * the fields. Report lines are written from a stored record, so they take their box names and
 * points from there and not from the fields.
 */
#include "GOVCheckPageBoxProps.h"

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GODBInterpreter.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageBoxSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPageBoxProps.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrValueComparator.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr uint32_t kGOVCheckPageBoxPropsCategory = 0x20;
// By option 314 to 317: the names, the messages and the report lines.
constexpr int32_t kGOVCheckPageBoxPropsNames[4] = {410652, 410653, 410654, 410655};
constexpr int32_t kGOVCheckPageBoxPropsMessages[4] = {4310528, 4310529, 4310530, 4310531};
constexpr int32_t kGOVCheckPageBoxPropsLines[4] = {308706, 308707, 308708, 308709};
// "Media box" .. "Bleed box" are 4309551 .. 4309555, "media box" ..
// "bleed box" 4308605 .. 4308609.
constexpr int32_t kGOVCheckPageBoxPropsWordBase = 4309550;
// Both word bases lie one below their first word because box numbers start at 1: here box 1 gives
// 4308605 and box 5 gives 4308609.
constexpr int32_t kGOVCheckPageBoxPropsLowerWordBase = 4308604;
// The selection's first option.
constexpr int32_t kGOVCheckPageBoxPropsSelectBase = 666;

// Keeps the word ids inside the five box words. A value that is no box, such as 0 or the pair code
// 101, falls back to box 1; added to a word base unchanged, 101 would name an unrelated string.
int32_t GOVCheckPageBoxPropsBox(int32_t box) { return box >= 1 && box <= 5 ? box : 1; }

// Codes 2 to 6 as they are, any other as "less than", as the selection compares.
int32_t GOVCheckPageBoxPropsOperator(int32_t code) { return code >= 2 && code <= 6 ? code : 1; }

// The record holds the id of a string, not the text itself. If the field cannot be read the result
// is empty, so the caller can still format its line with a blank in that place.
GString GOVCheckPageBoxPropsTextOf(const XAReportRecordCursor& record, int32_t field) {
    int32_t id = 0;
    GString text;
    if (record.GetLong(field, id)) GStringTable::GetString(id, text);
    return text;
}

}  // namespace

GOVCheckPageBoxProps::GOVCheckPageBoxProps(int32_t option, int32_t pageBox, int32_t pageBox2, double points,
                                           int32_t compareOperation)
    : fPageBox(pageBox),
      fPageBox2(pageBox2),
      fCheckOption(option),
      fPoints(points),
      fCompareOperation(compareOperation) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    MakeSelection();
    // Options and identities run in step, so 316 gives 3119 + 2 = 3121. An option outside 314 to
    // 317 gives an identity outside 3119 to 3122, which the methods below test for before they
    // index the tables.
    SetIdentityNumber(kFirstIdentity + (option - kBoxDefined));
    PublishParameters();
    SetCertifyCategory(kGOVCheckPageBoxPropsCategory);
}

GOVCheckPageBoxProps::GOVCheckPageBoxProps(const GOVCheckPageBoxProps& other)
    : GOVDefaultCheck(other),
      fPageBox(other.fPageBox),
      fPageBox2(other.fPageBox2),
      fCheckOption(other.fCheckOption),
      fPoints(other.fPoints),
      fCompareOperation(other.fCompareOperation) {
    PublishParameters();
}

void GOVCheckPageBoxProps::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxProps(kBoxDefined, GOPage::kCropBox, GOPage::kMediaBox, 0, 3));
    // 101 stands for the pair of trim box and crop box. It is no box number and must not be used
    // as one.
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxProps(kBoxesConsistent, 101, GOPage::kMediaBox, 0, 3));
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxProps(kBoxNotTooLarge, GOPage::kCropBox, GOPage::kMediaBox, 0, 3));
    GOVRegistry::RegisterPrototype(new GOVCheckPageBoxProps(kBleedAround, GOPage::kBleedBox, GOPage::kCropBox, 0, 1));
}

// Hands the current field values to a new selection, so it has to run after the fields are set.
// The selection counts its options from 666: option 314 becomes 666 and 317 becomes 669.
void GOVCheckPageBoxProps::MakeSelection() {
    if (!HasKnownOption()) {
        // With no selection nothing filters the pages, which is why LogPage asks for a known
        // option once more.
        SetSelection(nullptr);
        return;
    }
    SetSelection(new GOVSelectByPageBoxProps(true, kGOVCheckPageBoxPropsSelectBase + (fCheckOption - kBoxDefined),
                                             fPageBox, fPageBox2, fPoints, fCompareOperation, true));
}

// Goes by the identity and not by the option, so a check that has loaded another option keeps the
// name it was built with.
void GOVCheckPageBoxProps::GetName(GString& out) const {
    const int32_t index = GetIdentityCode() - kFirstIdentity;
    if (index >= 0 && index < 4)
        GStringTable::GetString(kGOVCheckPageBoxPropsNames[index], out);
    else
        GOVDefaultCheck::GetName(out);
}

void GOVCheckPageBoxProps::GetDescription(GString& out) const { GetName(out); }

// The keys 1 to 5 are the stored format and must stay paired with those in LoadParameters. They
// follow the order of the constructor arguments, not that of the fields in the class.
void GOVCheckPageBoxProps::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCheckOption);
    stored.PutLong(2, fPageBox);
    stored.PutLong(3, fPageBox2);
    stored.PutDouble(4, fPoints);
    stored.PutLong(5, fCompareOperation);
}

void GOVCheckPageBoxProps::LoadParameters(const GOValueDict& stored) {
    stored.GetLong(1, fCheckOption);
    stored.GetLong(2, fPageBox);
    stored.GetLong(3, fPageBox2);
    stored.GetDouble(4, fPoints);
    stored.GetLong(5, fCompareOperation);
    // The old selection was built from the values before loading, so it is replaced once all five
    // fields are read. The published parameters follow last, to show the same values.
    MakeSelection();
    UpdateParameters();
}

void GOVCheckPageBoxProps::PublishParameters() {
    SetParameter(GBuffer("CheckOption"), GValue(fCheckOption));
    SetParameter(GBuffer("PageBox"), GValue(fPageBox));
    SetParameter(GBuffer("PageBox2"), GValue(fPageBox2));
    SetParameter(GBuffer("Points"), GValue(fPoints));
    SetParameter(GBuffer("CompareOperation"), GValue(fCompareOperation));
}

// Both constructors have already published these names, so the values are replaced and not set a
// second time.
void GOVCheckPageBoxProps::UpdateParameters() {
    ReplaceParameter(GBuffer("CheckOption"), GValue(fCheckOption));
    ReplaceParameter(GBuffer("PageBox"), GValue(fPageBox));
    ReplaceParameter(GBuffer("PageBox2"), GValue(fPageBox2));
    ReplaceParameter(GBuffer("Points"), GValue(fPoints));
    ReplaceParameter(GBuffer("CompareOperation"), GValue(fCompareOperation));
}

// The way back from the published parameters to the fields. The names must match those in
// PublishParameters letter for letter.
void GOVCheckPageBoxProps::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "CheckOption", fCheckOption);
    GOVDocumentSupport::ReadParameter(*this, "PageBox", fPageBox);
    GOVDocumentSupport::ReadParameter(*this, "PageBox2", fPageBox2);
    GOVDocumentSupport::ReadParameter(*this, "Points", fPoints);
    GOVDocumentSupport::ReadParameter(*this, "CompareOperation", fCompareOperation);
}

void GOVCheckPageBoxProps::SetUpMessages() {
    const int32_t index = GetIdentityCode() - kFirstIdentity;
    // Guards the message table and also limits the switch below to the four identities 3119 to
    // 3122.
    if (index < 0 || index > 3) return;
    SetMessage(kGOVCheckPageBoxPropsMessages[index]);
    switch (GetIdentityCode()) {
        case 3119:
        case 3121:
            // The box word goes into the record as a string id from the capitalised set: box 5
            // gives 4309555, "Bleed box".
            SetRecordValue(GBuffer("BoxType"), kGOVCheckPageBoxPropsWordBase + GOVCheckPageBoxPropsBox(fPageBox));
            break;
        case 3120:
            // The trim box belongs to both pairs, so it is the fixed first name. The second name
            // is in lower case, and any pair other than 102 gives the crop box.
            SetRecordValue(GBuffer("FirstBoxType"), kGOVCheckPageBoxPropsWordBase + GOPage::kTrimBox);
            // The pair 102 compares the art box with the trim box.
            SetRecordValue(GBuffer("SecondBoxType"),
                           kGOVCheckPageBoxPropsLowerWordBase + (fPageBox == 102 ? GOPage::kArtBox : GOPage::kCropBox));
            break;
        default:
            // Only 3122 arrives here, as the index test has dropped everything outside the four.
            // Its first box is the bleed box by definition, so the box to name is the one it
            // stands around, "PageBox2".
            SetRecordValue(GBuffer("BoxType"), kGOVCheckPageBoxPropsLowerWordBase + GOVCheckPageBoxPropsBox(fPageBox2));
            GOVPageBoxSupport::PutRunValue(
                GetConfiguration(), "Comparator",
                GAutoPtr<GrValue>(new GrValueComparator(GOVCheckPageBoxPropsOperator(fCompareOperation))));
            GOVPageBoxSupport::PutRunValue(GetConfiguration(), "NumberOfPoints",
                                           GOVPageBoxSupport::LengthValue(fPoints));
            break;
    }
}

// Arriving here is the verdict: the selection has measured the page already, so the page itself is
// not looked at.
void GOVCheckPageBoxProps::LogPage(GOPage*) {
    // Without a known option there is no selection to pick the failing pages.
    if (HasKnownOption()) LogHit();
}

bool GOVCheckPageBoxProps::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t index = GetIdentityCode() - kFirstIdentity;
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without a line for the identity or an interpreter to write to, nothing is written and the
    // result is true.
    if (index < 0 || index > 3 || !interpreter) return true;
    const GString first = GOVCheckPageBoxPropsTextOf(record, kFieldFirstText);
    GString second;
    // The middle text depends on the identity: 3120 names its second box, 3122 gives the number of
    // points, and for 3119 and 3121 it stays empty.
    if (GetIdentityCode() == 3120) {
        second = GOVCheckPageBoxPropsTextOf(record, kFieldSecondText);
    } else if (GetIdentityCode() == 3122) {
        double points = 0;
        // Points stored as text are taken as they stand; only if that read fails is the field read
        // as a number and converted. If both fail the text is empty.
        if (!record.GetText(kFieldPoints, second) && record.GetReal(kFieldPoints, points)) second = GString(points, 2);
    }
    const GString third = GOVCheckPageBoxPropsTextOf(record, kFieldThirdText);
    const GString text = GOVDocumentSupport::FormatText(kGOVCheckPageBoxPropsLines[index], first, second, third);
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    interpreter->WriteCountedObjectLine(word, text, object.count, 1, object.page, object.box, 0);
    // Once a line is written, the result is true for a warning and false for any other word.
    return word == GOVDocumentSupport::kWordWarning;
}
