/*
 * Opens, creates and saves the container document that holds one action list, and unpacks a list
 * embedded as a stream into a temporary file opened the same way. The document is loaded first,
 * then a container over it, then the list over both, and they are let go in the reverse order. A
 * save detaches the list object, writes, drops the document and reads the file back into that same
 * object, so pointers handed out earlier stay usable. A GException caught here shows up as a
 * missing or invalid list or a false result.
 */
#include "GmActionListFile.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GException.h"
#include "GFileOutStream.h"
#include "GInStream.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GName.h"
#include "GOContainerFile.h"
#include "GODocument.h"
#include "GProgressStep.h"
#include "GmActionList.h"
#include "GmTempFile.h"

namespace {

constexpr int32_t kCachedListChunk = 102400;

// The one action-list dictionary of a container's catalog, or an empty handle.
GADict ActionListFileRoot(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject object;
    catalog.Get(object, GName("ZQRN:Palvenne"));
    // A missing entry or one of another type at any step of the path ends in the empty handle,
    // which AttachList treats as no list.
    if (object.GetType() != kGADict) return GADict();
    GADict(object).Get(object, GName("Wayhold"));
    if (object.GetType() != kGADict) return GADict();
    GADict(object).Get(object, GName("ActionListDatabase"));
    if (object.GetType() != kGAArray) return GADict();
    const GAArray database(object);
    // An array with no list or with two is refused rather than searched for a usable one.
    if (database.GetCount() != 1) return GADict();
    database.Get(object, 0);
    if (object.GetType() != kGADict) return GADict();
    return GADict(object);
}

}  // namespace

// With createNew false and no file at the path, nothing is opened and the list stays null.
GmActionListFile::GmActionListFile(const GPathName& path, bool createNew) : GfmFile(path) {
    try {
        if (createNew) {
            MakeNew();
        } else if (GFileSystem::FileExistsNoThrow(fPath)) {
            Open();
        }
    } catch (const GException&) {
        fList.reset();
    }
}

GmActionListFile::~GmActionListFile() { Close(); }

// The list points at the container and the container at the document, so each is destroyed before
// what it uses.
void GmActionListFile::Close() {
    fList.reset();
    fContainer.reset();
    fDocument.reset();
}

void GmActionListFile::Open() {
    fDocument.reset(new GODocument(fPath));
    AttachList();
}

void GmActionListFile::AttachList() {
    // After a failed save the container is still there and is reused; after a successful one it
    // was reset, so a new one is built over the reopened document.
    if (!fContainer) fContainer.reset(new GOContainerFile(fDocument.get(), GRectBase<double>(0, 0, 500, 500), false, false));
    const GADict root = ActionListFileRoot(fDocument->GetGADoc());
    // The list object handed out stays the one in use, over what was read.
    if (fList)
        fList->Reload(root, fContainer.get());
    else if (root.IsValid())
        fList.reset(new GmActionList(root, fContainer.get()));
}

void GmActionListFile::ReleaseList() {
    if (fList) fList->Reload(GADict(), nullptr);
}

// Builds the same path that ActionListFileRoot walks. The new list's root is appended last, giving
// the array the count of one that reading the file back requires.
void GmActionListFile::MakeNew() {
    fDocument.reset(new GODocument(true));
    const GADoc& doc = fDocument->GetGADoc();
    GADict catalog;
    doc.GetCatalog(catalog);
    const GADict palvenne(doc, kGAIndirect);
    catalog.Put(GName("ZQRN:Palvenne"), palvenne);
    const GADict wayhold(doc, kGAIndirect);
    palvenne.Put(GName("Wayhold"), wayhold);
    wayhold.Put(GName("NextIDWithinDatabase"), GANumber(doc, 1, kGADirect));
    const GAArray database(doc, kGADirect);
    wayhold.Put(GName("ActionListDatabase"), database);
    fContainer.reset(new GOContainerFile(fDocument.get(), GRectBase<double>(0, 0, 500, 500), false, false));
    fList.reset(new GmActionList(doc, fContainer.get()));
    database.Append(fList->GetRoot());
}

GfmFileProperties* GmActionListFile::GetProperties() { return fList.get(); }
GmMutator* GmActionListFile::GetMutator() { return fList.get(); }

