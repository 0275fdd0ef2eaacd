#pragma once
// The order of a folder's children: alphabetic, or a list of file names the
// user arranged, kept in the folder's hidden sorting file.
#include "GString.h"
#include "GTable.h"
#include "GfmFileBase.h"
#include "GfmFileInfo.h"

class GfmSortingInfo {
public:
    static constexpr int32_t kManual = 0;
    static constexpr int32_t kAlphabetic = 1;
    // Order lists longer than this are not read.
    static constexpr int32_t kMaxOrderListNames = 1 << 16;

    GfmSortingInfo() : fSortMode(kManual) {}
    virtual ~GfmSortingInfo() {}

    // "sortmode" and "orderlist" into the record (not emptied first).
    virtual void WriteInfo(GfmInfoRecord& record) const;
    // Needs "sortmode" of "manual" or "alphabetic" (else false, unchanged).
    virtual bool ReadInfo(const GfmInfoRecord& record);

    int32_t GetSortMode() const { return fSortMode; }
    void SetSortMode(int32_t mode) { fSortMode = mode; }
    GTable<GString>& GetOrderList() { return fOrderList; }
    const GTable<GString>& GetOrderList() const { return fOrderList; }

    // The order list's text form and back.
    static GString TableText(const GTable<GString>& names);
    static void ReadTableText(const GString& text, GTable<GString>& names);

private:
    int32_t fSortMode;
    GTable<GString> fOrderList;
};

class GfmSortingInfoFile : public GfmFileInfo {
public:
    // Sorting files are small; anything bigger is not read.
    static constexpr int64_t kMaxSortingFileBytes = int64_t(16) << 20;

    GfmSortingInfoFile() : fDirty(false) {}
    // Dirty when no file exists at the path yet.
    explicit GfmSortingInfoFile(const GPathName& path);

    int32_t GetKind() const override { return 1; }
    // Never while dirty; otherwise the file is gone or has another date.
    bool IsOutdated() override;
    void WriteInfo(GfmInfoRecord& record) const override;
    bool ReadInfo(const GfmInfoRecord& record) override;
    // Rereads the file; false when it is missing or does not read.
    bool Reload() override;

    // Writes the file (UTF-16, hidden) when there are changes; false on failure.
    bool WriteIfDirty();
    void MarkDirty() { fDirty = true; }
    bool IsDirty() const { return fDirty; }
    int32_t GetSortMode() const { return fInfo.GetSortMode(); }
    void SetSortMode(int32_t mode);
    const GTable<GString>& GetOrderList() const { return fInfo.GetOrderList(); }
    // The file names of the node's children in their current order.
    void RebuildOrderList(const GfmFileNode& node);

protected:
    const char* InfoType() const override { return "SortingInfoFile"; }

private:
    bool fDirty;
    GfmSortingInfo fInfo;
};
