/*
 * Reads CMap programs, which cut strings into character codes and map the codes to CIDs or Unicode
 * text, and answers look-ups in both directions. A lexer feeds the parser, which fills one data
 * object that the public methods then query. Cutting strings and finding CIDs follow the chain of
 * parent CMaps, while the Unicode look-ups use the CMap's own entries. Those look-ups share an
 * index that is built once, at the first of them, and refers to entries by position, so the entry
 * list must not change afterwards.
 */
#include "GFCMapCID.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <queue>

#include "GFException.h"

// Look-ups of a ToUnicode map without walking all of its entries; built
// once from the entries, its size in proportion to their number.
struct GFCMapUnicodeIndex {
    // A run of codes of one length that one entry answers: the latest entry
    // that holds them.
    struct Run {
        // Both bounds are included.
        uint32_t low;
        uint32_t high;
        // Position in GFCMapData::unicodes.
        uint32_t entry;
    };
    // Each list ascends without overlaps, which the binary search in GFCMapEntryOf depends on.
    std::vector<Run> runs[4];  // by code length - 1
    // An entry that may give a text: the last unit of its first text and
    // the last that its range reaches. Sorted by the entry's other units,
    // then by `first`; each group of equal other units is a balanced tree
    // over its places, each place keeping the largest `last` below it.
    struct Giver {
        // Position in GFCMapData::unicodes, where the text itself stays.
        uint32_t entry;
        uint32_t first;
        uint32_t last;
        // Covers the place itself and both halves below it, so that a search can drop a subtree
        // whose ranges all end too low.
        uint32_t maxLast;
    };
    std::vector<Giver> givers;
};

// What a CMap program says.
class GFCMapData : public GFParsedData {
public:
    // Codes of `length` bytes, 1 to 4, with both bounds included. The length is part of a code's
    // identity: <20> and <0020> have the same value but never match the same range.
    struct Range {
        int32_t length;
        uint32_t low;
        uint32_t high;
        uint32_t cid;  // of `low`; codespace ranges leave it 0
    };

    std::string name;
    // The name given to usecmap. Parsing only records it; the link to another CMap is made by
    // SetParent.
    std::string useName;
    std::string registry;
    std::string ordering;
    int32_t supplement = 0;
    int32_t wmode = 0;
    bool predefined = false;
    // Keywords run together had to be taken apart.
    bool repaired = false;
    // The bytes given to Parse; ParsePredefined empties it again.
    GBuffer program;
    std::vector<Range> codespace;
    // Newest entry first once Parse has finished, so the first match is the one that overrides the
    // others.
    std::vector<Range> cids;
    // ToUnicode mappings: the range's first code maps to `text`, each next
    // code to it with its last unit one higher.
    struct UnicodeRange {
        int32_t length;
        uint32_t low;
        uint32_t high;
        std::string text;  // UTF-16BE
    };
    // Kept in program order, unlike `cids`: a higher position means a later entry, and the index
    // picks the winner by it.
    std::vector<UnicodeRange> unicodes;
    // The next CMap of the chain, searched when this one has no answer for a CID or no codespace
    // of its own.
    GFParsedStream parent;
    // Built on the first look-up of a text or of a code's text.
    std::once_flag unicodeIndexOnce;
    std::unique_ptr<const GFCMapUnicodeIndex> unicodeIndex;
};

namespace {

// Limits against hostile programs: entries per program and chain length.
constexpr size_t kGFCMapMaxEntries = 1u << 20;
constexpr int32_t kGFCMapMaxChain = 16;

// The operators of CMap programs that writers run into a number.
const char* const kGFCMapKeywords[] = {
    "begincodespacerange", "endcodespacerange", "begincidrange", "endcidrange",   "begincidchar", "endcidchar",
    "beginnotdefrange",    "endnotdefrange",    "beginnotdefchar", "endnotdefchar", "beginbfchar",  "endbfchar",
    "beginbfrange",        "endbfrange",        "usecmap",         "begincmap",     "endcmap"};

// The keyword `word` starts with, or none.
const char* GFCMapLeadingKeyword(const std::string& word) {
    // No keyword is the beginning of another, so the order of the table does not matter.
    for (const char* keyword : kGFCMapKeywords)
        if (word.compare(0, std::strlen(keyword), keyword) == 0) return keyword;
    return nullptr;
}

// Where a run of regular bytes holds two tokens that a writer ran together:
// digits before a keyword ("1endcidrange") or a keyword before digits
// ("endcodespacerange1"); 0 when it is one token.
size_t GFCMapRunTogether(const std::string& word) {
    size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<uint8_t>(word[digits]))) ++digits;
    // "1endcidrange" has one digit before a keyword and gives 1. A plain number, or digits before
    // any other text, stays whole.
    if (digits > 0 && digits < word.size() && GFCMapLeadingKeyword(word.substr(digits))) return digits;
    const char* keyword = GFCMapLeadingKeyword(word);
    const size_t length = keyword ? std::strlen(keyword) : 0;
    // "endcodespacerange1" gives 17, the keyword's length. Only a digit directly after the keyword
    // splits the run, so a longer word such as "endcmapx" stays one token.
    if (length > 0 && length < word.size() && std::isdigit(static_cast<uint8_t>(word[length]))) return length;
    return 0;
}

