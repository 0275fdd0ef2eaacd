/*
 * Maps between local files and the network addresses they can be reached under. Shares come from a
 * Samba configuration, while the universal URL of a file comes from the mount table and the mount
 * that holds its path. Neither source is cached: each lookup reads the file again, from a path
 * kept under a lock that the two setters can change. The last two functions find the deepest
 * folder that a group of URLs or files has in common.
 */
#include "NetworkURLs.h"

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Uni16Conversions.h"

namespace KvelSys {

namespace {

std::mutex gPathsLock;
std::string gShareConfiguration = "/etc/samba/smb.conf";
std::string gMountTable = "/proc/self/mountinfo";

// Takes a reference so that the global is read only once the lock is held; a parameter by value
// would be copied by the caller before that.
std::string PathSetting(const std::string& setting) {
    std::lock_guard<std::mutex> hold(gPathsLock);
    return setting;
}

std::string TrimConfText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string LowerConfText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

uni16string ShareUtf8ToUni16(const std::string& text) {
    uni16string out;
    Core::Utf8ToUni16String(text, out);
    return out;
}

// The octal escapes (\040 and the like) of the mount table's fields.
std::string UnescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() &&
            std::all_of(field.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        field.begin() + static_cast<std::ptrdiff_t>(i) + 4,
                        [](char c) { return c >= '0' && c <= '7'; })) {
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a space. A backslash without three
            // octal digits after it is copied as it stands.
            out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

// The path below the mount point, "" for the point itself; false when the
// path is not on that mount.
bool BelowMountPoint(const std::string& path, const std::string& point, std::string& rest) {
    // The root needs its own case: it already ends in the slash that the general case expects
    // right after the mount point.
    if (point == "/") {
        rest = path.size() > 1 ? path.substr(1) : std::string();
        return !path.empty() && path[0] == '/';
    }
    if (path.compare(0, point.size(), point) != 0) return false;
    if (path.size() == point.size()) {
        rest.clear();
        return true;
    }
    // Keeps the mount "/mnt/a" from claiming "/mnt/ab"; for "/mnt/a/x/y" the rest is "x/y".
    if (path[point.size()] != '/') return false;
    rest = path.substr(point.size() + 1);
    return true;
}

}  // namespace

// Ignores case, so "SMB" and "smb" count as the same key.
bool ProtocolLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

uni16string ShareNames::GetShareName(const std::string& protocol) const {
    const auto found = names.find(protocol);
    return found == names.end() ? uni16string() : found->second;
}

std::set<std::string> ShareNames::GetProtocols() const {
    std::set<std::string> protocols;
    for (const auto& entry : names) protocols.insert(entry.first);
    return protocols;
}

void SetShareConfigurationPath(const std::string& path) {
    std::lock_guard<std::mutex> hold(gPathsLock);
    gShareConfiguration = path;
}

void SetMountTablePath(const std::string& path) {
    std::lock_guard<std::mutex> hold(gPathsLock);
    gMountTable = path;
}

// Collects the shares by folder. A configuration that cannot be opened yields no lines and so an
// empty table.
ShareTable GetShareTable() {
    ShareTable table;
    std::ifstream input(PathSetting(gShareConfiguration));
    std::string line, section, folder;
    // Enters the section just read when it is a visible share with a folder.
    auto enter = [&table, &section, &folder] {
        // The empty test comes first because back() needs a character. The global section holds
        // settings instead of a share, and a trailing $ marks a hidden share.
        if (section.empty() || LowerConfText(section) == "global" || section.back() == '$' || folder.empty()) return;
        const uni16string name = ShareUtf8ToUni16(section);
        const uni16string path = ShareUtf8ToUni16(folder);
        if (name.empty() || path.empty()) return;
        FileSpec spec(path);
        if (!spec.IsSet()) return;
        // Sections with the same folder meet in one entry, where the later name replaces the
        // earlier one.
        ShareNames& entry = table[spec];
        entry.folder = spec;
        for (const char* protocol : {"smb", "cifs"}) entry.names[protocol] = name;
    };
    while (std::getline(input, line)) {
        const std::string text = TrimConfText(line);
        if (text.empty() || text[0] == '#' || text[0] == ';') continue;
        if (text[0] == '[') {
            // The previous section is complete only when the next header appears, as its path may
            // stand on any line in between.
            enter();
            const size_t close = text.find(']');
            // "[data]" gives "data". A header without its closing bracket leaves the name empty,
            // which makes enter() pass over the section.
            section = close == std::string::npos ? std::string() : TrimConfText(text.substr(1, close - 1));
            folder.clear();
            continue;
        }
        const size_t equals = text.find('=');
        if (equals == std::string::npos) continue;
        std::string key = LowerConfText(TrimConfText(text.substr(0, equals)));
        // Blanks inside a key do not count, so "pa th" is read as "path".
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        if (key == "path") folder = TrimConfText(text.substr(equals + 1));
    }
    // No header follows the last section, so it has to be entered here.
    enter();
    return table;
}

std::vector<FileSpecURL> GetShareURLs(const ShareNames& share, const uni16string& host) {
    std::vector<FileSpecURL> urls;
    // The set is sorted, so the cifs address comes before the smb one.
    for (const std::string& protocol : share.GetProtocols()) {
        // The share's name is one segment, escaped as segments are.
        FileSpecURL url(protocol + "://" + Core::Uni16ToUtf8String(host) + "/");
        url.MoveDown(share.GetShareName(protocol), false);
        urls.push_back(url);
    }
    return urls;
}

// Reads the configuration anew and takes the first match in the table's order; the folder is set
// only when one is found.
bool LocalFolderOfShare(const uni16string& share, FileSpec& folder) {
    for (const auto& entry : GetShareTable()) {
        for (const char* protocol : {"smb", "cifs"}) {
            const uni16string name = entry.second.GetShareName(protocol);
            if (!name.empty() && SameSegmentIgnoringCase(name, share)) {
                folder = entry.second.folder;
                return true;
            }
        }
    }
    return false;
}

// Gives an unset URL for a file that does not exist, and the local URL when the file is not on an
// SMB mount or the mount's source cannot be split into host and share.
FileSpecURL GetUniversalURL(const FileSpec& file) {
    FileSpec probe(file);
    if (!probe.Exists()) return FileSpecURL();
    FileSpecURL local;
    local.FromFileSpec(file);
    const std::string path = file.GetFullPathUtf8();
    // The mount that holds the path: the longest mount point before it.
    std::ifstream table(PathSetting(gMountTable));
    std::string line, bestPoint, bestSource, bestType, bestRest;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string part;
        while (fields >> part) parts.push_back(part);
        // The number of fields before the "-" varies, so type and source are located from it,
        // while the mount point is always the fifth field. Lines without two fields after the dash
        // are skipped.
        const auto dash = std::find(parts.begin(), parts.end(), "-");
        if (parts.size() < 5 || dash == parts.end() || parts.end() - dash < 3) continue;
        const std::string point = UnescapeMountField(parts[4]);
        std::string rest;
        if (!BelowMountPoint(path, point, rest) || (!bestPoint.empty() && point.size() <= bestPoint.size())) continue;
        bestPoint = point;
        bestType = *(dash + 1);
        bestSource = UnescapeMountField(*(dash + 2));
        bestRest = rest;
    }
    if ((bestType != "cifs" && bestType != "smb3") || bestSource.compare(0, 2, "//") != 0) return local;
    FileSpecURL url;
    url.SetScheme(FileSpecURL::kSchemeSMB);
    const std::string source = bestSource.substr(2);
    const size_t slash = source.find('/');
    // Demands a host and at least one character after the slash, which also makes the back() below
    // valid.
    if (slash == 0 || slash == std::string::npos || slash + 1 >= source.size()) return local;
    url.SetHost(ShareUtf8ToUni16(source.substr(0, slash)));
    std::string below = source.substr(slash + 1);
    // With source "//srv/data/sub" mounted on "/mnt/d", the path "/mnt/d/a/b.txt" leaves the rest
    // "a/b.txt" and gives "data/sub/a/b.txt" on host srv.
    if (!bestRest.empty()) below += (below.back() == '/' ? "" : "/") + bestRest;
    const std::vector<uni16string> pieces = SplitSegments(ShareUtf8ToUni16(below));
    bool folder = false;
    {
        uni16string full(file.GetFullPath());
        folder = !full.empty() && full.back() == u'/';
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The last piece becomes the file name unless the path ended in a slash; the pieces before
        // it are folders.
        if (!folder && i + 1 == pieces.size()) url.SetFileName(pieces[i]);
        else url.MoveDown(pieces[i], false);
    }
    return url;
}

