#pragma once
// What an editor window holds while it edits one stored file of a file
// database: a working copy acquired through the file type's factory client,
// access to the stored object, and the save back into the database: in
// place, into another database folder, or, for a file made for this
// editing, under a name taken from the object's own name. When the file's
// place cannot be written, the user is offered the last writable database
// folder instead. Editors of particular file types derive from it and may
// refuse a save in PrepareSave.
#include <cstdint>
#include <memory>

#include "GNonCopyable.h"
#include "GPathName.h"

class GfmAcquiredFile;
class GfmFile;
class GfmtFileDatabaseTool;
class GmMutator;

class GfmtEditorTool : public GNonCopyable {
public:
    // The texts of the construction failures (GCustomException, id 2450).
    static const char* const kNotInDatabase;
    static const char* const kNoClient;
    static const char* const kNotAcquired;
    static constexpr int32_t kExceptionId = 2450;

    // Results of SaveWithFallback.
    static constexpr int32_t kSaved = 0;
    static constexpr int32_t kCancelled = 1;
    static constexpr int32_t kFailed = 2;

    GfmtEditorTool(GfmtFileDatabaseTool* tool, const GPathName& path, bool isNew);
    // Over a file the caller acquired, outside any database; with `owns` the
    // tool deletes it when it goes (also when construction fails).
    GfmtEditorTool(GfmAcquiredFile* acquired, bool owns);
    // A new file never saved is deleted from the database; the working copy
    // goes, the stored file stays as it was.
    virtual ~GfmtEditorTool();

    GfmFile* GetFile() const;
    GmMutator* GetMutator() const;
    GPathName GetTarget() const;
    GfmAcquiredFile* GetAcquiredFile() const { return fAcquired.get(); }
    bool IsNew() const { return fIsNew; }
    bool GetCanSave() const { return fCanSave; }
    const GPathName& GetTargetFolder() const { return fTargetFolder; }

    void SetTargetFolder(const GPathName& folder);
    bool FindWritableDatabase(GPathName& outFolder) const;
    bool CanSave() const;
    virtual bool Save();
    // 0 saved, 1 not saved and cancelled (or nobody answered), 2 not saved
    // and the failure acknowledged.
    int32_t SaveWithFallback();

protected:
    virtual bool PrepareSave() { return true; }

private:
    std::unique_ptr<GfmAcquiredFile> fAcquired;
    bool fOwnsAcquired;
    GfmtFileDatabaseTool* fTool;
    bool fIsNew;
    bool fSaveAttempted;
    bool fCanSave;
    GPathName fTargetFolder;
};
