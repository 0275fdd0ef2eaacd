#include "platform/PlatformRegistry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/PlatformFiles.h"

namespace ovplatform {

namespace {

const char kProductFolder[] = "/Ostrix Vudurudiz/registry";
const char kValuesFile[] = ".values";

// Access bits a reader may ask for: query, enumerate subkeys, notify, read
// control, the two registry-view flags, generic read and execute, and
// "maximum allowed" (which grants reading here).
constexpr uint32_t kReadableAccess = kRegistryKeyRead | 0x100u | 0x200u | 0x80000000u | 0x20000000u | 0x02000000u;

// Handles of open keys lie above the 32-bit range, where no predefined root is.
constexpr RegistryHandle kFirstKeyHandle = RegistryHandle(1) << 32;

struct Value {
    std::u16string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct OpenKey {
    std::string folder;  // empty: a root without a folder (no values)
    std::vector<Value> values;
};

struct Registry {
    std::mutex lock;
    std::string userStore;    // empty: the default place
    std::string systemStore;  // empty: the default place
    std::map<RegistryHandle, std::shared_ptr<const OpenKey>> keys;
    RegistryHandle next = kFirstKeyHandle;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

// --------------------------------------------------------------- text

// Unicode values of Windows-1252 bytes 0x80 to 0x9F; the five codes the
// code page leaves undefined map to the control of the same value.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252ToUnit(uint8_t byte) {
    return (byte >= 0x80 && byte < 0xA0) ? kCp1252High[byte - 0x80] : char16_t(byte);
}

uint8_t UnitToCp1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<uint8_t>(unit);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == unit) return static_cast<uint8_t>(0x80 + i);
    }
    return '?';
}

std::u16string Cp1252ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char c : text) out.push_back(Cp1252ToUnit(c));
    return out;
}

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char c : text) AppendUtf8(out, Cp1252ToUnit(c));
    return out;
}

// UTF-16 data (little-endian) to Windows-1252, a surrogate pair becoming one "?".
std::vector<uint8_t> Utf16DataToCp1252(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    out.reserve(data.size() / 2);
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < data.size()) {
            const char16_t low = static_cast<char16_t>(data[i + 2] | (data[i + 3] << 8));
            if (low >= 0xDC00 && low <= 0xDFFF) i += 2;
        }
        out.push_back(UnitToCp1252(unit));
    }
    return out;
}

char16_t FoldAscii(char16_t u) { return (u >= 'A' && u <= 'Z') ? char16_t(u + 32) : u; }

