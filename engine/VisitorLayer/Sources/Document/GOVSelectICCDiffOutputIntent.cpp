/*
 * Reads one reference from the document's PDF/X output intent at the document visit and compares
 * the ICC-based colour spaces met afterwards with it. The reference is the identifier of an
 * embedded profile or, where the intent holds only a dictionary, that dictionary's check sum;
 * fByChecksum tells which, so that like is compared with like. SelectDocument must therefore run
 * before SelectColorSpace, which turns everything down while the reference is empty.
 */
#include "GOVSelectICCDiffOutputIntent.h"

#include "GAArray.h"
#include "GADict.h"
#include "GAObject.h"
#include "GAString.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GODocument.h"
#include "GOPDFXSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "ICCProfileInfo.h"

namespace {

constexpr int32_t kGOVICCDiffSelectName = 473261;
// The PDF/X-1a:2001 code: its rules find the one GTS_PDFX intent.
constexpr int32_t kGOVICCDiffPDFXCode = 0;

}  // namespace

GOVSelectICCDiffOutputIntent::GOVSelectICCDiffOutputIntent(bool selectFill, bool selectStroke)
    : GOVSelectColorSpaceBase(selectFill, selectStroke) {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
    SetCertifyCategory(0xe3fe1000u);
    PublishParameters();
}

// The copy takes over the reference and its sort, so a clone made after the document visit can
// compare at once.
GOVSelectICCDiffOutputIntent::GOVSelectICCDiffOutputIntent(const GOVSelectICCDiffOutputIntent& other)
    : GOVSelectColorSpaceBase(other), fReference(other.fReference), fByChecksum(other.fByChecksum) {
    PublishParameters();
}

void GOVSelectICCDiffOutputIntent::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectICCDiffOutputIntent(true, true));
}

GOVisitorBase* GOVSelectICCDiffOutputIntent::Clone() const { return new GOVSelectICCDiffOutputIntent(*this); }

void GOVSelectICCDiffOutputIntent::GetName(GString& out) const { GStringTable::GetString(kGOVICCDiffSelectName, out); }

void GOVSelectICCDiffOutputIntent::GetDescription(GString& out) const { GetName(out); }

bool GOVSelectICCDiffOutputIntent::SelectDocument(GODocument* object) {
    // Cleared before anything can return, so that a document without a usable intent does not
    // inherit the reference of the one before it.
    fReference = GBuffer();
    fByChecksum = false;
    if (!object) return false;
    GString identifier, registry;
    bool registered = false;
    GAObject profile;
    // A result other than 0 leaves the reference empty, yet the base class still gets its document
    // visit.
    if (GOPDFXSupport::ReadOutputIntent(*object, kGOVICCDiffPDFXCode, identifier, registry, registered, profile) != 0)
        return GOVSelectColorSpaceBase::SelectDocument(object);
    if (profile.GetType() == kGAStream) {
        GOPDFXSupport::ICCProfileInfo scratch;
        const GOPDFXSupport::ICCProfileInfo& info = GOPDFXSupport::LookupProfileInfo(profile, scratch);
        if (info.valid) fReference = info.profileID;
    } else if (profile.GetType() == kGADict) {
        GAObject sum;
        GADict(profile).Get(sum, GName("CheckSum"));
        // A check sum of another type, or none, leaves the reference empty, and then no colour
        // space is selected.
        if (sum.GetType() == kGAString) {
            GAString(sum).GetBytes(fReference);
            fByChecksum = true;
        }
    }
    return GOVSelectColorSpaceBase::SelectDocument(object);
}

bool GOVSelectICCDiffOutputIntent::SelectColorSpace(GOColorSpaceResource* space) {
    if (!space || fReference.Length() == 0) return false;
    const int32_t type = space->GetColorSpaceType();
    if (type == GOColorSpaceResource::kTilingPattern || type == GOColorSpaceResource::kUncoloredTilingPattern ||
        type == GOColorSpaceResource::kPatternWithBase)
        return false;
    // From here on the base stands for the Indexed space: Indexed over ICCBased is judged by the
    // base's profile, Indexed over DeviceCMYK fails the next test.
    if (type == GOColorSpaceResource::kIndexed) space = space->GetBaseSpace();
    if (!space || space->GetColorSpaceType() != GOColorSpaceResource::kICCBased) return false;
    // An ICCBased space is an array of its name and the profile stream, hence at least two
    // elements and the stream at index 1.
    const GAObject& array = space->GetObject();
    if (array.GetType() != kGAArray || GAArray(array).GetCount() < 2) return false;
    GAObject stream;
    GAArray(array).Get(stream, 1);
    if (stream.GetType() != kGAStream) return false;
    GOPDFXSupport::ICCProfileInfo scratch;
    const GOPDFXSupport::ICCProfileInfo& info = GOPDFXSupport::LookupProfileInfo(stream, scratch);
    if (!info.valid) return false;
    return (fByChecksum ? info.checksum : info.profileID) == fReference;
}
