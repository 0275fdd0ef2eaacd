/*
 * Compares the overprint flags of painted paths, texts, images and shadings with a wanted state
 * and logs a hit when they are equal. The constructor turns its mode and sides into two check
 * flags and two states, and the log methods first test the object kind against the fObjectType
 * mask. Paths and texts then go through JudgePainted, while images and shadings are judged on
 * their fill flag alone. The identity number, not the states, picks the name, message and report
 * line, so it has to agree with the mode.
 */
#include "GOVCheckOverprint.h"

#include "GBuffer.h"
#include "GODBInterpreter.h"
#include "GOImage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVOverprintName = 405190;
constexpr int32_t kGOVKnockoutName = 405191;
constexpr int32_t kGOVOverprintWordObject = 405192;
constexpr int32_t kGOVOverprintWordText = 405193;
constexpr int32_t kGOVOverprintNoSide = 405198;
constexpr int32_t kGOVOverprintMessage = 4308430;
constexpr int32_t kGOVKnockoutMessage = 4308429;
constexpr int32_t kGOVOverprintValueObject = 4309506;
constexpr int32_t kGOVOverprintValueText = 4309507;
constexpr int32_t kGOVOverprintLine = 308430;
constexpr int32_t kGOVKnockoutLine = 308429;
// The record field of older records that holds the object kinds.
constexpr int32_t kGOVOverprintKindsField = 17;
// The sum of the four kinds: 0x800 + 0x4000 + 0x8000 + 0x80000 = 0x8c800.
constexpr int32_t kGOVRegisteredKinds = 0x8c800;

// The order is binding: PublishParameters, UpdateParameters and ApplyParameters pair these keys by
// index with their own arrays of flags.
const char* const kGOVOverprintKeys[] = {"FillCheck", "FillState", "StrokeCheck", "StrokeState"};

}  // namespace

// A state holds the flag value that is reported, not the one that is wanted: kModeOverprint sets
// both to false, so objects that do not overprint become hits. A sides value outside 0 to 2 leaves
// both check flags at their false defaults, which IsReady then refuses.
GOVCheckOverprint::GOVCheckOverprint(int32_t mode, int32_t sides, int32_t objectTypes) : fObjectType(objectTypes) {
    // Exactly the content kinds: the walk enters no resources of its own.
    GetStrategy().RemoveTypes(GOTypeSet(GOTypeSet::kAll));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    if (sides == 0) {
        fFillCheck = false;
        fStrokeCheck = true;
    } else if (sides == 1) {
        fFillCheck = true;
        fStrokeCheck = false;
    } else if (sides == 2) {
        fFillCheck = fStrokeCheck = true;
    }
    if (mode == kModeKnockout) {
        fFillState = fStrokeState = true;
        SetIdentityNumber(kIdentityKnockout);
    } else if (mode == kModeOverprint) {
        fFillState = fStrokeState = false;
        SetIdentityNumber(kIdentityOverprint);
    }
    // Publishing copies the members into the parameters, so it has to follow the assignments
    // above.
    PublishParameters();
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVCheckOverprint::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckOverprint(kModeOverprint, 2, kGOVRegisteredKinds));
    GOVRegistry::RegisterPrototype(new GOVCheckOverprint(kModeKnockout, 2, kGOVRegisteredKinds));
}

GOVisitorBase* GOVCheckOverprint::Clone() const {
    auto* clone = new GOVCheckOverprint(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckOverprint::GetName(GString& out) const {
    GStringTable::GetString(GetIdentityCode() == kIdentityKnockout ? kGOVKnockoutName : kGOVOverprintName, out);
}

void GOVCheckOverprint::GetDescription(GString& out) const { GetName(out); }

// With neither side examined no object could ever be a hit, so the check declines to run and gives
// the reason in the message.
bool GOVCheckOverprint::IsReady(GString& message) {
    if (fFillCheck || fStrokeCheck) return true;
    GStringTable::GetString(kGOVOverprintNoSide, message);
    return false;
}

void GOVCheckOverprint::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fFillCheck);
    stored.PutBool(2, fFillState);
    stored.PutBool(3, fStrokeCheck);
    stored.PutBool(4, fStrokeState);
    stored.PutLong(5, fObjectType);
}

void GOVCheckOverprint::LoadParameters(const GOValueDict& stored) {
    stored.GetBool(1, fFillCheck);
    stored.GetBool(2, fFillState);
    stored.GetBool(3, fStrokeCheck);
    stored.GetBool(4, fStrokeState);
    int32_t kinds = 0;
    // The mask is replaced only when key 5 is present, so stored values without it keep the
    // present kinds.
    if (stored.GetLong(5, kinds)) fObjectType = kinds;
    UpdateParameters();
}

