#pragma once
// Helpers of the tests of the cross-reference reader, the native object
// factory and the file-backed document: a builder of small PDF files whose
// offsets it computes itself (classic tables, cross-reference streams,
// incremental updates), files on disk, and the answers of qpdf and pdfinfo
// about real files.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GADoc.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GBuffer.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "GPathName.h"

class GAArray;
class GADocNativeImp;

class GAObjectImp;

namespace doctest {

// Starts the object layer with the file layer's document factory, parser
// and keyword table, and stops it again.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file of the test's scratch folder holding `bytes`.
    std::string Write(const std::string& name, const std::string& bytes);
    ovtest::ScratchDir fScratch;
};

// The file-backed document behind a handle.
GADocNativeImp* Native(const GADoc& doc);

// Builds the bytes of a PDF file. Offsets are counted from the header, as
// the file's cross-reference data counts them.
class PdfBuilder {
public:
    struct Entry {
        uint32_t number;
        uint16_t generation;
        int64_t offset;
        bool inUse;
    };
    // One entry of a cross-reference stream: type 0, 1 or 2 and its two
    // fields.
    struct StreamEntry {
        uint32_t type;
        uint64_t second;
        uint32_t third;
    };

    // `prefix` goes before the header (bytes some producers put there).
    explicit PdfBuilder(const std::string& header = "%PDF-1.4\n", const std::string& prefix = "");
    // A builder of the bytes that go at `position` (counted from the
    // header) of a file whose earlier part another builder made: offsets
    // count from there, and no header is written.
    static PdfBuilder At(int64_t position);

    void Raw(const std::string& text) { fBytes += text; }
    // "N G obj", a line end, the body, "endobj"; returns its offset.
    int64_t Object(uint32_t number, const std::string& body, uint16_t generation = 0);
    // A stream object with the data as stored (Length set to its size).
    int64_t Stream(uint32_t number, const std::string& dictEntries, const std::string& data);
    int64_t OffsetOf(uint32_t number) const;
    // The position of the next byte, counted from the header.
    int64_t Position() const { return static_cast<int64_t>(fBytes.size()) - fPrefix; }

    // The in-use entries of the objects written so far (the last offset of
    // each number) with the free head 0/65535.
    std::vector<Entry> Entries() const;
    // A classic table of the entries, grouped into runs, then "trailer" and
    // the dictionary with `trailerEntries`; returns the table's offset.
    int64_t XRefTable(const std::vector<Entry>& entries, const std::string& trailerEntries);
    // A cross-reference stream object (no filter) with the entries written
    // with `widths`; `dictEntries` go into its dictionary after Type, Size,
    // W and Length (Index among them when wanted).
    int64_t XRefStream(uint32_t number, const std::vector<StreamEntry>& entries, const int (&widths)[3],
                       int32_t size, const std::string& dictEntries);
    // "startxref", the offset and "%%EOF" with a line end.
    void StartXRef(int64_t offset);

    const std::string& Bytes() const { return fBytes; }

private:
    std::string fBytes;
    int64_t fPrefix;
    std::map<uint32_t, std::pair<int64_t, uint16_t>> fOffsets;
};

GBuffer ToBuffer(const std::string& s);
std::string ToString(const GBuffer& b);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
GPathName Path(const std::string& path);
// The values of an array of numbers.
std::vector<double> ArrayNumbers(const GAArray& array);

inline GAObjectId Id(uint32_t number, uint16_t generation = 0) { return GAObjectId(number, generation); }

// The message id of the engine exception `work` throws; 0 when none.
inline int32_t ErrorOf(const std::function<void()>& work) { return ovtest::ThrownId(work); }

// The same for an action that may throw nothing; -1 when none.
template <class Action>
int32_t ThrownId(Action action) {
    return ovtest::ThrownId(action, -1);
}

// The bytes of a string object.
std::string Text(const GAObject& string);

// One line of `qpdf --show-xref`.
struct QpdfEntry {
    uint32_t number = 0;
    uint16_t generation = 0;
    bool compressed = false;
    int64_t offset = 0;   // uncompressed: the offset
    uint32_t stream = 0;  // compressed: the object stream
    uint32_t index = 0;
};
// False when qpdf is missing or fails on the file.
bool QpdfShowXRef(const std::string& path, std::vector<QpdfEntry>& out);
// The same for many files at once; a file qpdf fails on gets no entries.
bool QpdfShowXRef(const std::vector<std::string>& paths, const std::string& scratchFolder,
                  std::vector<std::vector<QpdfEntry>>& out);

// Compares every object that qpdf lists (`qpdf --json`, raw stream data)
// in each file with the object the document of that file (made by `open`)
// gives for its number and generation, leaf by leaf: values, references as
// they are stored, stream dictionaries (without Length, which qpdf leaves
// out) and the MD5 of each stream's stored bytes. Integers keep their
// values up to the 64-bit range, as the object parser keeps them. Every
// difference is a test failure naming the file; returns the number of
// leaves compared, -1 when qpdf or Python cannot run.
int64_t CompareObjectsWithQpdf(const std::vector<std::string>& pdfPaths,
                               const std::function<GADoc(const std::string&)>& open,
                               const std::string& scratchFolder);

// Runs the programs, several at a time, each with its standard output
// going to its file; whether all of them ran and ended with 0 (or 3, qpdf's
// answer for warnings). `each`, when given, gets that answer per program.
bool RunAll(const std::vector<std::vector<std::string>>& commands, const std::vector<std::string>& outputs,
            std::vector<bool>* each = nullptr);

// The "Key: value" lines of `pdfinfo` (text in UTF-8) for each file, none
// for a file it fails on; false when it is missing.
bool PdfInfo(const std::vector<std::string>& paths, const std::string& scratchFolder,
             std::vector<std::map<std::string, std::string>>& out);

// The PDF files of the corpus folder, sorted; empty when there is none.
std::vector<std::string> CorpusFiles();

// The leaf lines of an object read here, as the comparison with qpdf's JSON
// takes them: "kind<TAB>value" by path; strings also give their text in
// `text`. References stay unresolved; a dictionary counts the entries qpdf
// keeps (no null values).
void QpdfLeaves(const std::string& path, GAObjectImp* value, std::map<std::string, std::string>& out,
                std::map<std::string, std::string>& text);

}  // namespace doctest
