#pragma once
// Helpers of the security handler's tests: running qpdf, reading its JSON
// description of a file into in-memory objects, and hex text.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAObject.h"
#include "GBuffer.h"
#include "ObjectLayerTestSupport.h"
#include "OvJson.h"

namespace sectest {

// ---------------------------------------------------------------------------
// Bytes and files

std::string ToHex(const GBuffer& bytes);
// Throws std::runtime_error for text that is not pairs of hex digits.
GBuffer FromHex(const std::string& hex);
using objtest::Bytes;
using objtest::Str;

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// ---------------------------------------------------------------------------
// Programs

// The program's path found in PATH, or empty.
std::string FindTool(const std::string& name);
// Runs a program with an argument vector (never a shell), its standard
// output into `output` when given. Its exit status, or -1.
int RunTool(const std::vector<std::string>& args, const std::string& output = std::string());

// ---------------------------------------------------------------------------
// JSON, as far as qpdf writes it

using Json = ovtest::Json;
using ovtest::ParseJson;

// The value as an in-memory object of `doc`: objects become dictionaries
// (keys "/Name"), arrays arrays, "/Name" names, "b:hex" and ASCII "u:text"
// strings strings. References ("n g R") cannot be followed: std::runtime_error.
GAObject ToObject(const GADoc& doc, const Json& value);

// ---------------------------------------------------------------------------
// What qpdf tells about an encrypted file, read with one password.

class QpdfView {
public:
    QpdfView(const std::string& qpdf, const std::string& path, const std::string& password,
             const std::string& scratch);

    // The whole JSON description (key "qpdf"): the trailer and the objects.
    const Json& Objects() const { return fObjects; }
    // The value of "obj:<number> 0 R", or of "trailer".
    const Json& Object(const std::string& name) const;
    // The number of a reference "n g R".
    static int ReferencedNumber(const Json& reference);
    // The "encrypt" part's "parameters".
    const Json& EncryptParameters() const { return fEncrypt.At("encrypt").At("parameters"); }
    // The file key in hex as qpdf derives it.
    const std::string& KeyHex() const { return fKeyHex; }
    // The first element of the trailer's ID.
    GBuffer FirstID() const;
    // The number of the first page's first content stream.
    int FirstContentStream() const;
    // File offsets of the objects (by number) written uncompressed.
    const std::map<int, long long>& Offsets() const { return fOffsets; }
    // The stream data of the object as stored in the file (still encrypted).
    std::string StoredStreamData(int number) const;
    // The stream data qpdf gives after decryption (filters not undone).
    std::string DecryptedStreamData(int number) const;

private:
    std::string Run(std::vector<std::string> args) const;

    std::string fQpdf;
    std::string fPath;
    std::string fPassword;
    std::string fScratch;
    std::string fFile;
    Json fObjects;
    Json fEncrypt;
    std::string fKeyHex;
    std::map<int, long long> fOffsets;
};

}  // namespace sectest
