// The five PDF single-byte encodings, checked code by code against tables
// that independent Debian packages publish (see pdf_encodings_oracle.py), and
// the behaviour that follows from the order in which they are built.
#include <gtest/gtest.h>

#include "OvTestSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GMacExpertEncoding.h"
#include "GMacRomanEncoding.h"
#include "GPDFDocEncoding.h"
#include "GPDFEncodingTables.h"
#include "GStandardEncoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::Buf;
using strtest::BytesOf;
using strtest::Str;

// ---------------------------------------------------------------- helpers

GBuffer UnitBuffer(std::initializer_list<char16_t> units) {
    GBuffer b;
    for (char16_t u : units) b.AppendUnit(u);
    return b;
}

std::vector<char16_t> UnitList(const GBuffer& b) {
    std::vector<char16_t> units(b.Length() / 2);
    if (!units.empty()) std::memcpy(units.data(), b.Data(), units.size() * 2);
    return units;
}

std::string GlyphName(const GEncoding* e, int code) {
    GBuffer name;
    if (!e->GlyphNameOf(GCharCode(static_cast<uint8_t>(code)), name)) {
        EXPECT_EQ(name.Length(), 0);
        return std::string();
    }
    return Str(name);
}

// -1 when the encoding has no code for the name.
int CodeOf(const GEncoding* e, const char* name) {
    GCharCode code;
    e->CodeOfGlyphName(GBuffer(name), code);
    if (code.IsEmpty()) return -1;
    EXPECT_EQ(code.Length(), 1);
    return code.Bytes()[0];
}

// ----------------------------------------------------------------- oracle

struct LatinRow {
    std::string name;
    int code[4];  // Standard, MacRoman, WinAnsi, PDFDoc; 0 when absent
};

struct EncodingOracle {
    bool available = false;
    std::string reason;
    std::vector<LatinRow> latin;
    std::map<int, std::string> standard, macFont, expert;
    std::map<std::string, uint16_t> glyphList;
    std::map<std::string, std::map<int, uint16_t>> codec;  // cp1252, mac_roman, pdfdoc
};

std::string PythonInterpreter() {
    // Debian's interpreter sees the Debian packages even where another
    // python3 comes first on the search path.
    if (std::filesystem::exists("/usr/bin/python3")) return "/usr/bin/python3";
    return "python3";
}

EncodingOracle LoadEncodingOracle() {
    EncodingOracle o;
    const std::string script =
        ovtest::SourceFile("engine/BasicFrameworkLayer/Tests/pdf_encodings_oracle.py");
    if (!std::filesystem::exists(script) || script.find('\'') != std::string::npos) {
        o.reason = "oracle script not found: " + script;
        return o;
    }
    const std::string command = PythonInterpreter() + " '" + script + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        o.reason = "cannot run python3";
        return o;
    }
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, n);
    const int rc = pclose(pipe);
    if (rc != 0) {
        o.reason = "oracle unavailable (" + text.substr(0, 200) + ")";
        return o;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string kind;
        f >> kind;
        if (kind == "latin") {
            LatinRow r;
            f >> r.name >> r.code[0] >> r.code[1] >> r.code[2] >> r.code[3];
            o.latin.push_back(r);
        } else if (kind == "std" || kind == "macfont" || kind == "expert") {
            int code;
            std::string name;
            f >> code >> name;
            (kind == "std" ? o.standard : kind == "macfont" ? o.macFont : o.expert)[code] = name;
        } else if (kind == "agl") {
            std::string name;
            unsigned value;
            f >> name >> std::hex >> value;
            o.glyphList[name] = static_cast<uint16_t>(value);
        } else if (kind == "unicode") {
            std::string codec;
            int code;
            unsigned value;
            f >> codec >> code >> std::hex >> value;
            o.codec[codec][code] = static_cast<uint16_t>(value);
        }
    }
    o.available = !o.latin.empty() && !o.expert.empty() && !o.glyphList.empty();
    if (!o.available) o.reason = "oracle printed no tables";
    return o;
}

