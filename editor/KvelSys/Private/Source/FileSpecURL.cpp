#include "FileSpecURL.h"

#include <algorithm>
#include <cctype>

#include "NetworkURLs.h"
#include "Uni16Conversions.h"

namespace KvelSys {

const char FileSpecURL::kSchemeFile[] = "file";
const char FileSpecURL::kSchemeSMB[] = "smb";

namespace {

std::string EscapeSegment(const uni16string& segment) {
    const std::string bytes = Core::Uni16ToUtf8String(segment);
    std::string escaped(bytes.size() * 3 + 1, '\0');
    const int32_t n = UrlEscape(bytes.c_str(), &escaped[0], static_cast<int32_t>(escaped.size()));
    escaped.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return escaped;
}

// Empty when the piece is not UTF-8.
uni16string UnescapeSegment(const std::string& piece) {
    std::string bytes(piece.size() + 1, '\0');
    const int32_t n = UrlUnescape(piece.c_str(), &bytes[0], static_cast<int32_t>(bytes.size()));
    bytes.resize(n < 0 ? 0 : static_cast<size_t>(n));
    uni16string text;
    Core::Utf8ToUni16String(bytes, text);
    return PrecomposeUni16String(text);
}

// A drive's first segment: a letter and a colon.
bool IsDriveSegment(const uni16string& segment) {
    return segment.size() == 2 && segment[1] == u':' && segment[0] < 128 && std::isalpha(segment[0]);
}

bool IsThisMachine(const uni16string& host) {
    return host.empty() || SameSegmentIgnoringCase(host, u"localhost") ||
           SameSegmentIgnoringCase(host, AnsiStringToUni16(GetHostName()));
}

}  // namespace

std::vector<uni16string> SplitSegments(const uni16string& path) {
    std::vector<uni16string> segments;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find(u'/', start);
        if (end == uni16string::npos) end = path.size();
        if (end > start) segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool SameSegmentIgnoringCase(const uni16string& a, const uni16string& b) {
    return Core::CompareUni16(a.c_str(), b.c_str(), 1) == 0;
}

FileSpecURL::FileSpecURL() : FileSpecBase(255, 255) {}

FileSpecURL::FileSpecURL(const FileSpecURL& other) : FileSpecBase(other) { CopyFrom(other); }

FileSpecURL::FileSpecURL(const std::string& text) : FileSpecBase(255, 255) { SetURL(text); }

FileSpecURL::FileSpecURL(const uni16string& text) : FileSpecBase(255, 255) { SetURL(Uni16ToAnsi(text)); }

FileSpecURL& FileSpecURL::operator=(const FileSpecURL& other) {
    if (this != &other) {
        FileSpecBase::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

FileSpecURL::~FileSpecURL() = default;

void FileSpecURL::CopyFrom(const FileSpecURL& other) {
    fFolder = other.fFolder;
    fRelative = other.fRelative;
    fScheme = other.fScheme;
    fUser = other.fUser;
    fPassword = other.fPassword;
    fHost = other.fHost;
    fPort = other.fPort;
    fSegments = other.fSegments;
    fText.clear();
}

void FileSpecURL::ClearAuthority() {
    fUser.clear();
    fPassword.clear();
    fHost.clear();
    fPort = -1;
}

bool FileSpecURL::operator==(const FileSpecURL& o) const {
    return fFolder == o.fFolder && fRelative == o.fRelative && fScheme == o.fScheme && fUser == o.fUser &&
           fPassword == o.fPassword && fHost == o.fHost && fPort == o.fPort && fSegments == o.fSegments;
}

// ---- The FileSpecBase operations ----

void FileSpecURL::ClearName() {
    if (fFolder) return;
    if (!fSegments.empty()) fSegments.pop_back();
    fFolder = true;
}

void FileSpecURL::SetName(const uni16string& given) {
    const uni16string name = PrecomposeUni16String(given);
    if (fFolder || fSegments.empty()) fSegments.push_back(name);
    else fSegments.back() = name;
    fFolder = false;
}

void FileSpecURL::SetName(const std::string& name) { SetName(AnsiStringToUni16(name)); }

bool FileSpecURL::MoveUp() {
    if (fFolder) {
        if (fSegments.empty()) return false;
        fSegments.pop_back();
        return true;
    }
    if (fSegments.size() < 2) return false;
    fSegments.erase(fSegments.end() - 2);
    return true;
}

bool FileSpecURL::SetToFolder() {
    if (fFolder) return true;
    if (fSegments.empty()) return false;
    fSegments.pop_back();
    fFolder = true;
    return true;
}

bool FileSpecURL::MoveDown(const uni16string& folder, bool) {
    const uni16string name = PrecomposeUni16String(folder);
    if (fFolder || fSegments.empty()) fSegments.push_back(name);
    else fSegments.insert(fSegments.end() - 1, name);
    return true;
}

bool FileSpecURL::MoveDown(const std::string& folder, bool create) {
    return MoveDown(AnsiStringToUni16(folder), create);
}

bool FileSpecURL::SetFileName(const uni16string& name) {
    SetName(name);
    return true;
}

bool FileSpecURL::SetFileName(const std::string& name) {
    SetName(name);
    return true;
}

bool FileSpecURL::IsSet() const { return fRelative || !fSegments.empty(); }

void FileSpecURL::Clear() {
    fRelative = false;
    fSegments.clear();
}

bool FileSpecURL::Exists() { return IsSet(); }

bool FileSpecURL::HasSubfolder(const std::string&) { return fFolder; }

bool FileSpecURL::HasSubfolder(const uni16string&) { return fFolder; }

bool FileSpecURL::IsFolder() { return fFolder; }

bool FileSpecURL::IsVisible() { return true; }

uni16string FileSpecURL::NameText() const {
    return IsSet() && !fFolder && !fSegments.empty() ? fSegments.back() : uni16string();
}

namespace {

bool CopyURLText(const uni16string& text, char16_t* buffer, int32_t size) {
    if (!buffer || size < 1) return false;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return !text.empty();
}

bool CopyURLText(const std::string& text, char* buffer, int32_t size) {
    if (!buffer || size < 1) return false;
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return !text.empty();
}

}  // namespace

bool FileSpecURL::GetName(char16_t* buffer, int32_t size) const { return CopyURLText(NameText(), buffer, size); }

bool FileSpecURL::GetName(char* buffer, int32_t size) const {
    const uni16string name = NameText();
    return CopyURLText(name.empty() ? std::string() : Uni16ToAnsi(name), buffer, size);
}

bool FileSpecURL::GetFolderName(char16_t* buffer, int32_t size) const {
    const size_t back = fFolder ? 1 : 2;
    return CopyURLText(fSegments.size() >= back ? fSegments[fSegments.size() - back] : uni16string(), buffer, size);
}

bool FileSpecURL::GetFolderName(char* buffer, int32_t size) const {
    uni16string name;
    if (!GetFolderName(name)) return CopyURLText(std::string(), buffer, size);
    return CopyURLText(Uni16ToAnsi(name), buffer, size);
}

void FileSpecURL::GetPath(std::string& path) const {
    fText = MakeText();
    path = fText;
}

void FileSpecURL::GetPath(uni16string& path) const {
    fText = MakeText();
    path = AnsiStringToUni16(fText);
}

std::string FileSpecURL::MakeText() const {
    if (!IsSet()) return std::string();
    if (fRelative && fFolder && fSegments.empty()) return "./";
    std::string text;
    if (!fRelative) text = (fScheme.empty() ? std::string(kSchemeFile) : fScheme) + "://" +
                           Core::Uni16ToUtf8String(fHost) + "/";
    for (const uni16string& segment : fSegments) text += EscapeSegment(segment) + "/";
    if (!fFolder && !text.empty() && text.back() == '/') text.pop_back();
    return text;
}

bool FileSpecURL::AppendRelativePath(const std::string& text, bool) {
    if (!text.empty() && text[0] == '/') return false;
    SetToFolder();
    AppendPath(text);
    return true;
}

// ---- Text ----

void FileSpecURL::AppendPath(const std::string& path) {
    fFolder = !path.empty() && path.back() == '/';
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string piece = path.substr(start, end - start);
        if (!piece.empty() && piece != ".") {
            const uni16string segment = UnescapeSegment(piece);
            if (!segment.empty()) fSegments.push_back(segment);
        }
        start = end + 1;
    }
}

void FileSpecURL::SetURL(const std::string& text) {
    fSegments.clear();
    fText.clear();
    // A scheme ends at the first ":" that comes before any "/".
    const size_t colon = text.find(':');
    const size_t slash = text.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        fScheme = text.substr(0, colon);
        std::transform(fScheme.begin(), fScheme.end(), fScheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::string rest = text.substr(colon + 1);
        if (rest.compare(0, 2, "//") != 0) {
            fRelative = true;
            fScheme.clear();
            const size_t from = rest.find_first_not_of('/');
            AppendPath(from == std::string::npos ? std::string() : rest.substr(from));
            return;
        }
        fRelative = false;
        const std::string after = rest.substr(2);
        const size_t end = after.find('/');
        if (end == std::string::npos) {
            AppendPath(after);
            return;
        }
        if (end > 0) {
            uni16string host;
            Core::Utf8ToUni16String(after.substr(0, end), host);
            fHost = host;
        }
        AppendPath(after.substr(end));
        return;
    }
    fScheme = kSchemeFile;
    if (!text.empty() && text[0] == '/') {
        fRelative = false;
        AppendPath(text.substr(1));
    } else {
        fRelative = true;
        AppendPath(text);
    }
}

uni16string FileSpecURL::GetSegment(int32_t index) const {
    if (index < 0 || index >= GetSegmentCount()) return uni16string();
    return fSegments[static_cast<size_t>(index)];
}

bool FileSpecURL::SetScheme(const std::string& scheme) {
    if (fRelative && !scheme.empty()) return false;
    fScheme = scheme;
    return true;
}

bool FileSpecURL::SetHost(const uni16string& host) {
    fHost = host;
    return true;
}

uni16string FileSpecURL::GetHost() const {
    uni16string host = fHost;
    const size_t at = host.rfind(u'@');
    if (at != uni16string::npos) host = host.substr(at + 1);
    return host.substr(0, host.find(u':'));
}

// ---- Local files ----

bool FileSpecURL::FromFileSpec(const FileSpec& file) {
    Clear();
    if (!file.IsSet()) return false;
    fScheme = kSchemeFile;
    ClearAuthority();
    const uni16string path = file.GetFullPath();
    fFolder = !path.empty() && path.back() == u'/';
    for (const uni16string& name : SplitSegments(path)) fSegments.push_back(PrecomposeUni16String(name));
    return true;
}

bool FileSpecURL::ToFileSpec(FileSpec& file, bool create) const {
    file.Clear();
    if (!IsSet() || fRelative || fSegments.empty()) return false;
    size_t first = 0;
    FileSpec at(uni16string(u"/"));
    const bool local = (fScheme.empty() || fScheme == kSchemeFile) && IsThisMachine(GetHost());
    if (!local || IsDriveSegment(fSegments[0])) {
        // Only a share of this machine leads to a local folder.
        if (!IsThisMachine(GetHost()) || !LocalFolderOfShare(fSegments[0], at)) return false;
        first = 1;
    }
    for (size_t i = first; i < fSegments.size(); ++i) {
        const uni16string& segment = fSegments[i];
        // A segment is one name: an escaped "/" or zero must not walk elsewhere.
        if (segment.find(u'/') != uni16string::npos || segment.find(u'\0') != uni16string::npos) {
            file.Clear();
            return false;
        }
        const bool name = !fFolder && i + 1 == fSegments.size();
        bool ok = false;
        if (name && segment != u"..") {
            ok = at.HasSubfolder(segment) ? at.MoveDown(segment, false) : at.SetFileName(segment);
        } else if (segment == u"..") {
            ok = at.MoveUp();
        } else {
            ok = at.MoveDown(segment, create);
        }
        if (!ok) {
            file.Clear();
            return false;
        }
    }
    file = at;
    return true;
}

// ---- Relations ----

bool FileSpecURL::MakeRelativeTo(const FileSpecURL& base) {
    FileSpecURL folder(base);
    folder.SetToFolder();
    if (folder.fRelative || folder.fSegments.empty() || !IsSet() || fRelative) {
        Clear();
        return false;
    }
    size_t common = 0;
    const size_t shorter = std::min(fSegments.size(), folder.fSegments.size());
    while (common < shorter && fSegments[common] == folder.fSegments[common]) ++common;
    if (common == 0) {
        Clear();
        return false;
    }
    std::vector<uni16string> segments(folder.fSegments.size() - common, u"..");
    segments.insert(segments.end(), fSegments.begin() + static_cast<std::ptrdiff_t>(common), fSegments.end());
    fSegments = segments;
    fRelative = true;
    fScheme.clear();
    ClearAuthority();
    return true;
}

bool FileSpecURL::ResolveAgainst(const FileSpecURL& base) {
    if (!IsSet() || !fRelative || !base.IsSet() || base.fRelative || !base.fFolder) {
        Clear();
        return false;
    }
    size_t up = 0;
    while (up < fSegments.size() && fSegments[up] == u"..") ++up;
    if (base.fSegments.size() < up) {
        Clear();
        return false;
    }
    std::vector<uni16string> segments(base.fSegments.begin(), base.fSegments.end() - static_cast<std::ptrdiff_t>(up));
    segments.insert(segments.end(), fSegments.begin() + static_cast<std::ptrdiff_t>(up), fSegments.end());
    fSegments = segments;
    fScheme = base.fScheme;
    fUser = base.fUser;
    fPassword = base.fPassword;
    fHost = base.fHost;
    fPort = base.fPort;
    fRelative = false;
    return true;
}

bool FileSpecURL::MapFromLocalRoot(const FileSpec& file, const FileSpec& localRoot, const FileSpecURL& urlRoot) {
    const uni16string rootPath = localRoot.GetFullPath();
    const bool rootIsFolder = !rootPath.empty() && rootPath.back() == u'/';
    if (!file.IsSet() || !localRoot.IsSet() || !rootIsFolder || !urlRoot.IsSet() || !urlRoot.fFolder ||
        urlRoot.fRelative) {
        Clear();
        return false;
    }
    FileSpecURL f, r;
    f.FromFileSpec(file);
    r.FromFileSpec(localRoot);
    size_t shared = 0;
    const size_t shorter = std::min(f.fSegments.size(), r.fSegments.size());
    while (shared < shorter && SameSegmentIgnoringCase(f.fSegments[shared], r.fSegments[shared])) ++shared;
    const size_t unshared = r.fSegments.size() - shared;
    if (shared < r.fSegments.size() && unshared >= urlRoot.fSegments.size()) {
        Clear();
        return false;
    }
    const size_t keep = urlRoot.fSegments.size() > unshared ? urlRoot.fSegments.size() - unshared : 0;
    std::vector<uni16string> segments(urlRoot.fSegments.begin(),
                                      urlRoot.fSegments.begin() + static_cast<std::ptrdiff_t>(keep));
    segments.insert(segments.end(), f.fSegments.begin() + static_cast<std::ptrdiff_t>(shared), f.fSegments.end());
    const bool folder = f.fFolder;
    *this = urlRoot;
    fSegments = segments;
    fFolder = folder;
    return true;
}

}  // namespace KvelSys
