#include "GAPDFFile.h"

#include "GAException.h"
#include "GAObjectLayerConstants.h"
#include "GBuffer.h"
#include "GInStream.h"

namespace {

// Windows of the searches: the header may follow some junk (a mail header,
// a PostScript prologue line), the version digits may stand a little later
// than the header itself, and "startxref" must lie near the end.
constexpr int32_t kHeaderWindow = 1048;
constexpr int32_t kVersionWindow = 1056;
constexpr int32_t kStartXRefWindow = 1024;
constexpr int32_t kStartXRefDigits = 15;
constexpr int32_t kTrailerWindow = 128;

constexpr int32_t kTrailerMissing = 1000113;
constexpr int32_t kHeaderMissing = 1000120;

// The marks the searches look for, made once.
const GBuffer& PDFMark() {
    static const GBuffer mark("%PDF-");
    return mark;
}
const GBuffer& PostScriptMark() {
    static const GBuffer mark("%!PS-Adobe-");
    return mark;
}
const GBuffer& PostScriptPDFMark() {
    static const GBuffer mark(" PDF-");
    return mark;
}
const GBuffer& TrailerKeyword() {
    static const GBuffer keyword("trailer");
    return keyword;
}

// Up to `count` bytes of `file` from `position` into `out`. An
// implementation may deliver a window in several pieces; only the end of
// the file stops the loop.
void ReadWindow(GAPDFFile& file, int64_t position, int32_t count, GBuffer& out) {
    out.Clear();
    if (count < 1 || position < 0) return;
    file.Seek(position);
    GBuffer piece;
    while (out.Length() < count) {
        const int32_t n = file.Read(piece, count - out.Length());
        if (n <= 0) break;
        out.Append(piece.Data(), n);
    }
}

// Up to `count` bytes of `in` from its current position.
void ReadWindow(GInStream& in, int32_t count, GBuffer& out) {
    out.Clear();
    GBuffer piece;
    while (out.Length() < count) {
        const int32_t n = in.Read(piece, count - out.Length());
        if (n <= 0) break;
        out.Append(piece.Data(), n);
    }
}

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// The white space the number after "startxref" may begin with.
bool IsLeadingSpace(uint8_t b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// Decimal digits of `value` (not negative).
void AppendDecimal(GBuffer& out, int32_t value) {
    char digits[12];
    int32_t n = 0;
    uint32_t v = static_cast<uint32_t>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) out.AppendByte(static_cast<uint8_t>(digits[--n]));
}

// Parses the version that starts `from` bytes into `text`.
bool ParseVersionAt(const GBuffer& text, int32_t from, int32_t& major, int32_t& minor, int32_t& length) {
    if (from < 0 || from >= text.Length()) return false;
    return ParseVersionDigits(text.Mid(from), major, minor, length);
}

}  // namespace

GAPDFFile::~GAPDFFile() = default;

int32_t GAPDFFile::GetHeaderOffset() {
    if (fHeaderOffset != -1) return fHeaderOffset;
    GBuffer head;
    ReadWindow(*this, 0, kHeaderWindow, head);
    int32_t offset = head.Find(PDFMark());
    if (offset < 0) {
        // A PostScript file may announce PDF on its first comment line
        // ("%!PS-Adobe-3.0 PDF-1.4"); a mark on a later comment line does
        // not count.
        const int32_t postScript = head.Find(PostScriptMark());
        if (postScript < 0) throw GASimpleException(kHeaderMissing);
        const int32_t pdf = head.Find(PostScriptPDFMark(), postScript);
        const int32_t comment = head.FindByte('%', postScript + 1);
        if (pdf < 0 || (comment >= 0 && comment < pdf)) throw GASimpleException(kHeaderMissing);
        offset = postScript;
    }
    fHeaderOffset = offset;
    return offset;
}

int64_t GAPDFFile::FindLastStartXRef(int64_t limit) {
    const int64_t start = limit > kStartXRefWindow ? limit - kStartXRefWindow : 0;
    const int64_t count = limit > kStartXRefWindow ? kStartXRefWindow : limit;
    GBuffer tail;
    if (count > 0) ReadWindow(*this, start, static_cast<int32_t>(count), tail);
    int32_t last = -1;
    for (int32_t hit = tail.Find(kGAStartXRef); hit >= 0; hit = tail.Find(kGAStartXRef, hit + 1)) last = hit;
    if (last < 0) throw GASimpleException(kTrailerMissing);
    return start + last;
}