bool SameName(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

bool SameFolderName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// ----------------------------------------------------------- key paths

// Splits a key path into UTF-8 folder names, or answers why it names no key.
uint32_t SplitKeyPath(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    if (path.empty()) return kRegistrySuccess;
    if (path.find('\0') != std::string::npos) return kRegistryBadPathName;
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('\\', start);
        parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (parts.size() > 1 && parts.back().empty()) parts.pop_back();
    bool storable = true;
    for (const std::string& part : parts) {
        if (part.empty() || part == "." || part == "..") return kRegistryBadPathName;
        std::string name = Cp1252ToUtf8(part);
        if (name.find('/') != std::string::npos || name.size() > 255 || SameFolderName(name, kValuesFile))
            storable = false;
        names.push_back(std::move(name));
    }
    return storable ? kRegistrySuccess : kRegistryNotFound;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The subfolder of `folder` called `name`, ignoring the case of ASCII
// letters (an exact match first; among several others the smallest name).
bool FindSubfolder(const std::string& folder, const std::string& name, std::string& found) {
    const std::string exact = folder + "/" + name;
    if (IsFolder(exact)) {
        found = exact;
        return true;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..") continue;
        if (SameFolderName(entryName, name)) matches.push_back(entryName);
    }
    ::closedir(dir);
    std::sort(matches.begin(), matches.end());
    for (const std::string& match : matches) {
        const std::string candidate = folder + "/" + match;
        if (IsFolder(candidate)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

bool ResolveKey(const std::string& base, const std::vector<std::string>& names, std::string& folder) {
    if (base.empty() || !IsFolder(base)) return false;
    std::string current = base;
    for (const std::string& name : names) {
        std::string next;
        if (!FindSubfolder(current, name, next)) return false;
        current = std::move(next);
    }
    folder = std::move(current);
    return true;
}

// ------------------------------------------------------- the values file

class LineParser {
public:
    LineParser(const char* begin, const char* end) : fPos(begin), fEnd(end) {}

    void SkipBlanks() {
        while (fPos < fEnd && (*fPos == ' ' || *fPos == '\t')) ++fPos;
    }
    bool AtEnd() const { return fPos >= fEnd; }
    bool Take(char c) {
        if (fPos < fEnd && *fPos == c) {
            ++fPos;
            return true;
        }
        return false;
    }

    std::string Word() {
        const char* start = fPos;
        while (fPos < fEnd && ((*fPos >= 'a' && *fPos <= 'z') || *fPos == '-')) ++fPos;
        return std::string(start, fPos);
    }

    // A quoted text in UTF-8 with escapes, as UTF-16 without zero units.
    bool Quoted(std::u16string& out) {
        out.clear();
        if (!Take('"')) return false;
        while (fPos < fEnd) {
            const unsigned char c = static_cast<unsigned char>(*fPos);
            if (c == '"') {
                ++fPos;
                return true;
            }
            if (c == '\\') {
                if (++fPos >= fEnd) return false;
                const char e = *fPos++;
                switch (e) {
                    case '\\': out.push_back(u'\\'); break;
                    case '"': out.push_back(u'"'); break;
                    case 'n': out.push_back(u'\n'); break;
                    case 'r': out.push_back(u'\r'); break;
                    case 't': out.push_back(u'\t'); break;
                    case 'u': {
                        uint32_t unit = 0;
                        for (int i = 0; i < 4; ++i) {
                            int digit;
                            if (fPos >= fEnd || (digit = HexDigit(*fPos)) < 0) return false;
                            unit = unit * 16 + static_cast<uint32_t>(digit);
                            ++fPos;
                        }
                        if (unit == 0) return false;
                        out.push_back(static_cast<char16_t>(unit));
                        break;
                    }
                    default:
                        return false;
                }
                continue;
            }
            if (c < 0x20 && c != '\t') return false;
            uint32_t code;
            if (!DecodeUtf8(code)) return false;
            if (code >= 0x10000) {
                code -= 0x10000;
                out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
            } else {
                out.push_back(static_cast<char16_t>(code));
            }
        }
        return false;
    }

    // Decimal or 0x-hexadecimal, at most `max`.
    bool Number(uint64_t max, uint64_t& value) {
        value = 0;
        int base = 10;
        if (fEnd - fPos >= 2 && fPos[0] == '0' && (fPos[1] == 'x' || fPos[1] == 'X')) {
            base = 16;
            fPos += 2;
        }
        const char* start = fPos;
        while (fPos < fEnd) {
            const int digit = base == 16 ? HexDigit(*fPos) : (*fPos >= '0' && *fPos <= '9' ? *fPos - '0' : -1);
            if (digit < 0) break;
            if (value > (max - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) return false;
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
            ++fPos;
        }
        return fPos > start;
    }

    // Hexadecimal bytes, blanks allowed between pairs, up to the line's end.
    bool HexBytes(std::vector<uint8_t>& out) {
        for (;;) {
            SkipBlanks();
            if (AtEnd()) return true;
            if (fEnd - fPos < 2) return false;
            const int high = HexDigit(fPos[0]);
            const int low = HexDigit(fPos[1]);
            if (high < 0 || low < 0) return false;
            out.push_back(static_cast<uint8_t>(high * 16 + low));
            fPos += 2;
        }
    }

private:
    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // One code point of well-formed UTF-8 (no overlong forms or surrogates).
    bool DecodeUtf8(uint32_t& code) {
        const unsigned char c = static_cast<unsigned char>(*fPos);
        int more;
        uint32_t min;
        if (c < 0x80) {
            code = c;
            ++fPos;
            return true;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F, more = 1, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F, more = 2, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07, more = 3, min = 0x10000;
        } else {
            return false;
        }
        if (fEnd - fPos <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const unsigned char next = static_cast<unsigned char>(fPos[i]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        fPos += more + 1;
        return true;
    }

    const char* fPos;
    const char* fEnd;
};

void AppendUnits(std::vector<uint8_t>& data, const std::u16string& text) {
    for (char16_t unit : text) {
        data.push_back(static_cast<uint8_t>(unit & 0xFF));
        data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    data.push_back(0);
    data.push_back(0);
}

void AppendLittleEndian(std::vector<uint8_t>& data, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One value line; false when it does not follow the form.
bool ParseValueLine(const char* begin, const char* end, Value& value) {
    LineParser line(begin, end);
    line.SkipBlanks();
    if (!line.Quoted(value.name) || value.name.size() > kRegistryMaxValueName) return false;
    line.SkipBlanks();
    if (!line.Take('=')) return false;
    line.SkipBlanks();
    const std::string type = line.Word();
    line.SkipBlanks();
    std::u16string text;
    uint64_t number;
    if (type == "string" || type == "expand-string") {
        if (!line.Quoted(text)) return false;
        value.type = type == "string" ? kRegistryTypeString : kRegistryTypeExpandString;
        AppendUnits(value.data, text);
    } else if (type == "multi-string") {
        value.type = kRegistryTypeMultiString;
        while (!line.AtEnd()) {
            if (!line.Quoted(text) || text.empty()) return false;
            AppendUnits(value.data, text);
            line.SkipBlanks();
        }
        value.data.push_back(0);
        value.data.push_back(0);
    } else if (type == "dword") {
        if (!line.Number(0xFFFFFFFFu, number)) return false;
        value.type = kRegistryTypeDword;
        AppendLittleEndian(value.data, number, 4);
    } else if (type == "qword") {
        if (!line.Number(~uint64_t(0), number)) return false;
        value.type = kRegistryTypeQword;
        AppendLittleEndian(value.data, number, 8);
    } else if (type == "binary" || type == "none") {
        if (!line.HexBytes(value.data)) return false;
        value.type = type == "binary" ? kRegistryTypeBinary : kRegistryTypeNone;
    } else {
        return false;
    }
    line.SkipBlanks();
    return line.AtEnd();
}

void ParseValues(const std::string& text, std::vector<Value>& values) {
    size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
        size_t first = start;
        while (first < lineEnd && (text[first] == ' ' || text[first] == '\t')) ++first;
        if (first < lineEnd && text[first] != '#') {
            Value value;
            if (ParseValueLine(text.data() + first, text.data() + lineEnd, value)) {
                const bool known = std::any_of(values.begin(), values.end(),
                                               [&](const Value& v) { return SameName(v.name, value.name); });
                if (!known) values.push_back(std::move(value));
            }
        }
        start = end + 1;
    }
}

uint32_t ReadValues(const std::string& folder, std::vector<Value>& values) {
    values.clear();
    if (folder.empty()) return kRegistrySuccess;
    const std::string path = folder + "/" + kValuesFile;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return kRegistrySuccess;
        return errno == EACCES ? kRegistryAccessDenied : kRegistryCorrupt;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kRegistryMaxValuesFile)) {
        ::close(fd);
        return kRegistryCorrupt;
    }
    // Read to the end, stopping once past the limit, so that a file that
    // grew since fstat is caught too.
    std::string text;
    char chunk[65536];
    size_t done = 0;
    while (done <= kRegistryMaxValuesFile) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return kRegistryCorrupt;
        }
        if (n == 0) break;
        text.append(chunk, static_cast<size_t>(n));
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > kRegistryMaxValuesFile) return kRegistryCorrupt;
    ParseValues(text, values);
    return kRegistrySuccess;
}

// ------------------------------------------------------------- handles

// The folder of a root in a store; empty (no folder) when the store has no
// place, as for a user without a home folder.
std::string RootFolder(const std::string& chosen, ShellFolder folder, const char* root) {
    std::string store = chosen;
    if (store.empty()) {
        std::string base;
        if (GetShellFolder(folder, false, base) != 0 || base.empty()) return std::string();
        store = base + kProductFolder;
    }
    return store + "/" + root;
}

// The folders of a predefined root, in the order they are searched; false
// for a handle that is no predefined root.
bool RootFolders(RegistryHandle root, std::vector<std::string>& folders) {
    std::string user, system;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        user = registry.userStore;
        system = registry.systemStore;
    }
    folders.clear();
    switch (root) {
        case kRegistryClassesRoot:
            folders.push_back(RootFolder(user, ShellFolder::UserData, "HKEY_CLASSES_ROOT"));
            folders.push_back(RootFolder(system, ShellFolder::CommonData, "HKEY_CLASSES_ROOT"));
            return true;
        case kRegistryCurrentUser:
            folders.push_back(RootFolder(user, ShellFolder::UserData, "HKEY_CURRENT_USER"));
            return true;
        case kRegistryLocalMachine:
            folders.push_back(RootFolder(system, ShellFolder::CommonData, "HKEY_LOCAL_MACHINE"));
            return true;
        default:
            return false;
    }
}

std::shared_ptr<const OpenKey> FindOpenKey(RegistryHandle handle) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    const auto it = registry.keys.find(handle);
    return it == registry.keys.end() ? nullptr : it->second;
}

// The key a handle stands for: an open key, or a predefined root opened for the call.
uint32_t KeyOf(RegistryHandle handle, std::shared_ptr<const OpenKey>& key) {
    key = FindOpenKey(handle);
    if (key) return kRegistrySuccess;
    RegistryHandle opened;
    const uint32_t result = OpenRegistryKey(handle, std::string(), kRegistryKeyRead, opened);
    if (result != kRegistrySuccess) return result;
    key = FindOpenKey(opened);
    CloseRegistryKey(opened);
    return key ? kRegistrySuccess : kRegistryInvalidHandle;
}

}  // namespace

uint32_t OpenRegistryKey(RegistryHandle parent, const std::string& path, uint32_t access, RegistryHandle& key) {
    std::vector<std::string> bases;
    const bool isRoot = RootFolders(parent, bases);
    if (!isRoot) {
        const std::shared_ptr<const OpenKey> open = FindOpenKey(parent);
        if (!open) return kRegistryInvalidHandle;
        bases.push_back(open->folder);
    }
    std::vector<std::string> names;
    const uint32_t split = SplitKeyPath(path, names);
    if (split != kRegistrySuccess) return split;

    auto opened = std::make_shared<OpenKey>();
    bool found = false;
    for (const std::string& base : bases) {
        if (ResolveKey(base, names, opened->folder)) {
            found = true;
            break;
        }
    }
    // A predefined root is there even when its folder is not.
    if (!found && !(isRoot && names.empty())) return kRegistryNotFound;
    if ((access & ~kReadableAccess) != 0) return kRegistryAccessDenied;
    const uint32_t read = ReadValues(opened->folder, opened->values);
    if (read != kRegistrySuccess) return read;

    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    key = registry.next++;
    registry.keys[key] = std::move(opened);
    return kRegistrySuccess;
}

uint32_t CloseRegistryKey(RegistryHandle key) {
    std::vector<std::string> unused;
    if (RootFolders(key, unused)) return kRegistrySuccess;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.keys.erase(key) == 1 ? kRegistrySuccess : kRegistryInvalidHandle;
}

uint32_t QueryRegistryValue(RegistryHandle handle, const std::string& name, uint32_t* type, uint8_t* data,
                            uint32_t* size) {
    if (data && !size) return kRegistryInvalidParameter;
    std::shared_ptr<const OpenKey> key;
    const uint32_t result = KeyOf(handle, key);
    if (result != kRegistrySuccess) return result;
    const std::u16string wanted = Cp1252ToUtf16(name);
    const auto it = std::find_if(key->values.begin(), key->values.end(),
                                 [&](const Value& v) { return SameName(v.name, wanted); });
    if (it == key->values.end()) return kRegistryNotFound;
    const bool text = it->type == kRegistryTypeString || it->type == kRegistryTypeExpandString ||
                      it->type == kRegistryTypeMultiString;
    const std::vector<uint8_t> bytes = text ? Utf16DataToCp1252(it->data) : it->data;
    const uint32_t needed = static_cast<uint32_t>(bytes.size());
    if (type) *type = it->type;
    if (!data) {
        if (size) *size = needed;
        return kRegistrySuccess;
    }
    if (*size < needed) {
        *size = needed;
        return kRegistryMoreData;
    }
    if (needed > 0) std::memcpy(data, bytes.data(), needed);
    *size = needed;
    return kRegistrySuccess;
}

uint32_t EnumRegistryValue(RegistryHandle handle, uint32_t index, char16_t* name, uint32_t* nameLength,
                           uint32_t* type, uint8_t* data, uint32_t* size) {
    if (!name || !nameLength || (data && !size)) return kRegistryInvalidParameter;
    std::shared_ptr<const OpenKey> key;
    const uint32_t result = KeyOf(handle, key);
    if (result != kRegistrySuccess) return result;
    if (index >= key->values.size()) return kRegistryNoMoreItems;
    const Value& value = key->values[index];
    bool more = false;
    const uint32_t nameUnits = static_cast<uint32_t>(value.name.size());
    if (*nameLength > nameUnits) {
        std::copy(value.name.begin(), value.name.end(), name);
        name[nameUnits] = 0;
    } else {
        more = true;
    }
    *nameLength = nameUnits;
    if (type) *type = value.type;
    const uint32_t needed = static_cast<uint32_t>(value.data.size());
    if (data) {
        if (*size >= needed) {
            if (needed > 0) std::memcpy(data, value.data.data(), needed);
        } else {
            more = true;
        }
    }
    if (size) *size = needed;
    return more ? kRegistryMoreData : kRegistrySuccess;
}

void SetRegistryStoreFolders(const std::string& userStore, const std::string& systemStore) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.userStore = userStore;
    registry.systemStore = systemStore;
}

}  // namespace ovplatform