const EncodingOracle& TheOracle() {
    static const EncodingOracle oracle = LoadEncodingOracle();
    return oracle;
}

#define REQUIRE_ORACLE()                                                   \
    do {                                                                   \
        if (!TheOracle().available) GTEST_SKIP() << TheOracle().reason;    \
    } while (0)

// What the reference says each code of an encoding is: its glyph name ("" for
// none) and its Unicode value (0 for none).
struct Expected {
    std::string name[256];
    uint16_t value[256] = {};
};

enum Column { kStandard = 0, kMacRoman = 1, kWinAnsi = 2, kPDFDoc = 3 };

// The reference's table rows: the oracle's rows less "nbspace" (an addition
// of that package, not a row of the published table); the first row of each
// name is its main row, later rows of the same name carry second codes.
void SplitLatin(std::vector<LatinRow>& main, std::vector<LatinRow>& second) {
    std::set<std::string> seen;
    for (const LatinRow& r : TheOracle().latin) {
        if (r.name == "nbspace") continue;
        (seen.insert(r.name).second ? main : second).push_back(r);
    }
}

// Second codes, by column and code, as the reference's footnotes give them.
std::map<std::pair<int, int>, std::string> ReferenceSecondCodes() {
    std::vector<LatinRow> main, second;
    SplitLatin(main, second);
    std::map<std::pair<int, int>, std::string> codes;
    for (const LatinRow& r : second)
        for (int c = 0; c < 4; ++c)
            if (r.code[c]) codes[{c, r.code[c]}] = r.name;
    // The oracle files WinAnsi's soft-hyphen position 0255 under a second
    // "space" row; the published footnote gives that code to "hyphen".
    auto it = codes.find({kWinAnsi, 0255});
    if (it != codes.end() && it->second == "space") it->second = "hyphen";
    return codes;
}

Expected ExpectedNames(Column column) {
    Expected e;
    std::vector<LatinRow> main, second;
    SplitLatin(main, second);
    for (const LatinRow& r : main)
        if (r.code[column]) e.name[r.code[column]] = r.name;
    for (const auto& [key, name] : ReferenceSecondCodes())
        if (key.first == column) e.name[key.second] = name;
    return e;
}

uint16_t GlyphValue(const std::string& name) {
    auto it = TheOracle().glyphList.find(name);
    return it == TheOracle().glyphList.end() ? 0 : it->second;
}

uint16_t CodecValue(const char* codec, int code) {
    const auto& table = TheOracle().codec.at(codec);
    auto it = table.find(code);
    return it == table.end() ? 0 : it->second;
}

Expected ExpectedStandard() {
    Expected e = ExpectedNames(kStandard);
    for (int c = 0; c < 256; ++c) e.value[c] = GlyphValue(e.name[c]);
    return e;
}

Expected ExpectedMacExpert() {
    Expected e;
    for (const auto& [code, name] : TheOracle().expert) e.name[code] = name;
    for (int c = 0; c < 256; ++c) e.value[c] = GlyphValue(e.name[c]);
    return e;
}

Expected ExpectedMacRoman() {
    Expected e = ExpectedNames(kMacRoman);
    for (int c = 0; c < 256; ++c) {
        // Control codes pass through; above them only the glyphs of the
        // encoding have values: the codec also knows the Mac OS characters
        // (not-equal, infinity, the Apple logo ...) that the encoding lacks.
        if (c >= 0x01 && c <= 0x7F) e.value[c] = CodecValue("mac_roman", c);
        else if (!e.name[c].empty()) e.value[c] = CodecValue("mac_roman", c);
    }
    e.value[0xCA] = 0x0020;  // the second space: the codec reads U+00A0
    e.value[0xDB] = 0x00A4;  // currency: the codec follows a later character set (U+20AC)
    return e;
}

const int kWinAnsiBulletCodes[] = {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};