// `text` holds the decoded bytes of a hex string, the contents of a string without its outer
// parentheses, or a name without its slash; for the other kinds it holds the characters as
// written.
struct GFCMapToken {
    enum Kind { kEnd, kName, kHex, kString, kNumber, kWord, kOther } kind;
    std::string text;
};

// Hands out a program's tokens one at a time. It keeps a pointer into the buffer it is given, so
// that buffer must outlive the lexer and stay unchanged.
class GFCMapLexer {
public:
    explicit GFCMapLexer(const GBuffer& data) : fData(data.Data()), fSize(data.Length()) {}

    GFCMapToken Next() {
        SkipSpace();
        // The position stays at the end, so further calls give kEnd again.
        if (fPos >= fSize) return {GFCMapToken::kEnd, {}};
        uint8_t c = fData[fPos];
        if (c == '/') {
            ++fPos;
            return {GFCMapToken::kName, Regular()};
        }
        if (c == '<') {
            // Has to be tested before the hex string, which would reject the second "<" as a bad
            // digit.
            if (fPos + 1 < fSize && fData[fPos + 1] == '<') {
                fPos += 2;
                return {GFCMapToken::kOther, "<<"};
            }
            ++fPos;
            std::string digits;
            while (fPos < fSize && fData[fPos] != '>') {
                uint8_t d = fData[fPos++];
                if (std::isxdigit(d)) digits.push_back(static_cast<char>(d));
                else if (!std::isspace(d)) Fail("bad hex string");
            }
            if (fPos >= fSize) Fail("unterminated hex string");
            ++fPos;
            // A missing last digit counts as 0: <123> gives the bytes 12 and 30.
            if (digits.size() % 2) digits.push_back('0');
            std::string bytes;
            for (size_t i = 0; i < digits.size(); i += 2) {
                bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
            }
            return {GFCMapToken::kHex, bytes};
        }
        if (c == '(') {
            ++fPos;
            std::string text;
            int depth = 1;
            while (fPos < fSize) {
                uint8_t d = fData[fPos++];
                // The character after a backslash goes into the text untested, so an escaped
                // parenthesis does not change the depth.
                if (d == '\\' && fPos < fSize) {
                    text.push_back(static_cast<char>(fData[fPos++]));
                    continue;
                }
                if (d == '(') ++depth;
                // The parenthesis that closes the outermost level is not stored; inner pairs stay
                // in the text.
                if (d == ')' && --depth == 0) break;
                text.push_back(static_cast<char>(d));
            }
            if (depth != 0) Fail("unterminated string");
            return {GFCMapToken::kString, text};
        }
        // strchr would also match its own terminating zero, but SkipSpace has passed over zero
        // bytes, so `c` is not 0 here. A closing ">>" comes out as two tokens.
        if (std::strchr("[]{}>", c)) {
            ++fPos;
            return {GFCMapToken::kOther, std::string(1, static_cast<char>(c))};
        }
        std::string word = Regular();
        // Readers take keywords run together apart; the CMap notes it.
        if (const size_t split = GFCMapRunTogether(word)) {
            // Gives the second token back: "1endcidrange" has 12 characters and splits at 1, so
            // the position moves back by 11 and the next call reads the keyword.
            fPos -= static_cast<int32_t>(word.size() - split);
            word.resize(split);
            fTookApart = true;
        }
        // A stray ")" begins no token and yields no regular bytes. It must be consumed here, or
        // the position would never move on.
        if (word.empty()) {
            ++fPos;
            return {GFCMapToken::kOther, std::string(1, static_cast<char>(c))};
        }
        // Only the characters are looked at, so "1-2" counts as a number too; GFCMapNumber and
        // GFCMapSmallInt are left to judge the value.
        bool number = std::all_of(word.begin(), word.end(),
                                  [](char ch) { return std::isdigit(static_cast<uint8_t>(ch)) || ch == '-' || ch == '.'; });
        return {number ? GFCMapToken::kNumber : GFCMapToken::kWord, word};
    }

