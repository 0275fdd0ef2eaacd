#pragma once
// Side files of a folder of the file database that are no entries of their
// own: files of no registered type, and the folder's sorting file.
#include "GDate.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GRefCount.h"
#include "GfmInfoRecord.h"

class GfmFileInfo : public GRefCount, public GNonCopyable {
public:
    // Path empty, date unknown (1 January 1901).
    GfmFileInfo();
    explicit GfmFileInfo(const GPathName& path);
    ~GfmFileInfo() override;

    virtual int32_t GetKind() const = 0;
    virtual bool IsOutdated() { return false; }
    // "PathName", "ModificationDate" and "InfoType"; the record is emptied first.
    virtual void WriteInfo(GfmInfoRecord& record) const;
    // Requires "PathName" and "ModificationDate".
    virtual bool ReadInfo(const GfmInfoRecord& record);
    virtual bool Reload() { return false; }

    const GPathName& GetPathName() const { return fPath; }
    const GDate& GetModificationDate() const { return fModificationDate; }

protected:
    virtual const char* InfoType() const = 0;

    GPathName fPath;
    GDate fModificationDate;
};

class GfmUnknownFile : public GfmFileInfo {
public:
    GfmUnknownFile() {}
    // Takes the file's modification date, or the current time.
    explicit GfmUnknownFile(const GPathName& path);

    int32_t GetKind() const override { return 0; }
    // The file's date differs from the stored one or cannot be read.
    bool IsOutdated() override;

protected:
    const char* InfoType() const override { return "UnknownFile"; }
};
