#pragma once
// Reads the cross-reference sections of a file into a GAXRefOriginal: the
// classic tables with their trailers and the cross-reference streams, along
// the Prev chain and the XRefStm entries of hybrid files. This is the
// abstract reader bound to the data it fills; the file layer implements the
// reading of trailers and cross-reference streams, which needs the object
// parser.
//
// Every offset the reader meets in the file (startxref, Prev, XRefStm,
// table entries) counts from the file's header, which is found when the
// reader is made.
#include <cstdint>

class GAPDFFile;
class GAXRefOriginal;

class GAXRefParser {
public:
    // Fills `xref` (not owned), which must have been made over a file;
    // GAExLowLevel 1000113 otherwise.
    explicit GAXRefParser(GAXRefOriginal& xref);
    virtual ~GAXRefParser();
    GAXRefParser(const GAXRefParser&) = delete;
    GAXRefParser& operator=(const GAXRefParser&) = delete;

    // Reads the cross-reference stream at `offset`; its Prev, 0 when it has
    // none.
    virtual int64_t ReadXRefStream(int64_t offset) = 0;
    // Reads the trailer dictionary at `offset`: its XRefStm and Prev, each
    // 0 when absent or not a number.
    virtual void ReadTrailer(int64_t offset, int64_t& xrefStm, int64_t& prev) = 0;

    GAPDFFile* GetPDFFile() const { return fFile; }
    GAXRefOriginal& GetXRef() const { return *fXRef; }
    int64_t GetHeaderOffset() const { return fHeaderOffset; }

protected:
    GAPDFFile* fFile;
    GAXRefOriginal* fXRef;
    int64_t fHeaderOffset;
};
