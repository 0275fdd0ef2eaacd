/*
 * Turns a network path that names a share of this machine into the path of the shared folder plus
 * the rest. Both entry points check their arguments, run the same parser and share lookup on
 * 16-bit text, and hand the result over in the caller's buffer or a new one; the narrow one
 * converts before and after. The first failing step decides the code, and the buffer is written
 * only once the path has resolved.
 */
#include "LocalSharePaths.h"

#include <cstring>
#include <new>
#include <string>

#include "FileSpec.h"
#include "NetworkURLs.h"
#include "Uni16Conversions.h"
#include "Uni16String.h"

namespace KvelSys {

const char16_t kLongPathPrefix[] = u"\\\\?\\";

namespace {

// The system error of a share name the machine does not share.
constexpr uint32_t kShareNotFound = 2310;

char16_t UpperAscii(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

// Host and share names compare without regard to (ASCII) case.
bool StartsWithIgnoringCase(const uni16string& text, std::size_t at, const std::string& prefix) {
    if (at + prefix.size() > text.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (UpperAscii(text[at + k]) != UpperAscii(static_cast<unsigned char>(prefix[k]))) return false;
    return true;
}

bool SameIgnoringCase(const uni16string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithIgnoringCase(a, 0, b);
}

// Asked once and kept for the life of the process; an empty answer is kept too.
const std::string& MachineName() {
    static const std::string name = GetHostName();
    return name;
}

// Either the result text or a code other than 0.
int32_t Resolve(const uni16string& path, uni16string& result, uint32_t& systemError) {
    if (path.empty()) return 3;
    // A device path such as \\.\x is reported as not a share, just like a path without the two
    // leading backslashes.
    if (path.size() < 2 || path[0] != u'\\' || path[1] != u'\\' || (path.size() > 2 && path[2] == u'.')) return 1;
    std::size_t server = 2;
    bool longForm = false;
    if (path.size() > 2 && path[2] == u'?') {
        if (path.size() < 4 || path[3] != u'\\') return 4;
        if (!StartsWithIgnoringCase(path, 4, "UNC\\")) return 1;
        longForm = true;
        // The server name starts after \\?\UNC\, which is 4 + 4 = 8 units long.
        server = 8;
    }
    const std::size_t serverEnd = path.find(u'\\', server);
    if (serverEnd == uni16string::npos) return 4;
    const std::string& machine = MachineName();
    if (machine.empty()) return 5;
    if (!SameIgnoringCase(path.substr(server, serverEnd - server), machine)) return 1;
    const std::size_t shareStart = serverEnd + 1;
    const std::size_t shareEnd = path.find(u'\\', shareStart);
    if (shareEnd == uni16string::npos) return 4;
    const uni16string share = path.substr(shareStart, shareEnd - shareStart);
    // These names stand for no folder, so they bypass the share table: \\host\pipe\x becomes
    // \\.\pipe\x, and \\?\UNC\host\pipe\x becomes \\?\pipe\x.
    if (StartsWithIgnoringCase(share, 0, "PIPE") || StartsWithIgnoringCase(share, 0, "MAILSLOT")) {
        result = (longForm ? uni16string(kLongPathPrefix) : uni16string(u"\\\\.\\")) + path.substr(shareStart);
        return 0;
    }
    FileSpec folder;
    if (!LocalFolderOfShare(share, folder)) {
        systemError = kShareNotFound;
        return 6;
    }
    // A local path has no long form on this platform, and "/" separates.
    uni16string local;
    if (!Core::Utf8ToUni16String(folder.GetFullPathUtf8(), local)) return 10;
    uni16string rest = path.substr(shareEnd + 1);
    for (char16_t& unit : rest)
        if (unit == u'\\') unit = u'/';
    // Adds the joining "/" unless the folder already ends in one, as the root does. With docs
    // shared from /srv/docs, \\host\docs\a\b.txt gives /srv/docs/a/b.txt.
    if (local.empty() || local.back() != u'/') local.push_back(u'/');
    result = local + rest;
    return 0;
}

template <typename Unit>
int32_t Deliver(const std::basic_string<Unit>& text, Unit** buffer, uint32_t* size) {
    // Counts the terminator: a result of 3 characters needs 4. The sum is 64 bits wide so that it
    // can be compared with the 32-bit limit.
    const uint64_t needed = text.size() + 1;
    if (needed > UINT32_MAX) return 9;
    if (*buffer) {
        if (*size < needed) {
            *size = static_cast<uint32_t>(needed);
            return 8;
        }
    } else {
        *buffer = new (std::nothrow) Unit[needed];
        if (!*buffer) return 9;
    }
    std::memcpy(*buffer, text.c_str(), needed * sizeof(Unit));
    *size = static_cast<uint32_t>(needed);
    return 0;
}

}  // namespace

int32_t ResolveLocalSharePathW(const char16_t* path, char16_t** buffer, uint32_t* size, uint32_t* systemError) {
    if (!buffer || !size || !systemError) return 2;
    *systemError = 0;
    if (!path) return 3;
    uni16string result;
    const int32_t code = Resolve(uni16string(path), result, *systemError);
    if (code != 0) return code;
    const std::u16string text(result.begin(), result.end());
    return Deliver(text, buffer, size);
}

int32_t ResolveLocalSharePath(const char* path, char** buffer, uint32_t* size, uint32_t* systemError) {
    if (!buffer || !size || !systemError) return 2;
    *systemError = 0;
    if (!path || !*path) return 3;
    const uni16string wide = AnsiStringToUni16(path);
    // The path was not empty, so an empty text here means that it did not convert.
    if (wide.empty()) return 10;
    uni16string result;
    const int32_t code = Resolve(wide, result, *systemError);
    if (code != 0) return code;
    const std::string text = Uni16ToAnsi(result);
    if (text.empty()) return 10;
    return Deliver(text, buffer, size);
}

// Matches the new[] in Deliver; a buffer that the caller supplied must not come here.
void ReleaseLocalSharePath(char16_t* buffer) { delete[] buffer; }

void ReleaseLocalSharePath(char* buffer) { delete[] buffer; }

}  // namespace KvelSys
