#include "GFCMapCID.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <cstdlib>
#include <cstring>

#include "GFException.h"

// What a CMap program says.
class GFCMapData : public GFParsedData {
public:
    struct Range {
        int32_t length;
        uint32_t low;
        uint32_t high;
        uint32_t cid;  // of `low`; codespace ranges leave it 0
    };

    std::string name;
    std::string useName;
    std::string registry;
    std::string ordering;
    int32_t supplement = 0;
    int32_t wmode = 0;
    bool predefined = false;
    // Keywords run together had to be taken apart.
    bool repaired = false;
    GBuffer program;
    std::vector<Range> codespace;
    std::vector<Range> cids;
    // ToUnicode mappings: the range's first code maps to `text`, each next
    // code to it with its last unit one higher.
    struct UnicodeRange {
        int32_t length;
        uint32_t low;
        uint32_t high;
        std::string text;  // UTF-16BE
    };
    std::vector<UnicodeRange> unicodes;
    GFParsedStream parent;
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
    if (digits > 0 && digits < word.size() && GFCMapLeadingKeyword(word.substr(digits))) return digits;
    const char* keyword = GFCMapLeadingKeyword(word);
    const size_t length = keyword ? std::strlen(keyword) : 0;
    if (length > 0 && length < word.size() && std::isdigit(static_cast<uint8_t>(word[length]))) return length;
    return 0;
}

struct GFCMapToken {
    enum Kind { kEnd, kName, kHex, kString, kNumber, kWord, kOther } kind;
    std::string text;
};

class GFCMapLexer {
public:
    explicit GFCMapLexer(const GBuffer& data) : fData(data.Data()), fSize(data.Length()) {}

    GFCMapToken Next() {
        SkipSpace();
        if (fPos >= fSize) return {GFCMapToken::kEnd, {}};
        uint8_t c = fData[fPos];
        if (c == '/') {
            ++fPos;
            return {GFCMapToken::kName, Regular()};
        }
        if (c == '<') {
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
                if (d == '\\' && fPos < fSize) {
                    text.push_back(static_cast<char>(fData[fPos++]));
                    continue;
                }
                if (d == '(') ++depth;
                if (d == ')' && --depth == 0) break;
                text.push_back(static_cast<char>(d));
            }
            if (depth != 0) Fail("unterminated string");
            return {GFCMapToken::kString, text};
        }
        if (std::strchr("[]{}>", c)) {
            ++fPos;
            return {GFCMapToken::kOther, std::string(1, static_cast<char>(c))};
        }
        std::string word = Regular();
        // Readers take keywords run together apart; the CMap notes it.
        if (const size_t split = GFCMapRunTogether(word)) {
            fPos -= static_cast<int32_t>(word.size() - split);
            word.resize(split);
            fTookApart = true;
        }
        if (word.empty()) {
            ++fPos;
            return {GFCMapToken::kOther, std::string(1, static_cast<char>(c))};
        }
        bool number = std::all_of(word.begin(), word.end(),
                                  [](char ch) { return std::isdigit(static_cast<uint8_t>(ch)) || ch == '-' || ch == '.'; });
        return {number ? GFCMapToken::kNumber : GFCMapToken::kWord, word};
    }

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

uint32_t GFCMapCodeValue(const std::string& bytes) {
    uint32_t v = 0;
    for (char c : bytes) v = (v << 8) | static_cast<uint8_t>(c);
    return v;
}

uint32_t GFCMapNumber(const GFCMapToken& t) {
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
    return static_cast<int32_t>(std::max(-1000000L, std::min(1000000L, v)));
}

void GFCMapAddRange(std::vector<GFCMapData::Range>& into, const GFCMapToken& low, const GFCMapToken& high,
                    uint32_t cid) {
    if (low.kind != GFCMapToken::kHex || high.kind != GFCMapToken::kHex) GFCMapLexer::Fail("bad range");
    if (low.text.empty() || low.text.size() > 4 || low.text.size() != high.text.size()) {
        GFCMapLexer::Fail("bad range bounds");
    }
    if (into.size() >= kGFCMapMaxEntries) GFCMapLexer::Fail("too many entries");
    uint32_t lo = GFCMapCodeValue(low.text), hi = GFCMapCodeValue(high.text);
    if (hi < lo) GFCMapLexer::Fail("range ends before it begins");
    into.push_back({static_cast<int32_t>(low.text.size()), lo, hi, cid});
}

GFCMapData* GFCMapDataOf(const GFParsedStream& s) { return static_cast<GFCMapData*>(s.Get()); }

