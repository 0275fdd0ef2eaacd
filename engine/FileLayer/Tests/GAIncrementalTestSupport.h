#pragma once
// Helpers of the temporary-store and incremental-update tests: running
// tools, whole-file bytes, the cross-reference data of a file as qpdf lists
// it, and a document stand-in that drives an incremental save with a small
// writer of its own (objects, one classic section, the trailer).
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GANativeIncrementalSave.h"
#include "GAObjectId.h"
#include "GPathName.h"
#include "NativeDocTestSupport.h"

class GANativePDFFile;
class GANativeXRefUpdate;
class GAXRefOriginal;
class GInStream;
class GOutStream;

namespace incrtest {

struct ToolResult {
    int status = -1;
    std::string out;
};

// Runs a program found on PATH with the arguments (no shell); stdout is
// captured, stderr discarded.
ToolResult RunTool(const std::vector<std::string>& argv);
bool HaveTool(const std::string& name);

using doctest::ReadFile;
using doctest::WriteFile;

// Every byte the stream delivers (the stream is deleted).
std::string ReadAll(GInStream* stream);
void WriteText(GOutStream& out, const std::string& text);

using doctest::Path;

// The permission bits of a file; 0 when it cannot be seen.
inline mode_t Mode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// The entries qpdf lists for the file: (number, generation, offset from the
// header) of every object in use outside object streams.
struct XRefLine {
    uint32_t number;
    uint16_t generation;
    int64_t offset;
};
std::vector<XRefLine> QpdfXRef(const std::string& path);

// Fills the cross-reference data of a file with a classic table from qpdf's
// list, and finishes it.
void FillFromQpdf(GAXRefOriginal& xref, const std::string& path);

// A loaded document for the incremental save: its native file, the update
// layer over the file's cross-reference data, the ids written through the
// layer, and a trailer made of the original "Root" and "Info" (or the ones
// the test sets).
class TestDocument : public GANativeIncrementalSave::Document {
public:
    explicit TestDocument(const std::string& path);
    ~TestDocument() override;

    GANativeXRefUpdate& Update() { return *fUpdate; }
    // Writes the object's text as stored bytes: "\r", number, generation,
    // " obj", the text, "\rendobj".
    void Store(const GAObjectId& id, const std::string& text);
    void SetInfo(const std::string& reference) { fInfo = reference; }

    // Makes WriteUpdate fail after it wrote some bytes.
    bool failWrite = false;
    // The offsets WriteUpdate recorded per object, counted from the header.
    std::vector<std::pair<GAObjectId, int64_t>> written;
    int64_t previousXRef = 0;
    int64_t sectionOffset = 0;
    int32_t unloads = 0;

    const GPathName& GetPathName() override { return fPath; }
    GAPDFFile& GetPDFFile() override;
    void MakeSavingTempName(const GPathName& target, GPathName& out) override;
    void WriteUpdate(GOutStream& out, int64_t baseOffset) override;
    void Unload() override;

private:
    GPathName fPath;
    GANativePDFFile* fFile;
    GANativeXRefUpdate* fUpdate;
    std::vector<GAObjectId> fStored;
    std::string fRoot;
    std::string fInfo;
};

}  // namespace incrtest