    // Static, so that the parsing helpers outside the class raise the same error as the lexer.
    [[noreturn]] static void Fail(const std::string& what) { throw GFException(kGFErrCMapUnreadable, GFReport(what)); }
    bool TookApart() const { return fTookApart; }

private:
    void SkipSpace() {
        while (fPos < fSize) {
            uint8_t c = fData[fPos];
            if (c == '%') {
                while (fPos < fSize && fData[fPos] != '\n' && fData[fPos] != '\r') ++fPos;
            } else if (std::isspace(c) || c == 0) {
                ++fPos;
            } else {
                break;
            }
        }
    }
    // Takes bytes up to white space, a zero byte or a delimiter, which is left for the next token.
    // The result may be empty, as for a slash followed by a space.
    std::string Regular() {
        std::string out;
        while (fPos < fSize) {
            uint8_t c = fData[fPos];
            if (std::isspace(c) || c == 0 || std::strchr("()<>[]{}/%", c)) break;
            out.push_back(static_cast<char>(c));
            ++fPos;
        }
        return out;
    }

    const uint8_t* fData;
    int32_t fSize;
    int32_t fPos = 0;
    bool fTookApart = false;
};

// The most significant byte comes first: 01 02 gives 0x0102 = 258. The callers check for at most 4
// bytes beforehand, since with more the first ones would be shifted out.
uint32_t GFCMapCodeValue(const std::string& bytes) {
    uint32_t v = 0;
    for (char c : bytes) v = (v << 8) | static_cast<uint8_t>(c);
    return v;
}

uint32_t GFCMapNumber(const GFCMapToken& t) {
    // Ten digits are enough for 4294967295, and the limit keeps the 64-bit sum from overflowing
    // before it is compared.
    if (t.kind != GFCMapToken::kNumber || t.text.empty() || t.text.size() > 10) GFCMapLexer::Fail("bad CID");
    uint64_t v = 0;
    for (char c : t.text) {
        if (c < '0' || c > '9') GFCMapLexer::Fail("bad CID");
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFu) GFCMapLexer::Fail("bad CID");
    return static_cast<uint32_t>(v);
}

// A dictionary value such as the supplement: clamped, 0 when malformed.
int32_t GFCMapSmallInt(const std::string& text) {
    long v = std::strtol(text.c_str(), nullptr, 10);
    // strtol returns the limits of long when the number is too large, and the clamp makes that fit
    // 32 bits.
    return static_cast<int32_t>(std::max(-1000000L, std::min(1000000L, v)));
}

void GFCMapAddRange(std::vector<GFCMapData::Range>& into, const GFCMapToken& low, const GFCMapToken& high,
                    uint32_t cid) {
    if (low.kind != GFCMapToken::kHex || high.kind != GFCMapToken::kHex) GFCMapLexer::Fail("bad range");
    // Four bytes are the most that a 32-bit code value can hold. Bounds of different lengths would
    // leave open which length the range is for.
    if (low.text.empty() || low.text.size() > 4 || low.text.size() != high.text.size()) {
        GFCMapLexer::Fail("bad range bounds");
    }
    if (into.size() >= kGFCMapMaxEntries) GFCMapLexer::Fail("too many entries");
    uint32_t lo = GFCMapCodeValue(low.text), hi = GFCMapCodeValue(high.text);
    // Equal bounds are allowed; single "cidchar" codes are added that way.
    if (hi < lo) GFCMapLexer::Fail("range ends before it begins");
    into.push_back({static_cast<int32_t>(low.text.size()), lo, hi, cid});
}

// The cast is unchecked. It relies on the constructor of GFCMapCID, whose dynamic_cast lets in
// nothing but CMap data, so `fParsed` and `parent` hold that or nothing.
GFCMapData* GFCMapDataOf(const GFParsedStream& s) { return static_cast<GFCMapData*>(s.Get()); }

// An empty text is stored like any other. It still overrides earlier entries for its codes, and
// the look-up then reports no text for them.
void GFCMapAddUnicode(GFCMapData& data, int32_t length, uint32_t low, uint32_t high, const GFCMapToken& text) {
    if (text.kind != GFCMapToken::kHex) GFCMapLexer::Fail("bad Unicode value");
    if (data.unicodes.size() >= kGFCMapMaxEntries) GFCMapLexer::Fail("too many entries");
    if (high < low) GFCMapLexer::Fail("range ends before it begins");
    data.unicodes.push_back({length, low, high, text.text});
}

