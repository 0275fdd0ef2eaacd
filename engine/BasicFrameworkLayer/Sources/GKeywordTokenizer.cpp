/*
 * Cuts a byte stream into words, single delimiters and an end mark, and sorts the words into
 * keywords, integers, reals and others. ReadPiece fills fInput from the source; NextToken scans
 * it, collects the word in fToken and keeps the delimiter that ended it in fHeld for the next
 * call. ClassifyWord sets the number fields and runs only for words missing from the keyword
 * table, so after a keyword, a delimiter or the end they still hold earlier values.
 */
#include "GKeywordTokenizer.h"

#include <mutex>

#include "GInStream.h"

namespace {

constexpr uint8_t kStandardDelimiters[] = {9, 8, 11, 13, 10, 0, 32};

std::mutex gDefaultDelimitersLock;

// The set lives in a block that is never freed, so that references handed
// out stay valid whatever order the process ends in.
GBuffer& DefaultDelimiterStore() {
    static GBuffer* store = new GBuffer();
    return *store;
}

// Fraction digits beyond these cannot change a double: 10^19 still fits
// in 64 bits and is exact as a double.
constexpr int32_t kFractionDigits = 19;

double PowerOfTen(int32_t n) {
    double value = 1;
    for (int32_t i = 0; i < n; ++i) value *= 10;
    return value;
}

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

GKeywordTokenizer::GKeywordTokenizer(GInStream* source, const GDict<GBuffer, int32_t>& keywords,
                                     const GBuffer& delimiters) try
    : fSource(source),
      fPosition(0),
      fAtEnd(false),
      fKeywords(keywords),
      fCode(kEnd),
      fHeldCode(kWord),
      fConsumed(0),
      fSign(1),
      fIntegerPart(0),
      fFraction(0) {
    // Each byte once: the set is searched for every byte of the input.
    bool seen[256] = {};
    for (int32_t i = 0; i < delimiters.Length(); ++i) {
        const uint8_t ch = delimiters[i];
        if (seen[ch]) continue;
        seen[ch] = true;
        fDelimiters.Append(ch);
    }
    ReadPiece();
} catch (...) {
    // The destructor does not run for an object whose constructor raised, so the source is deleted
    // here. The handler of a constructor's function try block raises the exception again at its
    // end.
    delete source;
}

GKeywordTokenizer::~GKeywordTokenizer() { delete fSource; }

bool GKeywordTokenizer::ReadPiece() {
    fPosition = 0;
    if (fAtEnd) return false;
    const int32_t n = fSource ? fSource->Read(fInput, kPieceSize) : -1;
    if (n <= 0 || fInput.Length() == 0) {
        fInput.Clear();
        // An empty read counts as the end for good: later calls return above without asking the
        // source again.
        fAtEnd = true;
        return false;
    }
    if (fInput.Length() > n) fInput.SetLength(n);
    return true;
}

bool GKeywordTokenizer::IsDelimiter(uint8_t ch) const {
    const uint8_t* set = fDelimiters.Data();
    const int32_t n = fDelimiters.Count();
    for (int32_t i = 0; i < n; ++i) {
        if (set[i] == ch) return true;
    }
    return false;
}

int32_t GKeywordTokenizer::NextToken() {
    // fHeldCode is kDelimiter only while fHeld has a byte waiting. With a comma as delimiter,
    // "ab,c" gives "ab", ",", "c" and then kEnd.
    if (fHeldCode == kDelimiter) {
        fToken = fHeld;
        fHeld.Clear();
        fHeldCode = kWord;
        fConsumed += fToken.Length();
        fCode = kDelimiter;
        return fCode;
    }
    fToken.Clear();
    int32_t code = kEnd;
    for (;;) {
        // A word cut off by the end of a piece stays in fToken while the next piece is read; at
        // the end of the data it is returned as it stands.
        if (fPosition >= fInput.Length() && !ReadPiece()) break;
        const uint8_t* data = fInput.Data();
        const int32_t length = fInput.Length();
        const int32_t start = fPosition;
        int32_t i = start;
        while (i < length && !IsDelimiter(data[i])) ++i;
        if (i > start) {
            fToken.Append(data + start, i - start);
            code = kWord;
        }
        fPosition = i;
        if (i < length) {
            fPosition = i + 1;
            // Tests the code rather than this round's scan, because the word may have ended
            // exactly with the previous piece.
            if (code == kWord) {
                // The delimiter that ends a word is the next token.
                fHeld.Clear();
                fHeld.AppendByte(data[i]);
                fHeldCode = kDelimiter;
            } else {
                fToken.AppendByte(data[i]);
                code = kDelimiter;
            }
            break;
        }
    }
    if (code == kWord) {
        // Keywords win over numbers: if the table maps "10" to 3, the word 10 yields 3 and is not
        // converted.
        const int32_t* value = fKeywords.Lookup(fToken);
        code = value ? *value : ClassifyWord();
    }
    fConsumed += fToken.Length();
    fCode = code;
    return code;
}

int32_t GKeywordTokenizer::ClassifyWord() {
    const uint8_t* p = fToken.Data();
    const int32_t n = fToken.Length();
    fSign = 1;
    fIntegerPart = 0;
    fFraction = 0;
    int32_t i = 0;
    // NextToken calls this only for a word, which has at least one byte, so p[0] exists.
    const uint8_t first = p[0];
    if (first == '-') {
        fSign = -1;
        i = 1;
    } else if (first == '+') {
        i = 1;
    } else if (!IsDigit(first) && first != '.') {
        return kWord;
    }
    // Unsigned arithmetic: a run of digits too long for 64 bits wraps
    // instead of overflowing.
    while (i < n && IsDigit(p[i])) {
        fIntegerPart = fIntegerPart * 10 + static_cast<uint64_t>(p[i] - '0');
        ++i;
    }
    if (i == n) return kInteger;
    if (p[i] != '.') return kWord;
    ++i;
    uint64_t digits = 0;
    int32_t used = 0;
    for (; i < n; ++i) {
        if (!IsDigit(p[i])) return kWord;
        // Digits past the limit are still checked, so a letter among them makes a plain word, but
        // they add nothing to the value.
        if (used < kFractionDigits) {
            digits = digits * 10 + static_cast<uint64_t>(p[i] - '0');
            ++used;
        }
    }
    // The digits are gathered as an integer and divided once: ".25" gives 25 / 100.
    fFraction = used == 0 ? 0.0 : static_cast<double>(digits) / PowerOfTen(used);
    return kReal;
}

int32_t GKeywordTokenizer::IntValue() const {
    // As unsigned, a sign of -1 is all one bits, so 5 becomes 4294967291, which reads as -5. Only
    // the low 32 bits count: 4294967297 gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(fSign) * static_cast<uint32_t>(fIntegerPart));
}

int64_t GKeywordTokenizer::Int64Value() const {
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(fSign)) * fIntegerPart);
}

const GBuffer& GKeywordTokenizer::DefaultDelimiters() {
    std::lock_guard<std::mutex> lock(gDefaultDelimitersLock);
    GBuffer& store = DefaultDelimiterStore();
    if (store.IsEmpty()) store.Assign(kStandardDelimiters, static_cast<int32_t>(sizeof(kStandardDelimiters)));
    return store;
}

void GKeywordTokenizer::ReleaseDefaultDelimiters() {
    std::lock_guard<std::mutex> lock(gDefaultDelimitersLock);
    // Empties the same object that DefaultDelimiters handed out, so earlier references see an
    // empty set until the next call fills it again.
    DefaultDelimiterStore() = GBuffer();
}
