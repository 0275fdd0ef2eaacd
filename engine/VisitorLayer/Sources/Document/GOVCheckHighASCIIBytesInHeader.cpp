/*
 * Reports documents with fewer than four bytes of value 128 or above near the start of the file.
 * The selection reads the bytes and decides; the check installs it and only logs and fails for
 * what it selects.
 */
#include "GOVCheckHighASCIIBytesInHeader.h"

#include "GADoc.h"
#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

GOVSelectHighASCIIBytesInHeader::GOVSelectHighASCIIBytesInHeader() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
}

void GOVSelectHighASCIIBytesInHeader::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectHighASCIIBytesInHeader());
}

void GOVSelectHighASCIIBytesInHeader::GetName(GString& out) const { GStringTable::GetString(473835, out); }

bool GOVSelectHighASCIIBytesInHeader::LacksHighBytes(GAPDFFile& file) {
    // Starts at the signature, so high bytes in front of it are not counted. The file's read
    // position is moved and not restored.
    file.Seek(file.GetHeaderOffset());
    GBuffer head;
    // A failed read is treated as an empty head, which then counts as lacking the bytes.
    if (file.Read(head, 128) < 0) head.SetLength(0);
    // The first object's header and body never count.
    const int32_t obj = head.Find(GBuffer("obj"));
    // Without an "obj" among the bytes read, all of them are examined.
    const int32_t end = obj > 0 ? obj : head.Length();
    int32_t high = 0;
    for (int32_t i = 0; i < end; ++i)
        if (head[i] >= 128) ++high;
    // A comment line with four high bytes between the version line and "1 0 obj" gives 4, so that
    // file is not selected; three would still select it.
    return high < 4;
}

bool GOVSelectHighASCIIBytesInHeader::SelectDocument(GODocument* document) {
    fFound = false;
    GAPDFFile* file = document ? document->GetGADoc().GetPDFFile() : nullptr;
    if (file) fFound = LacksHighBytes(*file);
    return fFound;
}

GOVCheckHighASCIIBytesInHeader::GOVCheckHighASCIIBytesInHeader() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0);
    SetSelection(new GOVSelectHighASCIIBytesInHeader());
}

void GOVCheckHighASCIIBytesInHeader::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckHighASCIIBytesInHeader());
}

void GOVCheckHighASCIIBytesInHeader::GetName(GString& out) const { GStringTable::GetString(473834, out); }

void GOVCheckHighASCIIBytesInHeader::LogDocument(GODocument*) {
    LogHit();
    SetFailed();
}
