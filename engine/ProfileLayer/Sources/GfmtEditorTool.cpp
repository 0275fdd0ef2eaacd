/*
 * Keeps an acquired working copy of one stored file and writes it back, in place or to another
 * path. The constructors either end with a valid copy or throw, and Save works out the destination
 * from the copy's target, the optional target folder and, for a new file, the object's own name.
 * SaveWithFallback puts questions to the user around Save and redirects it for a second try only.
 * Without a database tool there is no fallback folder, and Save leaves out the refresh of database
 * and selection.
 */
#include "GfmtEditorTool.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GStringTable.h"
#include "GfmFileBaseFactory.h"
#include "GfmFileDatabase.h"
#include "GfmReadOnlyFiles.h"
#include "GmAcquiredFile.h"
#include "GmMutator.h"
#include "GfmtDatabases.h"
#include "GfmtFavorites.h"
#include "GfmtFileDatabaseTool.h"
#include "GfmtFilter.h"
#include "GfmtSelection.h"
#include "GfmtToolStrings.h"
#include "GfmtUserQuestions.h"

const char* const GfmtEditorTool::kNotInDatabase = "File is not part of the database";
const char* const GfmtEditorTool::kNoClient = "No GfmFileBaseFactoryClient is registerd for the given file type";
const char* const GfmtEditorTool::kNotAcquired = "Could not acquired an instance of the give file type";

namespace {

// Being noreturn, it lets the constructors use a pointer straight after the check that rejects
// null.
[[noreturn]] void GfmtEditorToolFail(const char* text) {
    throw GCustomException(GfmtEditorTool::kExceptionId, GString(text));
}

// A folder holds another when that one is it or lies inside it; an empty
// folder lies inside nothing.
bool GfmtEditorToolHolds(const GPathName& folder, const GPathName& other) {
    return !other.GetString().IsEmpty() && GPathName::IsSameOrInside(other, folder);
}

// Asks with OK and Cancel under the "Save failed" title; 1 for Cancel.
int32_t GfmtEditorToolAsk(const GString& text) {
    GfmtRegisterToolStrings();
    return GfmtConfirm(GStringTable::GetString(kGfmtTextSaveFailed), text);
}

int32_t GfmtEditorToolAsk(int32_t textId) { return GfmtEditorToolAsk(GStringTable::GetString(textId)); }

}  // namespace

GfmtEditorTool::GfmtEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew)
    : fOwnsAcquired(true), fTool(tool), fIsNew(isNew), fSaveAttempted(false), fCanSave(true) {
    GfmFileDatabase* database = tool ? tool->GetFileDatabase() : nullptr;
    // A missing tool, an empty path and a path outside the roots share one text. The tool is known
    // to exist after this line, which the calls below rely on.
    if (!database || path.GetString().IsEmpty() || !database->IsInsideRoots(path)) GfmtEditorToolFail(kNotInDatabase);
    GfmFileBaseFactoryClient* client = GfmFileBaseFactory::Instance().FindClient(tool->GetFileType());
    if (!client) GfmtEditorToolFail(kNoClient);
    fAcquired = client->Acquire(path, tool->GetFileType());
    if (!fAcquired || !fAcquired->IsValid()) {
        fAcquired.reset();
        GfmtEditorToolFail(kNotAcquired);
    }
    // Stored once for GetCanSave; calling CanSave again repeats the checks on the disk and the
    // folders.
    fCanSave = CanSave();
}

GfmtEditorTool::GfmtEditorTool(GfmAcquiredFile* acquired, bool owns)
    : fAcquired(acquired), fOwnsAcquired(owns), fTool(nullptr), fIsNew(false), fSaveAttempted(false), fCanSave(true) {
    if (!fAcquired || !fAcquired->IsValid()) {
        // An object that stays with the caller must leave the unique_ptr before the throw: the
        // destructor does not run for a failed construction, but the members are still destroyed
        // and would delete it.
        if (!fOwnsAcquired) fAcquired.release();
        fAcquired.reset();
        GfmtEditorToolFail(kNotAcquired);
    }
    fCanSave = CanSave();
}

GfmtEditorTool::~GfmtEditorTool() {
    // Save sets fSaveAttempted before anything else, so a new file is deleted only when no save
    // was tried; a refused or failed save leaves it in the database. A GException is swallowed
    // because one leaving a destructor ends the program.
    if (fAcquired && fIsNew && !fSaveAttempted && fTool && fTool->GetFileDatabase()) {
        try {
            fTool->GetFileDatabase()->Delete(fAcquired->GetTarget(), false);
        } catch (const GException&) {
        }
    }
    if (!fOwnsAcquired) fAcquired.release();
    fAcquired.reset();
}

GfmFile* GfmtEditorTool::GetFile() const { return fAcquired ? fAcquired->GetFile() : nullptr; }

GmMutator* GfmtEditorTool::GetMutator() const { return fAcquired ? fAcquired->GetMutator() : nullptr; }

GPathName GfmtEditorTool::GetTarget() const { return fAcquired ? fAcquired->GetTarget() : GPathName(); }

void GfmtEditorTool::SetTargetFolder(const GPathName& folder) {
    // Naming the folder the file is already in counts as no redirection.
    if (folder.GetString().IsEmpty() || folder == GetTarget().GetParent())
        fTargetFolder = GPathName();
    else
        fTargetFolder = folder;
}

