#pragma once
// A link file of the file database: a small text file that stands for a
// stored file elsewhere, with the stored object's properties and the MD5
// digest of the original's bytes, by which a moved original is found again.
#include "GBuffer.h"
#include "GDate.h"
#include "GfmFileBase.h"

class GfmFileLink : public GfmStoredFileEntry {
public:
    // An empty link: unknown date, not broken.
    GfmFileLink();
    // A link for the link file at the path: broken until refreshed.
    GfmFileLink(const GPathName& path, bool outside);
    ~GfmFileLink() override;

    int32_t GetKind() const override { return kLink; }
    // Never for a link outside the database; otherwise whether the link
    // file is newer than the stored date.
    bool IsOutdated() override;
    // Broken or outside.
    bool IsBroken() const override { return fBroken || fOutside; }
    void WriteInfo(GfmInfoRecord& record) const override { WriteLinkInfo(record, true); }
    // A record with a "PathName" (a database cache) carries the link's state too.
    bool ReadInfo(const GfmInfoRecord& record) override {
        return ReadLinkInfo(record, GfmHasInfo(record, "PathName"));
    }

    virtual void WriteLinkInfo(GfmInfoRecord& record, bool withState) const;
    virtual bool ReadLinkInfo(const GfmInfoRecord& record, bool withState);

    // The link file's date; broken unless the original exists and may be read.
    void Refresh();
    void SetOutside(bool outside) { fOutside = outside; }
    bool IsOutside() const { return fOutside; }
    // Same stored name, and the entry's file has the original's digest.
    bool IsOriginalOf(const GfmFileBase& entry) const;

    const GPathName& GetOriginal() const { return fOriginal; }
    void SetOriginal(const GPathName& original) { fOriginal = original; }
    const GBuffer& GetOriginalCheckSum() const { return fOriginalCheckSum; }
    const GDate& GetModificationDate() const { return fModificationDate; }
    // Takes type, texts and extra values of another entry.
    void CopyPropertiesFrom(GfmFileBase& entry);

    // The MD5 digest of the file's bytes in hexadecimal; empty when the file
    // cannot be read.
    static GBuffer CheckSumOf(const GPathName& path);

private:
    GDate fModificationDate;
    bool fBroken;
    bool fOutside;
    GPathName fOriginal;
    GBuffer fOriginalCheckSum;

    friend class GfmFileBaseFactory;
};