int64_t GAPDFFile::GetStartXRef(int64_t limit) {
    const int64_t at = FindLastStartXRef(limit) + kGAStartXRef.Length() + 1;
    GBuffer text;
    ReadWindow(*this, at, kStartXRefDigits, text);
    if (text.IsEmpty()) throw GASimpleException(kTrailerMissing);
    int32_t i = 0;
    const int32_t n = text.Length();
    while (i < n && IsLeadingSpace(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // At most 15 digits: the value cannot overflow.
    int64_t value = 0;
    while (i < n && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
    if (value == 0) throw GASimpleException(kTrailerMissing);
    return negative ? -value : value;
}

int64_t GAPDFFile::FindTrailer(int64_t limit) {
    // The cross-reference offset counts from the header, so that a file with
    // bytes in front of "%PDF-" is read correctly.
    int64_t position = static_cast<int64_t>(GetHeaderOffset()) + GetStartXRef(limit);
    if (position < 0) return 0;
    const GBuffer& keyword = TrailerKeyword();
    const int32_t overlap = keyword.Length() - 1;
    GBuffer window;
    for (;;) {
        ReadWindow(*this, position, kTrailerWindow, window);
        if (window.IsEmpty()) return 0;
        const int32_t hit = window.Find(keyword);
        if (hit >= 0) return position + hit + keyword.Length();
        // A keyword cut by the window's end is found by the next window,
        // which starts early enough to hold all of it.
        if (window.Length() <= overlap) return 0;
        position += window.Length() - overlap;
    }
}

bool FindHeaderVersion(GInStream& in, int64_t& digitsOffset, int32_t& digitsLength, int32_t& major,
                       int32_t& minor) {
    GBuffer head;
    ReadWindow(in, kVersionWindow, head);
    const GBuffer& pdfMark = PDFMark();
    for (int32_t at = head.Find(pdfMark); at >= 0; at = head.Find(pdfMark, at + 1)) {
        const int32_t digits = at + pdfMark.Length();
        if (ParseVersionAt(head, digits, major, minor, digitsLength)) {
            digitsOffset = digits;
            return true;
        }
    }
    const GBuffer& postScriptMark = PostScriptMark();
    for (int32_t at = head.Find(postScriptMark); at >= 0; at = head.Find(postScriptMark, at + 1)) {
        int32_t psMajor = 0;
        int32_t psMinor = 0;
        int32_t psLength = 0;
        if (!ParseVersionAt(head, at + postScriptMark.Length(), psMajor, psMinor, psLength)) continue;
        // The PDF mark follows the PostScript version ("3.0" at the least).
        const int32_t pdf = head.Find(PostScriptPDFMark(), at + 14);
        if (pdf < 0) continue;
        const int32_t digits = pdf + PostScriptPDFMark().Length();
        if (ParseVersionAt(head, digits, major, minor, digitsLength)) {
            digitsOffset = digits;
            return true;
        }
    }
    return false;
}

bool ParseVersionDigits(const GBuffer& text, int32_t& major, int32_t& minor, int32_t& length) {
    const int32_t n = text.Length();
    int32_t i = 0;
    int32_t majorValue = 0;
    while (i < n && i < 2 && IsDigit(text[i])) majorValue = majorValue * 10 + (text[i++] - '0');
    if (i == 0) return false;
    if (i >= n || text[i] != '.') return false;
    ++i;
    const int32_t minorStart = i;
    int32_t minorValue = 0;
    // A third digit is not part of the version: "1.456" is 1.45.
    while (i < n && i - minorStart < 2 && IsDigit(text[i])) minorValue = minorValue * 10 + (text[i++] - '0');
    if (i == minorStart) return false;
    major = majorValue;
    minor = minorValue;
    length = i;
    return true;
}

void FormatVersionDigits(int32_t major, int32_t minor, int32_t fieldLength, GBuffer& out) {
    GBuffer text;
    AppendDecimal(text, major < 0 ? 0 : major);
    text.AppendByte('.');
    AppendDecimal(text, minor < 0 ? 0 : minor);
    // The field is patched in place over the old digits: it never grows
    // past its length, or the bytes after the header would be overwritten.
    const int32_t n = fieldLength < 0 ? 0 : fieldLength;
    out.SetLength(n);
    for (int32_t i = 0; i < n; ++i) out.Data()[i] = i < text.Length() ? text[i] : ' ';
}
