/*
 * Checks the rendering intent of page elements by selecting those that break the rule. The
 * settings are purpose, operator and intent name, and BuildSelection turns them into a selection
 * with the opposite operator, so an element that arrives in LogElement is already a hit.
 * SetUpMessages picks the message by operator and purpose, LogElement adds the intent found where
 * the rule needs it, and WriteRecordReport forms the text line from the stored record.
 * Constructing, loading and applying parameters each have to rebuild the selection, or it would
 * judge by old settings.
 */
#include "GOVCheckRenderingIntent.h"

#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByRenderingIntent.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckIntentName = 410510;
constexpr int32_t kGOVCheckIntentBase = 696;
constexpr int32_t kGOVIntentWordBase = 4300503;
constexpr int32_t kGOVIntentWordUnknown = 4302044;
constexpr int32_t kGOVIntentWordNone = 4302045;
// Written report lines take their words from this second range of ids, while the words attached to
// messages and hits come from the one above. Both ranges follow the same order of the four
// standard intents.
constexpr int32_t kGOVIntentLineWordBase = 300503;
constexpr int32_t kGOVIntentLineWordUnknown = 309311;
constexpr int32_t kGOVIntentLineNotUsed = 308453;
constexpr int32_t kGOVIntentLineUsed = 308454;
constexpr int32_t kGOVIntentLineNone = 308455;

// The messages by purpose: line art, text, text or line art, images, other.
constexpr int32_t kGOVIntentNotUsed[5] = {4309761, 4309760, 4309763, 4309762, 4308453};
constexpr int32_t kGOVIntentNoIntent[5] = {4309769, 4309768, 4309771, 4309770, 4308455};
constexpr int32_t kGOVIntentUsed[5] = {4309765, 4309764, 4309767, 4309766, 4308454};

// Gives the index into the three message tables above, whose columns must stay in this order.
// 0x4800 is 0x800 and 0x4000 together, text or line art; any other combination falls to the
// general column 4.
int32_t GOVIntentPurposeColumn(int32_t purpose) {
    switch (purpose) {
        case 0x800: return 0;
        case 0x4000: return 1;
        case 0x4800: return 2;
        case 0x8000: return 3;
        default: return 4;
    }
}

// Code 698 gives index 2 and so the word 300505. A code outside 696 to 699, such as -1, gives the
// unknown word.
int32_t GOVIntentLineWord(int32_t code) {
    const int32_t index = code - kGOVCheckIntentBase;
    return index >= 0 && index < 4 ? kGOVIntentLineWordBase + index : kGOVIntentLineWordUnknown;
}

}  // namespace

// The name is kept as UTF-8 bytes, the form in which it is compared, published and described.
GOVCheckRenderingIntent::GOVCheckRenderingIntent(int32_t purpose, const GString& renderingIntent,
                                                 int32_t comparison)
    : fPurpose(purpose), fOperator(comparison), fRenderingIntent(renderingIntent.Converted(GUTF8Encoding::Instance())) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1000u);
    BuildSelection();
    PublishParameters();
}

GOVCheckRenderingIntent::GOVCheckRenderingIntent(const GOVCheckRenderingIntent& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fPurpose(other.fPurpose),
      fOperator(other.fOperator),
      fRenderingIntent(other.fRenderingIntent) {
    PublishParameters();
}

void GOVCheckRenderingIntent::Register() {
    // The prototype's rule is that images must use AbsoluteColorimetric.
    GOVRegistry::RegisterPrototype(new GOVCheckRenderingIntent(0x8000, GString("AbsoluteColorimetric"), 6969));
}

GOVisitorBase* GOVCheckRenderingIntent::Clone() const { return new GOVCheckRenderingIntent(*this); }

void GOVCheckRenderingIntent::GetName(GString& out) const { GStringTable::GetString(kGOVCheckIntentName, out); }

// Null when the selection is missing or of another type, so callers have to test the result.
const GOVSelectByRenderingIntent* GOVCheckRenderingIntent::GetIntentSelection() const {
    return dynamic_cast<const GOVSelectByRenderingIntent*>(GetSelection());
}

// The operators form pairs, each the negation of the other: a check that demands a name (6969) has
// to select the elements that do not use it (6970).
int32_t GOVCheckRenderingIntent::OppositeOperator(int32_t comparison) {
    switch (comparison) {
        case 6969: return 6970;
        case 6970: return 6969;
        case 6971: return 6972;
        case 6972: return 6971;
        case 6973: return 6974;
        case 6974: return 6973;
        default: return 0;
    }
}

int32_t GOVCheckRenderingIntent::WordOfIntent(const GBuffer& intent) {
    // The empty name is answered first, since the code lookup gives no standard code for it and it
    // would otherwise be reported as unknown.
    if (intent.Length() == 0) return kGOVIntentWordNone;
    const int32_t code = GOVSelectByRenderingIntent::CodeOfIntent(intent, 0);
    return code >= 0 ? kGOVIntentWordBase + code : kGOVIntentWordUnknown;
}

void GOVCheckRenderingIntent::BuildSelection() {
    const int32_t opposite = OppositeOperator(fOperator);
    // An operator of no rule keeps the selection there is.
    if (opposite == 0) return;
    const GString intent(fRenderingIntent, GUTF8Encoding::Instance());
    // The selection takes the intent before the purpose, the reverse of this class's own
    // constructor.
    SetSelection(new GOVSelectByRenderingIntent(intent, fPurpose, opposite));
}

void GOVCheckRenderingIntent::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fOperator);
    // Only a code is stored, so a non-standard name and an empty one both become -1 and the name
    // itself does not survive saving.
    stored.PutLong(2, GOVSelectByRenderingIntent::CodeOfIntent(fRenderingIntent, kGOVCheckIntentBase));
    stored.PutLong(3, fPurpose);
    if (fOperator <= 6972) GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVCheckRenderingIntent::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    int32_t code = -1;
    bool read = false;
    if (version == 2 || version == 3) {
        GOVDocumentSupport::TakeLong(stored, 1, fOperator);
        read = stored.GetLong(2, code);
        GOVDocumentSupport::TakeLong(stored, 3, fPurpose);
    } else if (version == 0 || version == 1) {
        // The old layout holds just the intent code, under key 1, where later versions keep the
        // operator. Operator and purpose therefore stay as they are.
        read = stored.GetLong(1, code);
    }
    // A code of no standard intent (none or another name) empties it.
    if (read) fRenderingIntent = GOVSelectByRenderingIntent::IntentOfCode(code, kGOVCheckIntentBase);
    BuildSelection();
    UpdateParameters();
}