// The "bfchar" and "bfrange" sections of a ToUnicode CMap; a range whose
// values are an array gives one entry per value.
void GFCMapReadUnicodes(GFCMapData& data, GFCMapLexer& lex, bool isRange) {
    // Starts after the opening keyword and consumes the closing one. The closing keyword alone
    // ends the section; the count written before the opening one is not consulted.
    const std::string end = isRange ? "endbfrange" : "endbfchar";
    for (;;) {
        GFCMapToken a = lex.Next();
        if (a.kind == GFCMapToken::kWord && a.text == end) return;
        if (a.kind == GFCMapToken::kEnd) GFCMapLexer::Fail("missing " + end);
        if (a.kind != GFCMapToken::kHex || a.text.empty() || a.text.size() > 4) GFCMapLexer::Fail("bad code");
        const int32_t length = static_cast<int32_t>(a.text.size());
        const uint32_t low = GFCMapCodeValue(a.text);
        if (!isRange) {
            GFCMapAddUnicode(data, length, low, low, lex.Next());
            continue;
        }
        GFCMapToken b = lex.Next();
        if (b.kind != GFCMapToken::kHex || b.text.size() != a.text.size()) GFCMapLexer::Fail("bad range bounds");
        const uint32_t high = GFCMapCodeValue(b.text);
        GFCMapToken value = lex.Next();
        // Anything but "[" is taken as the text of the range's first code, and GFCMapAddUnicode
        // rejects it unless it is a hex string.
        if (value.kind != GFCMapToken::kOther || value.text != "[") {
            GFCMapAddUnicode(data, length, low, high, value);
            continue;
        }
        // <01> <03> [<0041> <0058>] stores one entry for 01 and one for 02. An array shorter than
        // its range adds nothing for the remaining codes.
        uint32_t code = low;
        for (GFCMapToken item = lex.Next(); !(item.kind == GFCMapToken::kOther && item.text == "]");
             item = lex.Next()) {
            if (item.kind == GFCMapToken::kEnd) GFCMapLexer::Fail("unterminated array");
            if (code > high) GFCMapLexer::Fail("array longer than its range");
            GFCMapAddUnicode(data, length, code, code, item);
            ++code;
        }
    }
}

}  // namespace

GFCMapCID::GFCMapCID(const GFParsedStream& parsed) {
    // Anything other than CMap data leaves the object without data instead of raising an error.
    if (parsed.IsValid() && dynamic_cast<GFCMapData*>(parsed.Get())) fParsed = parsed;
}

GFCMapData* GFCMapCID::Data() const { return GFCMapDataOf(fParsed); }

GFCMapCID GFCMapCID::Parse(const GBuffer& program) {
    auto* data = new GFCMapData();
    GFParsedStream holder(data);
    data->program = program;
    GFCMapLexer lex(program);
    // Operands precede operators and keys precede values in these programs, so the meaning of a
    // token often depends on the one before it.
    GFCMapToken previous{GFCMapToken::kEnd, {}};
    for (GFCMapToken t = lex.Next(); t.kind != GFCMapToken::kEnd; previous = t, t = lex.Next()) {
        if (t.kind == GFCMapToken::kName) {
            // A name directly after a name is read as a key with its value, as in "/CMapName
            // /Foo".
            if (previous.kind == GFCMapToken::kName && !previous.text.empty()) {
                if (previous.text == "CMapName") data->name = t.text;
            }
            continue;
        }
        // Strings and numbers count only directly after their key, and only with the type that the
        // key expects; the rest are passed over.
        if (previous.kind == GFCMapToken::kName && (t.kind == GFCMapToken::kString || t.kind == GFCMapToken::kNumber)) {
            if (previous.text == "Registry" && t.kind == GFCMapToken::kString) data->registry = t.text;
            if (previous.text == "Ordering" && t.kind == GFCMapToken::kString) data->ordering = t.text;
            if (previous.text == "Supplement" && t.kind == GFCMapToken::kNumber) data->supplement = GFCMapSmallInt(t.text);
            // Every number other than 1 gives writing mode 0.
            if (previous.text == "WMode" && t.kind == GFCMapToken::kNumber) data->wmode = GFCMapSmallInt(t.text) == 1 ? 1 : 0;
            continue;
        }
        if (t.kind != GFCMapToken::kWord) continue;
        if (t.text == "usecmap") {
            // The operand comes first, as in "/Foo usecmap", so the name is the previous token.
            if (previous.kind != GFCMapToken::kName) GFCMapLexer::Fail("usecmap without a name");
            data->useName = previous.text;
        } else if (t.text == "beginbfchar" || t.text == "beginbfrange") {
            GFCMapReadUnicodes(*data, lex, t.text == "beginbfrange");
        } else if (t.text == "begincodespacerange" || t.text == "begincidrange" || t.text == "begincidchar" ||
                   t.text == "beginnotdefrange" || t.text == "beginnotdefchar") {
            // Drops the five letters of "begin": "begincidrange" must be closed by "endcidrange".
            const std::string end = "end" + t.text.substr(5);
            bool isRange = t.text.find("range") != std::string::npos;
            bool codespace = t.text == "begincodespacerange";
            bool notdef = t.text.find("notdef") != std::string::npos;
            for (;;) {
                GFCMapToken a = lex.Next();
                if (a.kind == GFCMapToken::kWord && a.text == end) break;
                if (a.kind == GFCMapToken::kEnd) GFCMapLexer::Fail("missing " + end);
                if (codespace) {
                    GFCMapAddRange(data->codespace, a, lex.Next(), 0);
                } else if (isRange) {
                    GFCMapToken b = lex.Next();
                    uint32_t cid = GFCMapNumber(lex.Next());
                    // Notdef entries must still be read, and their number checked, to stay in step
                    // with the program, but they are not stored.
                    if (!notdef) GFCMapAddRange(data->cids, a, b, cid);
                } else {
                    uint32_t cid = GFCMapNumber(lex.Next());
                    if (!notdef) GFCMapAddRange(data->cids, a, a, cid);
                }
            }
        }
    }
    // Asked for only after the last token, because a split can happen anywhere in the program.
    data->repaired = lex.TookApart();
    // Later entries override earlier ones: search newest first.
    std::reverse(data->cids.begin(), data->cids.end());
    return GFCMapCID(holder);
}