void GFCMapAddUnicode(GFCMapData& data, int32_t length, uint32_t low, uint32_t high, const GFCMapToken& text) {
    if (text.kind != GFCMapToken::kHex) GFCMapLexer::Fail("bad Unicode value");
    if (data.unicodes.size() >= kGFCMapMaxEntries) GFCMapLexer::Fail("too many entries");
    if (high < low) GFCMapLexer::Fail("range ends before it begins");
    data.unicodes.push_back({length, low, high, text.text});
}

// The "bfchar" and "bfrange" sections of a ToUnicode CMap; a range whose
// values are an array gives one entry per value.
void GFCMapReadUnicodes(GFCMapData& data, GFCMapLexer& lex, bool isRange) {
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
        if (value.kind != GFCMapToken::kOther || value.text != "[") {
            GFCMapAddUnicode(data, length, low, high, value);
            continue;
        }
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
    if (parsed.IsValid() && dynamic_cast<GFCMapData*>(parsed.Get())) fParsed = parsed;
}

GFCMapData* GFCMapCID::Data() const { return GFCMapDataOf(fParsed); }

GFCMapCID GFCMapCID::Parse(const GBuffer& program) {
    auto* data = new GFCMapData();
    GFParsedStream holder(data);
    data->program = program;
    GFCMapLexer lex(program);
    GFCMapToken previous{GFCMapToken::kEnd, {}};
    for (GFCMapToken t = lex.Next(); t.kind != GFCMapToken::kEnd; previous = t, t = lex.Next()) {
        if (t.kind == GFCMapToken::kName) {
            if (previous.kind == GFCMapToken::kName && !previous.text.empty()) {
                if (previous.text == "CMapName") data->name = t.text;
            }
            continue;
        }
        if (previous.kind == GFCMapToken::kName && (t.kind == GFCMapToken::kString || t.kind == GFCMapToken::kNumber)) {
            if (previous.text == "Registry" && t.kind == GFCMapToken::kString) data->registry = t.text;
            if (previous.text == "Ordering" && t.kind == GFCMapToken::kString) data->ordering = t.text;
            if (previous.text == "Supplement" && t.kind == GFCMapToken::kNumber) data->supplement = GFCMapSmallInt(t.text);
            if (previous.text == "WMode" && t.kind == GFCMapToken::kNumber) data->wmode = GFCMapSmallInt(t.text) == 1 ? 1 : 0;
            continue;
        }
        if (t.kind != GFCMapToken::kWord) continue;
        if (t.text == "usecmap") {
            if (previous.kind != GFCMapToken::kName) GFCMapLexer::Fail("usecmap without a name");
            data->useName = previous.text;
        } else if (t.text == "beginbfchar" || t.text == "beginbfrange") {
            GFCMapReadUnicodes(*data, lex, t.text == "beginbfrange");
        } else if (t.text == "begincodespacerange" || t.text == "begincidrange" || t.text == "begincidchar" ||
                   t.text == "beginnotdefrange" || t.text == "beginnotdefchar") {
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
                    if (!notdef) GFCMapAddRange(data->cids, a, b, cid);
                } else {
                    uint32_t cid = GFCMapNumber(lex.Next());
                    if (!notdef) GFCMapAddRange(data->cids, a, a, cid);
                }
            }
        }
    }
    data->repaired = lex.TookApart();
    // Later entries override earlier ones: search newest first.
    std::reverse(data->cids.begin(), data->cids.end());
    return GFCMapCID(holder);
}

GFCMapCID GFCMapCID::ParsePredefined(const GBuffer& program) {
    GFCMapCID cmap = Parse(program);
    cmap.Data()->predefined = true;
    cmap.Data()->program = GBuffer();
    return cmap;
}

bool GFCMapCID::WasRepaired() const { return IsLoaded() && Data()->repaired; }

GFCMapCID GFCMapCID::Predefined(const std::string& name) {
    if (name != "Identity-H" && name != "Identity-V") return GFCMapCID();
    auto* data = new GFCMapData();
    GFParsedStream holder(data);
    data->name = name;
    data->registry = "Adobe";
    data->ordering = "Identity";
    data->wmode = name == "Identity-V" ? 1 : 0;
    data->predefined = true;
    data->codespace.push_back({2, 0, 0xFFFF, 0});
    data->cids.push_back({2, 0, 0xFFFF, 0});
    return GFCMapCID(holder);
}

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
    for (GFParsedStream p = parent.fParsed; p.IsValid(); p = GFCMapDataOf(p)->parent) {
        if (p.Get() == fParsed.Get() || ++depth > kGFCMapMaxChain) return false;
    }
    Data()->parent = parent.fParsed;
    return true;
}