Expected ExpectedWinAnsi() {
    Expected e = ExpectedNames(kWinAnsi);
    for (int c : kWinAnsiBulletCodes) e.name[c] = "bullet";
    for (int c = 0; c < 256; ++c)
        if (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D) e.value[c] = CodecValue("cp1252", c);
    for (int c : kWinAnsiBulletCodes) e.value[c] = 0x2022;  // the codec: U+007F or nothing
    e.value[0xA0] = 0x0020;                                  // the codec: U+00A0
    e.value[0xAD] = 0x002D;                                  // the codec: U+00AD
    return e;
}

Expected ExpectedPDFDoc() {
    Expected e = ExpectedNames(kPDFDoc);
    for (int c = 0; c < 256; ++c)
        if (c >= 0x18 || c == 0x09 || c == 0x0A || c == 0x0D) e.value[c] = CodecValue("pdfdoc", c);
    // Read as characters of Latin-1 and ASCII, not as fraction slash U+2044
    // and minus sign U+2212 as the oracle has them.
    e.value[0x87] = 0x00F7;
    e.value[0x8A] = 0x002D;
    return e;
}

// Compares every code of an encoding with the reference: glyph name, Unicode
// value through ToUnicode, IsCodeDefined, and the built-in code table.
void ExpectEncodingMatches(const GSimpleEncoding* enc, const Expected& e, const uint16_t* codeTable) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c);
        EXPECT_EQ(GlyphName(enc, c), e.name[c]);
        GBuffer out;
        const int32_t status = enc->ToUnicode(Buf({static_cast<uint8_t>(c)}), nullptr, out);
        if (e.value[c]) {
            EXPECT_EQ(status, kEncodingExact);
            EXPECT_EQ(UnitList(out), std::vector<char16_t>{static_cast<char16_t>(e.value[c])});
        } else {
            EXPECT_EQ(status, kEncodingSubstituted);
            EXPECT_EQ(UnitList(out), std::vector<char16_t>{u'@'});
        }
        EXPECT_EQ(enc->IsCodeDefined(c), !e.name[c].empty() || e.value[c] != 0);
        if (codeTable) { EXPECT_EQ(codeTable[c], e.value[c]); }
    }
}

// Writing every Unicode unit: the lowest code with that value, else 0x40 and
// status 2; `firstCodes` lists the values whose code was entered first.
void ExpectFromUnicodeMatches(const GSimpleEncoding* enc, const Expected& e,
                              const std::map<uint16_t, int>& firstCodes = {}) {
    std::map<uint16_t, int> reverse(firstCodes);
    for (int c = 0; c < 256; ++c)
        if (e.value[c]) reverse.emplace(e.value[c], c);
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        GBuffer out;
        const int32_t status = enc->FromUnicode(UnitBuffer({static_cast<char16_t>(u)}), out);
        auto it = reverse.find(static_cast<uint16_t>(u));
        const int want = it == reverse.end() ? 0x40 : it->second;
        const int32_t wantStatus = it == reverse.end() ? kEncodingSubstituted : kEncodingExact;
        if (BytesOf(out) != std::vector<uint8_t>{static_cast<uint8_t>(want)} || status != wantStatus) {
            ADD_FAILURE() << "U+" << std::hex << u << " gave " << (out.Length() ? out[0] : -1) << " status "
                          << status << ", expected " << want;
            return;
        }
    }
}

// Every name leads back to its lowest code, unless `firstCodes` says otherwise.
void ExpectCodeOfGlyphNameMatches(const GEncoding* enc, const Expected& e,
                                  const std::map<std::string, int>& firstCodes = {}) {
    std::map<std::string, int> codes(firstCodes);
    for (int c = 0; c < 256; ++c)
        if (!e.name[c].empty()) codes.emplace(e.name[c], c);
    for (const auto& [name, code] : codes) EXPECT_EQ(CodeOf(enc, name.c_str()), code) << name;
    EXPECT_EQ(CodeOf(enc, "Aogonek"), -1);
    EXPECT_EQ(CodeOf(enc, ""), -1);
}

