#pragma once
// Helpers of the repair-scan tests: a PDF file held in memory that counts
// what it is asked to read and may hand its bytes out in small pieces, the
// scan loop a repair runs over a file, and the cross-reference listing of
// the qpdf tool as the oracle of where a file's objects stand.
#include <cstdint>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAPDFFile.h"
#include "GBuffer.h"
#include "GPathName.h"
#include "NativeDocTestSupport.h"

class GAObjectChecker;

namespace filescantest {

using nativetest::Bytes;

class MemoryFile : public GAPDFFile {
public:
    // `piece`: the most bytes one Read delivers.
    explicit MemoryFile(std::string bytes, int32_t piece = 0x7FFFFFFF);

    GInStream* OpenInputStream(int64_t offset) override;
    int64_t GetLength() override { return static_cast<int64_t>(fBytes.size()); }
    int64_t GetPosition() override { return fPosition; }
    bool Seek(int64_t offset) override {
        fPosition = offset;
        return true;
    }
    int32_t Read(GBuffer& out, int32_t maximum) override;
    int32_t Write(const GBuffer& data) override;
    const GPathName& PathName() const override { return fPath; }

    const std::string& Contents() const { return fBytes; }

    int64_t bytesRead = 0;
    int64_t reads = 0;

private:
    std::string fBytes;
    int32_t fPiece;
    int64_t fPosition = 0;
    GPathName fPath;
};

// One anchor met by a scan.
struct Found {
    int32_t code = 0;
    int64_t position = 0;
    int32_t number = 0;
    int32_t generation = 0;
    int64_t startXRef = 0;
    // Object headers and trailers checked by a repair-like scan.
    bool checked = false;
    int32_t firstKind = 0;
    int32_t flags = 0;
    int64_t end = 0;
};

// Every anchor from the header to the end of the file, with nothing
// skipped.
std::vector<Found> ScanAll(GAPDFFile& file);

// The loop a repair runs: each object header and trailer is checked where
// the scanner left off, and the scanner moves past every object found
// complete. With stopOnInvalid the loop ends at the first invalid body,
// as the repair does.
std::vector<Found> ScanLikeRepair(GAPDFFile& file, GAObjectChecker& checker, bool stopOnInvalid);

// The bytes of a file; empty when it cannot be read.
using doctest::ReadFile;

// Where a program lives on PATH; empty when absent.
std::string FindTool(const std::string& name);

// Runs a program with an argument vector (never through a shell) and
// returns what it wrote on its standard output; false when it could not
// run or exited with a failure.
bool RunTool(const std::vector<std::string>& args, std::string& output);

// An object stored outside object streams, as the qpdf tool lists it.
struct XRefEntry {
    int32_t number = 0;
    int32_t generation = 0;
    int64_t offset = 0;
};

// The uncompressed entries of a "qpdf --show-xref" listing.
std::vector<XRefEntry> ParseShowXRef(const std::string& listing);

// The PDF files of the corpus, sorted; empty when it is not here.
std::vector<std::string> CorpusPDFs();

}  // namespace filescantest
