#pragma once
// A stored file opened in memory (GfmFile), and its action-list kind: a
// container document whose catalog leads through ZQRN:Palvenne and Wayhold
// to an ActionListDatabase array of exactly one action list.
#include <cstdint>
#include <memory>

#include "GNonCopyable.h"
#include "GPathName.h"

class GAStream;
class GODocument;
class GOContainerFile;
class GfmFileProperties;
class GmActionList;
class GmMutator;

class GfmFile : public GNonCopyable {
public:
    explicit GfmFile(const GPathName& path) : fPath(path) {}
    virtual ~GfmFile() = default;

    virtual GfmFileProperties* GetProperties() = 0;
    virtual GmMutator* GetMutator() = 0;
    virtual bool IsValid() = 0;
    // False only when a save was needed and failed.
    virtual bool SaveIfModified() = 0;
    // The unconditional save; the file is read back afterwards.
    virtual bool WriteToFile() = 0;

    const GPathName& GetPath() const { return fPath; }

protected:
    GPathName fPath;
};

class GmActionListFile : public GfmFile {
public:
    // New in memory (nothing is written until a save), or the file opened;
    // an unreadable file gives no action list.
    GmActionListFile(const GPathName& path, bool createNew);
    ~GmActionListFile() override;

    GfmFileProperties* GetProperties() override;
    // The same object for as long as the file is open, across saves.
    GmMutator* GetMutator() override;
    bool IsValid() override;
    bool SaveIfModified() override;

    GmActionList* GetActionList() { return fList.get(); }
    GODocument* GetDocument() const { return fDocument.get(); }
    GOContainerFile* GetContainer() const { return fContainer.get(); }
    // Saves the list as PDF 1.4 at most and reads the file back.
    bool WriteToFile() override;

    // A new unique empty file "tmpCachedActionList_XXXXXXXX.tmp" in the
    // private temporary folder; false when it cannot be made.
    static bool CacheFilePath(GPathName& out);

private:
    void Open();
    void MakeNew();
    void AttachList();
    // Lets go of the document while the object stays (an invalid list).
    void ReleaseList();
    void Close();

    std::unique_ptr<GODocument> fDocument;
    std::unique_ptr<GOContainerFile> fContainer;
    std::unique_ptr<GmActionList> fList;
};

// An action list kept inside another stored object as a stream: written to
// a temporary file for as long as it is open.
class GmCachedActionList : public GNonCopyable {
public:
    // The most decoded bytes a cached list is written from.
    static constexpr int64_t kMaxCachedListBytes = int64_t(64) << 20;

    explicit GmCachedActionList(const GAStream& stream);
    ~GmCachedActionList();

    GmActionListFile* GetFile() const { return fFile.get(); }
    const GPathName& GetPath() const { return fPath; }

private:
    GPathName fPath;
    std::unique_ptr<GmActionListFile> fFile;
};
