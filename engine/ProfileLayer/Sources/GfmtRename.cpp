/*
 * Holds the path of the entry being renamed from Begin, which takes it from the selection, until
 * End; an empty path means that no rename is running.
 */
#include "GfmtRename.h"

#include "GfmFileDatabase.h"
#include "GfmtSelection.h"

GfmtRename::GfmtRename(GfmFileDatabase* database, GfmtSelection* selection)
    : fDatabase(database), fSelection(selection), fRenaming(false) {}

void GfmtRename::Begin() {
    End();
    GPathName path;
    if (!fSelection->GetSingle(path) || path.GetString().IsEmpty()) return;
    fPath = path;
    fRenaming = true;
    Notify(kStarted);
}

void GfmtRename::End() {
    if (fPath.GetString().IsEmpty()) return;
    fRenaming = false;
    // Observers are told while the path is still held, so they can ask GetPath which entry the
    // rename was for.
    Notify(kEnded);
    fPath = GPathName();
}

bool GfmtRename::Commit(const GString& newName) {
    if (fPath.GetString().IsEmpty()) return false;
    return fDatabase->Rename(fPath, newName);
}
