/*
 * Puts one rendering intent on the elements the walk hands over, or clears theirs when the wanted
 * name is empty. That empty name is the whole switch between the two modes: identity, name,
 * message and report are chosen from it through IsRemove. The wanted name lives in fName and
 * travels outward as a parameter or as a stored number. ChangeElement logs the intent it took
 * away, and WriteRecordReport later turns such records into log lines.
 */
#include "GOVChangeRenderingIntent.h"

#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVIntentChangeName = 410060;
constexpr int32_t kGOVIntentChangeDescription = 410061;
constexpr int32_t kGOVIntentRemoveName = 492760;
constexpr int32_t kGOVIntentChangeMessage = 4301093;
constexpr int32_t kGOVIntentRemoveMessage = 4308499;
constexpr int32_t kGOVIntentChangeReport = 301093;
constexpr int32_t kGOVIntentRemoveReport = 308499;
constexpr int32_t kGOVIntentReportTextBase = 300502;
constexpr int32_t kGOVIntentNumberField = 16;
constexpr int32_t kGOVIntentFixedLevel = 13;
constexpr uint32_t kGOVIntentCategory = 0x1000u;

const char* const kGOVIntentNames[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Perceptual", "Saturation"};
}  // namespace

GOVChangeRenderingIntent::GOVChangeRenderingIntent(const GString& newRenderingIntent)
    : fName(newRenderingIntent.Bytes()) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    // Reads fName through IsRemove, so the name has to be in place before this line.
    // LoadParameters later relies on the identity set here.
    SetIdentityNumber(IsRemove() ? kRemoveIdentity : kChangeIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVIntentCategory);
}

void GOVChangeRenderingIntent::Register() {
    GOVRegistry::RegisterPrototype(new GOVChangeRenderingIntent(GString("AbsoluteColorimetric")));
    GOVRegistry::RegisterPrototype(new GOVChangeRenderingIntent(GString()));
}

int32_t GOVChangeRenderingIntent::IntentNumber(const GBuffer& name) {
    // Numbers are the table index plus one, so the table's order is part of the stored format:
    // "Perceptual" at index 2 gives 3. An empty name matches nothing and gives 20.
    for (int32_t i = 0; i < 4; ++i)
        if (name == GBuffer(kGOVIntentNames[i])) return i + 1;
    return kUnknownIntent;
}

void GOVChangeRenderingIntent::IntentName(int32_t number, GBuffer& name) {
    if (number >= 1 && number <= 4) name = GBuffer(kGOVIntentNames[number - 1]);
}

GOVisitorBase* GOVChangeRenderingIntent::Clone() const {
    auto* clone = new GOVChangeRenderingIntent(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeRenderingIntent::GetName(GString& out) const {
    GStringTable::GetString(IsRemove() ? kGOVIntentRemoveName : kGOVIntentChangeName, out);
}

void GOVChangeRenderingIntent::GetDescription(GString& out) const {
    if (IsRemove()) {
        GStringTable::GetString(kGOVIntentRemoveName, out);
        return;
    }
    GStringTable::GetString(kGOVIntentChangeDescription, out);
    GString intent;
    // A name outside the table is shown as it stands. A known one goes through its configuration
    // text: "Perceptual" gives 4300502 + 3 = 4300505.
    if (IntentNumber(fName) == kUnknownIntent)
        intent = GString(fName.CString());
    else
        GStringTable::GetString(IntentTextId(fName), intent);
    out.Substitute(intent);
}

void GOVChangeRenderingIntent::SaveParameters(GOValueDict& stored) {
    if (!IsRemove()) stored.PutLong(1, IntentNumber(fName));
}

void GOVChangeRenderingIntent::LoadParameters(const GOValueDict& stored) {
    int32_t number = 0;
    // The remove fix skips the stored number, so its name stays empty. A stored 20 passes through
    // IntentName without effect and leaves the name already held.
    if (GetIdentityCode() == kChangeIdentity && stored.GetLong(1, number)) IntentName(number, fName);
    UpdateParameters();
}

void GOVChangeRenderingIntent::PublishParameters() { SetParameter(GBuffer("NewRenderingIntent"), GValue(fName)); }
void GOVChangeRenderingIntent::UpdateParameters() {
    ReplaceParameter(GBuffer("NewRenderingIntent"), GValue(fName));
}
void GOVChangeRenderingIntent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "NewRenderingIntent", fName);
}

void GOVChangeRenderingIntent::SetUpMessages() {
    if (IsRemove()) {
        SetMessage(kGOVIntentRemoveMessage);
        return;
    }
    SetMessage(kGOVIntentChangeMessage);
    SetRecordValue(GBuffer("RequiredRenderingIntent"), IntentTextId(fName));
}

bool GOVChangeRenderingIntent::WriteRecordReport(XAReportRecordCursor& record) {
    GODBInterpreter* interpreter = GODBInterpreter::Current();
    const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
    if (IsRemove()) {
        int32_t level = 0;
        const bool fixed = record.GetLong(GOVDocumentSupport::kFieldLevel, level) && level == kGOVIntentFixedLevel;
        if (interpreter)
            interpreter->LogObjectMessage(GODBInterpreter::kSeverityFixed, kGOVIntentRemoveReport, object.count, 1,
                                          object.page, object.box, 0);
        // The line is logged at whatever level the record has; only the result depends on the
        // level being 13.
        return fixed;
    }
    if (!interpreter) return true;
    // The record's intent, as a number or as its configuration text.
    int32_t number = IntentNumber(fName);
    // A successful read replaces the number taken from fName. A value above 4300502 is a text id
    // and is brought back to a table number: 4300504 becomes 2. A result outside 1 to 4, such as
    // 20, makes the report print the name itself.
    if (record.GetLong(kGOVIntentNumberField, number) && number > kIntentTextBase) number -= kIntentTextBase;
    if (number >= 1 && number <= 4)
        interpreter->LogCountedMessageWithTextId(GODBInterpreter::kSeverityFixed, kGOVIntentChangeReport,
                                                 kGOVIntentReportTextBase, number, object.count, 0);
    else
        interpreter->LogMessageWithText(GODBInterpreter::kSeverityFixed, kGOVIntentChangeReport, GString(fName.CString()), 0);
    return true;
}

int32_t GOVChangeRenderingIntent::ChangeElement(GOElement* element) {
    if (!element) return 0;
    // Held as a copy because the element's intent is overwritten before the old one is logged.
    const GBuffer old = element->GetRenderingIntent();
    // Also covers removal from an element that has no intent: both names are empty, so there is no
    // change and no hit.
    if (old == fName) return 0;
    element->SetRenderingIntent(fName);
    GTable<int32_t> removed;
    removed.Append(IntentTextId(old));
    LogHitWithTextIdList(GBuffer("RemovedRenderingIntent"), removed);
    return 3;
}
