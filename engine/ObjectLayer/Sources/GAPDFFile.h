#pragma once
// The bytes of one PDF file: positioned reading and writing, its length,
// input streams from an offset. On top of those, how the header, the last
// "startxref" and the trailer keyword are found, which works on any
// implementation.
#include <cstdint>

class GBuffer;
class GInStream;
class GPathName;

class GAPDFFile {
public:
    virtual ~GAPDFFile();

    // A new stream over the file from `offset` (absolute) to its end; the
    // caller owns it.
    virtual GInStream* OpenInputStream(int64_t offset) = 0;
    virtual int64_t GetLength() = 0;
    virtual int64_t GetPosition() = 0;
    // Always true.
    virtual bool Seek(int64_t offset) = 0;
    // Up to `maximum` bytes at the position into `out` (its length set to
    // what was read); the count, or -1 when nothing was read.
    virtual int32_t Read(GBuffer& out, int32_t maximum) = 0;
    // The bytes at the position; the count, or -1 for an empty buffer or a
    // failed write.
    virtual int32_t Write(const GBuffer& data) = 0;
    virtual const GPathName& PathName() const = 0;
    // Gives up the write access that writing took, so that others may open
    // the file again; the next Write takes it anew.
    virtual void ReleaseWriteAccess() {}

    // Offset of "%PDF-" (or of a PostScript header announcing PDF) in the
    // first bytes; cached. Throws GASimpleException 1000120.
    int32_t GetHeaderOffset();
    // Offset of the last "startxref" beginning in the 1024 bytes before
    // `limit`. Throws GASimpleException 1000113.
    int64_t FindLastStartXRef(int64_t limit);
    // The number after that "startxref". Throws GASimpleException 1000113.
    int64_t GetStartXRef(int64_t limit);
    // Offset just past the "trailer" keyword that follows the
    // cross-reference table named by that "startxref"; 0 when none.
    int64_t FindTrailer(int64_t limit);

protected:
    GAPDFFile() = default;

private:
    int32_t fHeaderOffset = -1;
};

// Looks for a version in the first 1056 bytes of `in` (positioned at the
// start of the file): after "%PDF-", or after " PDF-" on a PostScript
// header line. Outputs where the digits begin, their length and the
// numbers.
bool FindHeaderVersion(GInStream& in, int64_t& digitsOffset, int32_t& digitsLength, int32_t& major,
                       int32_t& minor);
// Major "." minor, one or two digits each, at the start of `text`.
bool ParseVersionDigits(const GBuffer& text, int32_t& major, int32_t& minor, int32_t& length);
// The version in a field of `fieldLength` bytes, padded with spaces.
void FormatVersionDigits(int32_t major, int32_t minor, int32_t fieldLength, GBuffer& out);