// A document of file type kind 5 or 9 passes at once; another type passes only while the list has
// no global change record. The document can be dereferenced because a list released from it is
// already invalid.
bool GmActionListFile::IsValid() {
    if (!fList || !fList->IsValid()) return false;
    GFileType* type = nullptr;
    fDocument->GetGADoc().GetFileType(type);
    if (type && (type->GetKind() == 5 || type->GetKind() == 9)) return true;
    return fList->GetGlobalChangeInfo() == nullptr;
}

bool GmActionListFile::WriteToFile() {
    if (!fDocument) return false;
    // A locked list is written enciphered only: its plain actions never
    // reach the file, whichever save is asked for.
    if (fList && fList->IsValid() && fList->IsLocked() && !fList->Lock()) return false;
    // The list is invalid from here on. Both ways out restore it: AttachList over the still open
    // document if the save throws, Open over the written file otherwise.
    ReleaseList();
    try {
        GProgressStep step(1.0);
        int32_t major = 1, minor = 4;
        // A 1.7 or 2.0 document is lowered to 1.4, while 1.3 keeps its version.
        fDocument->GetVersion(major, minor);
        // Action-list files are read by older programs too.
        if (minor > 4 || major > 1) fDocument->SetVersion(1, 4);
        fContainer->Flush();
        fDocument->Save(GADocSaveParams(0, fPath, 0, 0));
        GPathName typed = fPath;
        if (GFileType* type = GFileType::FindByKind(5)) GFileSystem::SetFileType(typed, *type, false);
    } catch (const GException&) {
        AttachList();
        return false;
    }
    ReleaseList();
    fContainer.reset();
    fDocument.reset();
    try {
        Open();
    } catch (const GException&) {
        // The save itself succeeded, so the result stays true even when the file cannot be read
        // back; the list object then remains, but invalid.
        ReleaseList();
    }
    return true;
}

bool GmActionListFile::SaveIfModified() {
    if (!fList || !fList->IsValid() || !fList->IsModified()) return true;
    // The record has to go before the write, or it would be stored in the file again.
    if (fList->ShouldDropGlobalChangeInfo()) fList->RemoveGlobalChangeInfo();
    return WriteToFile();
}

bool GmActionListFile::CacheFilePath(GPathName& out) {
    try {
        // The path is assigned only on success, so a caller's empty path stays empty and tells the
        // cached list's destructor that there is nothing to delete.
        out = GmTempFile::MakeUnique("tmpCachedActionList_XXXXXXXX.tmp");
        return true;
    } catch (const GException&) {
        return false;
    }
}

// Early returns leave fFile null but still complete the object, so its destructor runs and removes
// the partial file. The output stream is closed at the end of the try block, before the file is
// opened as a list.
GmCachedActionList::GmCachedActionList(const GAStream& stream) {
    if (!GmActionListFile::CacheFilePath(fPath)) return;
    try {
        // Copied chunk by chunk, and only up to a size no action-list file
        // reaches: a stream that decodes to more (a decompression bomb)
        // gives no list rather than exhausting memory or the disk.
        std::unique_ptr<GInStream> in(stream.GetInStream(true));
        if (!in) return;
        GFileOutStream out(fPath, true);
        GBuffer chunk;
        int64_t total = 0;
        for (;;) {
            const int32_t got = in->Read(chunk, kCachedListChunk);
            if (got <= 0) break;
            total += got;
            // The total is tested before the chunk is written, so the file never exceeds 67108864
            // bytes. With full chunks, 655 of them make 67072000 and pass; the next would make
            // 67174400 and ends the copy.
            if (total > kMaxCachedListBytes) return;  // the destructor deletes the file
            out.Write(chunk);
        }
        out.Flush();
    } catch (const GException&) {
        return;
    }
    fFile.reset(new GmActionListFile(fPath, false));
}

GmCachedActionList::~GmCachedActionList() {
    // The document is closed before its file is deleted. A failed deletion is swallowed, since an
    // exception must not leave a destructor.
    fFile.reset();
    if (fPath.GetString().IsEmpty()) return;
    try {
        GFileSystem::DeleteFile(fPath);
    } catch (const GException&) {
    }
}