// These three names must match the ones ApplyParameters reads back and UpdateParameters replaces.
void GOVCheckRenderingIntent::PublishParameters() {
    SetParameter(GBuffer("Operator"), GValue(fOperator));
    SetParameter(GBuffer("RenderingIntent"), GValue(fRenderingIntent));
    SetParameter(GBuffer("Purpose"), GValue(fPurpose));
}

void GOVCheckRenderingIntent::UpdateParameters() {
    ReplaceParameter(GBuffer("Operator"), GValue(fOperator));
    ReplaceParameter(GBuffer("RenderingIntent"), GValue(fRenderingIntent));
    ReplaceParameter(GBuffer("Purpose"), GValue(fPurpose));
}

void GOVCheckRenderingIntent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Operator", fOperator);
    GOVDocumentSupport::ReadParameter(*this, "RenderingIntent", fRenderingIntent);
    GOVDocumentSupport::ReadParameter(*this, "Purpose", fPurpose);
    // The selection must judge by the settings just taken.
    BuildSelection();
}

void GOVCheckRenderingIntent::SetUpMessages() {
    const int32_t column = GOVIntentPurposeColumn(fPurpose);
    switch (fOperator) {
        case 6969:
            SetMessage(kGOVIntentNotUsed[column]);
            // The required intent is the same for the whole run, so it is attached once here. For
            // the operators that report an intent found, LogElement supplies it hit by hit.
            SetRecordValue(GBuffer("RequiredRenderingIntent"), WordOfIntent(fRenderingIntent));
            break;
        // The elements hit here have no intent, so there is no name to attach.
        case 6971: SetMessage(kGOVIntentNoIntent[column]); break;
        case 6970:
        case 6972:
        case 6973:
        case 6974: SetMessage(kGOVIntentUsed[column]); break;
        default: break;
    }
}

void GOVCheckRenderingIntent::LogElement(GOElement* object) {
    if (!object) return;
    switch (fOperator) {
        case 6969:
        case 6971: LogHit(); break;
        case 6970:
        case 6972:
        case 6973:
        case 6974:
            LogHitWithTextId(GBuffer("ActualRenderingIntent"), WordOfIntent(object->GetRenderingIntent()));
            break;
        // Returning here keeps an operator of no rule from marking the check failed without a
        // logged hit.
        default: return;
    }
    SetFailed();
}

// The wording follows the operator stored in the record, not fOperator, and the code comes from a
// different field for a required intent than for one found. An operator of no rule writes no line
// and only returns whether the record is a warning.
bool GOVCheckRenderingIntent::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t op = 0, code = -1;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, op);
    GString text;
    switch (op) {
        case 6969:
            record.GetLong(20, code);
            text = GOVDocumentSupport::FormatText(kGOVIntentLineNotUsed, GStringTable::GetString(GOVIntentLineWord(code)));
            break;
        case 6971: GStringTable::GetString(kGOVIntentLineNone, text); break;
        case 6970:
        case 6972:
        case 6973:
        case 6974:
            record.GetLong(GOVDocumentSupport::kFieldOldValue2, code);
            text = GOVDocumentSupport::FormatText(kGOVIntentLineUsed, GStringTable::GetString(GOVIntentLineWord(code)));
            break;
        default: return GOVDocumentSupport::CheckWord(record) == GOVDocumentSupport::kWordWarning;
    }
    return GOVDocumentSupport::WriteCheckObjectLine(record, text);
}

// The purpose is printed in decimal, so the prototype gives (32768, "AbsoluteColorimetric", 6969).
std::string GOVCheckRenderingIntent::DescribeArguments() const {
    const std::string intent(reinterpret_cast<const char*>(fRenderingIntent.Data()),
                             static_cast<size_t>(fRenderingIntent.Length()));
    return "(" + std::to_string(fPurpose) + ", \"" + intent + "\", " + std::to_string(fOperator) + ")";
}
