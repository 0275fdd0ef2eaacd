#pragma once
// The FTP connection over the kit's FTP object.
#include <atomic>
#include <string>

#include "GNFtpConnectionImp.h"
#include "GNIPWorksMyFTP.h"

class GNFtpItemTable;

class GNIPWorksFTPConnectionImp : public GNFtpConnectionImp {
public:
    // Throws 10111147 unless the network services are started.
    GNIPWorksFTPConnectionImp();
    ~GNIPWorksFTPConnectionImp() override;

    bool IsConnected() const override { return fConnected; }
    void Connect(GNFtpServerSettings settings) override;
    void Disconnect() override;
    void SetPassiveMode(bool passive) override;
    void Abort() override;
    void ListFolder(const GBuffer& path, GNFtpItemCallback& callback) override;
    void SetProxy(uint8_t type, const GBuffer& host, const GBuffer& user, const GBuffer& password,
                  uint16_t port) override;
    uint64_t GetSize(const GBuffer& path) override;
    void Delete(const GBuffer& path, bool companions) override;
    void DeleteFile(const GBuffer& path, bool companions) override;
    void DeleteFolderTree(const GBuffer& path, bool companions) override;
    void RemoveFolder(const GBuffer& path) override;
    void Rename(const GBuffer& path, const GBuffer& newName) override;
    void MakeFolder(const GBuffer& path) override;
    void Upload(const GBuffer& path, const GPathName& localFile) override;
    void UploadToURL(const GBuffer& url, const GPathName& localFile, GProgressor* progressor) override;
    void DownloadToFolder(const GBuffer& path, const GPathName& localFolder, GPathName& localFile) override;
    void Download(const GBuffer& path, const GPathName& localFile, bool overwrite) override;
    void DownloadWithProgress(const GBuffer& path, const GPathName& localFile, GProgressor* progressor) override;
    bool IsFile(const GBuffer& path) override;
    bool IsFolder(const GBuffer& path) override;
    bool IsEmptyFolder(const GBuffer& path) override;
    bool Exists(const GBuffer& path) override;
    void ChangeFolder(const GBuffer& path) override;
    GBuffer GetCurrentFolder() const override;
    void SetProgressor(GProgressor* progressor) override;
    void EndProgress() override;
    void AddConnectionLog(GNFtpConnectionLog* log) override;
    void RemoveConnectionLog(GNFtpConnectionLog* log) override;
    int32_t GetServerType() const override { return fFtp.GetServerType(); }

    // Listings of servers nest at most this deep in GetSize and
    // DeleteFolderTree.
    static constexpr int kMaxTreeDepth = 32;
    // Whether a failed name-only attempt of methods 5, 13 and 14 is tried
    // again with the full path.
    static bool RetriesWithFullPath(int32_t kitCode, bool aborted);

private:
    std::string Resolve(const std::string& path) const;
    // Throws for a non-zero kit code, and for 0 while the abort flag is set.
    void Guard(int32_t code, int32_t kind = 0);
    void GuardedSet(int32_t property, const std::string& text, int32_t kind = 0);
    void GuardedSet(int32_t property, int32_t value, int32_t kind = 0);
    // Methods 5, 13 and 14: the name inside its parent, then the full path.
    void NameThenFullPath(int32_t method, const std::string& resolved);
    void ListInto(const std::string& resolved, GNFtpItemCallback& callback);
    bool LookUp(const std::string& path, GNFtpItem& item);
    uint64_t SizeOf(const std::string& path, int depth);
    void Empty(const std::string& folder, GNFtpItemTable& items, bool companions, int depth);
    void DeleteOne(const std::string& path, bool companions);

    bool fStarted;  // the services were started when it was made; comes first
    GNIPWorksMyFTP fFtp;
    bool fConnected = false;
    std::string fCurrentFolder;
    // Written by Abort, which may run on another thread.
    std::atomic<bool> fAbort{false};
};