// An empty list, an unset URL or URLs that differ from the first segment on give an unset URL.
FileSpecURL CommonParentURL(const std::vector<FileSpecURL>& urls) {
    if (urls.empty()) return FileSpecURL();
    int64_t depth = INT64_MAX;
    for (const FileSpecURL& url : urls) {
        if (!url.IsSet()) return FileSpecURL();
        FileSpecURL copy(url);
        // This is the index of the last segment that may be shared. With 4 segments a file allows
        // 0 to 2, leaving out its own name, and a folder 0 to 3; the smallest bound applies to the
        // group.
        depth = std::min<int64_t>(depth, int64_t(url.GetSegmentCount()) - 2 + (copy.IsFolder() ? 1 : 0));
    }
    if (depth < 0) return FileSpecURL();
    int32_t shared = 0;
    // Ends as the number of equal leading segments: "a/b/c/x" and "a/b/d/y" stop at index 2, so
    // two are kept.
    for (; shared <= depth; ++shared) {
        const uni16string first = urls[0].GetSegment(shared);
        const bool same = std::all_of(urls.begin(), urls.end(), [&](const FileSpecURL& url) {
            return SameSegmentIgnoringCase(url.GetSegment(shared), first);
        });
        if (!same) break;
    }
    if (shared == 0) return FileSpecURL();
    // The result is cut from the first URL, so its spelling wins where the others differ in case.
    FileSpecURL parent(urls[0]);
    parent.SetToFolder();
    while (parent.GetSegmentCount() > shared) parent.MoveUp();
    return parent;
}

// Works through URLs so that the comparison of segments is shared; one file without a URL form
// makes the answer a default FileSpec.
FileSpec CommonParentFolder(const std::vector<FileSpec>& files) {
    std::vector<FileSpecURL> urls;
    for (const FileSpec& file : files) {
        FileSpecURL url;
        if (!url.FromFileSpec(file)) return FileSpec();
        urls.push_back(url);
    }
    FileSpec folder;
    CommonParentURL(urls).ToFileSpec(folder, false);
    return folder;
}

}  // namespace KvelSys
