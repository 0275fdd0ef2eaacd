/*
 * Selects an element when its kind falls under the purpose and its rendering intent passes one of
 * six comparisons. SelectElement chains the two tests, Examines and then Matches, neither of which
 * changes any state. CodeOfIntent and IntentOfCode convert between the four standard names and
 * consecutive codes, and both the storage and the standard-name operators rest on them. Storage
 * keeps such a code, not the name itself.
 */
#include "GOVSelectByRenderingIntent.h"

#include "GOElement.h"
#include "GOVDocumentSupport.h"
#include "GOVPurposeSelect.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectIntentName = 405270;
constexpr int32_t kGOVSelectIntentBase = 666;
// The position in this table is the stored code less 666, so reordering it would change the
// meaning of saved settings.
const char* const kGOVStandardIntents[4] = {"AbsoluteColorimetric", "RelativeColorimetric", "Perceptual",
                                            "Saturation"};

}  // namespace

// The name is converted to UTF-8 once here, since Matches later compares bytes.
GOVSelectByRenderingIntent::GOVSelectByRenderingIntent(const GString& intent, int32_t purpose, int32_t comparison)
    : fPurpose(purpose), fOperator(comparison), fWantedIntent(intent.Converted(GUTF8Encoding::Instance())) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
    PublishParameters();
}

// Publishing here gives each copy its own parameters, so Clone needs no further step.
GOVSelectByRenderingIntent::GOVSelectByRenderingIntent(const GOVSelectByRenderingIntent& other)
    : GOVDefaultSelect(other),
      fPurpose(other.fPurpose),
      fOperator(other.fOperator),
      fWantedIntent(other.fWantedIntent) {
    PublishParameters();
}

void GOVSelectByRenderingIntent::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectByRenderingIntent(GString("AbsoluteColorimetric"), 0x8000, 6969));
}

GOVisitorBase* GOVSelectByRenderingIntent::Clone() const { return new GOVSelectByRenderingIntent(*this); }

void GOVSelectByRenderingIntent::GetName(GString& out) const { GStringTable::GetString(kGOVSelectIntentName, out); }

bool GOVSelectByRenderingIntent::IsStandardIntent(const GBuffer& name) { return CodeOfIntent(name, 0) >= 0; }

GBuffer GOVSelectByRenderingIntent::IntentOfCode(int32_t code, int32_t base) {
    const int32_t index = code - base;
    return index >= 0 && index < 4 ? GBuffer(kGOVStandardIntents[index]) : GBuffer();
}

// "Perceptual" is entry 2, so base 666 gives 668 and base 0 gives 2. The -1 for other names can be
// told from a code only while the base is 0 or more.
int32_t GOVSelectByRenderingIntent::CodeOfIntent(const GBuffer& name, int32_t base) {
    for (int32_t i = 0; i < 4; ++i)
        if (name == GBuffer(kGOVStandardIntents[i])) return base + i;
    return -1;
}

void GOVSelectByRenderingIntent::SaveParameters(GOValueDict& stored) {
    const int32_t code = CodeOfIntent(fWantedIntent, kGOVSelectIntentBase);
    stored.PutLong(1, fPurpose);
    stored.PutLong(2, code < 0 ? 0 : code);
    stored.PutLong(3, fOperator);
    if (fOperator <= 6972) GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVSelectByRenderingIntent::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    if (version >= 0 && version <= 3) {
        GOVDocumentSupport::TakeLong(stored, 1, fPurpose);
        int32_t code = 0;
        // The trip through both converters accepts exactly 666 to 669. The 0 saved for a name that
        // is not standard fails it, and the wanted intent already held stays.
        if (stored.GetLong(2, code) && CodeOfIntent(IntentOfCode(code, kGOVSelectIntentBase), 0) >= 0)
            fWantedIntent = IntentOfCode(code, kGOVSelectIntentBase);
        // Versions 0 and 1 get the equality operator whatever key 3 holds.
        if (version <= 1)
            fOperator = 6969;
        else
            GOVDocumentSupport::TakeLong(stored, 3, fOperator);
    }
    UpdateParameters();
}

void GOVSelectByRenderingIntent::PublishParameters() {
    SetParameter(GBuffer("Purpose"), GValue(fPurpose));
    SetParameter(GBuffer("WantedIntent"), GValue(fWantedIntent));
}

void GOVSelectByRenderingIntent::UpdateParameters() {
    ReplaceParameter(GBuffer("Purpose"), GValue(fPurpose));
    ReplaceParameter(GBuffer("WantedIntent"), GValue(fWantedIntent));
}

void GOVSelectByRenderingIntent::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Purpose", fPurpose);
    GOVDocumentSupport::ReadParameter(*this, "WantedIntent", fWantedIntent);
}

bool GOVSelectByRenderingIntent::Examines(int32_t purpose, const GOElement& element) {
    // This is a test of the whole value, not a mask. Other purposes combine by bits: 0x4800
    // examines text and paths, and a purpose with none of the three bits examines nothing.
    if (purpose == 0x4ffc00) return true;
    return ((purpose & 0x4000) && GOVPurposeSelect::IsText(element)) ||
           ((purpose & 0x800) && GOVPurposeSelect::IsPath(element)) ||
           ((purpose & 0x8000) && GOVPurposeSelect::IsImage(element));
}

// The operators pair up as opposites: 6969 with 6970, 6971 with 6972 and 6973 with 6974. Only the
// first pair looks at the wanted name.
bool GOVSelectByRenderingIntent::Matches(const GBuffer& intent) const {
    switch (fOperator) {
        case 6969: return intent == fWantedIntent;
        case 6970: return !(intent == fWantedIntent);
        case 6971: return intent.Length() > 0;
        case 6972: return intent.Length() == 0;
        case 6973: return intent.Length() == 0 || IsStandardIntent(intent);
        case 6974: return intent.Length() > 0 && !IsStandardIntent(intent);
        default: return false;
    }
}

bool GOVSelectByRenderingIntent::SelectElement(GOElement* object) {
    return object && Examines(fPurpose, *object) && Matches(object->GetRenderingIntent());
}

std::string GOVSelectByRenderingIntent::DescribeArguments() const {
    // Built with an explicit length, so the bytes need no terminating zero.
    const std::string intent(reinterpret_cast<const char*>(fWantedIntent.Data()),
                             static_cast<size_t>(fWantedIntent.Length()));
    return "(\"" + intent + "\", " + std::to_string(fPurpose) + ", " + std::to_string(fOperator) + ")";
}
