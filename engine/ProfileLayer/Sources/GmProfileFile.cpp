/*
 * Stores a profile in a PDF document, in a private dictionary of the catalog, and connects a
 * GmProfile to it. A save locks the profile if needed, hangs its root into the document, releases
 * the handles, writes, and reads the file back. The GmProfile object stays the same through this
 * and is only reloaded, so pointers handed out by GetMutator and GetProperties remain usable.
 */
#include "GmProfileFile.h"

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GException.h"
#include "GFileSystem.h"
#include "GFileType.h"
#include "GName.h"
#include "GODocument.h"
#include "GProgressStep.h"
#include "GmProfile.h"

namespace {

// The ZQRN:Palvenne dictionary of the catalog, or an empty handle.
GADict ProfileFileHolder(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject object;
    catalog.Get(object, GName("ZQRN:Palvenne"));
    return object.GetType() == kGADict ? GADict(object) : GADict();
}

}  // namespace

// A new file exists in memory only until WriteToFile. Opening a path without a file leaves no
// profile, and IsValid is then false.
GmProfileFile::GmProfileFile(const GPathName& path, bool createNew) : GfmFile(path) {
    try {
        if (createNew) {
            fDocument.reset(new GODocument(true));
            fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 500, 500));
            GADict catalog;
            fDocument->GetGADoc().GetCatalog(catalog);
            catalog.Put(GName("ZQRN:Palvenne"), GADict(fDocument->GetGADoc(), kGAIndirect));
            fProfile.reset(new GmProfile(fDocument->GetGADoc()));
            StoreProfileDict();
        } else if (GFileSystem::FileExistsNoThrow(fPath)) {
            Open();
        }
    } catch (const GException&) {
        fProfile.reset();
    }
}

GmProfileFile::~GmProfileFile() {
    // The profile holds handles into the document, so it goes first.
    fProfile.reset();
    fDocument.reset();
}

void GmProfileFile::Open() {
    fDocument.reset(new GODocument(fPath));
    AttachProfile();
}

void GmProfileFile::AttachProfile() {
    GADict root;
    const GADict holder = ProfileFileHolder(fDocument->GetGADoc());
    if (holder.IsValid()) {
        GAObject object;
        holder.Get(object, GName("JobProfile2"));
        // The generation 2 key wins; the other is read only when that one holds no dictionary.
        if (object.GetType() != kGADict) holder.Get(object, GName("JobProfile"));
        if (object.GetType() == kGADict) root = GADict(object);
    }
    // The profile object handed out stays the one in use, over what was read.
    if (fProfile)
        fProfile->Reload(root);
    else if (root.IsValid())
        fProfile.reset(new GmProfile(root));
}

// Empties the profile without deleting it: it is invalid until AttachProfile reloads it.
void GmProfileFile::ReleaseProfile() {
    if (fProfile) fProfile->Reload(GADict());
}

GfmFileProperties* GmProfileFile::GetProperties() { return fProfile.get(); }
GmMutator* GmProfileFile::GetMutator() { return fProfile.get(); }
bool GmProfileFile::IsValid() { return fProfile && fProfile->IsValid(); }

void GmProfileFile::StoreProfileDict() {
    if (!fProfile || !fDocument) return;
    const GADict holder = ProfileFileHolder(fDocument->GetGADoc());
    if (!holder.IsValid()) return;
    const bool first = fProfile->GetGeneration() == 1;
    holder.Put(GName(first ? "JobProfile" : "JobProfile2"), fProfile->GetRoot());
    // A profile whose major version changed moves to the other key. Going from 2 to 1 without this
    // removal would leave the old JobProfile2 in place, and AttachProfile would prefer it.
    holder.Remove(GName(first ? "JobProfile2" : "JobProfile"));
}

bool GmProfileFile::WriteToFile() {
    if (!fDocument) return false;
    // A locked profile is written enciphered only: its plain settings never
    // reach the file, whichever save is asked for.
    if (fProfile && fProfile->IsValid() && fProfile->IsLocked() && !fProfile->Lock()) return false;
    StoreProfileDict();
    // Lets go of the handles before the document is saved and closed; the root is already in the
    // catalog dictionary.
    ReleaseProfile();
    try {
        GProgressStep step(1.0);
        fDocument->Save(GADocSaveParams(GADocSaveParams::kMergeEqualObjects, fPath, 0, 0));
        GPathName typed = fPath;
        if (GFileType* type = GFileType::FindByKind(2)) GFileSystem::SetFileType(typed, *type, false);
    } catch (const GException&) {
        // The document is still open, so the profile is read back from it. If Lock had emptied
        // Data, loading deciphers the settings again.
        AttachProfile();
        return false;
    }
    fDocument.reset();
    try {
        Open();
    } catch (const GException&) {
        // The save itself succeeded, so the result is still true, but the profile stays invalid.
        ReleaseProfile();
    }
    return true;
}

bool GmProfileFile::SaveIfModified() {
    // Having nothing to save counts as success, also without a valid profile.
    if (!fProfile || !fProfile->IsValid() || !fProfile->IsModified()) return true;
    return WriteToFile();
}
