/*
 * Holds a check flag and a wanted state for each of fill and stroke, and compares them with the
 * overprint flags of page objects. Paths and text go through SelectPainted, which weighs both
 * sides; SelectElement judges on the fill alone. The four flags exist as fields, as named
 * parameters and as bits under one stored key, and selection reads only the fields. The
 * constructor publishes no parameters; Clone does so for the copy it returns.
 */
#include "GOVSelectByOverprint.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOForm.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVByOverprintName = 472600;
constexpr int32_t kGOVByOverprintStates = 472601;
constexpr int32_t kGOVByOverprintOneSide = 472602;
constexpr int32_t kGOVByOverprintNeither = 472603;
constexpr int32_t kGOVByOverprintBoth = 472604;
constexpr int32_t kGOVByOverprintNothing = 472606;
constexpr int32_t kGOVByOverprintFillWord = 471232;
constexpr int32_t kGOVByOverprintStrokeWord = 471233;
constexpr int32_t kGOVByOverprintOn = 440962;
constexpr int32_t kGOVByOverprintOff = 440963;

// Same order as the flag arrays in PublishParameters, UpdateParameters and ApplyParameters, which
// pair key and flag by index; a change here has to be made in all three.
const char* const kGOVByOverprintKeys[] = {"FillState", "FillCheck", "StrokeState", "StrokeCheck"};

const GString& GOVByOverprintState(bool on) {
    return GStringTable::GetString(on ? kGOVByOverprintOn : kGOVByOverprintOff);
}

}  // namespace

// A side left alone still gets the state true, which selection ignores while the check is off. So
// (0, 999) makes the fill checked with state false, and the stroke unchecked with state true.
GOVSelectByOverprint::GOVSelectByOverprint(int32_t fill, int32_t stroke) {
    fFillCheck = fill != kLeaveAlone;
    fFillState = fill == kLeaveAlone || fill == 1;
    fStrokeCheck = stroke != kLeaveAlone;
    fStrokeState = stroke == kLeaveAlone || stroke == 1;
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVSelectByOverprint::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByOverprint(1, 1)); }

GOVisitorBase* GOVSelectByOverprint::Clone() const {
    auto* clone = new GOVSelectByOverprint(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByOverprint::GetName(GString& out) const { GStringTable::GetString(kGOVByOverprintName, out); }

void GOVSelectByOverprint::GetDescription(GString& out) const {
    // Equal states are taken out first, so the next branch sees only two checked sides that
    // differ, and the two after it only a single checked side.
    if (fFillCheck && fStrokeCheck && fFillState == fStrokeState) {
        out = GOVDocumentSupport::FormatText(kGOVByOverprintBoth, GOVByOverprintState(fFillState));
    } else if (fFillCheck && fStrokeCheck) {
        out = GOVDocumentSupport::FormatText(kGOVByOverprintStates, GOVByOverprintState(fFillState),
                                             GOVByOverprintState(fStrokeState));
    } else if (fStrokeCheck) {
        out = GOVDocumentSupport::FormatText(kGOVByOverprintOneSide, GStringTable::GetString(kGOVByOverprintStrokeWord),
                                             GOVByOverprintState(fStrokeState));
    } else if (fFillCheck) {
        out = GOVDocumentSupport::FormatText(kGOVByOverprintOneSide, GStringTable::GetString(kGOVByOverprintFillWord),
                                             GOVByOverprintState(fFillState));
    } else {
        GStringTable::GetString(kGOVByOverprintNeither, out);
    }
}

bool GOVSelectByOverprint::IsReady(GString& message) {
    if (fFillCheck || fStrokeCheck) return true;
    GStringTable::GetString(kGOVByOverprintNothing, message);
    return false;
}

void GOVSelectByOverprint::SaveParameters(GOValueDict& stored) {
    // The state of an unchecked side is stored too: (1, 999) gives 1 + 2 + 4 = 7, and (1, 1) gives
    // 15.
    const int32_t bits = (fFillState ? 1 : 0) | (fFillCheck ? 2 : 0) | (fStrokeState ? 4 : 0) | (fStrokeCheck ? 8 : 0);
    stored.PutLong(1, bits);
}

void GOVSelectByOverprint::LoadParameters(const GOValueDict& stored) {
    int32_t bits = 0;
    // Without the key, fields and parameters stay as they were.
    if (!stored.GetLong(1, bits)) return;
    fFillState = (bits & 1) != 0;
    fFillCheck = (bits & 2) != 0;
    fStrokeState = (bits & 4) != 0;
    fStrokeCheck = (bits & 8) != 0;
    UpdateParameters();
}

void GOVSelectByOverprint::PublishParameters() {
    const bool flags[] = {fFillState, fFillCheck, fStrokeState, fStrokeCheck};
    for (int32_t i = 0; i < 4; ++i) SetParameter(GBuffer(kGOVByOverprintKeys[i]), GValue(flags[i]));
}

void GOVSelectByOverprint::UpdateParameters() {
    const bool flags[] = {fFillState, fFillCheck, fStrokeState, fStrokeCheck};
    for (int32_t i = 0; i < 4; ++i) ReplaceParameter(GBuffer(kGOVByOverprintKeys[i]), GValue(flags[i]));
}

void GOVSelectByOverprint::ApplyParameters() {
    bool* flags[] = {&fFillState, &fFillCheck, &fStrokeState, &fStrokeCheck};
    for (int32_t i = 0; i < 4; ++i) GOVDocumentSupport::ReadParameter(*this, kGOVByOverprintKeys[i], *flags[i]);
}

// A side counts only when it is checked and painted. With (1, 0), an object filled with overprint
// and stroked without it matches, and one that is only filled with overprint matches on the fill
// alone. A checked fill in the wrong state rejects the object before the stroke is looked at.
bool GOVSelectByOverprint::SelectPainted(bool filled, bool fillOverprint, bool stroked, bool strokeOverprint) const {
    bool fillMatched = false;
    if (fFillCheck && filled) {
        if (fillOverprint != fFillState) return false;
        fillMatched = true;
    }
    if (fStrokeCheck && stroked) return strokeOverprint == fStrokeState;
    // Reached when the stroke does not count; false here means that the fill did not count either,
    // so an object with nothing to examine is not selected.
    return fillMatched;
}

bool GOVSelectByOverprint::SelectPath(GOPath* object) {
    return object && SelectPainted(object->IsFilled(), object->GetFillOverprint(), object->IsStroked(),
                                   object->GetStrokeOverprint());
}

bool GOVSelectByOverprint::SelectText(GOText* object) {
    return object && SelectPainted(object->IsFilled(), object->GetFillOverprint(), object->IsStroked(),
                                   object->GetStrokeOverprint());
}

bool GOVSelectByOverprint::SelectElement(GOElement* object) {
    // The stroke settings have no say here, so (999, 1) selects nothing through this method.
    return object && fFillCheck && object->GetFillOverprint() == fFillState;
}

bool GOVSelectByOverprint::SelectBeginForm(GOForm*) { return false; }

std::string GOVSelectByOverprint::DescribeArguments() const {
    auto side = [](bool check, bool state) { return std::to_string(!check ? kLeaveAlone : state ? 1 : 0); };
    return "(" + side(fFillCheck, fFillState) + ", " + side(fStrokeCheck, fStrokeState) + ")";
}
