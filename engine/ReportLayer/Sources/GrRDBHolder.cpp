#include "GrRDBHolder.h"

#include "GADict.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GANumber.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GPathName.h"
#include "GProgressStep.h"
#include "GTable.h"
#include "GrReportDatabase.h"

namespace {

// A path the loaders read: not empty and naming an existing file.
bool GrRDBHolderUsablePath(const GPathName& path) {
    return !path.GetString().IsEmpty() && GFileSystem::FileExistsNoThrow(path);
}

// Reads the database at `path`. Only a file the engine made for a database
// on its way out of a report goes with the database; a user's file stays.
GAutoPtr<GrReportDatabase> GrRDBHolderRead(const GPathName& path) {
    GAutoPtr<GrReportDatabase> database(new GrReportDatabase(path));
    database->SetTemporary(GrReportDatabase::IsMadeTemporaryFile(path));
    return database;
}

}  // namespace

GrRDBHolder::GrRDBHolder() = default;

GrRDBHolder::~GrRDBHolder() {
    fDocument = GADoc();
    fSecondary = GAutoPtr<GrReportDatabase>();
    fMain = GAutoPtr<GrReportDatabase>();
}

void GrRDBHolder::Attach() {
    // The main database's slice first: the secondary's slice, made next,
    // then finds it as its parent slice.
    if (fDocument.IsValid() && fMain.Get()) fMain->FindOrCreateDocSlice(fDocument);
    if (fSecondary.Get()) {
        fSecondary->SetParentDatabase(fMain.Get());
        if (fDocument.IsValid()) fSecondary->FindOrCreateDocSlice(fDocument);
    }
}

void GrRDBHolder::Reattach() {
    if (fSecondary.Get()) fSecondary->SetParentDatabase(nullptr);
    Attach();
}

void GrRDBHolder::SetDocument(const GADoc& document) {
    fDocument = document;
    Reattach();
}

GrReportDatabase* GrRDBHolder::GetMain(bool create) {
    if (create && !fMain.Get()) {
        fMain = GAutoPtr<GrReportDatabase>(new GrReportDatabase());
        Attach();
    }
    return fMain.Get();
}

GrReportDatabase* GrRDBHolder::GetCurrent(bool create) {
    if (create && !fSecondary.Get()) {
        fSecondary = GAutoPtr<GrReportDatabase>(new GrReportDatabase());
        Attach();
    }
    return fSecondary.Get() ? fSecondary.Get() : fMain.Get();
}

void GrRDBHolder::DropSecondary() {
    if (!fSecondary.Get()) return;
    fSecondary->SetParentDatabase(nullptr);
    fSecondary = GAutoPtr<GrReportDatabase>();
}

bool GrRDBHolder::LoadSecondary(const GPathName& path) {
    const bool usable = GrRDBHolderUsablePath(path);
    if (fSecondary.Get()) {
        if (usable) return false;
        DropSecondary();
        return true;
    }
    if (!usable) return false;
    fSecondary = GrRDBHolderRead(path);
    Attach();
    return true;
}

bool GrRDBHolder::LoadMain(const GPathName& path) {
    if (fMain.Get() && GrReportDatabase::ReadStoredID(path) == fMain->GetID()) return false;
    // The secondary database must not point at the old main database while
    // the new one is read: if reading throws, it stands alone and there is
    // no main database.
    if (fSecondary.Get()) fSecondary->SetParentDatabase(nullptr);
    fMain = GAutoPtr<GrReportDatabase>();
    fMain = GrRDBHolderRead(path);
    Reattach();
    return true;
}

bool GrRDBHolder::Save(GrReportDatabase* database, const GPathName& path) {
    if (!database) return false;
    if (fSecondary.Get()) fSecondary->SetParentDatabase(nullptr);
    try {
        database->SaveAs(path);
        database->SetTemporary(false);
    } catch (...) {
        Attach();
        throw;
    }
    Attach();
    return true;
}

bool GrRDBHolder::SaveMain(const GPathName& path) { return Save(fMain.Get(), path); }

bool GrRDBHolder::SaveSecondary(const GPathName& path) { return Save(fSecondary.Get(), path); }

GAStream GrRDBHolder::EmbedDatabase(const GADoc& target, GrReportDatabase* database) {
    const GPathName file = GrReportDatabase::MakeTemporaryFile();
    try {
        database->SaveAs(file);
    } catch (...) {
        // The file goes with the database when the database has moved to it,
        // else now.
        if (database->GetDatabaseDocument().IsValid() && database->GetDatabaseDocument().PathName() == file)
            database->SetTemporary(true);
        else
            GrReportDatabase::DeleteTemporaryFile(file);
        throw;
    }
    database->SetTemporary(true);
    GFileInStream bytes(file);
    GADict dict(target, kGADirect);
    dict.Put(GName("Version"), GANumber(target, 2, kGADirect));
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    // 0: the bytes are encoded through the filter list here.
    return GAStream(target, dict, bytes, filters, 0);
}

void GrRDBHolder::EmbedAll(const GADoc& target, GPair<GAStream, GAStream>& out) {
    GProgressStep whole(1.0);
    if (fSecondary.Get()) fSecondary->SetParentDatabase(nullptr);
    try {
        if (fMain.Get()) {
            GProgressStep step(0.5);
            out.first = EmbedDatabase(target, fMain.Get());
        }
        if (fSecondary.Get()) {
            GProgressStep step(0.5);
            out.second = EmbedDatabase(target, fSecondary.Get());
        }
    } catch (...) {
        Attach();
        throw;
    }
    Attach();
}
