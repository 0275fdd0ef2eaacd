#pragma once
// Bounded reading of the small text files of /proc and strict number parsing,
// shared by the system-information sources.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ovplatform {
namespace proctext {

// Room for the whole of /proc/<pid>/status and of a session id file.
constexpr size_t kStatusLimit = 16 * 1024;
constexpr size_t kSessionIdLimit = 32;

// Reads at most `limit` bytes of the file. Answers 0 or the errno of the
// failing call; `complete` is false when the file holds more than `limit`
// bytes (the text then holds the first `limit`).
int ReadBounded(const std::string& path, size_t limit, std::string& text, bool& complete);

// Decimal digits only, no sign, no overflow past `max`.
bool ParseUnsigned(const char* begin, const char* end, uint64_t max, uint64_t& value);

// The value after "key:" on the line that starts with it, white space
// trimmed; false when there is no such line.
bool FieldOfLine(const std::string& text, const char* key, std::string& value);

}  // namespace proctext
}  // namespace ovplatform
