/*
 * Decides whether a trap network annotation is acceptable and logs the ones that are not.
 * LogAnnotation passes the annotation to Judge, which returns a slot or -1, and the slot picks the
 * configuration made by SetUpMessages, so that must have run first. fCheckPDFX3 is the setting
 * that steers Judge: it chooses the failure slot and whether the expected colour model is fixed or
 * comes from the output intent. The flag is what gets stored and published, not the standard code.
 */
#include "GOVCheckPDFXTrapnet.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAName.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckTNName = 4305152;
// The messages of the slots; the PDF/X-3 slot says the same as the first.
constexpr int32_t kGOVCheckTNMessages[GOVCheckPDFXTrapnet::kSlotCount] = {4305153, 4305153, 4305155, 4305156};
// The lines of stored records of earlier versions, by their field 17.
constexpr int32_t kGOVCheckTNOldLines[5] = {4305153, 4305154, 4305155, 4305156, 4305157};
constexpr int32_t kGOVCheckTNKeyX3 = 1;

// The type is tested before GAName is built on the object, so an object of another type, or a
// missing one, gives false.
bool GOVCheckTNNameIs(const GAObject& object, const char* text) {
    if (object.GetType() != kGAName) return false;
    GBuffer name;
    GAName(object).GetString(name);
    return name == GBuffer(text);
}

}  // namespace

// The code only gives the flag its starting value. Loading or applying parameters changes the flag
// alone, so the two can differ later.
GOVCheckPDFXTrapnet::GOVCheckPDFXTrapnet(int32_t versionCode)
    : fVersionCode(versionCode),
      fCheckPDFX3(versionCode == 1 || versionCode == 3 || versionCode == 4 || versionCode == 5) {
    GetStrategy().AddTypes(GOTypeSet(51));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xc00u);
    PublishParameters();
}

// The configurations stay null in a copy until its own SetUpMessages runs.
GOVCheckPDFXTrapnet::GOVCheckPDFXTrapnet(const GOVCheckPDFXTrapnet& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fVersionCode(other.fVersionCode),
      fCheckPDFX3(other.fCheckPDFX3) {}

void GOVCheckPDFXTrapnet::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFXTrapnet(0)); }

GOVisitorBase* GOVCheckPDFXTrapnet::Clone() const {
    GOVCheckPDFXTrapnet* clone = new GOVCheckPDFXTrapnet(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFXTrapnet::GetName(GString& out) const { GStringTable::GetString(kGOVCheckTNName, out); }

void GOVCheckPDFXTrapnet::SaveParameters(GOValueDict& stored) { stored.PutBool(kGOVCheckTNKeyX3, fCheckPDFX3); }

// Every stored version keeps the flag under key 1; one that lacks it meant
// the PDF/X-1a rules.
void GOVCheckPDFXTrapnet::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, kGOVCheckTNKeyX3, fCheckPDFX3);
    UpdateParameters();
}

void GOVCheckPDFXTrapnet::PublishParameters() { SetParameter(GBuffer("CheckPDFX3"), GValue(fCheckPDFX3)); }
void GOVCheckPDFXTrapnet::UpdateParameters() { ReplaceParameter(GBuffer("CheckPDFX3"), GValue(fCheckPDFX3)); }
void GOVCheckPDFXTrapnet::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "CheckPDFX3", fCheckPDFX3); }

void GOVCheckPDFXTrapnet::SetUpMessages() {
    // Slots 0 and 1 get configurations of their own although their message is the same, so hits
    // under the two rule sets stay apart.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        fConfigurations[slot] = CreateConfiguration(GetLevel());
        SetConfigurationMessage(fConfigurations[slot], kGOVCheckTNMessages[slot]);
    }
}

bool GOVCheckPDFXTrapnet::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t kind = 0;
    if (!record.GetLong(GOVDocumentSupport::kFieldOldValue2, kind)) kind = 0;
    // Kinds 0 to 3 have a line each, and any other, negative ones included, takes the fifth: kind
    // 2 gives 4305155, kind 7 gives 4305157. A record without a readable kind counts as 0.
    const int32_t line = kind >= 0 && kind < 4 ? kGOVCheckTNOldLines[kind] : kGOVCheckTNOldLines[4];
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(line));
    return word == GOVDocumentSupport::kWordWarning;
}

// Stops at the first test that fails, so an annotation has one slot at most. Trapped and font
// fauxing are tested before the output intent: a document that fails there gets the general slot
// even when its intent is missing.
int32_t GOVCheckPDFXTrapnet::Judge(GOAnnotation& annotation) const {
    GBuffer subtype;
    annotation.GetSubtype(subtype);
    if (!(subtype == GBuffer("TrapNet"))) return -1;
    const int32_t fails = fCheckPDFX3 ? kFailsX3 : kFails;
    // An annotation without a page or document fails too, because its Trapped value cannot be
    // confirmed.
    GODocument* document = annotation.GetPage() ? annotation.GetPage()->GetDocument() : nullptr;
    if (!document || document->GetTrapped() != 2) return fails;

    const GADict& dict = annotation.GetDict();
    GAObject fauxing;
    dict.Get(fauxing, GName("FontFauxing"));
    // A missing entry and an empty array both count as no fauxing; an array with one font, or a
    // value of another type, fails.
    const bool noFauxing = fauxing.GetType() == kGANull ||
                           (fauxing.GetType() == kGAArray && GAArray(fauxing).GetCount() == 0);
    if (!noFauxing) return fails;

    const char* expected = "DeviceCMYK";
    if (fCheckPDFX3) {
        // The intent's kind sets the model PCM must name, for example DeviceGray for kind 3. Kind
        // 2 and the kinds not listed return here, before the appearance is looked at.
        switch (GOPDFXSupport::GetOutputIntentKind(*document, 0)) {
            case 2: return kMissing;
            case 3: expected = "DeviceGray"; break;
            case 4: expected = "DeviceCMYK"; break;
            case 5: expected = "DeviceRGB"; break;
            default: return kUnrecognized;
        }
    }
    GAObject appearance, normal, state, stream;
    dict.Get(appearance, GName("AP"));
    if (appearance.GetType() != kGADict) return fails;
    GADict(appearance).Get(normal, GName("N"));
    dict.Get(state, GName("AS"));
    // N has to be a dictionary of states and AS the name of the current one, which is then looked
    // up in N. A stream placed directly under N fails, and so does a missing AS.
    if (normal.GetType() != kGADict || state.GetType() != kGAName) return fails;
    GBuffer stateName;
    GAName(state).GetString(stateName);
    GADict(normal).Get(stream, GName(stateName));
    if (stream.GetType() != kGAStream) return fails;
    GADict streamDict;
    GAStream(stream).GetDict(streamDict);
    GAObject model;
    streamDict.Get(model, GName("PCM"));
    return GOVCheckTNNameIs(model, expected) ? -1 : fails;
}

void GOVCheckPDFXTrapnet::LogAnnotation(GOAnnotation* object) {
    if (!object) return;
    const int32_t slot = Judge(*object);
    // A negative slot must not reach the array below; it means the annotation passed or is no trap
    // network, so the category is not marked failed either.
    if (slot < 0) return;
    LogConfiguration(fConfigurations[slot]);
    SetFailed();
}