// Parses as usual, then marks the result as predefined and drops the source bytes, so GetProgram
// returns an empty buffer for it.
GFCMapCID GFCMapCID::ParsePredefined(const GBuffer& program) {
    GFCMapCID cmap = Parse(program);
    cmap.Data()->predefined = true;
    cmap.Data()->program = GBuffer();
    return cmap;
}

bool GFCMapCID::WasRepaired() const { return IsLoaded() && Data()->repaired; }

GFCMapCID GFCMapCID::Predefined(const std::string& name) {
    // Only the two identity CMaps are built in code; any other name gives an object without data.
    if (name != "Identity-H" && name != "Identity-V") return GFCMapCID();
    auto* data = new GFCMapData();
    GFParsedStream holder(data);
    data->name = name;
    data->registry = "Adobe";
    data->ordering = "Identity";
    data->wmode = name == "Identity-V" ? 1 : 0;
    data->predefined = true;
    // Each pair of bytes is one code, and the range below starts at CID 0, so the CID equals the
    // code: 0x1234 gives 4660.
    data->codespace.push_back({2, 0, 0xFFFF, 0});
    data->cids.push_back({2, 0, 0xFFFF, 0});
    return GFCMapCID(holder);
}

// Without data, the getters answer with an empty or zero value.
std::string GFCMapCID::GetName() const { return IsLoaded() ? Data()->name : std::string(); }
std::string GFCMapCID::GetUseCMapName() const { return IsLoaded() ? Data()->useName : std::string(); }
std::string GFCMapCID::GetRegistry() const { return IsLoaded() ? Data()->registry : std::string(); }
std::string GFCMapCID::GetOrdering() const { return IsLoaded() ? Data()->ordering : std::string(); }
int32_t GFCMapCID::GetSupplement() const { return IsLoaded() ? Data()->supplement : 0; }
int32_t GFCMapCID::GetWritingMode() const { return IsLoaded() ? Data()->wmode : 0; }
GBuffer GFCMapCID::GetProgram() const { return IsLoaded() ? Data()->program : GBuffer(); }
bool GFCMapCID::IsPredefined() const { return IsLoaded() && Data()->predefined; }

bool GFCMapCID::SetParent(const GFCMapCID& parent) {
    if (!IsLoaded() || !parent.IsLoaded()) return false;
    int32_t depth = 0;
    // Walks up from the new parent. Meeting this CMap there would close a loop, in which a search
    // for a missing CID would never end. The count also limits the new parent's chain to 16 CMaps,
    // itself included.
    for (GFParsedStream p = parent.fParsed; p.IsValid(); p = GFCMapDataOf(p)->parent) {
        if (p.Get() == fParsed.Get() || ++depth > kGFCMapMaxChain) return false;
    }
    Data()->parent = parent.fParsed;
    return true;
}

GFCMapCID GFCMapCID::GetParent() const { return IsLoaded() ? GFCMapCID(Data()->parent) : GFCMapCID(); }

bool GFCMapCID::Decode(const GBuffer& bytes, std::vector<Code>& out) const {
    out.clear();
    // The nearest CMap of the chain that has codespace ranges decides alone; its ranges replace
    // those further up and are not merged with them.
    const GFCMapData* space = nullptr;
    for (GFParsedStream p = fParsed; p.IsValid(); p = GFCMapDataOf(p)->parent) {
        if (!GFCMapDataOf(p)->codespace.empty()) {
            space = GFCMapDataOf(p);
            break;
        }
    }
    bool all = true;
    int32_t n = bytes.Length();
    for (int32_t i = 0; i < n;) {
        bool found = false;
        if (space) {
            uint32_t v = 0;
            // The shortest matching length wins. With the ranges <00> to <7F> and <8140> to
            // <9FFC>, the bytes 41 81 40 give the one-byte code 41 and then the two-byte code
            // 8140, since 81 alone matches nothing.
            for (int32_t len = 1; len <= 4 && i + len <= n && !found; ++len) {
                v = (v << 8) | bytes[i + len - 1];
                for (const auto& r : space->codespace) {
                    if (r.length == len && v >= r.low && v <= r.high) {
                        out.push_back({v, len});
                        i += len;
                        found = true;
                        break;
                    }
                }
            }
        }
        if (!found) {
            // A byte that starts no valid code is still handed out, as a code of one byte, so that
            // decoding moves on. The false result tells the caller that this happened.
            out.push_back({bytes[i], 1});
            ++i;
            all = false;
        }
    }
    return all;
}