int NamedCodes(const Expected& e) {
    int n = 0;
    for (const auto& name : e.name) n += !name.empty();
    return n;
}

// ------------------------------------------------------------------ tables

TEST(GPDFEncodingTables, LatinRowsMatchTheReferenceTable) {
    REQUIRE_ORACLE();
    std::vector<LatinRow> main, second;
    SplitLatin(main, second);
    ASSERT_EQ(main.size(), 229u);
    ASSERT_EQ(gLatinEncodingRowCount, 231);
    for (int i = 0; i < 229; ++i) {
        const GLatinEncodingRow& r = gLatinEncodingRows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.name, main[i].name);
        EXPECT_EQ(r.standard, main[i].code[kStandard]);
        EXPECT_EQ(r.macRoman, main[i].code[kMacRoman]);
        EXPECT_EQ(r.winAnsi, main[i].code[kWinAnsi]);
        EXPECT_EQ(r.pdfDoc, main[i].code[kPDFDoc]);
        if (i > 0) { EXPECT_LT(std::strcmp(gLatinEncodingRows[i - 1].name, r.name), 0); }
    }
    std::map<std::pair<int, int>, std::string> ours;
    for (int i = 229; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& r = gLatinEncodingRows[i];
        const int codes[4] = {r.standard, r.macRoman, r.winAnsi, r.pdfDoc};
        for (int c = 0; c < 4; ++c)
            if (codes[c]) ours[{c, codes[c]}] = r.name;
    }
    const std::map<std::pair<int, int>, std::string> reference = ReferenceSecondCodes();
    EXPECT_EQ(ours, reference);
    EXPECT_EQ(reference.size(), 3u);
    EXPECT_STREQ(gLatinEncodingRows[229].name, "hyphen");
    EXPECT_STREQ(gLatinEncodingRows[230].name, "space");
}

TEST(GPDFEncodingTables, ColumnCounts) {
    int counts[4] = {};
    for (int i = 0; i < gLatinEncodingRowCount; ++i) {
        const GLatinEncodingRow& r = gLatinEncodingRows[i];
        counts[0] += r.standard != 0;
        counts[1] += r.macRoman != 0;
        counts[2] += r.winAnsi != 0;
        counts[3] += r.pdfDoc != 0;
    }
    EXPECT_EQ(counts[0], 149);
    EXPECT_EQ(counts[1], 208);
    EXPECT_EQ(counts[2], 218);
    EXPECT_EQ(counts[3], 229);
    EXPECT_EQ(gMacExpertEncodingRowCount, 165);
    EXPECT_STREQ(gMacExpertEncodingRows[0].name, "AEsmall");
    EXPECT_EQ(gMacExpertEncodingRows[0].code, 0276);
    EXPECT_STREQ(gMacExpertEncodingRows[164].name, "zerosuperior");
    EXPECT_EQ(gMacExpertEncodingRows[164].code, 0342);
    for (int i = 1; i < gMacExpertEncodingRowCount; ++i)
        EXPECT_LT(std::strcmp(gMacExpertEncodingRows[i - 1].name, gMacExpertEncodingRows[i].name), 0);
    EXPECT_EQ(gMacRomanUnicodeTable[0], 0);
    EXPECT_EQ(gWinAnsiUnicodeTable[0], 0);
    EXPECT_EQ(gPDFDocUnicodeTable[0], 0);
}

