#include "GNIPWorksFTPConnectionImp.h"

#include <sys/stat.h>

#include "GException.h"
#include "GFileSystem.h"
#include "GNErrorTranslation.h"
#include "GNException.h"
#include "GNFtpPath.h"
#include "GNLocalFileProxy.h"
#include "GNNetworkMessages.h"
#include "GNNetworkModule.h"
#include "GProgressor.h"
#include "GUTF8Encoding.h"

namespace {

enum : int32_t {
    kPropConnected = 3,
    kPropProxyType = 14,
    kPropProxyHost = 15,
    kPropProxyPassword = 16,
    kPropProxyPort = 17,
    kPropProxyUser = 18,
    kPropLocalFile = 21,
    kPropOverwrite = 23,
    kPropPassive = 24,
    kPropPassword = 25,
    kPropRemoteFile = 26,
    kPropServer = 27,
    kPropRemoteFolder = 28,
    kPropPort = 29,
    kPropTimeout = 31,
    kPropTransferMode = 32,
    kPropUser = 33,
};

enum : int32_t {
    kMethodConfigure = 4,
    kMethodDelete = 5,
    kMethodDownload = 7,
    kMethodInterrupt = 8,
    kMethodLogoff = 11,
    kMethodLogon = 12,
    kMethodMakeFolder = 13,
    kMethodRemoveFolder = 14,
    kMethodRename = 15,
    kMethodUpload = 19,
};

constexpr int32_t kTextTransfers = 1;
constexpr int32_t kBinaryTransfers = 2;
constexpr int32_t kInvalidFileName = 10111037;
constexpr int32_t kTooDeep = 10111098;

std::string Std(const GBuffer& text) { return GNToStd(text); }

bool CheckStarted() {
    GNCheckNetworkStarted();
    return true;
}

// Names a listing may not send us into: nothing outside the listed folder.
bool IsSafeEntryName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string Child(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Engine failures on the way (local files, the proxy) reach the caller as
// network failures with their code.
template <typename F>
void AsNetworkFailure(F&& body) {
    try {
        body();
    } catch (const GNException&) {
        throw;
    } catch (const GException& e) {
        throw GNException(e);
    }
}

int64_t FileSize(const GPathName& path) {
    struct stat info;
    const std::string text = path.GetPlatformPath().ToStdString(GUTF8Encoding::Instance());
    return stat(text.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

}  // namespace

GNIPWorksFTPConnectionImp::GNIPWorksFTPConnectionImp() : fStarted(CheckStarted()) {
    fFtp.Do(kMethodConfigure, "CalculatePercentDone=False");
}

GNIPWorksFTPConnectionImp::~GNIPWorksFTPConnectionImp() { Disconnect(); }

bool GNIPWorksFTPConnectionImp::RetriesWithFullPath(int32_t kitCode, bool aborted) {
    if (aborted) return false;
    switch (kitCode) {
    case 118:
    case 142:
    case 144:
    case 145:
    case 302: return false;
    default: return true;
    }
}

std::string GNIPWorksFTPConnectionImp::Resolve(const std::string& path) const {
    return GNFtpResolvePath(fCurrentFolder, path);
}

void GNIPWorksFTPConnectionImp::Guard(int32_t code, int32_t kind) {
    if (code != 0) throw GNException(GNTranslateFtpError(fFtp.GetHandle(), code, kind, fAbort.load()));
    if (fAbort.load()) throw GNException(kGNAbortedByUser);
}

void GNIPWorksFTPConnectionImp::GuardedSet(int32_t property, const std::string& text, int32_t kind) {
    Guard(fFtp.SetText(property, text), kind);
}

void GNIPWorksFTPConnectionImp::GuardedSet(int32_t property, int32_t value, int32_t kind) {
    Guard(fFtp.SetInt(property, value), kind);
}

void GNIPWorksFTPConnectionImp::Connect(GNFtpServerSettings settings) {
    fAbort = false;
    ServerIDTracker tracker;
    fFtp.AddConnectionLog(&tracker);
    struct RemoveLog {
        GNIPWorksMyFTP& ftp;
        GNFtpConnectionLog* log;
        ~RemoveLog() { ftp.RemoveConnectionLog(log); }
    } removeLog{fFtp, &tracker};
    GuardedSet(kPropPort, settings.port);
    GuardedSet(kPropTimeout, settings.timeout);
    GuardedSet(kPropServer, Std(settings.serverName), kGNFtpSetServer);
    GuardedSet(kPropUser, Std(settings.userName));
    GuardedSet(kPropPassword, Std(settings.password));
    GuardedSet(kPropRemoteFolder, std::string());
    fFtp.Do(kMethodConfigure, "InBufferSize=1048576");
    fFtp.Do(kMethodConfigure, "OutBufferSize=1048576");
    Guard(fFtp.Do(kMethodLogon), kGNFtpLogon);
    GuardedSet(kPropTransferMode, kBinaryTransfers, kGNFtpBinaryMode);
    const char* folder = fFtp.GetText(kPropRemoteFolder);
    fCurrentFolder = folder != nullptr ? folder : "";
    fConnected = true;
    const int32_t kind = tracker.GetServerKind();
    fFtp.SetServerType(kind == kGNFtpServerNoGreeting ? kGNFtpServerUnknown : kind);
}

void GNIPWorksFTPConnectionImp::Disconnect() {
    const int32_t timeout = fFtp.GetInt(kPropTimeout);
    fFtp.SetInt(kPropTimeout, 1);
    fFtp.Do(kMethodLogoff);
    fFtp.SetInt(kPropConnected, 0);
    fFtp.SetInt(kPropTimeout, timeout);
    fConnected = false;
    fFtp.SetServerType(kGNFtpServerUnknown);
}

void GNIPWorksFTPConnectionImp::SetPassiveMode(bool passive) { fFtp.SetInt(kPropPassive, passive ? 1 : 0); }

void GNIPWorksFTPConnectionImp::Abort() {
    const int32_t timeout = fFtp.GetInt(kPropTimeout);
    fFtp.SetInt(kPropTimeout, 1);
    fAbort = true;
    fFtp.Do(kMethodInterrupt);
    fFtp.SetInt(kPropTimeout, timeout);
}

void GNIPWorksFTPConnectionImp::ListInto(const std::string& resolved, GNFtpItemCallback& callback) {
    Guard(fFtp.List(resolved, callback));
}

void GNIPWorksFTPConnectionImp::ListFolder(const GBuffer& path, GNFtpItemCallback& callback) {
    const std::string resolved = Resolve(Std(path));
    fAbort = false;
    GuardedSet(kPropTransferMode, kTextTransfers);
    GuardedSet(kPropRemoteFolder, resolved);
    GuardedSet(kPropRemoteFile, std::string());
    ListInto(resolved, callback);
}

void GNIPWorksFTPConnectionImp::SetProxy(uint8_t type, const GBuffer& host, const GBuffer& user,
                                         const GBuffer& password, uint16_t port) {
    if (type == 0) return;
    fAbort = false;
    GuardedSet(kPropProxyHost, Std(host));
    GuardedSet(kPropProxyType, type);
    GuardedSet(kPropProxyUser, Std(user));
    GuardedSet(kPropProxyPassword, Std(password));
    GuardedSet(kPropProxyPort, port);
}

uint64_t GNIPWorksFTPConnectionImp::SizeOf(const std::string& path, int depth) {
    if (depth > kMaxTreeDepth) throw GNException(kTooDeep);
    GNFtpItemTable items;
    ListFolder(GNToBuffer(path), items);
    uint64_t total = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const GNFtpItem& item = items[i];
        const std::string name = Std(item.name);
        if (!IsSafeEntryName(name)) continue;
        total += item.folder ? SizeOf(Std(item.GetFullPath()), depth + 1) : item.size;
    }
    return total;
}

uint64_t GNIPWorksFTPConnectionImp::GetSize(const GBuffer& path) {
    fAbort = false;
    return SizeOf(Std(path), 0);
}

void GNIPWorksFTPConnectionImp::Delete(const GBuffer& path, bool companions) {
    if (path.IsEmpty()) return;
    if (IsFile(path)) DeleteFile(path, companions);
    else if (IsFolder(path)) DeleteFolderTree(path, companions);
}

void GNIPWorksFTPConnectionImp::NameThenFullPath(int32_t method, const std::string& resolved) {
    const std::string parent = GNFtpParentOf(resolved, true);
    if (fFtp.SetText(kPropRemoteFolder, parent) != 0) {
        Guard(fFtp.Do(method, resolved.c_str()));
        return;
    }
    const int32_t first = fFtp.Do(method, GNFtpNameOf(resolved).c_str());
    if (first == 0 || !RetriesWithFullPath(first, fAbort.load())) {
        Guard(first);
        return;
    }
    if (fFtp.Do(method, resolved.c_str()) != 0) Guard(first);
    Guard(0);
}

void GNIPWorksFTPConnectionImp::DeleteOne(const std::string& path, bool companions) {
    fAbort = false;
    if (path.empty()) return;
    NameThenFullPath(kMethodDelete, Resolve(path));
    if (!companions) return;
    const std::string parent = GNFtpParentOf(path, true);
    const GBuffer companion = GNToBuffer(parent + "._" + GNFtpNameOf(path));
    if (Exists(companion)) DeleteOne(Std(companion), false);
}

void GNIPWorksFTPConnectionImp::DeleteFile(const GBuffer& path, bool companions) { DeleteOne(Std(path), companions); }

void GNIPWorksFTPConnectionImp::Empty(const std::string& folder, GNFtpItemTable& items, bool companions, int depth) {
    if (depth > kMaxTreeDepth) throw GNException(kTooDeep);
    for (int32_t i = 0; i < items.Count(); ++i) {
        const std::string name = Std(items[i].name);
        if (!IsSafeEntryName(name)) continue;
        const std::string full = Child(folder, name);
        if (items[i].folder) {
            GNFtpItemTable inner;
            ListFolder(GNToBuffer(full), inner);
            Empty(full, inner, companions, depth + 1);
            RemoveFolder(GNToBuffer(full));
        } else {
            DeleteOne(full, companions);
        }
    }
}

void GNIPWorksFTPConnectionImp::DeleteFolderTree(const GBuffer& path, bool companions) {
    fAbort = false;
    if (path.IsEmpty()) return;
    const std::string resolved = Resolve(Std(path));
    GNFtpItemTable items;
    ListFolder(path, items);
    Empty(resolved, items, companions, 1);
    RemoveFolder(path);
}

void GNIPWorksFTPConnectionImp::RemoveFolder(const GBuffer& path) {
    fAbort = false;
    if (path.IsEmpty()) return;
    NameThenFullPath(kMethodRemoveFolder, Resolve(Std(path)));
}

void GNIPWorksFTPConnectionImp::Rename(const GBuffer& path, const GBuffer& newName) {
    fAbort = false;
    if (path.IsEmpty() || newName.IsEmpty()) return;
    const std::string resolved = Resolve(Std(path));
    GuardedSet(kPropRemoteFolder, GNFtpParentOf(resolved, true));
    GuardedSet(kPropRemoteFile, resolved);
    Guard(fFtp.Do(kMethodRename, Std(newName).c_str()));
}

void GNIPWorksFTPConnectionImp::MakeFolder(const GBuffer& path) {
    fAbort = false;
    if (path.IsEmpty() || IsFolder(path)) return;
    NameThenFullPath(kMethodMakeFolder, Resolve(Std(path)));
}

void GNIPWorksFTPConnectionImp::Upload(const GBuffer& path, const GPathName& localFile) {
    fAbort = false;
    const std::string resolved = Resolve(Std(path));
    AsNetworkFailure([&] {
        GNLocalFileProxy proxy(localFile, GNLocalFileProxy::kUpload);
        GuardedSet(kPropTransferMode, kBinaryTransfers);
        GuardedSet(kPropRemoteFile, resolved);
        GuardedSet(kPropLocalFile, proxy.GetText());
        Guard(fFtp.Do(kMethodUpload), kGNFtpUpload);
    });
}

void GNIPWorksFTPConnectionImp::UploadToURL(const GBuffer& url, const GPathName& localFile, GProgressor* progressor) {
    SetProgressor(progressor);
    try {
        std::string text = Std(url);
        const size_t colon = text.find(':', 1);
        if (colon != std::string::npos) text.erase(0, std::min(text.size(), colon + 3));
        const size_t slash = text.find('/', 1);
        if (slash != std::string::npos) text.erase(0, slash + 1);
        MakeFolder(GNToBuffer(GNFtpParentOf(text, false)));
        Upload(GNToBuffer(text), localFile);
    } catch (...) {
        EndProgress();
        throw;
    }
    EndProgress();
}

void GNIPWorksFTPConnectionImp::DownloadToFolder(const GBuffer& path, const GPathName& localFolder,
                                                 GPathName& localFile) {
    // The name comes from the server side: it may not leave the folder.
    const std::string name = GNFtpNameOf(Std(path));
    if (!IsSafeEntryName(name) || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        throw GNException(kInvalidFileName);
    AsNetworkFailure([&] {
        const GPathName templ(localFolder, GPathName(GString(name, GUTF8Encoding::Instance())));
        if (!(templ.GetParent() == localFolder)) throw GNException(kInvalidFileName);
        GFileSystem::MakeUniqueFileName(templ, localFile, nullptr, false);
        GNLocalFileProxy proxy(localFile, GNLocalFileProxy::kDownload);
        const std::string resolved = Resolve(Std(path));
        GuardedSet(kPropTransferMode, kBinaryTransfers);
        GuardedSet(kPropRemoteFile, resolved);
        GuardedSet(kPropLocalFile, proxy.GetText());
        GuardedSet(kPropOverwrite, 1);
        Guard(fFtp.Do(kMethodDownload), kGNFtpDownload);
        if (FileSize(proxy.GetWorkingFile()) == 0) Guard(fFtp.Do(kMethodDownload), kGNFtpDownload);
        proxy.Finish(true);
    });
}

void GNIPWorksFTPConnectionImp::Download(const GBuffer& path, const GPathName& localFile, bool overwrite) {
    fAbort = false;
    if (overwrite) GFileSystem::DeleteNoThrow(localFile);
    AsNetworkFailure([&] {
        GNLocalFileProxy proxy(localFile, GNLocalFileProxy::kDownload);
        const std::string resolved = Resolve(Std(path));
        GuardedSet(kPropTransferMode, kBinaryTransfers);
        GuardedSet(kPropRemoteFile, resolved);
        GuardedSet(kPropLocalFile, proxy.GetText());
        GuardedSet(kPropOverwrite, overwrite ? 1 : 0);
        Guard(fFtp.Do(kMethodDownload), kGNFtpDownload);
        if (!GFileSystem::FileExistsNoThrow(proxy.GetWorkingFile()))
            Guard(fFtp.Do(kMethodDownload), kGNFtpDownload);
        proxy.Finish(overwrite);
    });
}

void GNIPWorksFTPConnectionImp::DownloadWithProgress(const GBuffer& path, const GPathName& localFile,
                                                     GProgressor* progressor) {
    SetProgressor(progressor);
    try {
        Download(path, localFile, false);
    } catch (...) {
        EndProgress();
        throw;
    }
    EndProgress();
}

bool GNIPWorksFTPConnectionImp::LookUp(const std::string& path, GNFtpItem& item) {
    const std::string resolved = Resolve(path);
    item.Clear();
    if (resolved == "/") {
        item.folder = true;
        item.name = GNToBuffer("/");
        return true;
    }
    // The path relative to the current folder.
    std::string base = fCurrentFolder, relative;
    while (resolved.compare(0, base.size(), base) != 0) {
        relative += "../";
        base = GNFtpParentOf(base, false);
    }
    std::string rest = resolved.substr(base.size());
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    relative += rest;
    const std::string parent = GNFtpParentOf(resolved, false);
    const std::string name = GNFtpNameOf(resolved);
    auto folderItem = [&] {
        item.folder = true;
        item.name = GNToBuffer(name);
        item.parentPath = GNToBuffer(parent);
        return true;
    };
    if (relative.empty()) return folderItem();
    if (fFtp.SetText(kPropRemoteFolder, parent) == 0) {
        GuardedSet(kPropTransferMode, kTextTransfers);
        GuardedSet(kPropRemoteFile, std::string());
        GNFtpItemTable items;
        ListInto(parent, items);
        for (int32_t i = 0; i < items.Count(); ++i) {
            if (Std(items[i].GetFullPath()) == resolved || Child(Std(items[i].parentPath), Std(items[i].name)) == resolved) {
                item = items[i];
                return true;
            }
        }
        return false;
    }
    if (fFtp.SetText(kPropRemoteFolder, resolved) == 0 ||
        fFtp.SetText(kPropRemoteFolder, relative) == 0)
        return folderItem();
    return false;
}

bool GNIPWorksFTPConnectionImp::IsFile(const GBuffer& path) {
    fAbort = false;
    GNFtpItem item;
    return LookUp(Std(path), item) && !item.folder;
}

bool GNIPWorksFTPConnectionImp::IsFolder(const GBuffer& path) {
    fAbort = false;
    if (path.IsEmpty()) return true;
    GNFtpItem item;
    return LookUp(Std(path), item) && item.folder;
}

bool GNIPWorksFTPConnectionImp::IsEmptyFolder(const GBuffer& path) {
    if (!IsFolder(path)) return false;
    GNFtpItemTable items;
    ListFolder(path, items);
    return items.Count() == 0;
}

bool GNIPWorksFTPConnectionImp::Exists(const GBuffer& path) {
    fFtp.SetExclusion(false);
    try {
        const bool exists = IsFolder(path) || IsFile(path);
        fFtp.SetExclusion(true);
        return exists;
    } catch (const GNException& e) {
        fFtp.SetExclusion(true);
        throw GNException(e.GetID());
    }
}

void GNIPWorksFTPConnectionImp::ChangeFolder(const GBuffer& path) {
    fAbort = false;
    fCurrentFolder = Resolve(Std(path));
}

GBuffer GNIPWorksFTPConnectionImp::GetCurrentFolder() const { return GNToBuffer(fCurrentFolder); }

void GNIPWorksFTPConnectionImp::SetProgressor(GProgressor* progressor) { fFtp.SetProgressor(progressor); }

void GNIPWorksFTPConnectionImp::EndProgress() {
    GProgressor* progressor = fFtp.GetProgressor();
    if (progressor != nullptr) progressor->SetPosition(progressor->GetRange());
    fFtp.SetProgressor(nullptr);
}

void GNIPWorksFTPConnectionImp::AddConnectionLog(GNFtpConnectionLog* log) { fFtp.AddConnectionLog(log); }

void GNIPWorksFTPConnectionImp::RemoveConnectionLog(GNFtpConnectionLog* log) { fFtp.RemoveConnectionLog(log); }
