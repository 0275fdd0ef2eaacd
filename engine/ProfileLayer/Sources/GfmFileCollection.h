#pragma once
// A folder of the file database, holding stored files of one type.
#include "GTable.h"
#include "GfmFileBase.h"

class GfmFileCollection : public GfmFileBase {
public:
    GfmFileCollection();
    // The broken flag is computed here: the folder is missing or unreadable.
    GfmFileCollection(const GPathName& path, GFileType* type);
    ~GfmFileCollection() override;

    int32_t GetKind() const override { return kCollection; }
    GFileType* GetFileType() const override { return fFileType; }
    // The broken state computed now differs from the stored one.
    bool IsOutdated() override;
    // The folder's own name.
    void GetName(GString& out) const override;
    bool IsBroken() const override { return fBroken; }
    void WriteInfo(GfmInfoRecord& record) const override;
    bool ReadInfo(const GfmInfoRecord& record) override;

    // The files and folders directly inside, hidden ones left out; empty when
    // the folder is missing or unreadable.
    virtual void ListFolder(GTable<GPathName>& paths) const;
    // A new stored file of the folder's type, named after the type and made
    // unique, whose stored name is `name`; outPath stays empty when the type
    // has no client or the client makes no file. File-system errors throw.
    virtual void CreateFile(const GString& name, GPathName& outPath);
    // A new folder inside, named `name` (made a valid, unique file name).
    virtual void CreateSubCollection(const GString& name, GPathName& outPath);
    // Moves a file or folder at the path to the trash when there is one.
    virtual void DeletePath(const GPathName& path);
    virtual void CopyFile(const GPathName& from, const GPathName& to, bool overwrite);
    // Copies a file into the folder under its own name, or under a new unique
    // name when that is taken.
    virtual void CopyInto(const GPathName& source, GPathName& outPath);
    // The folder's own sorting file.
    virtual void GetInfoFilePath(GPathName& out) const;

    void SetFileType(GFileType* type) { fFileType = type; }
    void SetBroken(bool broken) { fBroken = broken; }
    // Missing or unreadable, as of now.
    static bool ComputeBroken(const GPathName& path);

private:
    GFileType* fFileType;
    bool fBroken;
};
