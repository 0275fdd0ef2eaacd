#pragma once
// Helpers of the save tests: what independent programs say of a saved file
// next to its original. qpdf checks the structure and lists the objects,
// which are compared as graphs walked from the trailer (so renumbering and
// the order of objects do not matter), and pdftoppm renders the pages.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class GADoc;

namespace savetest {

// Opens `source`, lets `edit` change the document, and saves it to
// `target` with the flags (the document's own save, which leaves the Info
// dictionary alone).
void SaveTo(const std::string& source, const std::string& target, uint32_t flags,
            const std::function<void(const GADoc&)>& edit = nullptr);

// A classic cross-reference section as the bytes hold it.
struct ClassicSection {
    struct Line {
        int64_t value = 0;
        uint32_t generation = 0;
        char kind = 0;  // 'n' or 'f'
    };
    bool found = false;
    // (first number, count) of every run.
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    std::map<uint32_t, Line> lines;
    // What follows "trailer" up to the end of the bytes.
    std::string trailer;
};
// The section at `offset` ("xref", runs of 20-byte lines, "trailer").
ClassicSection ReadClassicSection(const std::string& bytes, int64_t offset);

// qpdf --check: its exit status (0 clean, 2 errors, 3 warnings) and the
// lines it printed; status -1 when it could not run.
struct CheckResult {
    int status = -1;
    std::string output;
};
CheckResult QpdfCheck(const std::string& path);

// "" when the saved file passes qpdf --check with no error, and with
// warnings only where the original has warnings too; otherwise what is
// wrong.
std::string CheckedLikeOriginal(const std::string& original, const std::string& saved);

struct GraphOptions {
    // Dictionary keys (with their "/") not compared.
    std::set<std::string> ignoredKeys;
    // Several objects of the original may be one object of the saved file
    // (merged equal objects).
    bool allowMerged = false;
};
// Walks both files from the trailer's "Root" and "Info" (and "Encrypt")
// with references resolved, comparing values, stream dictionaries (but
// "Length") and raw stream data. "" when they agree, else the first
// difference; "skip: ..." when qpdf cannot list one of them.
std::string CompareGraphs(const std::string& original, const std::string& saved, const std::string& scratch,
                          const GraphOptions& options = GraphOptions());

// Renders both files with pdftoppm (36 dpi, grey) and compares the pages
// byte for byte. "" when equal; "skip: ..." without pdftoppm.
std::string ComparePixels(const std::string& original, const std::string& saved, const std::string& scratch);

// The value of the last "startxref" of the bytes, -1 when there is none.
int64_t LastStartXRef(const std::string& bytes);

// The decoded data of object `number` of the file (qpdf
// --show-object --filtered-stream-data); empty when qpdf fails.
std::string StreamData(const std::string& path, uint32_t number);
// The object's text as qpdf shows it (qpdf --show-object).
std::string ObjectText(const std::string& path, uint32_t number, uint16_t generation = 0);

}  // namespace savetest
