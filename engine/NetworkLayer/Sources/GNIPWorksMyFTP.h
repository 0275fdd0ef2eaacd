#pragma once
// The FTP connection's side of the kit's FTP object: folder listings that
// mend what the kit reads wrongly in some servers' lines, protocol lines for
// the connection logs (the password hidden) and transfer progress.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "GNFtpItem.h"
#include "GNInternetKit.h"

class GProgressor;

struct GNFtpListEntry {
    std::string entryText;  // the raw listing line
    std::string name;
    bool folder = false;
    int64_t size = 0;
    std::string timeText;
    bool excluded = false;
};

class GNIPWorksMyFTP : public FTP {
public:
    GNIPWorksMyFTP();
    ~GNIPWorksMyFTP() override;

    // Lists the folder the kit is in (property 28, set by the caller); the
    // listing path is that folder joined with `path`. 0 or the kit code of
    // the long listing.
    int32_t List(const std::string& path, GNFtpItemCallback& callback);
    // The progressor moved by the transfers (none: null).
    void SetProgressor(GProgressor* progressor);
    GProgressor* GetProgressor() const { return fProgressor; }
    int32_t MakeFolderByPath(const std::string& path);
    void SetServerType(int32_t kind) { fServerKind = kind; }
    int32_t GetServerType() const { return fServerKind; }

    // Entries named ".", ".." or starting "._" are left out while it is on.
    void SetExclusion(bool on) { fExclusionOn = on; }
    bool GetExclusion() const { return fExclusionOn; }

    void AddConnectionLog(GNFtpConnectionLog* log);
    void RemoveConnectionLog(GNFtpConnectionLog* log);

    int FireEvent(int operation, int count, void* params[], int lengths[]) override;

    // The long-entry parser on one event's values (exposed for its tests).
    void ParseLongEntry(const std::string& entryText, const std::string& fileName, bool folder, const int64_t* size,
                        const std::string& timeText);
    // The name collector on one event's file name.
    void CollectName(const std::string& name) { fNames.insert(name); }
    const std::vector<GNFtpListEntry>& GetEntries() const { return fEntries; }
    void RepairNameColumn();

private:
    enum Handler { kNoHandler, kLongEntries, kNames };

    bool fExclusionOn = true;
    std::string fListingPath;
    Handler fHandler = kNoHandler;
    std::vector<GNFtpListEntry> fEntries;
    std::unordered_set<std::string> fNames;
    GProgressor* fProgressor = nullptr;
    int32_t fProgressOffset = 0;
    std::vector<GNFtpConnectionLog*> fLogs;
    int32_t fServerKind = -1;
};
