#include "GADocNativeFactory.h"

#include "GADocNativeImp.h"
#include "GAException.h"
#include "GBuffer.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GString.h"

namespace {

const int32_t kCannotOpenDocument = 1000127;

// An empty document of version 1.4: the header, a comment of high bytes
// (so that the file reads as binary), a table with the free head only and
// a trailer without Root or Info. The table starts at offset 43.
const char kNewDocument[] =
    "%PDF-1.4\r"
    "%\x80\x84\x88\x8C\x90\x94\x98\x9C\xA0\xA4\xA8\xAC\xB0\xB4\xB8\xBC"
    "\xC0\xC4\xC8\xCC\xD0\xD4\xD8\xDC\xE0\xE4\xE8\xEC\xF0\xF4\xF8\xFC\r"
    "xref\r0 1\r0000000000 65535 f \r"
    "trailer\r<< /Size 1 >>\r"
    "startxref\r43\r%%EOF\r\n";

}  // namespace

GADocNativeFactory::GADocNativeFactory() {}

GADocNativeFactory::~GADocNativeFactory() {
    try {
        ReleaseIdleDocuments();
    } catch (...) {
    }
    GTable<GADocNativeImp*> held;
    for (int32_t i = fDocuments.FirstEntry(); i >= 0; i = fDocuments.NextEntry(i)) held.Append(fDocuments.KeyAt(i));
    fDocuments.RemoveAll();
    for (int32_t i = 0; i < held.Count(); ++i) held[i]->Release();
}

const char* GADocNativeFactory::NewDocumentBytes() { return kNewDocument; }

int32_t GADocNativeFactory::NewDocumentLength() { return static_cast<int32_t>(sizeof(kNewDocument) - 1); }

void GADocNativeFactory::GetTempFolder(GPathName& out) { out = GPathName(kSpecialFolderTemporary); }

void GADocNativeFactory::ReleaseIdleDocuments() {
    GTable<GADocNativeImp*> idle;
    for (int32_t i = fDocuments.FirstEntry(); i >= 0; i = fDocuments.NextEntry(i)) {
        // IsIdle first frees the in-memory objects nothing but the object
        // factory holds: each of them holds the document.
        if (fDocuments.KeyAt(i)->IsIdle()) idle.Append(fDocuments.KeyAt(i));
    }
    for (int32_t i = 0; i < idle.Count(); ++i) {
        GADocNativeImp* doc = idle[i];
        fDocuments.Remove(doc);
        try {
            doc->CloseAll();
        } catch (...) {
            doc->Release();
            throw;
        }
        doc->Release();
    }
}

GADocImp* GADocNativeFactory::OpenDocument(const GPathName& name, const GBuffer& options, int32_t mode) {
    const GPathName path = GADocNativeImp::AbsolutePath(name);
    if (!GFileSystem::FileExistsNoThrow(path)) {
        GExceptionContextScope context(path);
        throw GAExLowLevelNative(kCannotOpenDocument);
    }
    ReleaseIdleDocuments();
    GADocNativeImp* doc = new GADocNativeImp(path, options, mode != 0, false);
    doc->AddRef();
    try {
        doc->Open();
        fDocuments.Set(doc, 1);
    } catch (...) {
        doc->Release();
        throw;
    }
    return doc;
}

GADocImp* GADocNativeFactory::NewDocument() {
    ReleaseIdleDocuments();
    GPathName templ;
    GetTempFolder(templ);
    templ.AppendText(GString("Plv_NewDoc_XXXXX"));
    GPathName path;
    GFileSystem::MakeUniqueFileName(templ, path, GFileType::FindByKind(kFileTypeTemporary), true);
    try {
        GFileOutStream out(path, true);
        out.Write(GBuffer(kNewDocument, NewDocumentLength()));
        out.Flush();
    } catch (...) {
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
    GADocNativeImp* doc = new GADocNativeImp(path, GBuffer(), true, true);
    doc->AddRef();
    fDocuments.Set(doc, 1);
    // A failure leaves the document in the table, where the next release of
    // idle documents removes it (with its file).
    doc->Open();
    return doc;
}