namespace {

// The text an entry gives a code it holds, as UTF-16 code units; false
// for an entry without text.
bool GFCMapTextOf(const GFCMapData::UnicodeRange& r, uint32_t value, std::vector<uint16_t>& out) {
    out.clear();
    // An odd byte at the end of the text is left out.
    for (size_t i = 0; i + 1 < r.text.size(); i += 2)
        out.push_back(static_cast<uint16_t>((static_cast<uint8_t>(r.text[i]) << 8) | static_cast<uint8_t>(r.text[i + 1])));
    if (out.empty()) return false;
    // Only the last unit counts up: for codes 10 to 12 with the text <0041>, code 12 gives 0x41 +
    // 2 = 0x43. The sum is cut to 16 bits and never carries into the unit before it.
    out.back() = static_cast<uint16_t>(out.back() + (value - r.low));
    return true;
}

// The last unit of an entry's text (the text has at least one).
uint32_t GFCMapLastUnit(const std::string& text) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(text[text.size() - 2])) << 8) |
           static_cast<uint8_t>(text[text.size() - 1]);
}

// Cuts the codes of one length into runs answered by one entry each: the
// latest entry (the highest index) among those that hold the code.
void GFCMapBuildRuns(const std::vector<GFCMapData::UnicodeRange>& entries, int32_t length,
                     std::vector<GFCMapUnicodeIndex::Run>& runs) {
    // The answer can change only where an entry begins or just after one ends, so these points
    // become the edges, and each stretch between two of them has a single winner. With entry 0 on
    // 10 to 30 and entry 1 on 15 to 20, the edges are 10, 15, 21 and 31, and the runs are 10 to 14
    // by entry 0, 15 to 20 by entry 1 and 21 to 30 by entry 0.
    std::vector<uint32_t> held;
    std::vector<uint64_t> edges;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].length != length) continue;
        held.push_back(static_cast<uint32_t>(i));
        edges.push_back(entries[i].low);
        // 64 bits, because an entry ending at 0xFFFFFFFF has its edge at 0x100000000.
        edges.push_back(static_cast<uint64_t>(entries[i].high) + 1);
    }
    std::sort(held.begin(), held.end(), [&](uint32_t a, uint32_t b) { return entries[a].low < entries[b].low; });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Entries that have begun, latest first; those that ended are dropped
    // when they come to the top.
    std::priority_queue<uint32_t> open;
    size_t next = 0;
    for (size_t k = 0; k < edges.size(); ++k) {
        const uint64_t at = edges[k];
        while (next < held.size() && entries[held[next]].low <= at) open.push(held[next++]);
        while (!open.empty() && entries[open.top()].high < at) open.pop();
        if (open.empty()) continue;
        // The cast loses nothing: at the edge 0x100000000 every entry has ended, and the loop has
        // already gone on.
        const uint32_t low = static_cast<uint32_t>(at);
        const uint32_t high = k + 1 < edges.size() ? static_cast<uint32_t>(edges[k + 1] - 1) : 0xFFFFFFFFu;
        // Neighbouring stretches with the same winner are joined. They arise where an older entry
        // begins or ends beneath a later one.
        if (!runs.empty() && runs.back().entry == open.top() && runs.back().high + 1 == low)
            runs.back().high = high;
        else
            runs.push_back({low, high, open.top()});
    }
}

// Fills `maxLast` over the givers' places lo to hi (not included), the
// middle one the root; the depth is the logarithm of the entry count.
uint32_t GFCMapBuildGiverTree(std::vector<GFCMapUnicodeIndex::Giver>& givers, size_t lo, size_t hi) {
    // The tree has no links: its shape follows from halving the places. GFCMapStabGivers must
    // compute the same middles, or it would read `maxLast` for the wrong stretch.
    if (lo >= hi) return 0;
    const size_t mid = lo + (hi - lo) / 2;
    const uint32_t left = GFCMapBuildGiverTree(givers, lo, mid);
    const uint32_t right = GFCMapBuildGiverTree(givers, mid + 1, hi);
    givers[mid].maxLast = std::max(givers[mid].last, std::max(left, right));
    return givers[mid].maxLast;
}

