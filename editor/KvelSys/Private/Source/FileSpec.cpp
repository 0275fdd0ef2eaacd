#include "FileSpec.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <vector>

#include "Uni16Conversions.h"
#include "platform/PlatformFiles.h"

namespace KvelSys {

namespace {

constexpr int32_t kFileLengthLimit = 260;
constexpr int32_t kAbsolutePathLimit = 4096;
constexpr char16_t kSeparator = u'/';

constexpr int32_t kErrorFileNotFound = 2;
constexpr int32_t kErrorPathNotFound = 3;
constexpr int32_t kErrorAccessDenied = 5;
constexpr int32_t kErrorNotReady = 21;
constexpr int32_t kErrorGeneralFailure = 31;
constexpr int32_t kErrorBadNetworkPath = 53;
constexpr int32_t kErrorInvalidName = 123;
constexpr int32_t kErrorAlreadyExists = 183;
constexpr int32_t kErrorNameTooLong = 206;
constexpr int32_t kErrorIoDevice = 1117;

std::atomic<bool> gInteractive{false};

uni16string WithoutQuotes(uni16string text) {
    text.erase(std::remove(text.begin(), text.end(), u'"'), text.end());
    return text;
}

uni16string FromAnsi(const std::string& text) { return AnsiStringToUni16(text); }

// The bytes the file system takes for a path; a zero unit would name a
// different item, so such a path has none.
bool PathBytes(const uni16string& path, std::string& bytes) {
    if (path.find(char16_t(0)) != uni16string::npos) return false;
    bytes = Core::Uni16ToUtf8String(path);
    return !path.empty();
}

bool StartsWith(const uni16string& text, const char16_t* prefix) {
    const uni16string p(prefix);
    return text.compare(0, p.size(), p) == 0;
}

// Upper-case ASCII letters, the rest as it is, for device names.
uni16string AsciiUpper(const uni16string& text) {
    uni16string upper(text);
    for (char16_t& unit : upper) {
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return upper;
}

// The absolute, normal form of a path: relative paths against the current
// folder, no empty, "." or ".." components. False when it cannot be had.
bool AbsoluteForm(const uni16string& path, uni16string& absolute) {
    if (path.empty()) return false;
    uni16string whole = path;
    if (path[0] != kSeparator) {
        std::string current;
        uni16string currentText;
        if (ovplatform::CurrentFolder(current) != 0 || !Core::Utf8ToUni16String(current, currentText)) return false;
        whole = currentText + u"/" + path;
    }
    std::vector<uni16string> parts;
    std::size_t start = 0;
    while (start <= whole.size()) {
        std::size_t end = whole.find(kSeparator, start);
        if (end == uni16string::npos) end = whole.size();
        const uni16string part = whole.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    absolute.clear();
    for (const uni16string& part : parts) absolute += u"/" + part;
    if (absolute.empty()) absolute = u"/";
    if (path.back() == kSeparator && absolute.size() > 1) absolute += u"/";
    return absolute.size() < static_cast<std::size_t>(kAbsolutePathLimit);
}

bool StatPath(const uni16string& path, ovplatform::FileInfo& info, int& error) {
    std::string bytes;
    if (!PathBytes(path, bytes)) {
        error = EINVAL;
        return false;
    }
    error = ovplatform::GetFileInfo(bytes, true, info);
    return error == 0;
}

bool IsExistingFolder(const uni16string& path) {
    ovplatform::FileInfo info;
    int error = 0;
    return StatPath(path, info, error) && info.isDirectory;
}

// Copies text with its terminator into a buffer of `size` units; false and
// an empty buffer when it does not fit.
bool CopyOut(const uni16string& text, char16_t* buffer, int32_t size) {
    if (size < 1) return false;
    if (text.size() >= static_cast<std::size_t>(size)) {
        buffer[0] = 0;
        return false;
    }
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return true;
}

// The same in the system code page.
bool CopyOut(const uni16string& text, char* buffer, int32_t size) {
    if (size < 1) return false;
    buffer[0] = 0;
    if (text.empty()) return true;
    return Uni16ToAnsiBuffer(text.c_str(), buffer, size) > 0;
}

}  // namespace

void SetInteractive(bool interactive) { gInteractive = interactive; }
bool IsInteractive() { return gInteractive; }

namespace Core {

int32_t PlatformErrorCode(int error, const std::string& path) {
    switch (error) {
        case 0:
            return 0;
        case ENOENT: {
            // A missing item in an existing folder, or a folder missing on the way.
            std::string folder = path;
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            const std::size_t slash = folder.rfind('/');
            if (slash == std::string::npos) return kErrorPathNotFound;
            folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
            ovplatform::FileInfo info;
            const bool folderThere = ovplatform::GetFileInfo(folder, true, info) == 0 && info.isDirectory;
            return folderThere ? kErrorFileNotFound : kErrorPathNotFound;
        }
        case ENOTDIR:
            return kErrorPathNotFound;
        case EACCES:
        case EPERM:
            return kErrorAccessDenied;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return kErrorNotReady;
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
            return kErrorBadNetworkPath;
        case EINVAL:
        case EILSEQ:
            return kErrorInvalidName;
        case EEXIST:
            return kErrorAlreadyExists;
        case ENAMETOOLONG:
            return kErrorNameTooLong;
        case EIO:
            return kErrorIoDevice;
        default:
            // An errno that reads as one of the codes above would be taken
            // for it.
            if (error == kErrorFileNotFound || error == kErrorPathNotFound || error == kErrorAccessDenied ||
                error == kErrorNotReady || error == kErrorBadNetworkPath || error == kErrorInvalidName) {
                return kErrorGeneralFailure;
            }
            return error;
    }
}

}  // namespace Core

// ---------------------------------------------------------------------------
// FileSpecBase

FileSpecBase::FileSpecBase(int32_t lengthLimit, int32_t secondLengthLimit)
    : fLengthLimit(lengthLimit), fSecondLengthLimit(secondLengthLimit) {}

FileSpecBase::~FileSpecBase() = default;

void FileSpecBase::RemoveExtension() {
    uni16string base;
    if (GetBaseName(base)) SetName(base);
}

void FileSpecBase::AppendToBaseName(const uni16string& text) {
    const uni16string name = NameText();
    const std::size_t dot = name.rfind(u'.');
    if (dot == uni16string::npos) {
        SetName(name + text);
        return;
    }
    uni16string base = name.substr(0, dot);
    const uni16string extension = name.substr(dot + 1);
    const std::size_t fixed = text.size() + 1 + extension.size();
    const std::size_t limit = fLengthLimit > 0 ? static_cast<std::size_t>(fLengthLimit) : 0;
    if (base.size() + fixed > limit) base.resize(fixed < limit ? limit - fixed : 0);
    SetName(base + text + u"." + extension);
}

void FileSpecBase::AppendToBaseName(const std::string& text) { AppendToBaseName(FromAnsi(text)); }

bool FileSpecBase::MoveToSibling(const uni16string& folder, bool create) {
    return MoveUp() && MoveDown(folder, create);
}

bool FileSpecBase::MoveToSibling(const std::string& folder, bool create) {
    return MoveToSibling(FromAnsi(folder), create);
}

bool FileSpecBase::SetLengthLimit(int32_t limit) {
    fLengthLimit = limit;
    return true;
}

bool FileSpecBase::SetSecondLengthLimit(int32_t limit) {
    fSecondLengthLimit = limit;
    return true;
}

bool FileSpecBase::GetName(uni16string& name) const {
    std::vector<char16_t> buffer(NameText().size() + 1, 0);
    const bool found = GetName(buffer.data(), static_cast<int32_t>(buffer.size()));
    name = found ? uni16string(buffer.data()) : uni16string();
    return found;
}

bool FileSpecBase::GetName(std::string& name) const {
    uni16string text;
    name.clear();
    if (!GetName(text)) return false;
    name = Uni16ToAnsi(text);
    return true;
}

bool FileSpecBase::GetFolderName(uni16string& name) const {
    std::vector<char16_t> buffer(kAbsolutePathLimit + 1, 0);
    const bool found = GetFolderName(buffer.data(), static_cast<int32_t>(buffer.size()));
    name = found ? uni16string(buffer.data()) : uni16string();
    return found;
}

bool FileSpecBase::GetFolderName(std::string& name) const {
    uni16string text;
    const bool found = GetFolderName(text);
    name = found ? Uni16ToAnsi(text) : std::string();
    return found;
}

bool FileSpecBase::SplitName(char16_t* extension, char16_t* base, int32_t size) const {
    if (size < 1) return false;
    extension[0] = 0;
    base[0] = 0;
    uni16string name;
    if (!GetName(name)) return false;
    const std::size_t dot = name.rfind(u'.');
    const uni16string stem = dot == uni16string::npos ? name : name.substr(0, dot);
    const uni16string tail = dot == uni16string::npos ? uni16string() : name.substr(dot + 1);
    if (!CopyOut(stem, base, size) || !CopyOut(tail, extension, size)) {
        extension[0] = 0;
        base[0] = 0;
        return false;
    }
    return true;
}

bool FileSpecBase::GetBaseName(uni16string& base) const {
    base.clear();
    uni16string name;
    if (!GetName(name)) return false;
    base = name.substr(0, name.rfind(u'.'));
    return true;
}

bool FileSpecBase::GetBaseName(char16_t* buffer, int32_t size) const {
    uni16string base;
    if (!GetBaseName(base)) {
        if (size > 0) buffer[0] = 0;
        return false;
    }
    return CopyOut(base, buffer, size);
}

bool FileSpecBase::GetExtension(uni16string& extension) const {
    extension.clear();
    uni16string name;
    if (!GetName(name)) return false;
    const std::size_t dot = name.rfind(u'.');
    if (dot != uni16string::npos) extension = name.substr(dot + 1);
    return true;
}

bool FileSpecBase::GetExtension(char16_t* buffer, int32_t size) const {
    uni16string extension;
    if (!GetExtension(extension)) {
        if (size > 0) buffer[0] = 0;
        return false;
    }
    return CopyOut(extension, buffer, size);
}

bool FileSpecBase::GetExtension(std::string& extension) const {
    uni16string text;
    const bool found = GetExtension(text);
    extension = Uni16ToAnsi(text);
    return found;
}

bool FileSpecBase::SetNameWithExtension(const uni16string& stem, const uni16string& extension, int32_t mode) {
    const std::size_t limit = fLengthLimit > 0 ? static_cast<std::size_t>(fLengthLimit) : 0;
    const uni16string candidate = stem + u"." + extension;
    if (candidate.size() <= limit) {
        SetName(candidate);
        return true;
    }
    if (mode == 1) {
        const std::size_t fixed = 1 + extension.size();
        if (fixed >= limit) return false;
        SetName(stem.substr(0, limit - fixed) + u"." + extension);
    } else if (mode == 2) {
        const std::size_t fixed = stem.size() + 1;
        SetName(fixed < limit ? stem + u"." + extension.substr(0, limit - fixed) : stem);
    }
    return false;
}

bool FileSpecBase::AddExtension(const uni16string& extension, int32_t mode) {
    uni16string name;
    if (!GetName(name)) return false;
    return SetNameWithExtension(name, WithoutQuotes(extension), mode);
}

bool FileSpecBase::AddExtension(const std::string& extension, int32_t mode) {
    return AddExtension(FromAnsi(extension), mode);
}

bool FileSpecBase::SetExtension(const uni16string& extension, bool force, int32_t mode) {
    uni16string name;
    if (!GetName(name)) return false;
    const std::size_t dot = name.rfind(u'.');
    if (dot == uni16string::npos && !force) return false;
    return SetNameWithExtension(name.substr(0, dot), WithoutQuotes(extension), mode);
}

bool FileSpecBase::SetExtension(const std::string& extension, bool force, int32_t mode) {
    return SetExtension(FromAnsi(extension), force, mode);
}

bool FileSpecBase::GetPath(char16_t* buffer, int32_t size) const {
    uni16string path;
    GetPath(path);
    return CopyOut(path, buffer, size);
}

bool FileSpecBase::GetPath(char* buffer, int32_t size) const {
    uni16string path;
    GetPath(path);
    if (path.size() >= static_cast<std::size_t>(size > 0 ? size : 0)) {
        if (size > 0) buffer[0] = 0;
        return false;
    }
    return CopyOut(path, buffer, size);
}

// ---------------------------------------------------------------------------
// FileSpec

FileSpec::FileSpec() : FileSpecBase(kFileLengthLimit, kFileLengthLimit) {}

FileSpec::FileSpec(const FileSpec& other)
    : FileSpecBase(other), fIsFolder(other.fIsFolder), fFolderPath(other.fFolderPath), fName(other.fName) {}

FileSpec& FileSpec::operator=(const FileSpec& other) {
    if (this != &other) {
        FileSpecBase::operator=(other);
        fIsFolder = other.fIsFolder;
        fFolderPath = other.fFolderPath;
        fName = other.fName;
        fLastError = 0;
    }
    return *this;
}

FileSpec::FileSpec(const uni16string& path) : FileSpec() { SetPath(path); }

FileSpec::FileSpec(const std::string& path) : FileSpec() { SetPath(FromAnsi(path)); }

FileSpec::~FileSpec() = default;

uni16string FileSpec::ComputeFullPath() const {
    if (!fFolderPath.empty() && fFolderPath.back() != kSeparator) return fFolderPath + u"/" + fName;
    return fFolderPath + fName;
}

void FileSpec::BecomeFolder() {
    if (!fName.empty()) {
        fFolderPath = ComputeFullPath();
        fName.clear();
    }
    fIsFolder = true;
}

void FileSpec::ClearName() { fName.clear(); }

void FileSpec::SetName(const uni16string& name) { fName = WithoutQuotes(name); }

void FileSpec::SetName(const std::string& name) { SetName(FromAnsi(name)); }

bool FileSpec::SetPath(const uni16string& given) {
    Clear();
    uni16string absolute;
    if (!AbsoluteForm(WithoutQuotes(given), absolute)) return false;
    if (absolute.back() == kSeparator) {
        if (absolute.size() > 1) absolute.pop_back();
        fFolderPath = absolute;
        fIsFolder = true;
    } else if (IsExistingFolder(absolute)) {
        fFolderPath = absolute;
        fIsFolder = true;
    } else {
        uni16string folder, name;
        if (!SplitPath(absolute, folder, name)) return false;
        const std::size_t colon = name.find(u':');
        if (colon != uni16string::npos && name.substr(colon) == u":AFP_Resource") return false;
        fFolderPath = folder;
        fName = name;
    }
    Refresh();
    return IsSet();
}

void FileSpec::Refresh() {
    fLastError = 0;
    fFullPath = ComputeFullPath();
    if (!IsSet()) {
        fLastError = kErrorPathNotFound;
        return;
    }
    ovplatform::FileInfo info;
    int error = 0;
    if (StatPath(fFullPath, info, error)) {
        if (info.isDirectory) BecomeFolder();
        return;
    }
    std::string bytes;
    PathBytes(fFullPath, bytes);
    fLastError = Core::PlatformErrorCode(error, bytes);
    switch (fLastError) {
        case kErrorPathNotFound:
        case kErrorAccessDenied:
        case kErrorNotReady:
        case kErrorBadNetworkPath:
        case kErrorInvalidName:
            Clear();
            break;
        default:
            break;
    }
}

bool FileSpec::MoveUp() {
    if (!IsSet()) return false;
    uni16string folder, last;
    if (!SplitPath(fFolderPath, folder, last)) return false;
    fFolderPath = folder;
    return true;
}

bool FileSpec::SetToFolder() {
    if (!IsSet()) return false;
    if (!fIsFolder) {
        fName.clear();
        fIsFolder = true;
    }
    return true;
}

bool FileSpec::MoveDown(const uni16string& given, bool create) {
    const uni16string folder = WithoutQuotes(given);
    if (folder.empty()) return true;
    if (!IsSet()) return false;
    fLastError = 0;
    if (!HasSubfolder(folder)) {
        if (!create) {
            Clear();
            return false;
        }
        std::string bytes;
        const uni16string longPath = MakeLongPath(fFolderPath, folder);
        const int error = PathBytes(longPath, bytes) ? ovplatform::MakeFolder(bytes, 0777) : EINVAL;
        // Another process may make the folder between the look and the
        // making: a folder that is there now serves as well.
        if (error != 0 && !(error == EEXIST && HasSubfolder(folder))) {
            fLastError = Core::PlatformErrorCode(error, bytes);
            Clear();
            return false;
        }
    }
    fFolderPath = MakeLongPath(fFolderPath, folder);
    return true;
}

bool FileSpec::MoveDown(const std::string& folder, bool create) { return MoveDown(FromAnsi(folder), create); }

bool FileSpec::SetFileName(const uni16string& given) {
    const uni16string name = WithoutQuotes(given);
    if (ValidateFileName(name) != 0) {
        Clear();
        return false;
    }
    Refresh();
    fName = name;
    fIsFolder = false;
    return true;
}

bool FileSpec::SetFileName(const std::string& name) { return SetFileName(FromAnsi(name)); }

bool FileSpec::IsSet() const { return !fFolderPath.empty() || !fName.empty(); }

void FileSpec::Clear() {
    fFolderPath.clear();
    fName.clear();
    fIsFolder = false;
}

bool FileSpec::Exists() {
    Refresh();
    return IsSet() && fLastError == 0;
}

bool FileSpec::HasSubfolder(const uni16string& name) {
    if (!IsSet() || name.empty()) return false;
    return IsExistingFolder(MakeLongPath(fFolderPath, WithoutQuotes(name)));
}

bool FileSpec::HasSubfolder(const std::string& name) { return HasSubfolder(FromAnsi(name)); }

bool FileSpec::IsFolder() {
    Refresh();
    return IsSet() && fIsFolder;
}

bool FileSpec::IsVisible() {
    if (!IsSet() || !Exists()) return true;
    uni16string name;
    if (fIsFolder) {
        GetFolderName(name);
    } else {
        GetName(name);
    }
    return !name.empty() && name[0] != u'.';
}

bool FileSpec::GetName(char16_t* buffer, int32_t size) const {
    if (fIsFolder || fName.empty()) {
        if (size > 0) buffer[0] = 0;
        return false;
    }
    return CopyOut(fName, buffer, size);
}

bool FileSpec::GetName(char* buffer, int32_t size) const {
    if (fIsFolder || fName.empty()) {
        if (size > 0) buffer[0] = 0;
        return false;
    }
    return CopyOut(fName, buffer, size);
}

bool FileSpec::GetFolderName(char16_t* buffer, int32_t size) const {
    if (size > 0) buffer[0] = 0;
    if (!IsSet()) return false;
    if (fIsFolder && !fName.empty()) return CopyOut(fName, buffer, size);
    uni16string folder, last;
    const uni16string name = SplitPath(fFolderPath, folder, last) ? last : fFolderPath;
    if (name.empty()) return false;
    return CopyOut(name, buffer, size);
}

bool FileSpec::GetFolderName(char* buffer, int32_t size) const {
    uni16string name;
    if (size > 0) buffer[0] = 0;
    if (!FileSpecBase::GetFolderName(name)) return false;
    return CopyOut(name, buffer, size);
}

void FileSpec::GetPath(uni16string& path) const { path = ComputeFullPath(); }

void FileSpec::GetPath(std::string& path) const { path = Core::Uni16ToUtf8String(ComputeFullPath()); }

const char16_t* FileSpec::GetFullPath() const {
    fFullPath = ComputeFullPath();
    return fFullPath.c_str();
}

const char* FileSpec::GetFullPathUtf8() const {
    fUtf8Path = Core::Uni16ToUtf8String(ComputeFullPath());
    return fUtf8Path.c_str();
}

bool FileSpec::IsRoot() const { return IsSet() && ComputeFullPath() == u"/"; }

bool FileSpec::IsUNC() const { return false; }

bool FileSpec::GetShareRoot(uni16string& root) const {
    root.clear();
    return false;
}

bool FileSpec::SetToNetworkShare(const uni16string&, const uni16string&, const FileSpecURL&) {
    Clear();
    return false;
}

bool FileSpec::SetToLocalShare(const uni16string&) {
    Clear();
    return false;
}

bool FileSpec::SetToLocalShare(const std::string&) {
    Clear();
    return false;
}

bool FileSpec::IsDirectory() { return IsFolder(); }

bool FileSpec::IsReadOnly() {
    ovplatform::FileInfo info;
    int error = 0;
    return StatPath(ComputeFullPath(), info, error) && (info.mode & 0222) == 0;
}

bool FileSpec::IsAlias() {
    std::string bytes;
    if (!PathBytes(ComputeFullPath(), bytes)) return false;
    // A folder's trailing "/" would make lstat follow the link.
    while (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
    ovplatform::FileInfo info;
    return ovplatform::GetFileInfo(bytes, false, info) == 0 && info.isSymlink;
}

bool FileSpec::operator==(const FileSpec& other) const {
    return fFolderPath == other.fFolderPath && fName == other.fName;
}

bool FileSpec::operator<(const FileSpec& other) const { return ComputeFullPath() < other.ComputeFullPath(); }

// ---------------------------------------------------------------------------
// Plain paths

int32_t ValidateFileName(const uni16string& name) {
    if (name.empty() || name.size() >= 256) return -1;
    // A zero unit is below 0x20 too, but answering it would read as
    // "valid"; the path would end there, so the name is no usable name.
    if (name.find(u'\0') != uni16string::npos) return -1;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i];
        if (unit == u':') {
            const uni16string rest = name.substr(i);
            if (StartsWith(rest, u":AFP_Resource") || StartsWith(rest, u":AFP_AfpInfo")) continue;
            return unit;
        }
        if (unit < 0x20 || unit == u'\\' || unit == u'|' || unit == u'"' || unit == u'*' || unit == u'/' ||
            unit == u'<' || unit == u'>' || unit == u'?') {
            return unit;
        }
    }
    if (name.find_first_not_of(u'.') == uni16string::npos) return u'.';
    if (name[0] == u'.') return 0;
    const uni16string stem = AsciiUpper(name.substr(0, name.find(u'.')));
    if (stem == u"CLOCK$") return -2;
    if (stem == u"AUX") return -3;
    if (stem == u"CON") return -4;
    if (stem == u"NUL") return -5;
    if (stem == u"PRN") return -6;
    if (stem.size() == 4 && stem[3] >= u'1' && stem[3] <= u'9') {
        const int32_t n = stem[3] - u'0';
        if (StartsWith(stem, u"COM")) return -6 - n;
        if (StartsWith(stem, u"LPT")) return -15 - n;
    }
    return 0;
}

bool SplitPath(const uni16string& path, uni16string& folder, uni16string& last) {
    folder = path;
    last.clear();
    if (path.size() <= 1) return false;
    const std::size_t slash = path.rfind(kSeparator, path.size() - 2);
    if (slash == uni16string::npos) return false;
    last = path.substr(slash + 1);
    if (!last.empty() && last.back() == kSeparator) last.pop_back();
    folder = slash == 0 ? uni16string(u"/") : path.substr(0, slash);
    return true;
}

uni16string MakeLongPath(const uni16string& folder, const uni16string& name) {
    if (!folder.empty() && folder.back() == kSeparator) return folder + name;
    return folder + u"/" + name;
}

uni16string UNCToLocalPath(const uni16string&) { return uni16string(); }

bool IsLocalShare(const uni16string&, const uni16string&) { return false; }

bool HostHasAddress(const std::string& host, const std::string& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return false;
    bool match = false;
    for (addrinfo* entry = found; entry && !match; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {0};
        const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) match = address == text;
    }
    ::freeaddrinfo(found);
    return match;
}

std::string GetHostName() {
    char name[256] = {0};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return "localhost";
    return name;
}

}  // namespace KvelSys

int32_t LocalPathOfUNC(const char* path, char* buffer, int32_t size, void*) {
    if (!path) return 2;
    if (!buffer || size < 1) return 3;
    buffer[0] = 0;
    return 1;
}
