/*
 * Holds what the entry classes share: moving values between an entry and its text record, and
 * small helpers that turn dates and file types into record text and back. File-system errors end
 * here as false, so the callers need no handler of their own. Writing starts by emptying the
 * record, which fixes the order in which an entry's values must be stored.
 */
#include "GfmFileBase.h"

#include "GASCIIEncoding.h"
#include "GDate.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GUTF8Encoding.h"

GfmFileBase::~GfmFileBase() {}

void GfmFileBase::GetAuthor(GString& out) const { out.Clear(); }
void GfmFileBase::GetCompany(GString& out) const { out.Clear(); }
void GfmFileBase::GetDescription(GString& out) const { out.Clear(); }

void GfmFileBase::WriteExtraValues(GfmInfoRecord& record) const {
    // Because of this, a caller has to run it before it stores its fixed keys, or they would be
    // lost.
    record.RemoveAll();
    for (int32_t i = fExtraValues.FirstEntry(); i >= 0; i = fExtraValues.NextEntry(i)) {
        GBuffer key("QV_");
        key.Append(fExtraValues.KeyAt(i).GetText());
        record.Set(GName(key), fExtraValues.ValueAt(i));
    }
}

void GfmFileBase::ReadExtraValues(const GfmInfoRecord& record) {
    fExtraValues.RemoveAll();
    for (int32_t i = record.FirstEntry(); i >= 0; i = record.NextEntry(i)) {
        const GBuffer& key = record.KeyAt(i).GetText();
        // The prefix keeps extra values apart from fixed keys such as "Name". A record key
        // "QV_Pages" becomes the extra value "Pages", while "PathName" fails the test and is
        // skipped. The length is tested first, so that Mid gets at least three characters.
        if (key.Length() >= 3 && key.Mid(0, 3) == GBuffer("QV_"))
            fExtraValues.Set(GName(key.Mid(3)), record.ValueAt(i));
    }
}

void GfmStoredFileEntry::ReadStoredTexts(const GfmInfoRecord& record) {
    if (!GfmGetInfo(record, "Name", fName)) fName.Clear();
    if (!GfmGetInfo(record, "Author", fAuthor)) fAuthor.Clear();
    if (!GfmGetInfo(record, "Company", fCompany)) fCompany.Clear();
    if (!GfmGetInfo(record, "Description", fDescription)) fDescription.Clear();
}

bool GfmReadModificationDate(const GPathName& path, GDate& out) {
    try {
        GFileSystem::GetModificationDate(path, out);
        return true;
    } catch (const GException&) {
        return false;
    }
}

bool GfmMayRead(const GPathName& path) {
    try {
        bool read = false, write = false, execute = false;
        GFileSystem::GetAccessRights(path, GFileSystem::kTrusteeCurrentUser, read, write, execute);
        return read;
    } catch (const GException&) {
        return false;
    }
}

GString GfmDateText(const GDate& date) {
    GBuffer text;
    date.ToPDFString(text);
    return GString(text, GASCIIEncoding::Instance());
}

bool GfmParseDate(const GString& text, GDate& out) {
    return out.ParsePDFDate(text.Converted(GASCIIEncoding::Instance())) != 0;
}

GString GfmFileTypeText(const GFileType* type) { return type ? type->GetExtension() : GString(); }

GFileType* GfmFileTypeFromText(const GString& text) {
    // The two fixed words are compared before the extension lookup, so neither is ever taken for
    // an extension.
    if (text == GString("ActionList")) return GFileType::FindByKind(kFileTypeActionList);
    if (text == GString("PDFProfile")) return GFileType::FindByKind(kFileTypeVudurudizProfile);
    // An entry without a type is written as empty text, and this brings it back as null.
    if (text.IsEmpty()) return nullptr;
    return GFileType::FindByExtension(text);
}

GDate GfmUnknownDate() { return GDate(1, 1, 1901, 0, 0, 0, true); }
