#pragma once
// Base64 (RFC 4648, with "=" padding, no line breaks) of the version-2
// history's inline data.
#include <string>

namespace VP2 {

std::string EncodeBase64(const std::string& bytes);
// False, and empty bytes, when the text is not base64 (white space is
// skipped; a length that is no multiple of four counts as malformed).
bool DecodeBase64(const std::string& text, std::string& bytes);

}  // namespace VP2
