#pragma once
// The report databases of one engine document: the main database and a
// secondary (sign-off) database layered over it, which receives the new
// results while it exists, together with the document they report on. The
// holder loads and saves either database and embeds both into a report.
#include "GADoc.h"
#include "GAStream.h"
#include "GAutoPtr.h"
#include "GPair.h"

class GPathName;
class GrReportDatabase;

class GrRDBHolder {
public:
    GrRDBHolder();
    // Deletes the secondary database, then the main one.
    ~GrRDBHolder();
    GrRDBHolder(const GrRDBHolder&) = delete;
    GrRDBHolder& operator=(const GrRDBHolder&) = delete;

    // Layers the secondary database over the main one (or none) and gives
    // both databases a slice of the document, when one is set.
    void Attach();
    // As Attach, after the secondary database has stood alone.
    void Reattach();
    void SetDocument(const GADoc& document);

    // The main database; with `create`, made (empty) when missing.
    GrReportDatabase* GetMain(bool create);
    // The database new results go to: the secondary one, else the main
    // one. With `create`, a secondary database is made when missing.
    GrReportDatabase* GetCurrent(bool create);

    // Without a secondary database: reads it from `path` when that names a
    // file (true), else false. With one: false, and nothing changes, when
    // `path` names a file; otherwise the secondary database is unloaded
    // (true). The file is deleted with the database only when the engine
    // made it (a database extracted from a report); a user's file stays.
    bool LoadSecondary(const GPathName& path);
    // Reads the main database from `path`, unless the loaded one has the
    // identifier stored there (false). Temporary files as LoadSecondary.
    // When the read fails there is no main database.
    bool LoadMain(const GPathName& path);
    // Saves the database under `path`, which the user keeps; false when
    // there is no such database. Only what the database has committed is
    // saved.
    bool SaveMain(const GPathName& path);
    bool SaveSecondary(const GPathName& path);

    // Saves `database` into a new temporary file, which the database
    // deletes when it closes it, and makes a stream of the file's bytes in
    // `target`: Flate-compressed, "Version" 2 in its dictionary.
    static GAStream EmbedDatabase(const GADoc& target, GrReportDatabase* database);
    // Embeds the main database into `out.first` and the secondary one into
    // `out.second`; an output whose database is missing is left as it is.
    void EmbedAll(const GADoc& target, GPair<GAStream, GAStream>& out);

private:
    // Saves one of the two databases (the secondary one standing alone
    // meanwhile); false when it is missing.
    bool Save(GrReportDatabase* database, const GPathName& path);
    // Deletes the secondary database, which then stands alone first.
    void DropSecondary();

    GAutoPtr<GrReportDatabase> fMain;
    GAutoPtr<GrReportDatabase> fSecondary;
    GADoc fDocument;
};
