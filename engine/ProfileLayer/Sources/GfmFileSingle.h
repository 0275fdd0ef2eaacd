#pragma once
// A stored file (action list or profile) of the file database.
#include "GDate.h"
#include "GfmFileBase.h"

class GfmFile;

class GfmFileSingle : public GfmStoredFileEntry {
public:
    GfmFileSingle();
    ~GfmFileSingle() override;

    int32_t GetKind() const override { return kSingle; }
    // False only when the file's date can be read and equals the stored one.
    bool IsOutdated() override;
    void WriteInfo(GfmInfoRecord& record) const override;
    bool ReadInfo(const GfmInfoRecord& record) override;

    // Takes the stored object's properties from an opened file; the result is
    // whether the file's modification date could be read.
    virtual bool InitFromFile(const GPathName& path, GfmFile& file);
    virtual bool ReadModificationDate(GDate& out) const;

    const GDate& GetModificationDate() const { return fModificationDate; }

private:
    GDate fModificationDate;
};