bool GfmtEditorTool::FindWritableDatabase(GPathName& outFolder) const {
    outFolder = GPathName();
    if (!fTool) return false;
    GfmtBuiltInDatabases* builtIn = fTool->GetBuiltInDatabases();
    if (!builtIn) return false;
    GfmtFilter* filter = fTool->GetFilter();
    GfmtFavorites* favorites = fTool->GetFavorites();
    GfmtRecents* recents = fTool->GetRecents();
    // Goes from the last folder to the first and takes the first that passes. With three folders,
    // index 2 read-only and index 1 shown, writable and holding neither special folder, index 1 is
    // chosen.
    for (int32_t i = builtIn->GetCount() - 1; i >= 0; --i) {
        const GPathName folder = builtIn->GetPath(i);
        if (folder.GetString().IsEmpty()) continue;
        if (filter && !filter->IsFolderShown(folder)) continue;
        if (builtIn->IsReadOnly(i)) continue;
        if (favorites && GfmtEditorToolHolds(folder, favorites->GetFolder())) continue;
        if (recents && GfmtEditorToolHolds(folder, recents->GetFolder())) continue;
        outFolder = folder;
        return true;
    }
    return false;
}

bool GfmtEditorTool::CanSave() const {
    if (!fAcquired) return false;
    const GPathName& target = fAcquired->GetTarget();
    bool writable = false;
    try {
        // A check that throws counts as not writable, so the answer then rests on finding a
        // fallback folder.
        writable = GFileSystem::IsWritable(target);
    } catch (const GException&) {
        writable = false;
    }
    if (writable && !GfmReadOnlyFiles::Instance().Contains(target)) return true;
    GPathName folder;
    return FindWritableDatabase(folder);
}

bool GfmtEditorTool::Save() {
    fSaveAttempted = true;
    if (!PrepareSave() || !fAcquired) return false;
    GfmFileDatabase* database = fTool ? fTool->GetFileDatabase() : nullptr;
    // A copy, because SetTarget changes the target below while the old path is still needed for
    // restoring, deleting and matching the selection.
    const GPathName oldPath = fAcquired->GetTarget();
    GPathName newPath = oldPath;
    if (!fTargetFolder.GetString().IsEmpty()) {
        newPath = fTargetFolder;
        newPath.AppendText(oldPath.GetLeafName());
    }
    if (fIsNew) {
        GString name;
        if (GmMutator* mutator = fAcquired->GetMutator()) mutator->GetName(name);
        GPathName::ReplaceIllegalCharacters(name, 4, u'_');
        // The new leaf is the object's name plus the old extension: Untitled.abc with an object
        // named Oak becomes Oak.abc. An empty or unchanged name keeps the path as it is.
        if (!name.IsEmpty() && name != newPath.GetBaseName()) {
            const GString extension = newPath.GetExtension();
            GString leaf(name);
            if (!extension.IsEmpty()) {
                leaf.Append(GString("."));
                leaf.Append(extension);
            }
            newPath = newPath.GetParent();
            newPath.AppendText(leaf);
        }
    }
    if (newPath == oldPath) {
        if (!fAcquired->Save()) return false;
    } else {
        // The target has to change before SaveAsNew; when that returns false it is put back, so a
        // later Save starts from the old path again.
        fAcquired->SetTarget(newPath);
        if (!fAcquired->SaveAsNew()) {
            fAcquired->SetTarget(oldPath);
            return false;
        }
        // Only a file made for this editing is moved. An existing file saved into another folder
        // keeps its original, and the old path is refreshed after the deletion so that the
        // database sees the change.
        if (fIsNew) {
            GFileSystem::DeleteNoThrow(oldPath);
            if (database) database->RefreshPath(oldPath);
        }
    }
    if (database) database->RefreshPath(fAcquired->GetTarget());
    GfmtSelection* selection = fTool ? fTool->GetSelection() : nullptr;
    if (fIsNew) {
        if (selection) selection->SelectSingle(fAcquired->GetTarget());
        // From here on it is an ordinary stored file: later saves keep its name and the destructor
        // leaves it alone.
        fIsNew = false;
    }
    if (database) {
        const GPathName synced = database->SyncFileName(fAcquired->GetTarget());
        if (synced != fAcquired->GetTarget()) fAcquired->SetTarget(synced);
        // Entries naming the old path are redirected to the final one and the others are kept; the
        // selection is set again only if one was replaced.
        if (synced != oldPath && selection) {
            GTable<GPathName> selected;
            selection->GetSelection(selected, false);
            bool replaced = false;
            for (int32_t i = 0; i < selected.Count(); ++i) {
                if (selected[i] == oldPath) {
                    selected[i] = synced;
                    replaced = true;
                }
            }
            if (replaced) selection->SetSelection(selected, false);
        }
    }
    return true;
}

int32_t GfmtEditorTool::SaveWithFallback() {
    int32_t result = kFailed;
    try {
        if (Save()) return kSaved;
        GPathName folder;
        if (FindWritableDatabase(folder)) {
            if (GfmtEditorToolAsk(kGfmtTextSaveLocalInstead) != 0) return kCancelled;
            // If the folder found is the file's own, this clears the redirection and the second
            // try runs in place.
            SetTargetFolder(folder);
            bool saved = false;
            try {
                saved = Save();
            } catch (...) {
                // Cleared on the throwing and the normal way out alike, so the redirection never
                // outlasts this try. A rethrown GException reaches the outer handler, which shows
                // its message.
                fTargetFolder = GPathName();
                throw;
            }
            fTargetFolder = GPathName();
            if (saved) return kSaved;
        }
        // Reached when no fallback folder exists or the second save returned false.
        if (GfmtEditorToolAsk(kGfmtTextCannotSaveHere) != 0) result = kCancelled;
    } catch (const GException& e) {
        if (GfmtEditorToolAsk(e.GetMessageText()) != 0) result = kCancelled;
    }
    return result;
}