TEST(GPDFEncodingTables, SecondSourcesAgreeOnGlyphNames) {
    REQUIRE_ORACLE();
    // The Standard column against a second, separately kept list.
    const Expected standard = ExpectedNames(kStandard);
    for (int c = 0; c < 256; ++c) {
        auto it = TheOracle().standard.find(c);
        EXPECT_EQ(standard.name[c], it == TheOracle().standard.end() ? "" : it->second) << c;
    }
    // The MacRoman column against the Mac OS character set, which names more
    // codes (the encoding leaves out the Mac-only characters) and calls the
    // second space 0xCA "nbspace".
    const Expected mac = ExpectedNames(kMacRoman);
    for (int c = 0x20; c < 256; ++c) {
        if (mac.name[c].empty() || c == 0xCA) continue;
        EXPECT_EQ(mac.name[c], TheOracle().macFont.at(c)) << c;
    }
    EXPECT_EQ(TheOracle().macFont.at(0xCA), "nbspace");
    // The code tables give each named code its glyph list value, but for
    // PDFDoc's two exceptions.
    const struct {
        Expected e;
        const char* what;
    } encodings[] = {{ExpectedMacRoman(), "MacRoman"}, {ExpectedWinAnsi(), "WinAnsi"}, {ExpectedPDFDoc(), "PDFDoc"}};
    for (const auto& enc : encodings)
        for (int c = 0; c < 256; ++c) {
            if (enc.e.name[c].empty()) continue;
            if (enc.what == std::string("PDFDoc") && (c == 0x87 || c == 0x8A)) continue;
            EXPECT_EQ(enc.e.value[c], GlyphValue(enc.e.name[c])) << enc.what << " " << c;
        }
}

// ------------------------------------------------------- every code checked

TEST(GPDFEncodings, StandardMatchesReference) {
    REQUIRE_ORACLE();
    const GStandardEncoding enc;
    const Expected e = ExpectedStandard();
    EXPECT_EQ(NamedCodes(e), 149);
    ExpectEncodingMatches(&enc, e, nullptr);
    ExpectFromUnicodeMatches(&enc, e);
    ExpectCodeOfGlyphNameMatches(&enc, e);
}

TEST(GPDFEncodings, MacExpertMatchesReference) {
    REQUIRE_ORACLE();
    const GMacExpertEncoding enc;
    const Expected e = ExpectedMacExpert();
    EXPECT_EQ(NamedCodes(e), 165);
    ExpectEncodingMatches(&enc, e, nullptr);
    ExpectFromUnicodeMatches(&enc, e);
    ExpectCodeOfGlyphNameMatches(&enc, e);
}

TEST(GPDFEncodings, MacRomanMatchesReference) {
    REQUIRE_ORACLE();
    const GMacRomanEncoding enc;
    const Expected e = ExpectedMacRoman();
    EXPECT_EQ(NamedCodes(e), 208);
    ExpectEncodingMatches(&enc, e, gMacRomanUnicodeTable);
    ExpectFromUnicodeMatches(&enc, e);
    ExpectCodeOfGlyphNameMatches(&enc, e);
}

TEST(GPDFEncodings, WinAnsiMatchesReference) {
    REQUIRE_ORACLE();
    const GWinAnsiEncoding enc;
    const Expected e = ExpectedWinAnsi();
    // The codes 0x21 to 0xFF that the reference leaves empty are exactly the
    // ones that show a bullet.
    const Expected names = ExpectedNames(kWinAnsi);
    std::vector<int> empty;
    for (int c = 0x21; c < 256; ++c)
        if (names.name[c].empty()) empty.push_back(c);
    EXPECT_EQ(empty, std::vector<int>(std::begin(kWinAnsiBulletCodes), std::end(kWinAnsiBulletCodes)));
    EXPECT_EQ(NamedCodes(names), 218);
    EXPECT_EQ(NamedCodes(e), 218 + 6);
    ExpectEncodingMatches(&enc, e, gWinAnsiUnicodeTable);
    // The bullet was entered first, at 0x95, ahead of 0x7F.
    ExpectFromUnicodeMatches(&enc, e, {{0x2022, 0x95}});
    ExpectCodeOfGlyphNameMatches(&enc, e, {{"bullet", 0x95}});
}

