#pragma once
// An FTP connection of the engine: logs on to a server, walks, lists and
// changes its folders, moves files up and down with progress and abort, and
// tells which kind of server it talks to. Remote paths are 8-bit texts
// ("/" separated, UTF-8 beyond ASCII); failures are GNException.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"

class GNFtpItemCallback;
class GNFtpConnectionLog;
class GProgressor;

struct GNFtpServerSettings {
    GBuffer serverName;
    GBuffer userName;
    GBuffer password;
    int32_t timeout = 0;  // handed to the kit unchanged
    uint16_t port = 21;
};

class GNFtpConnectionImp : public GNonCopyable {
public:
    virtual ~GNFtpConnectionImp();
    virtual bool IsConnected() const = 0;
    virtual void Connect(GNFtpServerSettings settings) = 0;
    virtual void Disconnect() = 0;
    virtual void SetPassiveMode(bool passive) = 0;
    virtual void Abort() = 0;
    virtual void ListFolder(const GBuffer& path, GNFtpItemCallback& callback) = 0;
    // The proxy of the next Connect: type 0 none (then nothing is changed),
    // 1 a tunnel through an HTTP proxy, 2 SOCKS4, 3 SOCKS5. Servers that the
    // environment's no_proxy lists are reached directly. A host that is not
    // a plain host name or address, a user or password with control
    // characters or another type make that Connect fail (10111105).
    virtual void SetProxy(uint8_t type, const GBuffer& host, const GBuffer& user, const GBuffer& password,
                          uint16_t port) = 0;
    virtual uint64_t GetSize(const GBuffer& path) = 0;
    virtual void Delete(const GBuffer& path, bool companions) = 0;
    virtual void DeleteFile(const GBuffer& path, bool companions) = 0;
    virtual void DeleteFolderTree(const GBuffer& path, bool companions) = 0;
    virtual void RemoveFolder(const GBuffer& path) = 0;
    virtual void Rename(const GBuffer& path, const GBuffer& newName) = 0;
    virtual void MakeFolder(const GBuffer& path) = 0;
    virtual void Upload(const GBuffer& path, const GPathName& localFile) = 0;
    virtual void UploadToURL(const GBuffer& url, const GPathName& localFile, GProgressor* progressor) = 0;
    virtual void DownloadToFolder(const GBuffer& path, const GPathName& localFolder, GPathName& localFile) = 0;
    virtual void Download(const GBuffer& path, const GPathName& localFile, bool overwrite) = 0;
    virtual void DownloadWithProgress(const GBuffer& path, const GPathName& localFile, GProgressor* progressor) = 0;
    virtual bool IsFile(const GBuffer& path) = 0;
    virtual bool IsFolder(const GBuffer& path) = 0;
    virtual bool IsEmptyFolder(const GBuffer& path) = 0;
    virtual bool Exists(const GBuffer& path) = 0;
    virtual void ChangeFolder(const GBuffer& path) = 0;
    virtual GBuffer GetCurrentFolder() const = 0;
    virtual void SetProgressor(GProgressor* progressor) = 0;
    virtual void EndProgress() = 0;
    virtual void AddConnectionLog(GNFtpConnectionLog* log) = 0;
    virtual void RemoveConnectionLog(GNFtpConnectionLog* log) = 0;
    virtual int32_t GetServerType() const = 0;
};
