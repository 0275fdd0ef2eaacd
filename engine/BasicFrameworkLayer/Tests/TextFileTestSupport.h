#pragma once
// Helpers for the tests of the engine's text files: UTF-8 texts and paths,
// the raw bytes of a file, and a text in the form the engine writes it.
#include <fstream>
#include <iterator>
#include <string>

#include "GBuffer.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "StringTestSupport.h"

namespace textfiletest {

using strtest::Utf8;

inline GString U(const char* utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

inline GPathName Path(const std::string& text) {
    GPathName path;
    path.SetFromPlatform(GString(text, GUTF8Encoding::Instance()));
    return path;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A UTF-8 text as the engine writes its text files: UTF-16 LE with the mark
// FF FE, every LF turned into CR LF.
inline std::string EngineText(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    GBuffer units;
    GString(crlf, GUTF8Encoding::Instance()).ConvertTo(units, GUnicodeEncoding::Instance());
    return std::string("\xFF\xFE") + std::string(reinterpret_cast<const char*>(units.Data()), units.Length());
}

}  // namespace textfiletest