TEST(GPDFEncodings, PDFDocMatchesReference) {
    REQUIRE_ORACLE();
    const GPDFDocEncoding enc;
    const Expected e = ExpectedPDFDoc();
    EXPECT_EQ(NamedCodes(e), 229);
    ExpectEncodingMatches(&enc, e, gPDFDocUnicodeTable);
    ExpectFromUnicodeMatches(&enc, e, {{0x00F7, 0xF7}});  // 0x87 is read-only
    ExpectCodeOfGlyphNameMatches(&enc, e);
}

// The Unicode encoding writes MacRoman, WinAnsi and PDFDoc from the same code
// tables; both routes must give the same bytes for every unit.
TEST(GPDFEncodings, AgreeWithTheUnicodeEncodingsConversions) {
    const GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    const GMacRomanEncoding mac;
    const GWinAnsiEncoding win;
    const GPDFDocEncoding pdf;
    GBuffer text;
    for (uint32_t u = 1; u <= 0xFFFF; ++u) text.AppendUnit(static_cast<char16_t>(u));
    GBuffer a, b;
    EXPECT_EQ(unicode->ToMacRoman(text, &mac, a), mac.FromUnicode(text, b));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(unicode->ToWinAnsi(text, &win, a), win.FromUnicode(text, b));
    EXPECT_TRUE(a == b);
    EXPECT_EQ(unicode->ToPDFDoc(text, &pdf, a), pdf.FromUnicode(text, b));
    EXPECT_TRUE(a == b);
}

// -------------------------------------------------------------- edge cases

struct ToUnicodeCase {
    const char* encoding;
    std::vector<uint8_t> bytes;
    std::vector<char16_t> units;
    int32_t status;
};

const GSimpleEncoding* ByName(const std::string& name) {
    if (name == "Standard") return GStandardEncoding::Instance();
    if (name == "WinAnsi") return GWinAnsiEncoding::Instance();
    if (name == "MacRoman") return GMacRomanEncoding::Instance();
    if (name == "MacExpert") return GMacExpertEncoding::Instance();
    return GPDFDocEncoding::Instance();
}

