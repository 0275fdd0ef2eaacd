/*
 * Parses a string file token by token and hands its texts to a subclass. ReadFile looks for table
 * headers, takes the language and encoding from each, calls BeginTable and lets ReadTable consume
 * the items, each of which ends in a call to AddString. Other tokens inside a table go through
 * HandleOtherToken, whose false result ends the table and returns control to the header search.
 * Tokens must be fetched through NextToken, because a closed comment may have left one waiting in
 * fPendingToken that the stream no longer holds.
 */
#include "GStringFileReaderBase.h"

#include <climits>
#include <memory>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GStringTable.h"
#include "GUnicodeEncoding.h"

namespace {

// String files are read through a large read-ahead buffer: they are read
// whole, once.
constexpr int32_t kReadAhead = 0x80000;

// "Unexpected end of data".
constexpr int32_t kUnexpectedEnd = 2453;

GString ReaderASCII(const char* text) { return GString(text, GASCIIEncoding::Instance()); }

// The token in UTF-16 units (machine order).
GString UnitsOfToken(const GString& token) {
    GString units(token);
    units.ConvertToUnicode();
    return units;
}

bool ReaderStartsWith(const GString& units, char16_t a, char16_t b) {
    return units.UnitLength() >= 2 && units.UnitAt(0) == a && units.UnitAt(1) == b;
}

// The identifier of an item, read the way C's atoi reads: optional white
// space and sign, then decimal digits up to the first other character (the
// comma that follows the number). Values beyond the 32-bit range are held at
// its limits.
int32_t ParseIdentifier(const GString& token) {
    GBuffer ascii;
    token.ConvertTo(ascii, GASCIIEncoding::Instance());
    int32_t i = 0;
    const int32_t n = ascii.Length();
    while (i < n && (ascii[i] == ' ' || (ascii[i] >= '\t' && ascii[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < n && (ascii[i] == '+' || ascii[i] == '-')) negative = ascii[i++] == '-';
    int64_t value = 0;
    for (; i < n && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
        value = value * 10 + (ascii[i] - '0');
        // Holding the value at 2147483648 after each digit keeps the next multiplication within 64
        // bits and leaves room for INT32_MIN once the sign is applied. For "2450," the loop stops
        // at the comma with 2450.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}

bool AtEnd(GBin2TextStream& stream) {
    GBuffer probe;
    // Reads one unit to see whether there is any, then gives it back, so the position is unchanged
    // when the answer is false.
    if (stream.Read(probe, 1) <= 0) return true;
    stream.Unread(1);
    return false;
}

}  // namespace

// The file is not opened here but in ReadFile, so symbols can be added through Symbols() in
// between.
GStringFileReaderBase::GStringFileReaderBase(const GPathName& path) : fPath(path), fEncoding(nullptr) {}

GStringFileReaderBase::~GStringFileReaderBase() {}

// AddUnique keeps the list free of duplicates when the caller has already added the symbol or
// ReadFile runs again.
void GStringFileReaderBase::AddPlatformSymbols() { fSymbols.AddUnique(ReaderASCII("Unix_ENV")); }

void GStringFileReaderBase::NormalizeLanguage() {
    // The quotes around Neutral are part of the token as read. Removing them yields the name under
    // which GStringTable keeps its neutral table. A name not listed here, such as "frFR", stays as
    // it is.
    static const char* const kNames[][2] = {
        {"English", "enUS"}, {"French", "frFR"}, {"German", "deDE"}, {"Spanish", "esES"}, {"\"Neutral\"", "Neutral"}};
    for (const auto& name : kNames)
        if (fLanguage == ReaderASCII(name[0])) {
            fLanguage = ReaderASCII(name[1]);
            return;
        }
}

bool GStringFileReaderBase::HandleOtherToken(const GString& token, GBin2TextStream& stream) {
    const GString units = UnitsOfToken(token);
    // A token of one unit can open neither a comment nor a directive, so it ends the table.
    if (units.UnitLength() < 2) return false;
    if (ReaderStartsWith(units, u'/', u'/')) {
        GString rest;
        stream.ReadLine(rest);
        return true;
    }
    if (units.UnitAt(0) == u'#') {
        // Conditionals are tried first, so an override of HandleUnknownDirective sees just the "#"
        // tokens that HandleConditional declined.
        if (HandleConditional(token, stream)) return true;
        return HandleUnknownDirective(token, stream);
    }
    if (ReaderStartsWith(units, u'/', u'*')) return SkipComment(stream);
    return false;
}

bool GStringFileReaderBase::HandleUnknownDirective(const GString&, GBin2TextStream&) { return false; }

bool GStringFileReaderBase::HandleConditional(const GString& token, GBin2TextStream& stream) {
    GString rest;
    // A block that was read needs nothing undone at its end. The "#endif" of a skipped block does
    // not come here, as SkipBlock consumes it.
    if (token == ReaderASCII("#endif")) {
        stream.ReadLine(rest);
        return true;
    }
    const bool ifdef = token == ReaderASCII("#ifdef");
    if (!ifdef && token != ReaderASCII("#ifndef")) return false;
    GString symbol;
    NextToken(stream, symbol);
    const bool defined = fSymbols.Find(symbol) >= 0;
    // With Unix_ENV defined, "#ifdef Unix_ENV" compares true with true and the block is read,
    // while "#ifndef Unix_ENV" compares true with false and the block is skipped.
    if (defined != ifdef)
        SkipBlock(stream);
    else
        stream.ReadLine(rest);
    return true;
}

void GStringFileReaderBase::SkipBlock(GBin2TextStream& stream) {
    // Starts at 1 for the opening directive that HandleConditional has already consumed. A nested
    // pair inside the block takes the depth from 1 to 2 and back to 1, and the next "#endif"
    // brings it to 0.
    int64_t depth = 1;
    GString token;
    GString rest;
    const GString ifdef = ReaderASCII("#ifdef");
    const GString ifndef = ReaderASCII("#ifndef");
    const GString endif = ReaderASCII("#endif");
    while (depth > 0) {
        stream.SkipWhiteSpace(true);
        // A block that the file does not close would otherwise swallow the
        // rest of the file without notice.
        if (!NextToken(stream, token)) throw GSimpleException(kUnexpectedEnd);
        if (token == ifdef || token == ifndef)
            ++depth;
        else if (token == endif)
            --depth;
        // Dropping the rest of the line means that a directive in a skipped block counts only as
        // the first token looked at on its line.
        stream.ReadLine(rest);
    }
}

bool GStringFileReaderBase::SkipComment(GBin2TextStream& stream) {
    GString token;
    for (;;) {
        // An unclosed comment runs to the end of the data, and the false result ends the table.
        if (!NextToken(stream, token)) return false;
        GString units = UnitsOfToken(token);
        const int32_t n = units.UnitLength();
        for (int32_t i = 0; i + 1 < n; ++i) {
            if (units.UnitAt(i) == u'*' && units.UnitAt(i + 1) == u'/') {
                // What follows the close in the same token is the next token.
                if (i + 2 < n) fPendingToken = units.Mid(i + 2);
                return true;
            }
        }
    }
}

void GStringFileReaderBase::BeginFile() {}

void GStringFileReaderBase::EndFile() {}

void GStringFileReaderBase::BeginTable() {}

bool GStringFileReaderBase::NextToken(GBin2TextStream& stream, GString& token) {
    if (!fPendingToken.IsEmpty()) {
        token = fPendingToken;
        fPendingToken.Clear();
        return true;
    }
    return stream.ReadWord(token);
}

void GStringFileReaderBase::ReadFile() {
    GExceptionContextScope context(fPath);
    BeginFile();
    AddPlatformSymbols();
    fPendingToken.Clear();
    GBin2TextStream stream(new GBufferedInStreamDecorator(new GFileInStream(fPath), kReadAhead), nullptr);
    const GString tableKeyword = ReaderASCII("StringTable");
    GString token;
    while (NextToken(stream, token)) {
        if (token != tableKeyword) continue;
        if (!NextToken(stream, fLanguage)) break;
        NormalizeLanguage();
        GString encodingName;
        NextToken(stream, encodingName);
        GBuffer nameBytes;
        encodingName.ConvertTo(nameBytes, GASCIIEncoding::Instance());
        // The encoding is switched before anything more is read, so the remainder of the header
        // line is already decoded with it. BeginTable comes after both language and encoding are
        // set, because overrides rely on Language() and Encoding().
        fEncoding = GStringTable::EncodingFromName(nameBytes);
        stream.SetEncoding(fEncoding);
        GString rest;
        stream.ReadLine(rest);
        BeginTable();
        ReadTable(stream);
    }
    // Not reached when an exception leaves the loop, so an override must not count on EndFile for
    // cleanup.
    EndFile();
}

void GStringFileReaderBase::ReadTable(GBin2TextStream& stream) {
    const GString itemKeyword = ReaderASCII("String");
    const GString nextKeyword = ReaderASCII("Next,");
    // The counter starts afresh in each table: "Next," gives 1 as the first item and 2451 after an
    // item numbered 2450.
    int32_t id = 0;
    GString token;
    GString text;
    while (NextToken(stream, token)) {
        if (token != itemKeyword) {
            if (!HandleOtherToken(token, stream)) return;
            continue;
        }
        GString idToken;
        if (!NextToken(stream, idToken)) return;
        // The counter wraps like the 32-bit value it is.
        id = idToken == nextKeyword ? static_cast<int32_t>(static_cast<uint32_t>(id) + 1u) : ParseIdentifier(idToken);
        // An item whose text was cut off is dropped, not stored in part.
        if (!ReadItemText(stream, text)) return;
        AddString(id, text);
    }
}

bool GStringFileReaderBase::ReadItemText(GBin2TextStream& stream, GString& text) {
    text.Clear();
    GString part;
    GString rest;
    bool first = true;
    for (;;) {
        stream.SkipWhiteSpace(false);
        // ReadQuotedString answers false both when no quote follows (nothing
        // consumed) and when the end of the data cut the text off; only the
        // latter leaves the stream at its end after it was not.
        const bool atEndBefore = AtEnd(stream);
        if (stream.ReadQuotedString(part)) {
            if (first)
                text = part;
            else
                text.Append(part);
            first = false;
            // Whatever follows the closing quote on its line is discarded, so each further part
            // has to start on a later line.
            stream.ReadLine(rest);
            continue;
        }
        // An item without a quoted part passes here too and is stored with an empty text.
        return atEndBefore || !AtEnd(stream);
    }
}
