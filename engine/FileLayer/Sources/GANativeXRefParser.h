#pragma once
// The cross-reference reader of file-backed documents. Starting at the
// startxref value it reads each section (a classic "xref" table with its
// trailer dictionary, or a cross-reference stream), follows the Prev chain
// and the XRefStm entries of hybrid files, keeps the first two trailer
// dictionaries and records where each revision of the file ends. Trailers
// and cross-reference streams are parsed with the object parser and
// attached to the document.
//
// Lenient about layout, strict about content: tables are read token by
// token, so line ends, runs of white space and comments between the
// numbers do not matter, but a token of the wrong kind ends the reading
// with an exception (the document then falls back on a repair). Sections
// are read newest first, so with the first-definition rule of the
// cross-reference data the newest definition of an object wins.
//
// Hostile files: a Prev chain that comes back to any section already read
// ends in 1000108; the field widths of a cross-reference stream are at most
// 8 bytes each and its entries are as many as its data holds.
#include <cstdint>
#include <set>
#include <vector>

#include "GAXRefParser.h"
#include "GBuffer.h"
#include "GDict.h"
#include "GTable.h"
#include "GAXRefSectionFacts.h"

class GADict;
class GADocImp;
class GAObject;
class GInStream;
class GKeywordTokenizer;

class GANativeXRefParser : public GAXRefParser {
public:
    // The codes of the keyword table.
    enum Keyword : int32_t {
        kKeywordXRef = 1,
        kKeywordTrailer = 2,
        kKeywordPrev = 3,
        kKeywordStartXRef = 4,
        kKeywordInUse = 5,
        kKeywordFree = 6,
        kKeywordEndOfFile = 7
    };

    // The widest field of a cross-reference stream entry: the fields are
    // accumulated in 64 bits.
    static constexpr int32_t kMaxFieldWidth = 8;

    // Trailers and cross-reference streams become objects of `doc` (not
    // owned); `xref` (not owned) is filled.
    GANativeXRefParser(GADocImp* doc, GAXRefOriginal& xref);
    ~GANativeXRefParser() override;

    // Reads every section of the revision that ends at the end offset of
    // the cross-reference data, newest first, and completes the data
    // (Finish). 1000113 without a usable startxref; 1000108, 1000109,
    // 1000114 for damaged sections; 1000110 for a trailer or stream the
    // object parser rejects. The data stays partly filled after a failure.
    void ReadAll();
    // Reads one section without its trailer and records no revision end
    // (the repair reads sections one by one and completes the data itself).
    // For a table the position after "trailer" counted from the section,
    // for a stream its Prev.
    int64_t ReadSection(int64_t offset);

    int64_t ReadXRefStream(int64_t offset) override;
    void ReadTrailer(int64_t offset, int64_t& xrefStm, int64_t& prev) override;

    // The subsections of a table, the tokenizer standing after "xref": the
    // bytes the tokenizer has consumed up to and including "trailer".
    int64_t ReadXRefTable(GKeywordTokenizer& tokenizer);
    // The entries of a cross-reference stream from its decoded data (taken
    // over and deleted), its Size, its three field widths and its Index
    // list (first and count pairs; empty for one subsection from 0 to
    // Size - 1).
    void DecodeXRefStreamEntries(GInStream* data, int32_t size, const int32_t (&widths)[3],
                                 const GTable<int32_t>& index);
    // Records the cross-reference stream object itself.
    void RegisterXRefStream(uint32_t number, uint16_t generation, int64_t offset);

    // The next token that is not a separator, comments (a word beginning
    // with "%" up to the next line end) passed over; the separators passed
    // are appended to `separators` when one is given.
    static int32_t NextSignificantToken(GKeywordTokenizer& tokenizer, GBuffer* separators = nullptr);

    // The process-wide keyword table, made at the object layer's start-up
    // and deleted at its shut-down. Not locked: readings run one at a time.
    static void CreateKeywordTable();
    static void DeleteKeywordTable();
    // The table (made now when it was not made yet).
    static const GDict<GBuffer, int32_t>& GetKeywordTable();

private:
    // A tokenizer over the file from the section at `offset` (counted from
    // the header); 1000108 for an offset outside the file.
    GKeywordTokenizer* OpenTokenizer(int64_t offset, bool lessThanSeparates);
    // Whether `offset` (counted from the header) lies inside the file.
    bool IsInsideFile(int64_t offset);
    // The object parsed at `offset`, with the reference the parser gave.
    GAObject ParseAt(int64_t offset);
    // Keeps the dictionary as the trailer, or as the second trailer, when
    // that place is still empty.
    void KeepTrailer(const GADict& dict);
    // Reads on to "%%EOF" and records where the revision ends. `scanned`
    // holds the sections read on from already: a reading stops where an
    // earlier one started, so the file is read on from once at most.
    void RecordRevisionEnd(GKeywordTokenizer& tokenizer, int64_t section, std::set<int64_t>& scanned);

    // Notes an entry of the section being read in its facts.
    void NoteEntry(int32_t number, int64_t offset, bool inUse, bool inObjectStream);

    GADocImp* fDoc;
    // The facts of the section ReadAll is reading; null elsewhere.
    GAXRefSectionFacts* fFacts = nullptr;
};