// Calls `hit` for every giver among the places lo to hi whose units from
// `first` to `last` hold `unit`.
template <class Hit>
void GFCMapStabGivers(const std::vector<GFCMapUnicodeIndex::Giver>& givers, size_t lo, size_t hi, uint32_t unit,
                      const Hit& hit) {
    // The left half is searched by recursion and the right half by going round the loop, so the
    // recursion is no deeper than the tree.
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        // Nothing in this subtree reaches up to the unit.
        if (givers[mid].maxLast < unit) return;
        GFCMapStabGivers(givers, lo, mid, unit, hit);
        // The places after it begin no lower.
        if (givers[mid].first > unit) return;
        if (givers[mid].last >= unit) hit(givers[mid]);
        lo = mid + 1;
    }
}

// Orders the givers by the units of their text before the last one.
bool GFCMapGiverKeyLess(const std::string& a, const std::string& b) {
    // Both texts need at least two bytes, since `size() - 2` would wrap otherwise. <00660069> and
    // <0066006C> compare equal here, because they differ only in the last unit.
    return a.compare(0, a.size() - 2, b, 0, b.size() - 2) < 0;
}

// Finds the group of givers whose other units are those of a text (the
// key holds all of the text's units).
struct GFCMapGiverOrder {
    const GFCMapData& data;
    bool operator()(const GFCMapUnicodeIndex::Giver& giver, const std::string& key) const {
        return GFCMapGiverKeyLess(data.unicodes[giver.entry].text, key);
    }
    // equal_range compares in both directions, so the key is needed on either side.
    bool operator()(const std::string& key, const GFCMapUnicodeIndex::Giver& giver) const {
        return GFCMapGiverKeyLess(key, data.unicodes[giver.entry].text);
    }
};

const GFCMapUnicodeIndex& GFCMapUnicodeIndexOf(GFCMapData& data) {
    // Look-ups from several threads build the index once, and the others wait for it.
    std::call_once(data.unicodeIndexOnce, [&data] {
        std::unique_ptr<GFCMapUnicodeIndex> index(new GFCMapUnicodeIndex());
        const auto& entries = data.unicodes;
        for (int32_t length = 1; length <= 4; ++length) GFCMapBuildRuns(entries, length, index->runs[length - 1]);
        auto& givers = index->givers;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Only whole units make a text that can be looked up.
            const std::string& text = entries[i].text;
            if (text.empty() || text.size() % 2 != 0) continue;
            const uint32_t first = GFCMapLastUnit(text);
            // Summed in 64 bits and then capped at the highest unit: <FFFE> over five codes would
            // reach 0x10002 and is stored as 0xFFFF.
            const uint64_t reach = static_cast<uint64_t>(first) + (entries[i].high - entries[i].low);
            givers.push_back({static_cast<uint32_t>(i), first, static_cast<uint32_t>(std::min<uint64_t>(reach, 0xFFFF)), 0});
        }
        std::sort(givers.begin(), givers.end(),
                  [&](const GFCMapUnicodeIndex::Giver& a, const GFCMapUnicodeIndex::Giver& b) {
                      const std::string& ta = entries[a.entry].text;
                      const std::string& tb = entries[b.entry].text;
                      if (GFCMapGiverKeyLess(ta, tb)) return true;
                      if (GFCMapGiverKeyLess(tb, ta)) return false;
                      // GFCMapStabGivers stops at the first place that begins too high, which
                      // needs this order by `first`; the entry position only settles ties.
                      return a.first != b.first ? a.first < b.first : a.entry < b.entry;
                  });
        // Each group gets a tree of its own over exactly the places that equal_range later finds
        // for it. With any other bounds the middles would not agree.
        for (size_t lo = 0; lo < givers.size();) {
            size_t hi = lo + 1;
            while (hi < givers.size() && !GFCMapGiverKeyLess(entries[givers[lo].entry].text, entries[givers[hi].entry].text))
                ++hi;
            GFCMapBuildGiverTree(givers, lo, hi);
            lo = hi;
        }
        // Handed over only when complete: should the build throw, call_once lets a later call try
        // again, and no partial index is left behind.
        data.unicodeIndex.reset(index.release());
    });
    return *data.unicodeIndex;
}