TEST(GPDFEncodings, ToUnicodeEdgeCases) {
    const ToUnicodeCase cases[] = {
        {"WinAnsi", {0x80, 0x95, 0x7F}, {0x20AC, 0x2022, 0x2022}, 1},
        {"WinAnsi", {0x81, 0x8D, 0x8F, 0x90, 0x9D}, {0x2022, 0x2022, 0x2022, 0x2022, 0x2022}, 1},
        {"WinAnsi", {0xA0, 0xAD, 0x09, 0x0A, 0x0D}, {0x20, 0x2D, 0x09, 0x0A, 0x0D}, 1},
        {"WinAnsi", {0x00, 0x41, 0x1F}, {0x40, 0x41, 0x40}, 2},
        {"MacRoman", {0xDB}, {0x00A4}, 1},
        {"MacRoman", {0xAD}, {0x0040}, 2},
        {"MacRoman", {0xCA, 0x01, 0x7F}, {0x20, 0x01, 0x7F}, 1},
        {"MacRoman", {0x00}, {0x40}, 2},
        {"PDFDoc", {0x87, 0x18, 0x8A}, {0x00F7, 0x02D8, 0x002D}, 1},
        {"PDFDoc", {0x7F}, {0x0040}, 2},
        {"PDFDoc", {0x9F, 0xAD, 0x17}, {0x40, 0x40, 0x40}, 2},
        {"Standard", {0x27, 0x60}, {0x2019, 0x2018}, 1},
        {"Standard", {0x80}, {0x40}, 2},
        {"Standard", {0xA4, 0xE8, 0xFB}, {0x2044, 0x0141, 0x00DF}, 1},
        {"MacExpert", {0x21, 0x20}, {0xF721, 0x20}, 1},
        {"MacExpert", {0x41}, {0x40}, 2},
        {"PDFDoc", {}, {}, 1},
    };
    for (const ToUnicodeCase& c : cases) {
        SCOPED_TRACE(c.encoding);
        GBuffer in;
        if (!c.bytes.empty()) in.Append(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
        GBuffer out = GBuffer("stale");
        EXPECT_EQ(ByName(c.encoding)->ToUnicode(in, GUnicodeEncoding::Instance(), out), c.status);
        EXPECT_EQ(UnitList(out), c.units);
    }
}

TEST(GPDFEncodings, GlyphNamesAndDefinedCodes) {
    EXPECT_EQ(GlyphName(GWinAnsiEncoding::Instance(), 0x81), "bullet");
    EXPECT_EQ(GlyphName(GMacExpertEncoding::Instance(), 0x21), "exclamsmall");
    EXPECT_EQ(GlyphName(GStandardEncoding::Instance(), 0x80), "");
    EXPECT_EQ(GlyphName(GMacRomanEncoding::Instance(), 0x01), "");  // a value but no name
    EXPECT_FALSE(GStandardEncoding::Instance()->IsCodeDefined(0xA0));
    EXPECT_FALSE(GStandardEncoding::Instance()->IsCodeDefined(0x80));
    EXPECT_TRUE(GWinAnsiEncoding::Instance()->IsCodeDefined(0x90));
    EXPECT_TRUE(GWinAnsiEncoding::Instance()->IsCodeDefined(0x09));  // a value only
    EXPECT_FALSE(GWinAnsiEncoding::Instance()->IsCodeDefined(0x08));
    EXPECT_FALSE(GWinAnsiEncoding::Instance()->IsCodeDefined(0x00));
    EXPECT_TRUE(GStandardEncoding::Instance()->IsCodeDefined(0x141));  // only the low 8 bits count
    EXPECT_FALSE(GStandardEncoding::Instance()->IsCodeDefined(0x1A0));
    // Only one-byte codes have names.
    GBuffer name;
    EXPECT_FALSE(GWinAnsiEncoding::Instance()->GlyphNameOf(GCharCode(static_cast<uint16_t>(0x0041)), name));
    EXPECT_EQ(name.Length(), 0);
    EXPECT_FALSE(GWinAnsiEncoding::Instance()->GlyphNameOf(GCharCode(), name));
}

TEST(GPDFEncodings, FirstCodeWins) {
    // -1: the encoding has no code (a unit is written as the replacement byte).
    const struct {
        const char* encoding;
        const char* name;
        int nameCode;
        char16_t unit;
        int unitCode;
    } cases[] = {
        {"WinAnsi", "bullet", 0x95, 0x2022, 0x95},
        {"WinAnsi", "space", 0x20, 0x0020, 0x20},
        {"WinAnsi", "hyphen", 0x2D, 0x002D, 0x2D},
        {"WinAnsi", "nbspace", -1, 0x00A0, -1},
        {"WinAnsi", "sfthyphen", -1, 0x00AD, -1},
        {"MacRoman", "space", 0x20, 0x0020, 0x20},
        {"MacRoman", "currency", 0xDB, 0x00A4, 0xDB},
        {"MacRoman", "Euro", -1, 0x20AC, -1},
        {"PDFDoc", "divide", 0xF7, 0x00F7, 0xF7},  // 0x87 reads as U+00F7 but is never written
        {"PDFDoc", "hyphen", 0x2D, 0x002D, 0x2D},
        {"PDFDoc", "fraction", 0x87, 0x2044, -1},
        {"PDFDoc", "minus", 0x8A, 0x2212, -1},
        {"Standard", "quoteright", 0x27, 0x2019, 0x27},
        {"Standard", "quotesingle", 0xA9, 0x0027, 0xA9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encoding << " " << c.name);
        const GSimpleEncoding* enc = ByName(c.encoding);
        EXPECT_EQ(CodeOf(enc, c.name), c.nameCode);
        GBuffer out;
        const int32_t status = enc->FromUnicode(UnitBuffer({c.unit}), out);
        EXPECT_EQ(status, c.unitCode >= 0 ? kEncodingExact : kEncodingSubstituted);
        EXPECT_EQ(BytesOf(out), std::vector<uint8_t>{static_cast<uint8_t>(c.unitCode >= 0 ? c.unitCode : 0x40)});
    }
}

TEST(GPDFEncodings, ConversionsFromOtherEncodings) {
    const GUnicodeEncoding* unicode = GUnicodeEncoding::Instance();
    GBuffer out;
    // U+00A0 has no WinAnsi code (0xA0 reads as U+0020), and its glyph name
    // is not in WinAnsi either: the first attempt stands.
    EXPECT_EQ(GWinAnsiEncoding::Instance()->ConvertFrom(UnitBuffer({0x00A0}), unicode, out), kEncodingSubstituted);
    EXPECT_EQ(BytesOf(out), std::vector<uint8_t>{0x40});
    EXPECT_EQ(GWinAnsiEncoding::Instance()->ConvertFrom(UnitBuffer({0x20AC, 0x2022, 0x00E9}), unicode, out),
              kEncodingExact);
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x80, 0x95, 0xE9}));
    // Standard's fraction (U+2044) has no PDFDoc value, but PDFDoc has the
    // glyph: the glyph names carry it exactly.
    EXPECT_EQ(GPDFDocEncoding::Instance()->ConvertFrom(Buf({0x41, 0xA4}), GStandardEncoding::Instance(), out),
              kEncodingExact);
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x41, 0x87}));
    // Standard to WinAnsi: Lslash is in neither WinAnsi's values nor its names.
    EXPECT_EQ(GWinAnsiEncoding::Instance()->ConvertFrom(Buf({0x41, 0xE8}), GStandardEncoding::Instance(), out),
              kEncodingSubstituted);
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0x41, 0x40}));
    // MacRoman to WinAnsi through Unicode.
    EXPECT_EQ(GWinAnsiEncoding::Instance()->ConvertFrom(Buf({0x80, 0xA5, 0xCA}), GMacRomanEncoding::Instance(), out),
              kEncodingExact);
    EXPECT_EQ(BytesOf(out), (std::vector<uint8_t>{0xC4, 0x95, 0x20}));
}

