/*
 * Compares the N entry of an ICCBased space's stream with the component count that the colour
 * space signature in the embedded profile implies. Resources and the group spaces of pages and
 * forms all go through Test, which asks Mismatches for the verdict and logs the hit. Mismatches
 * borrows GOVICCBasedSpaceBeneath from the profile version check to find the space, and
 * ComponentsOf to turn the signature into a count. Whatever is missing or unknown on the way
 * counts as no mismatch.
 */
#include "GOVCheckICCComponents.h"

#include <cstring>

#include "GAArray.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GICCProfileReader.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVCheckICCProfileVersion.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVICCComponentsName = 433187;
constexpr int32_t kGOVICCComponentsMessage = 4309967;

}  // namespace

GOVCheckICCComponents::GOVCheckICCComponents() {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOColorSpaceResource::GetColorSpaceTypeSet());
    SetCertifyCategory(0x1000u);
    SetGroupingClass(kGroupAnywhere);
}

void GOVCheckICCComponents::Register() { GOVRegistry::RegisterPrototype(new GOVCheckICCComponents()); }

void GOVCheckICCComponents::GetName(GString& out) const { GStringTable::GetString(kGOVICCComponentsName, out); }

void GOVCheckICCComponents::SetUpMessages() { SetMessage(kGOVICCComponentsMessage); }

int32_t GOVCheckICCComponents::ComponentsOf(const GBuffer& signature) {
    if (signature.Length() != 4) return 0;
    // The fifth byte stays zero and ends the string for strcmp. Short signatures are padded to
    // four characters, so the blank in "RGB " is part of the match.
    char text[5] = {};
    std::memcpy(text, signature.Data(), 4);
    if (!std::strcmp(text, "GRAY")) return 1;
    if (!std::strcmp(text, "CMYK")) return 4;
    for (const char* three : {"RGB ", "Lab ", "XYZ ", "Luv ", "YCbr", "Yxy ", "HSV ", "HLS ", "CMY "})
        if (!std::strcmp(text, three)) return 3;
    // "2CLR" to "FCLR": 2 to 15 colours.
    if (!std::strcmp(text + 1, "CLR")) {
        // '3' gives 3, 'A' gives 10 and 'F' gives 15; "1CLR" or a lower-case digit falls through
        // to 0, which Mismatches takes as unknown.
        const char digit = text[0];
        if (digit >= '2' && digit <= '9') return digit - '0';
        if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    }
    return 0;
}

bool GOVCheckICCComponents::Mismatches(GOColorSpaceResource* space) {
    GOColorSpaceResource* underlying = GOVICCBasedSpaceBeneath(space);
    if (!underlying) return false;
    const GAObject& object = underlying->GetObject();
    // The space is the array [/ICCBased stream], so the stream is element 1.
    if (object.GetType() != kGAArray || GAArray(object).GetCount() < 2) return false;
    GAObject stream;
    GAArray(object).Get(stream, 1);
    if (stream.GetType() != kGAStream) return false;
    GADict dict;
    GAStream(stream).GetDict(dict);
    GAObject n;
    GOVDocumentSupport::ReadEntry(dict, GName("N"), n);
    if (n.GetType() != kGANumber) return false;
    GICCProfileReader reader(GAStream(stream).GetInStream(true), true);
    const int32_t components = ComponentsOf(reader.GetColorSpaceSignature());
    if (components == 0) return false;
    // Compared as a double, so an N of 3.5 differs from 3 instead of being cut to it.
    const double value = GANumber(n).GetValue();
    return value != static_cast<double>(components);
}

void GOVCheckICCComponents::Test(GOColorSpaceResource* space) {
    bool mismatch = false;
    // The two rethrowing handlers must stay ahead of the general one, or running out of memory and
    // an abort could pass for an unreadable profile.
    try {
        mismatch = Mismatches(space);
    } catch (const GMemoryException&) {
        throw;
    } catch (const GAbortException&) {
        throw;
    } catch (const GException&) {
        // A profile that cannot be read is damage the colour checks report.
        return;
    }
    if (!mismatch) return;
    LogHit();
    SetFailed();
}

void GOVCheckICCComponents::LogColorSpaceResource(GOColorSpaceResource* object) { Test(object); }

void GOVCheckICCComponents::LogPage(GOPage* object) {
    if (object && object->IsTransparencyGroup()) Test(object->GetGroupColorSpace());
}

void GOVCheckICCComponents::LogForm(GOForm* object) {
    if (object && object->IsTransparencyGroup()) Test(object->GetGroupColorSpace());
}
