/*
 * Compares a wanted vendor name with what an embedded font program says about its maker, and turns
 * the result into a hit or a pass according to fIsNot. Judge fetches the vendor id and the notice
 * and hands them to MatchVendor, which works on trimmed, lower-case text. The vendor and the flag
 * are kept in step with one published parameter pair, and the message is chosen again whenever the
 * flag may have changed.
 */
#include "GOVCheckFontVendor.h"

#include <algorithm>
#include <cctype>

#include "GException.h"
#include "GFFont.h"
#include "GOFontResource.h"
#include "GOVDocumentSupport.h"
#include "GOVFontFacts.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPair.h"
#include "GUTF8Encoding.h"
#include "GValue.h"

namespace {

constexpr const char* kGOVVendorParameter = "CheckFontData";

std::string GOVVendorFolded(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    // A text of blanks alone folds to the empty string, which Judge takes as no vendor.
    if (start == std::string::npos) return std::string();
    const size_t end = text.find_last_not_of(" \t\r\n");
    std::string out = text.substr(start, end - start + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 give where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

GOVCheckFontVendor::GOVCheckFontVendor(const GString& vendor, int32_t isNot)
    : GOVFontCheck(kIdentity, isNot != 0 ? 4301164 : 4301163, 0), fVendor(vendor), fIsNot(isNot) {
    PublishParameters();
}

void GOVCheckFontVendor::Register() { GOVRegistry::RegisterPrototype(new GOVCheckFontVendor(GString(), 0)); }

GOVisitorBase* GOVCheckFontVendor::Clone() const { return new GOVCheckFontVendor(*this); }

void GOVCheckFontVendor::SaveParameters(GOValueDict& stored) {
    stored.PutString(0, fVendor);
    stored.PutLong(1, fIsNot);
}

void GOVCheckFontVendor::LoadParameters(const GOValueDict& stored) {
    stored.GetString(0, fVendor);
    stored.GetLong(1, fIsNot);
    // The message set by the constructor followed the old flag, so it is chosen again after the
    // flag is loaded.
    SetMessages(fIsNot != 0 ? 4301164 : 4301163, 0);
    UpdateParameters();
}

void GOVCheckFontVendor::PublishParameters() {
    SetParameter(GBuffer(kGOVVendorParameter), GValue(GPair<GString, bool>(fVendor, fIsNot != 0)));
}

void GOVCheckFontVendor::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVVendorParameter), GValue(GPair<GString, bool>(fVendor, fIsNot != 0)));
}

void GOVCheckFontVendor::ApplyParameters() {
    // The pair starts out with the current values, and both members are taken back from it after
    // the read.
    GPair<GString, bool> data(fVendor, fIsNot != 0);
    GOVDocumentSupport::ReadParameter(*this, kGOVVendorParameter, data);
    fVendor = data.first;
    fIsNot = data.second ? 1 : 0;
    SetMessages(fIsNot != 0 ? 4301164 : 4301163, 0);
}

void GOVCheckFontVendor::SetUpMessages() {
    GOVFontCheck::SetUpMessages();
    SetRecordText(GBuffer("FontVendor"), fVendor);
}

int32_t GOVCheckFontVendor::MatchVendor(const std::string& vendor, bool isSfnt, const std::string& vendorID,
                                        const std::string& notice) {
    const std::string wanted = GOVVendorFolded(vendor);
    // An id must match as a whole: "ABC " folds to "abc" and equals a wanted "Abc", but not "ab".
    // An sfnt program with an empty id falls through to its notice.
    if (isSfnt && !vendorID.empty()) return GOVVendorFolded(vendorID) == wanted ? kSame : kOther;
    if (notice.empty()) return kUnreadable;
    return GOVVendorFolded(notice).find(wanted) != std::string::npos ? kSame : kOther;
}

int32_t GOVCheckFontVendor::Judge(GOFontResource* font, GOTextBase*) {
    const std::string vendor = fVendor.ToStdString(GUTF8Encoding::Instance());
    // Without this test an empty vendor would be found at position 0 of any notice, and each font
    // with a notice would match.
    if (GOVVendorFolded(vendor).empty()) return kPass;
    int32_t match = kUnreadable;
    if (GOVFontFacts::IsEmbedded(font) && GOVFontFacts::GetTypeCode(font) != GOVFontFacts::kCodeType3) {
        try {
            const GFFont& program = font->GetFont();
            if (!program.IsEmpty())
                match = MatchVendor(vendor, program.IsKindOf("FontTrueType") || !program.GetVendorID().empty(),
                                    program.GetVendorID(), program.GetNotice());
        } catch (const GMemoryException&) {
            // Running out of memory says nothing about the font, so it goes up to the caller and
            // is not counted as an unreadable vendor.
            throw;
        } catch (const GException&) {
            // A program that does not parse has no vendor to read.
        }
    }
    // kUnreadable counts as not the vendor's: an unembedded font is a hit with fIsNot 1 and a pass
    // with 0.
    if (fIsNot != 0) return match == kSame ? kPass : kHit;
    return match == kSame ? kHit : kPass;
}
