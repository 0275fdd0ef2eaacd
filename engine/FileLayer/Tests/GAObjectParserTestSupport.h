#pragma once
// Helpers of the object parser's tests: inputs for the scanner and the
// parser, a canonical text of parsed objects, and what the comparison with
// qpdf needs (running a tool, a lenient reader of its JSON, base64).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GAObjectScanner.h"
#include "GAObjectScannerInput.h"
#include "GInStream.h"
#include "NativeDocTestSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

class GAObjectImp;

namespace parsertest {

// Scanner input over a string, handed out in pieces of `piece` bytes, so
// that tokens straddle the refills of the scanner's buffer.
class StringInput : public GAObjectScannerInput {
public:
    StringInput(std::string bytes, int32_t piece) : fBytes(std::move(bytes)), fPiece(piece) {}
    int32_t ReadInput(uint8_t* destination, int32_t maximum) override;

private:
    std::string fBytes;
    size_t fPosition = 0;
    int32_t fPiece;
};

// The tokens of `text` up to and including the first LEXEOF, LEXERROR or
// STREAMLIT,
// each as a short text: "INT 12", "REF 0", "OBJ 0", "REAL -0.5",
// "STREAM 8", "STR (a)", "HEX <41>", "NAME /A", or the kind alone.
std::vector<std::string> Tokens(const std::string& text, int32_t piece = 8192);

// Input stream over bytes that are produced on demand: `prefix`, then
// `fill` repeated without end. Counts the bytes it delivered.
class EndlessInStream : public GInStream {
public:
    EndlessInStream(std::string prefix, char fill) : fPrefix(std::move(prefix)), fFill(fill) {}
    GInStream* Clone() override;
    int32_t Read(GBuffer& out, int32_t max) override;
    void Rewind() override { fPosition = 0; }
    int64_t Delivered() const { return fPosition; }

private:
    std::string fPrefix;
    char fFill;
    int64_t fPosition = 0;
};

// Canonical text of an object: null, true, 12, -0.5, /Name (bytes outside
// printable ASCII as #xx), (literal) or <hex>, [a b], <</A 1 /B 2>> with the
// keys sorted, 12 0 R, and a stream as its dictionary followed by
// " stream". An indirect object is prefixed with "12 0 obj ".
std::string Render(const GAObjectImp* object);

// The raw bytes of a parsed stream, as its data source delivers them, at
// most `limit` of them.
std::string StreamBytes(const GAObjectImp* stream, int64_t limit);

// Parses `text` with the process-wide parser; the caller owns the result.
GAObjectImp* ParseText(const std::string& text);
// Parses and renders; a failure gives "error <id>".
std::string ParseAndRender(const std::string& text);

// Starts the object layer with the file layer's parser installed.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// ---------------------------------------------------------------------------
// Tools and files

// Runs a program (no shell) with its standard output in `outputPath`;
// standard error is dropped. Returns the exit status, or -1 when it could
// not be started.
int RunTool(const std::vector<std::string>& args, const std::string& outputPath);
// Whether `name` is a program on the search path.
using ovtest::HaveTool;
using doctest::ReadFile;

using Json = ovtest::Json;
using ovtest::ParseJson;
std::string Base64Decode(const std::string& text);

// Compares a parsed object with qpdf's JSON of the same value; on a
// difference returns false and says where in `why`.
bool SameAsQpdf(const GAObjectImp* object, const Json& value, std::string& why);

}  // namespace parsertest
