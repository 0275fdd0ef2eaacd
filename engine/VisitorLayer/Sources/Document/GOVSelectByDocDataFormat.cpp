/*
 * Selects a whole document by asking the filter scan whether its data is ASCII and comparing the
 * answer with the wanted format. The format is not checked on any path, so an unusual number
 * survives construction, loading and saving unchanged. Publishing copies the field into the
 * parameter, and ApplyParameters copies it back.
 */
#include "GOVSelectByDocDataFormat.h"

#include "GADoc.h"
#include "GAVGetFilterFormatCompr.h"
#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVSelDataFormatName = 400480;
constexpr int32_t kGOVSelDataFormatASCII = 400481;
constexpr int32_t kGOVSelDataFormatBinary = 400482;
}  // namespace

GOVSelectByDocDataFormat::GOVSelectByDocDataFormat(int32_t format) : fFormat(format) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(2);
}

// The prototype looks for binary documents.
void GOVSelectByDocDataFormat::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByDocDataFormat(1)); }

GOVisitorBase* GOVSelectByDocDataFormat::Clone() const {
    GOVSelectByDocDataFormat* clone = new GOVSelectByDocDataFormat(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByDocDataFormat::GetName(GString& out) const { GStringTable::GetString(kGOVSelDataFormatName, out); }

void GOVSelectByDocDataFormat::GetDescription(GString& out) const {
    // The text is cleared first, so a format other than 1 and 2 gives an empty description and not
    // the caller's old text.
    out = GString();
    if (fFormat == 1) GStringTable::GetString(kGOVSelDataFormatBinary, out);
    if (fFormat == 2) GStringTable::GetString(kGOVSelDataFormatASCII, out);
}

void GOVSelectByDocDataFormat::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fFormat); }

void GOVSelectByDocDataFormat::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fFormat);
    // Keeps the published format equal to the one just loaded.
    UpdateParameters();
}

void GOVSelectByDocDataFormat::PublishParameters() { SetParameter(GBuffer("DocDataFormat"), GValue(fFormat)); }
void GOVSelectByDocDataFormat::UpdateParameters() { ReplaceParameter(GBuffer("DocDataFormat"), GValue(fFormat)); }
void GOVSelectByDocDataFormat::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "DocDataFormat", fFormat); }

bool GOVSelectByDocDataFormat::Decide(GODocument& document) {
    const bool ascii = GAVGetFilterFormatCompr::IsASCIIFile(document.GetGADoc());
    // Format 1 inverts the answer and every other value uses it directly. For an ASCII document
    // format 1 gives false, while 2 and also 7 give true.
    return fFormat == 1 ? !ascii : ascii;
}