// ------------------------------------------------------- names and instances

TEST(GPDFEncodings, NamesAndSharedInstances) {
    EXPECT_EQ(Str(GStandardEncoding::Instance()->Name()), "StandardEncoding");
    EXPECT_EQ(Str(GWinAnsiEncoding::Instance()->Name()), "WinAnsiEncoding");
    EXPECT_EQ(Str(GMacRomanEncoding::Instance()->Name()), "MacRomanEncoding");
    EXPECT_EQ(Str(GMacExpertEncoding::Instance()->Name()), "MacExpertEncoding");
    EXPECT_EQ(Str(GPDFDocEncoding::Instance()->Name()), "PDFDocEncoding");
    EXPECT_TRUE(GPDFDocEncoding::Instance()->IsNamed(GBuffer("PDFDocEncoding")));
    EXPECT_FALSE(GPDFDocEncoding::Instance()->IsNamed(GBuffer("pdfdocencoding")));
    EXPECT_EQ(GWinAnsiEncoding::Instance(), GWinAnsiEncoding::Instance());

    // SetInstance takes its own reference and releases the previous one.
    GMacExpertEncoding* previous = GMacExpertEncoding::Instance();
    previous->AddRef();
    const int32_t before = previous->GetRefCount();
    GMacExpertEncoding* replacement = new GMacExpertEncoding();
    replacement->AddRef();
    GMacExpertEncoding::SetInstance(replacement);
    EXPECT_EQ(GMacExpertEncoding::Instance(), replacement);
    EXPECT_EQ(replacement->GetRefCount(), 2);
    EXPECT_EQ(previous->GetRefCount(), before - 1);
    GMacExpertEncoding::SetInstance(previous);
    EXPECT_EQ(replacement->GetRefCount(), 1);
    replacement->Release();
    previous->Release();
    EXPECT_EQ(GMacExpertEncoding::Instance(), previous);
}

}  // namespace