void GOVCheckOverprint::PublishParameters() {
    const bool flags[] = {fFillCheck, fFillState, fStrokeCheck, fStrokeState};
    for (int32_t i = 0; i < 4; ++i) SetParameter(GBuffer(kGOVOverprintKeys[i]), GValue(flags[i]));
    SetParameter(GBuffer("ObjectType"), GValue(fObjectType));
}

void GOVCheckOverprint::UpdateParameters() {
    const bool flags[] = {fFillCheck, fFillState, fStrokeCheck, fStrokeState};
    for (int32_t i = 0; i < 4; ++i) ReplaceParameter(GBuffer(kGOVOverprintKeys[i]), GValue(flags[i]));
    ReplaceParameter(GBuffer("ObjectType"), GValue(fObjectType));
}

// The array holds pointers so that each value read lands directly in the member whose key has the
// same index.
void GOVCheckOverprint::ApplyParameters() {
    bool* flags[] = {&fFillCheck, &fFillState, &fStrokeCheck, &fStrokeState};
    for (int32_t i = 0; i < 4; ++i) GOVDocumentSupport::ReadParameter(*this, kGOVOverprintKeys[i], *flags[i]);
    GOVDocumentSupport::ReadParameter(*this, "ObjectType", fObjectType);
}

void GOVCheckOverprint::SetUpMessages() {
    SetMessage(GetIdentityCode() == kIdentityKnockout ? kGOVKnockoutMessage : kGOVOverprintMessage);
    // The text wording needs the mask to be exactly kText. A mask of 0x4800, text and paths
    // together, gets the object wording.
    SetRecordValue(GBuffer("ObjectType"), fObjectType == kText ? kGOVOverprintValueText : kGOVOverprintValueObject);
}

bool GOVCheckOverprint::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    // Without an interpreter no line can be written, but the caller still learns whether the
    // record is a warning.
    if (!interpreter) return word == GOVDocumentSupport::kWordWarning;
    int32_t kinds = fObjectType;
    // The kinds stored in the record take precedence; the check's own mask serves when the record
    // has no such field.
    record.GetLong(kGOVOverprintKindsField, kinds);
    GString text = GOVDocumentSupport::FormatText(
        GetIdentityCode() == kIdentityKnockout ? kGOVKnockoutLine : kGOVOverprintLine,
        GStringTable::GetString(kinds == kText ? kGOVOverprintWordText : kGOVOverprintWordObject));
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    interpreter->WriteCountedObjectLine(word, text, object.count, 1, object.page, object.box, 0);
    return word == GOVDocumentSupport::kWordWarning;
}

// An object yields at most one hit, even when both sides match, because the stroke is tried only
// if the fill gave none. With both states false, a path filled with overprint on and stroked with
// it off passes the fill test and is reported for its stroke. A side that is not painted is
// ignored whatever its flag says.
void GOVCheckOverprint::JudgePainted(bool filled, bool fillOverprint, bool stroked, bool strokeOverprint) {
    if (fFillCheck && filled && fillOverprint == fFillState)
        LogHit();
    else if (fStrokeCheck && stroked && strokeOverprint == fStrokeState)
        LogHit();
}

void GOVCheckOverprint::LogPath(GOPath* object) {
    if (object && (fObjectType & kPaths))
        JudgePainted(object->IsFilled(), object->GetFillOverprint(), object->IsStroked(), object->GetStrokeOverprint());
}

void GOVCheckOverprint::LogText(GOText* object) {
    if (object && (fObjectType & kText))
        JudgePainted(object->IsFilled(), object->GetFillOverprint(), object->IsStroked(), object->GetStrokeOverprint());
}

// No painted test is needed as for paths, but the fill side must be examined: a check made with
// sides 0 reports no image.
void GOVCheckOverprint::LogImage(GOImage* object) {
    if (object && (fObjectType & kImages) && fFillCheck && object->GetFillOverprint() == fFillState) LogHit();
}

void GOVCheckOverprint::LogShading(GOShading* object) {
    if (object && (fObjectType & kShadings) && fFillCheck && object->GetFillOverprint() == fFillState) LogHit();
}

std::string GOVCheckOverprint::DescribeArguments() const {
    // The constructor gives both states the same value, so the fill state is enough to tell the
    // mode. The registered overprint check yields "(667, 2, 575488)", 575488 being 0x8c800.
    const int32_t mode = fFillState ? kModeKnockout : kModeOverprint;
    const int32_t sides = fFillCheck && fStrokeCheck ? 2 : fFillCheck ? 1 : 0;
    return "(" + std::to_string(mode) + ", " + std::to_string(sides) + ", " + std::to_string(fObjectType) + ")";
}