// The entry that answers a code; null when none holds it.
const GFCMapData::UnicodeRange* GFCMapEntryOf(GFCMapData& data, const GFCMapCID::Code& code) {
    // The length picks one of the four run lists, so others must be turned away before the index
    // is used.
    if (code.length < 1 || code.length > 4) return nullptr;
    const auto& runs = GFCMapUnicodeIndexOf(data).runs[code.length - 1];
    // Finds the first run that begins after the code, which makes the run before it the only
    // candidate. With runs 10 to 14 and 20 to 30, code 17 leads to the first and is refused by its
    // `high`.
    auto after = std::upper_bound(runs.begin(), runs.end(), code.value,
                                  [](uint32_t value, const GFCMapUnicodeIndex::Run& run) { return value < run.low; });
    if (after == runs.begin() || code.value > (after - 1)->high) return nullptr;
    return &data.unicodes[(after - 1)->entry];
}

}  // namespace

bool GFCMapCID::GetUnicode(const Code& code, std::vector<uint16_t>& out) const {
    out.clear();
    if (!IsLoaded()) return false;
    // Later entries override earlier ones.
    const GFCMapData::UnicodeRange* entry = GFCMapEntryOf(*Data(), code);
    return entry && GFCMapTextOf(*entry, code.value, out);
}

// Goes through the entries in program order without applying overrides: a code held by two entries
// with text is reported twice, the later text last. Codes from `limit` upwards are left out.
void GFCMapCID::WalkUnicode(int32_t length, uint32_t limit,
                            const std::function<void(uint32_t, const std::vector<uint16_t>&)>& each) const {
    if (!IsLoaded()) return;
    std::vector<uint16_t> text;
    for (const auto& r : Data()->unicodes) {
        // Skipping entries with `low` at or above the limit also covers a limit of 0, so `limit -
        // 1` below cannot wrap.
        if (r.length != length || r.low >= limit || r.high < r.low) continue;
        const uint32_t last = r.high < limit ? r.high : limit - 1;
        for (uint32_t value = r.low;; ++value) {
            if (GFCMapTextOf(r, value, text)) each(value, text);
            if (value == last) break;
        }
    }
}

bool GFCMapCID::LookupInverse(const std::vector<uint16_t>& text, GBuffer& out) const {
    out = GBuffer();
    Code best{0, 0};
    if (!LookupInverse(text, best)) return false;
    // At least two bytes are written, the most significant first: the one-byte code 41 comes out
    // as 00 41.
    const int32_t length = best.length < 2 ? 2 : best.length;
    uint8_t bytes[4];
    for (int32_t k = 0; k < length; ++k) bytes[k] = static_cast<uint8_t>(best.value >> (8 * (length - 1 - k)));
    out = GBuffer(bytes, length);
    return true;
}

// Among the codes that give exactly this text, the shortest wins, and the lowest value among
// equally short ones. `out` keeps its old value when there is none.
bool GFCMapCID::LookupInverse(const std::vector<uint16_t>& text, Code& out) const {
    if (!IsLoaded() || text.empty()) return false;
    GFCMapData& data = *Data();
    const auto& givers = GFCMapUnicodeIndexOf(data).givers;
    // The text's units as the entries hold them (UTF-16BE).
    std::string key;
    for (const uint16_t unit : text) {
        key.push_back(static_cast<char>(unit >> 8));
        key.push_back(static_cast<char>(unit & 0xFF));
    }
    // Narrows the search to entries that agree in every unit but the last; the tree then finds
    // those whose range holds the last unit.
    const auto group = std::equal_range(givers.begin(), givers.end(), key, GFCMapGiverOrder{data});
    bool found = false;
    Code best{0, 0};
    std::vector<uint16_t> check;
    GFCMapStabGivers(givers, static_cast<size_t>(group.first - givers.begin()),
                     static_cast<size_t>(group.second - givers.begin()), text.back(),
                     [&](const GFCMapUnicodeIndex::Giver& giver) {
                         const GFCMapData::UnicodeRange& r = data.unicodes[giver.entry];
                         // Turns the distance between the last units back into a code: a range
                         // from 0x20 with the text <0041>, asked for 0x43, gives 0x20 + 2 = 0x22.
                         const Code code{r.low + (text.back() - giver.first), r.length};
                         if (found && (code.length > best.length || (code.length == best.length && code.value >= best.value)))
                             return;
                         // A later entry may give the code other text.
                         if (!GetUnicode(code, check) || check != text) return;
                         best = code;
                         found = true;
                     });
    if (found) out = best;
    return found;
}

// Searches the whole chain, nearest CMap first, so a CMap's own ranges override its parent's.
// `cid` is left untouched when no range matches.
bool GFCMapCID::GetCID(const Code& code, uint32_t& cid) const {
    for (GFParsedStream p = fParsed; p.IsValid(); p = GFCMapDataOf(p)->parent) {
        for (const auto& r : GFCMapDataOf(p)->cids) {
            if (r.length == code.length && code.value >= r.low && code.value <= r.high) {
                // A range from 0x0100 with CID 500 gives code 0x0105 the CID 505.
                cid = r.cid + (code.value - r.low);
                return true;
            }
        }
    }
    return false;
}