GFCMapCID GFCMapCID::GetParent() const { return IsLoaded() ? GFCMapCID(Data()->parent) : GFCMapCID(); }

bool GFCMapCID::Decode(const GBuffer& bytes, std::vector<Code>& out) const {
    out.clear();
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
            out.push_back({bytes[i], 1});
            ++i;
            all = false;
        }
    }
    return all;
}

namespace {

// The text an entry gives one of its codes; false when the entry has none.
bool GFCMapEntryText(const GFCMapData::UnicodeRange& r, uint32_t value, std::vector<uint16_t>& out) {
    out.clear();
    for (size_t i = 0; i + 1 < r.text.size(); i += 2)
        out.push_back(
            static_cast<uint16_t>((static_cast<uint8_t>(r.text[i]) << 8) | static_cast<uint8_t>(r.text[i + 1])));
    if (out.empty()) return false;
    out.back() = static_cast<uint16_t>(out.back() + (value - r.low));
    return true;
}

}  // namespace

bool GFCMapCID::GetUnicode(const Code& code, std::vector<uint16_t>& out) const {
    out.clear();
    if (!IsLoaded()) return false;
    const auto& entries = Data()->unicodes;
    // Later entries override earlier ones.
    for (auto r = entries.rbegin(); r != entries.rend(); ++r) {
        if (r->length != code.length || code.value < r->low || code.value > r->high) continue;
        return GFCMapEntryText(*r, code.value, out);
    }
    return false;
}

void GFCMapCID::WalkUnicode(int32_t length, uint32_t limit,
                            const std::function<void(uint32_t, const std::vector<uint16_t>&)>& each) const {
    if (!IsLoaded()) return;
    std::vector<uint16_t> text;
    for (const auto& r : Data()->unicodes) {
        if (r.length != length || r.low >= limit || r.high < r.low) continue;
        const uint32_t last = r.high < limit ? r.high : limit - 1;
        for (uint32_t value = r.low;; ++value) {
            if (GFCMapEntryText(r, value, text)) each(value, text);
            if (value == last) break;
        }
    }
}

bool GFCMapCID::LookupInverse(const std::vector<uint16_t>& text, GBuffer& out) const {
    out = GBuffer();
    Code best{0, 0};
    if (!LookupInverse(text, best)) return false;
    const int32_t length = best.length < 2 ? 2 : best.length;
    uint8_t bytes[4];
    for (int32_t k = 0; k < length; ++k) bytes[k] = static_cast<uint8_t>(best.value >> (8 * (length - 1 - k)));
    out = GBuffer(bytes, length);
    return true;
}

bool GFCMapCID::LookupInverse(const std::vector<uint16_t>& text, Code& out) const {
    if (!IsLoaded() || text.empty()) return false;
    bool found = false;
    Code best{0, 0};
    std::vector<uint16_t> check;
    for (const auto& r : Data()->unicodes) {
        if (r.text.size() != 2 * text.size()) continue;
        size_t i = 0;
        for (; i + 1 < text.size(); ++i) {
            const uint16_t unit = static_cast<uint16_t>((static_cast<uint8_t>(r.text[2 * i]) << 8) |
                                                        static_cast<uint8_t>(r.text[2 * i + 1]));
            if (unit != text[i]) break;
        }
        if (i + 1 != text.size()) continue;
        const uint16_t first = static_cast<uint16_t>((static_cast<uint8_t>(r.text[2 * i]) << 8) |
                                                     static_cast<uint8_t>(r.text[2 * i + 1]));
        if (text.back() < first || static_cast<uint32_t>(text.back() - first) > r.high - r.low) continue;
        const uint32_t delta = static_cast<uint32_t>(text.back() - first);
        const Code code{r.low + delta, r.length};
        if (found && (code.length > best.length || (code.length == best.length && code.value >= best.value))) continue;
        // A later entry may give the code other text.
        if (!GetUnicode(code, check) || check != text) continue;
        best = code;
        found = true;
    }
    if (found) out = best;
    return found;
}

bool GFCMapCID::GetCID(const Code& code, uint32_t& cid) const {
    for (GFParsedStream p = fParsed; p.IsValid(); p = GFCMapDataOf(p)->parent) {
        for (const auto& r : GFCMapDataOf(p)->cids) {
            if (r.length == code.length && code.value >= r.low && code.value <= r.high) {
                cid = r.cid + (code.value - r.low);
                return true;
            }
        }
    }
    return false;
}
