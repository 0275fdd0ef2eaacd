/*
 * Pairs a selection that tests where the PDF header begins with a check that reports the result.
 * The check's constructor installs the selection, and its LogDocument then logs and fails without
 * looking at the document.
 */
#include "GOVCheckHeaderGarbage.h"

#include "GADoc.h"
#include "GAPDFFile.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVSelectHeaderGarbage::GOVSelectHeaderGarbage() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0000u);
}

void GOVSelectHeaderGarbage::Register() { GOVRegistry::RegisterPrototype(new GOVSelectHeaderGarbage()); }

void GOVSelectHeaderGarbage::GetName(GString& out) const { GStringTable::GetString(473833, out); }

bool GOVSelectHeaderGarbage::HasHeaderGarbage(GAPDFFile& file) {
    // Offset 0 means the signature comes first. A three-byte UTF-8 byte order mark in front of it
    // would give offset 3, which counts as garbage.
    return static_cast<int64_t>(file.GetHeaderOffset()) > 0;
}

bool GOVSelectHeaderGarbage::SelectDocument(GODocument* document) {
    // Cleared first, so a document without a PDF file does not inherit the answer for the one
    // before.
    fFound = false;
    GAPDFFile* file = document ? document->GetGADoc().GetPDFFile() : nullptr;
    if (file) fFound = HasHeaderGarbage(*file);
    return fFound;
}

GOVCheckHeaderGarbage::GOVCheckHeaderGarbage() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0xe3fe0000u);
    SetSelection(new GOVSelectHeaderGarbage());
}

void GOVCheckHeaderGarbage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckHeaderGarbage()); }

void GOVCheckHeaderGarbage::GetName(GString& out) const { GStringTable::GetString(473832, out); }

void GOVCheckHeaderGarbage::LogDocument(GODocument*) {
    LogHit();
    SetFailed();
}
