#include "PlatformProcText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ovplatform {
namespace proctext {

int ReadBounded(const std::string& path, size_t limit, std::string& text, bool& complete) {
    text.clear();
    complete = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    // One byte more than the limit tells a full file from a longer one.
    text.resize(limit + 1);
    size_t done = 0;
    int error = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, &text[done], text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (error != 0) {
        text.clear();
        return error;
    }
    complete = done <= limit;
    text.resize(complete ? done : limit);
    return 0;
}

bool ParseUnsigned(const char* begin, const char* end, uint64_t max, uint64_t& value) {
    if (begin == end) return false;
    uint64_t v = 0;
    for (const char* p = begin; p != end; ++p) {
        if (*p < '0' || *p > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(*p - '0');
        if (v > (max - digit) / 10) return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

bool FieldOfLine(const std::string& text, const char* key, std::string& value) {
    const size_t keyLength = std::strlen(key);
    size_t line = 0;
    while (line < text.size()) {
        size_t end = text.find('\n', line);
        if (end == std::string::npos) end = text.size();
        if (end - line > keyLength && text.compare(line, keyLength, key) == 0) {
            size_t p = line + keyLength;
            while (p < end && (text[p] == ' ' || text[p] == '\t')) ++p;
            if (p < end && text[p] == ':') {
                ++p;
                while (p < end && (text[p] == ' ' || text[p] == '\t')) ++p;
                size_t q = end;
                while (q > p && (text[q - 1] == ' ' || text[q - 1] == '\t' || text[q - 1] == '\r')) --q;
                value.assign(text, p, q - p);
                return true;
            }
        }
        line = end + 1;
    }
    return false;
}

}  // namespace proctext
}  // namespace ovplatform
