/*
 * Looks at the last ten bytes of the PDF file for data behind the end marker. LogDocument fetches
 * the file and logs one hit if HasTrailingGarbage says so; a document without a file is passed
 * over.
 */
#include "GOVCheckTrailingGarbage.h"

#include "GADoc.h"
#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVCheckTrailingGarbage::GOVCheckTrailingGarbage() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
}

void GOVCheckTrailingGarbage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckTrailingGarbage()); }

void GOVCheckTrailingGarbage::GetName(GString& out) const { GStringTable::GetString(473836, out); }

bool GOVCheckTrailingGarbage::HasTrailingGarbage(GAPDFFile& file) {
    const int64_t length = file.GetLength();
    if (length <= 10) return false;
    file.Seek(length - 10);
    GBuffer tail;
    // A failed read counts as garbage, as does a tail without the whole marker.
    if (file.Read(tail, 10) < 0) return true;
    const int32_t marker = tail.Find(GBuffer("%%EOF"));
    if (marker < 0) return true;
    // For the tail "0", line feed, "%%EOF" and three line feeds, marker is 2 and rest has 10 - 2 -
    // 5 = 3 bytes, which is more than one line end and so garbage.
    const GBuffer rest = tail.Mid(marker + 5, tail.Length() - marker - 5);
    return !(rest.IsEmpty() || rest == GBuffer("\r") || rest == GBuffer("\n") || rest == GBuffer("\r\n"));
}

void GOVCheckTrailingGarbage::LogDocument(GODocument* document) {
    GAPDFFile* file = document ? document->GetGADoc().GetPDFFile() : nullptr;
    if (!file || !HasTrailingGarbage(*file)) return;
    LogHit();
    SetFailed();
}
