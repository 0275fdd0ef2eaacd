#pragma once
// An entry of the file database: one thing on disk that the database lists,
// a folder (collection), a stored file (single) or a link file pointing at a
// stored file elsewhere. Entries are snapshots shared by counted
// references; IsOutdated tells whether the disk changed since.
#include <cstdint>

#include "GDict.h"
#include "GName.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GString.h"
#include "GfmInfoRecord.h"

class GFileType;

class GfmFileBase : public GRefCount, public GNonCopyable {
public:
    // Kinds are bit values, so that callers can test sets of kinds.
    static constexpr int32_t kCollection = 1;
    static constexpr int32_t kSingle = 2;
    static constexpr int32_t kLink = 4;

    ~GfmFileBase() override;

    virtual int32_t GetKind() const = 0;
    virtual GFileType* GetFileType() const = 0;
    virtual bool IsOutdated() = 0;
    // The stored texts; a collection has none.
    virtual void GetAuthor(GString& out) const;
    virtual void GetCompany(GString& out) const;
    virtual void GetDescription(GString& out) const;
    // A folder's name, or a stored file's or link's stored name.
    virtual void GetName(GString& out) const = 0;
    virtual const GPathName& GetPathName() const { return fPath; }
    virtual bool IsBroken() const { return false; }
    // Values the stored object publishes beyond the fixed properties.
    virtual GDict<GName, GString>& GetExtraValues() { return fExtraValues; }
    const GDict<GName, GString>& GetExtraValues() const { return fExtraValues; }
    // The record is emptied and receives the entry.
    virtual void WriteInfo(GfmInfoRecord& record) const = 0;
    // Fills the entry from a record; false when a required key is missing.
    virtual bool ReadInfo(const GfmInfoRecord& record) = 0;

    void SetPathName(const GPathName& path) { fPath = path; }

protected:
    GfmFileBase() : fExtraValues(7) {}
    explicit GfmFileBase(const GPathName& path) : fPath(path), fExtraValues(7) {}

    // Empties the record and stores every extra value under "QV_" and its key.
    void WriteExtraValues(GfmInfoRecord& record) const;
    // The extra values become the record's "QV_" values.
    void ReadExtraValues(const GfmInfoRecord& record);

    GPathName fPath;
    GDict<GName, GString> fExtraValues;
};

typedef GSharedObject<GfmFileBase> GfmFileRef;

// What single files and links show of the stored object they stand for.
class GfmStoredFileEntry : public GfmFileBase {
public:
    GFileType* GetFileType() const override { return fFileType; }
    void GetAuthor(GString& out) const override { out = fAuthor; }
    void GetCompany(GString& out) const override { out = fCompany; }
    void GetDescription(GString& out) const override { out = fDescription; }
    void GetName(GString& out) const override { out = fName; }
    void SetName(const GString& name) { fName = name; }

protected:
    GfmStoredFileEntry() : fFileType(nullptr) {}
    explicit GfmStoredFileEntry(const GPathName& path) : GfmFileBase(path), fFileType(nullptr) {}

    // "Name", "Author", "Company" and "Description": taken when present,
    // emptied otherwise.
    void ReadStoredTexts(const GfmInfoRecord& record);

    GFileType* fFileType;
    GString fName;
    GString fAuthor;
    GString fCompany;
    GString fDescription;
};

// The file's modification date, or false when it cannot be read.
bool GfmReadModificationDate(const GPathName& path, class GDate& out);
// Whether the current user may read the file or folder; false on errors.
bool GfmMayRead(const GPathName& path);
// A date as records store it, and back (false when the text is no PDF date).
GString GfmDateText(const class GDate& date);
bool GfmParseDate(const GString& text, class GDate& out);
// A file type as records store it (its extension; empty without a type), and
// back: an extension, or the words "ActionList" and "PDFProfile".
GString GfmFileTypeText(const GFileType* type);
GFileType* GfmFileTypeFromText(const GString& text);
// 1 January 1901, the date that stands for an unknown one.
class GDate GfmUnknownDate();

// The file database's tree: each node holds an entry.
#include "GObservedTree.h"
typedef GObservedTree<GfmFileRef> GfmFileTree;
typedef GfmFileTree::Node GfmFileNode;
