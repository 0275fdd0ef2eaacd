#pragma once
// The folders this machine shares over the network, the URLs they are
// reached by, the URL of a file on a mounted network share and the common
// parent folder of several files.
//
// The shares are those of Samba's configuration (each share section with a
// "path", named for "smb" and "cifs"; names ending in "$" are hidden and
// left out). A file on a cifs or smb3 mount (its source //server/share) is
// reached as smb://server/share/...; every other file by its file URL.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "FileSpecURL.h"

namespace KvelSys {

// Protocol names compare without regard to case.
struct ProtocolLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ShareNames {
public:
    FileSpec folder;
    std::map<std::string, uni16string, ProtocolLess> names;

    // Empty when the share has no name for the protocol.
    uni16string GetShareName(const std::string& protocol) const;
    std::set<std::string> GetProtocols() const;
};

typedef std::map<FileSpec, ShareNames> ShareTable;

// Where the share configuration and the mount table are read (the
// defaults /etc/samba/smb.conf and /proc/self/mountinfo).
void SetShareConfigurationPath(const std::string& path);
void SetMountTablePath(const std::string& path);

ShareTable GetShareTable();
std::vector<FileSpecURL> GetShareURLs(const ShareNames& share, const uni16string& host);
// Empty for a file that does not exist.
FileSpecURL GetUniversalURL(const FileSpec& file);
// Empty for an empty list, an unset URL or locations without a common folder.
FileSpecURL CommonParentURL(const std::vector<FileSpecURL>& urls);
FileSpec CommonParentFolder(const std::vector<FileSpec>& files);
// The folder this machine shares under the name (for "smb" or "cifs").
bool LocalFolderOfShare(const uni16string& share, FileSpec& folder);

}  // namespace KvelSys
