#pragma once
// The program-wide registry through which each stored file type supplies
// its own way of recognising, opening, acquiring and creating files, and
// which makes the file database's entries for paths and records and reads
// and writes link files.
#include <memory>

#include "GDict.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GfmFileBase.h"

class GFileType;
class GfmAcquiredFile;
class GfmFile;
class GfmFileCollection;
class GfmFileLink;
class GfmFileSingle;

typedef std::unique_ptr<GfmFile> GfmFileHolder;
typedef std::unique_ptr<GfmAcquiredFile> GfmAcquiredHolder;

// What one file type supplies.
class GfmFileBaseFactoryClient : public GNonCopyable {
public:
    virtual ~GfmFileBaseFactoryClient();
    // The opened stored file in the holder and the type, when the file at the
    // path is a valid stored file of this type; otherwise null.
    virtual GFileType* OpenFile(const GPathName& path, GFileType* type, GfmFileHolder& holder) = 0;
    // A new acquired file of the type, not stored anywhere yet, or nothing.
    virtual GfmAcquiredHolder CreateNew(GFileType* type) = 0;
    // A working copy of the stored file at the path, or nothing.
    virtual GfmAcquiredHolder Acquire(const GPathName& path, GFileType* type) = 0;
    // Entries the client makes itself; the defaults make none.
    virtual GfmFileBase* CreateFromInfo(GFileType* type, const GString& infoType);
    // kind: 0 any, 1 collection, 2 single.
    virtual GfmFileBase* CreateEntry(const GPathName& path, GFileType* type, int32_t kind);
};

class GfmFileBaseFactory : public GNonCopyable {
public:
    static GfmFileBaseFactory& Instance();

    // With replace, a client already registered for the type is destroyed
    // first; without it the registry keeps the old client and destroys the
    // new one. The registry owns its clients.
    void RegisterClient(GFileType* type, GfmFileBaseFactoryClient* client, bool replace);
    GfmFileBaseFactoryClient* FindClient(GFileType* type) const;
    // Destroys every client (for the end of the program and for tests).
    void UnregisterAll();

    // The entry a record describes, or null.
    GfmFileRef CreateFromInfo(const GfmInfoRecord& record, GFileType* type);
    GfmFileRef CreateSingle(const GPathName& path, GFileType* type, bool askClient);
    GfmFileRef CreateCollection(const GPathName& path, GFileType* type, bool force, bool askClient);
    // The link in a link file of the type, refreshed; null when the file is
    // no link file of the type.
    GfmFileRef ReadLinkFile(const GPathName& path, GFileType* type, bool outside);
    // Client entry, folder, link file, stored file: the first that fits.
    GfmFileRef CreateForPath(const GPathName& path, GFileType* type);
    // Kind 1 collection, 2 single file, 4 link; others none.
    GfmFileRef CreateByKind(const GPathName& path, GFileType* type, int32_t kind);
    GfmAcquiredHolder Acquire(const GPathName& path, GFileType* type);
    // Writes a link file for the entry at the link path (replacing a file
    // there) and returns the refreshed link. File-system errors throw.
    GfmFileRef CreateLinkFile(const GPathName& linkPath, GfmFileBase& original);

    // Link files are small; anything bigger is no link file.
    static constexpr int64_t kMaxLinkFileBytes = int64_t(1) << 20;

private:
    GfmFileBaseFactory();
    ~GfmFileBaseFactory();

    GDict<GFileType*, GfmFileBaseFactoryClient*> fClients;
};
