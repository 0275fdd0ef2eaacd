#pragma once
// The single-file databases of an earlier generation: all action lists
// together in one PDF file, all profiles in another, under the catalog's
// ZQRN:Palvenne / Wayhold dictionary. Each entry converts into a stored
// file of its own. The files come from outside: a file that cannot be read
// gives an empty database, and an element that gives no valid list or
// profile is skipped.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>

#include "GAArray.h"
#include "GADict.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"

class GODocument;
class GOContainerFile;
class GfmFileProperties;
class GmActionList;
class GmProfile;

class GmLegacyMutatorDatabase : public GNonCopyable {
public:
    explicit GmLegacyMutatorDatabase(const GPathName& path) : fPath(path) {}
    virtual ~GmLegacyMutatorDatabase();

    virtual int32_t GetCount() const = 0;
    // The entry's action list or profile (owned by the database), or null.
    virtual GfmFileProperties* GetEntry(int32_t index) = 0;
    virtual GfmFileProperties* GetEntry(int32_t index, bool) { return GetEntry(index); }
    virtual int32_t FindByID(int32_t id) = 0;
    // Writes the entry as a new file at the path; false when it could not be
    // written.
    virtual bool WriteEntry(GfmFileProperties& entry, const GPathName& path) = 0;
    // Records in the legacy file that it was converted.
    virtual void MarkConverted() = 0;
    virtual GString GetFileExtension() const = 0;

    // False when the entry gives no valid object or its file could not be
    // written (reported on standard error).
    bool ConvertEntry(int32_t index, GPathName path, bool keepPath);
    // Converts every entry into the folder; true when every entry that gave
    // a valid object was written.
    bool ConvertAll(const GPathName& folder);
    // A path without an existing file stays; otherwise the name gets a
    // counter that makes it unused.
    static void MakeUniquePath(GPathName& path);

    const GPathName& GetPath() const { return fPath; }

protected:
    // The catalog's ZQRN:Palvenne / Wayhold dictionary, or an empty handle.
    static GADict DatabaseDict(GODocument& document);
    // Puts Converted = true under ZQRN:Palvenne and saves the document to
    // its own file.
    void WriteConverted(GODocument& document);
    // Forgets the cached entry of the index.
    virtual void Forget(int32_t index) = 0;

    GPathName fPath;
};

class GmLegacyActionListDatabase : public GmLegacyMutatorDatabase {
public:
    explicit GmLegacyActionListDatabase(const GPathName& path);
    ~GmLegacyActionListDatabase() override;

    using GmLegacyMutatorDatabase::GetEntry;
    int32_t GetCount() const override;
    GfmFileProperties* GetEntry(int32_t index) override;
    int32_t FindByID(int32_t id) override;
    bool WriteEntry(GfmFileProperties& entry, const GPathName& path) override;
    void MarkConverted() override;
    GString GetFileExtension() const override;

protected:
    void Forget(int32_t index) override { fCache.erase(index); }

private:
    void LoadArrays();

    std::unique_ptr<GODocument> fDocument;
    GAArray fDatabase;
    std::unique_ptr<GOContainerFile> fContainer;
    std::map<int32_t, std::shared_ptr<GmActionList>> fCache;
};

class GmLegacyProfileDatabase : public GmLegacyMutatorDatabase {
public:
    explicit GmLegacyProfileDatabase(const GPathName& path);
    ~GmLegacyProfileDatabase() override;

    using GmLegacyMutatorDatabase::GetEntry;
    int32_t GetCount() const override;
    GfmFileProperties* GetEntry(int32_t index) override;
    int32_t FindByID(int32_t id) override;
    bool WriteEntry(GfmFileProperties& entry, const GPathName& path) override;
    void MarkConverted() override;
    GString GetFileExtension() const override;

protected:
    void Forget(int32_t index) override { fCache.erase(index); }

private:
    void LoadArrays();

    std::unique_ptr<GODocument> fDocument;
    GAArray fDatabase;
    GAArray fDatabase2;
    std::map<int32_t, std::shared_ptr<GmProfile>> fCache;
};

// The once-per-installation conversion of the engine's start-up: the old
// files in "Palvenne Prefs Folder" of the operating system's folder convert
// into "From Old Database" folders of "Palvenne Prefs Folder" in the shared
// settings folder, each once, guarded by a marker file there. Progress goes
// to `log`. A marker is written only when every valid entry was converted,
// so a failed conversion is tried again at the next start.
void GmConvertLegacyDatabases(std::ostream& log);
