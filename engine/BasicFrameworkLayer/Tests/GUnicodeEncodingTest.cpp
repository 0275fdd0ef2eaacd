#include "GUnicodeEncoding.h"

#include "GASCIIEncoding.h"
#include "GPDFDocEncoding.h"
#include "GPDFEncodingTables.h"
#include "GSimpleEncoding.h"
#include "GUnicodeGlyphData.h"
#include "GWinAnsiEncoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::Unicode;
using strtest::Units;
using strtest::UnitsOf;

uint32_t ValueOfName(const char* name) {
    GCharCode code;
    Unicode()->CodeOfGlyphName(GBuffer(name), code);
    return code.Length() == 2 ? code.Value() : 0xFFFFFFFFu;
}

std::vector<std::string> NamesOf(uint16_t value) {
    GTable<GBuffer> names;
    Unicode()->GlyphNamesOf(GCharCode(value), names);
    std::vector<std::string> result;
    for (int32_t i = 0; i < names.Count(); ++i) result.push_back(Str(names[i]));
    return result;
}

// The Debian data files the tables were generated from; tests that compare
// against them are skipped where they are not installed.
const char* const kAGLModule = "/usr/lib/python3/dist-packages/fontTools/agl.py";
const char* const kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

}  // namespace

TEST(GUnicodeEncodingTest, NameCopyAndLength) {
    EXPECT_EQ(Str(Unicode()->Name()), "UnicodeEncoding");
    EXPECT_TRUE(Unicode()->IsNamed(GBuffer("UnicodeEncoding")));
    EXPECT_EQ(Unicode(), GUnicodeEncoding::Instance());

    GBuffer out;
    // A byte-order mark is an ordinary character.
    EXPECT_EQ(Unicode()->ToUnicode(Units(u"\xFEFF" u"ab"), nullptr, out), 1);
    EXPECT_EQ(UnitsOf(out), u"\xFEFF" u"ab");
    EXPECT_EQ(Unicode()->ConvertFrom(BufferOf("\x80\x95"), GWinAnsiEncoding::Instance(), out), 1);
    EXPECT_EQ(UnitsOf(out), u"\x20AC\x2022");

    const char16_t text[] = u"ab\0c";
    EXPECT_EQ(Unicode()->CStringLength(reinterpret_cast<const char*>(text)), 4);
    EXPECT_EQ(Unicode()->CStringLength(reinterpret_cast<const char*>(u"")), 0);
}

TEST(GUnicodeEncodingTest, ToWinAnsi) {
    struct Case {
        std::u16string in;
        std::string out;
        int32_t status;
    } cases[] = {
        {u"\x20AC\x2022\x0100", "\x80\x95@", 2},
        {u"\x2022", "\x95", 1},            // not 0x7F, which comes first in the row
        {u" -", " -", 1},                  // not 0xA0 or 0xAD
        {u"\x00A0", "@", 2},               // 0xA0 reads as U+0020
        {u"\x00E9\x0178", "\xE9\x9F", 1},
        {std::u16string(1, u'\0'), "@", 2},
        {u"", "", 1},
    };
    for (const Case& c : cases) {
        GBuffer out("stale");
        EXPECT_EQ(Unicode()->ToWinAnsi(Units(c.in), nullptr, out), c.status);
        EXPECT_EQ(Str(out), c.out);
    }
}

TEST(GUnicodeEncodingTest, ToPDFDocMacRomanAndASCII) {
    GBuffer out;
    // 0x87 reads as U+00F7, but the division sign is written with its
    // standard code, which every reader takes for the same character.
    EXPECT_EQ(Unicode()->ToPDFDoc(Units(u"\x00F7"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\xF7");
    EXPECT_EQ(Unicode()->ToPDFDoc(Units(u"\x2212"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@");
    EXPECT_EQ(Unicode()->ToPDFDoc(Units(u"\x2044-\x02D8"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@-\x18");

    EXPECT_EQ(Unicode()->ToMacRoman(Units(u"\x00A4 \x00C4\x2122"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\xDB \x80\xAA");
    // 0xDB is the currency sign and 0xCA a second space.
    EXPECT_EQ(Unicode()->ToMacRoman(Units(u"\x20AC\x00A0"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@@");
    EXPECT_EQ(Unicode()->ToMacRoman(Units(u"\x0100"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@");

    EXPECT_EQ(Unicode()->ToASCII(Units(u"\x0007" u"A\x007F"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\x07" "A\x7F");
    EXPECT_EQ(Unicode()->ToASCII(Units(u"\x0005\x0080\x0141"), nullptr, out), 2);
    EXPECT_EQ(Str(out), "@@@");
}

// Every value of a code row goes back to the lowest code that holds it.
TEST(GUnicodeEncodingTest, CodeRowsRoundTrip) {
    struct Row {
        const uint16_t* values;
        int32_t (GUnicodeEncoding::*to)(const GBuffer&, const GEncoding*, GBuffer&) const;
    } rows[] = {
        {gMacRomanUnicodeTable, &GUnicodeEncoding::ToMacRoman},
        {gWinAnsiUnicodeTable, &GUnicodeEncoding::ToWinAnsi},
        {gPDFDocUnicodeTable, &GUnicodeEncoding::ToPDFDoc},
    };
    for (const Row& row : rows) {
        for (int32_t code = 0; code < 256; ++code) {
            const uint16_t v = row.values[code];
            if (v == 0) continue;
            // The lowest code with the value, PDFDoc's read-only codes aside.
            int32_t lowest = 0;
            while (row.values[lowest] != v ||
                   (row.values == gPDFDocUnicodeTable && GPDFDocIsReadOnlyCode(lowest)))
                ++lowest;
            if (v == 0x2022 && row.values == gWinAnsiUnicodeTable) lowest = 0x95;
            GBuffer out;
            ASSERT_EQ((Unicode()->*row.to)(Units(std::u16string(1, char16_t(v))), nullptr, out), 1) << code;
            ASSERT_EQ(out.Length(), 1);
            EXPECT_EQ(out[0], lowest) << "value " << v;
        }
    }
}

TEST(GUnicodeEncodingTest, ToTableEncodingUsesTheTarget) {
    GSimpleEncoding* target = new GSimpleEncoding(GBuffer("SimpleEncoding"));
    target->AddRef();
    target->SetEntry(0x01, GBuffer("A"), uint16_t{0x41});
    GBuffer out;
    EXPECT_EQ(Unicode()->ToTableEncoding(Units(u"AB"), target, out), 2);
    EXPECT_EQ(Str(out), "\x01@");
    target->Release();
}

TEST(GUnicodeEncodingTest, GlyphListCounts) {
    EXPECT_EQ(gGlyphListCount, 4574);
    EXPECT_EQ(gCompatibilityPairCount, 365);
}

TEST(GUnicodeEncodingTest, GlyphNamesAndPreferences) {
    EXPECT_EQ(ValueOfName("a1"), 0x2701u);
    EXPECT_EQ(ValueOfName("UPPER BLADE SCISSORS"), 0x2701u);
    EXPECT_EQ(ValueOfName("BLACK TELEPHONE"), 0x260Eu);
    EXPECT_EQ(ValueOfName("A"), 0x41u);
    EXPECT_EQ(ValueOfName("zukatakana"), 0x30BAu);
    EXPECT_EQ(ValueOfName("a191"), 0x27BEu);
    EXPECT_EQ(ValueOfName("no such glyph"), 0xFFFFFFFFu);
    EXPECT_EQ(ValueOfName("uni0041"), 0xFFFFFFFFu);  // only listed names

    using Names = std::vector<std::string>;
    EXPECT_EQ(NamesOf(0x2701), (Names{"UPPER BLADE SCISSORS", "a1"}));
    EXPECT_EQ(NamesOf(0x260E), (Names{"telephoneblack", "BLACK TELEPHONE", "a4"}));
    EXPECT_EQ(NamesOf(0x00A0), (Names{"nbspace", "nonbreakingspace"}));
    EXPECT_EQ(NamesOf(0x0020), (Names{"space", "spacehackarabic"}));
    EXPECT_EQ(NamesOf(0x0041), (Names{"A"}));
    EXPECT_TRUE(NamesOf(0xE000).empty());

    GBuffer name;
    EXPECT_TRUE(Unicode()->GlyphNameOf(GCharCode(uint16_t{0x2701}), name));
    EXPECT_EQ(Str(name), "UPPER BLADE SCISSORS");
    EXPECT_TRUE(Unicode()->GlyphNameOf(GCharCode(uint16_t{0x00A0}), name));
    EXPECT_EQ(Str(name), "nbspace");
    EXPECT_TRUE(Unicode()->GlyphNameOf(GCharCode(uint8_t{0x41}), name));  // one byte is fine
    EXPECT_EQ(Str(name), "A");
    EXPECT_FALSE(Unicode()->GlyphNameOf(GCharCode(0x410041u, 3), name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(Unicode()->GlyphNameOf(GCharCode(), name));
}

// The text of a glyph name as UTF-16 units; "-" when it has none.
std::u16string TextOfName(const std::string& name) {
    GBuffer units("stale");
    if (!Unicode()->TextOfGlyphName(BufferOf(name), units)) {
        EXPECT_TRUE(units.IsEmpty()) << name;
        return u"-";
    }
    return UnitsOf(units);
}

TEST(GUnicodeEncodingTest, TextOfGlyphNamesByTheNamingRules) {
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"A", u"A"},
        {"space", u" "},
        {"a1", u"\u2701"},  // the dingbat names are in the list
        {"UPPER BLADE SCISSORS", u"\u2701"},
        // A suffix after the first period is dropped.
        {"zero.os", u"0"},
        {"one.sc.alt", u"1"},
        {"f_f", u"ff"},
        {"f_f_i.liga", u"ffi"},
        {"T_h", u"Th"},
        {"uniFB01", u"\uFB01"},
        {"uni0020", u" "},
        {"uni00410042", u"AB"},
        {"uni20AC.alt", u"\u20AC"},
        {"u0041", u"A"},
        {"u1F600", u"\U0001F600"},
        {"u10FFFF", u"\U0010FFFF"},
        {"u0041_B", u"AB"},
        {"uni0041_u1F600_f", u"A\U0001F600f"},
        // A component of no form gives nothing; the others still count.
        {"f_xyz", u"f"},
        {"f__i", u"fi"},
        // Nothing at all: no text.
        {".notdef", u"-"},
        {"", u"-"},
        {".", u"-"},
        {"_", u"-"},
        {"xyz", u"-"},
        {"g3", u"-"},
        {"uni", u"-"},
        {"uni004", u"-"},         // not groups of four
        {"uni00e9", u"-"},        // lowercase digits
        {"uniD800", u"-"},        // surrogates are no characters
        {"uni0041D800", u"-"},    // nor is a name with one
        {"u004", u"-"},
        {"u0010FFFF", u"-"},      // seven digits
        {"u110000", u"-"},
        {"uDC00", u"-"},
        {"u00e9", u"-"},
        {"xyz.sc", u"-"},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOfName(c.name), c.text) << c.name;
}

// Seeded names of glyph-list components, "uni" and "u" forms (good and bad
// digits, surrogates, wrong lengths), unknown components, underscores and
// suffixes: the text of each agrees with the font tools' reading of the
// same rules.
TEST(GUnicodeEncodingTest, TextOfGlyphNamesAgreesWithTheFontTools) {
    if (!std::ifstream(kAGLModule)) GTEST_SKIP() << kAGLModule << " not installed";
    // Names whose glyph-list value is the same in both lists.
    const char* const listed[] = {"f", "i", "l", "A", "T", "h", "zero", "one", "space", "germandbls",
                                  "Aacute", "eacute", "quoteright", "longs", "fi", "afii10017"};
    // (The dingbat names a1 ... are in the list here, the font tools read them
    // for ZapfDingbats only.)
    const char* const junk[] = {"xyz", "g3", "cid12", "uni", "u", "Uni0041", "uniG000"};
    std::mt19937 rng(5);
    auto hex = [&](int digits, bool lower) {
        static const char upper[] = "0123456789ABCDEF", small[] = "0123456789abcdef";
        std::string out;
        // Surrogate values now and then.
        const bool surrogate = digits == 4 && rng() % 8 == 0;
        for (int i = 0; i < digits; ++i) {
            char c = (lower ? small : upper)[rng() % 16];
            if (surrogate && i == 0) c = 'D';
            if (surrogate && i == 1) c = "89AB"[rng() % 4];
            out += c;
        }
        return out;
    };
    std::vector<std::string> names;
    for (int n = 0; n < 3000; ++n) {
        std::string name;
        const int components = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < components; ++k) {
            if (k) name += '_';
            const bool lower = rng() % 10 == 0;
            switch (rng() % 5) {
                case 0: name += listed[rng() % (sizeof listed / sizeof *listed)]; break;
                case 1: name += "uni" + hex(4 * (1 + static_cast<int>(rng() % 3)) - (rng() % 6 == 0), lower); break;
                case 2: name += "u" + hex(3 + static_cast<int>(rng() % 5), lower); break;
                case 3: name += junk[rng() % (sizeof junk / sizeof *junk)]; break;
                default: break;  // an empty component
            }
        }
        if (rng() % 4 == 0) name += rng() % 2 ? ".sc" : ".001_x";
        names.push_back(name);
    }
    ovtest::ScratchDir scratch;
    {
        std::ofstream out(scratch.File("names"));
        for (const std::string& name : names) out << name << '\n';
    }
    // One line per name: its UTF-16 units in hexadecimal, or "-".
    const char* const script = R"PY(
import sys
from fontTools import agl
for line in open(sys.argv[1]):
    text = agl.toUnicode(line.rstrip("\n")).encode("utf-16-be")
    print(text.hex() if text else "-")
)PY";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c", script, scratch.File("names")}, listing), 0);
    std::istringstream lines(listing);
    std::string line;
    size_t i = 0;
    int32_t some = 0;
    for (; std::getline(lines, line) && i < names.size(); ++i) {
        std::u16string want;
        if (line != "-")
            for (size_t k = 0; k + 3 < line.size(); k += 4)
                want.push_back(static_cast<char16_t>(std::stoul(line.substr(k, 4), nullptr, 16)));
        else
            want.push_back(u'-');
        EXPECT_EQ(TextOfName(names[i]), want) << names[i];
        if (want != u"-") ++some;
    }
    EXPECT_EQ(i, names.size());
    // The seeds give both kinds in plenty.
    EXPECT_GT(some, 1000);
    EXPECT_LT(some, 2900);
}

TEST(GUnicodeEncodingTest, CompatibilityEquivalents) {
    struct Case {
        uint16_t in;
        uint16_t out;  // 0: none
    } cases[] = {
        {0x2F00, 0x4E00}, {0x2FD5, 0x9FA0}, {0x00A0, 0x0020}, {0x00AD, 0x002D}, {0x00B5, 0x03BC},
        {0x017F, 0x0073}, {0x2002, 0x0020}, {0x200A, 0x0020}, {0x2024, 0x002E}, {0x2160, 0x0049},
        {0x3131, 0x1100}, {0xFB01, 0},      {0x2007, 0},      {0x2011, 0},      {0x202F, 0},
        {0xFF21, 0},      {0x0041, 0},      {0x00C5, 0},
    };
    for (const Case& c : cases) {
        GCharCode out(uint8_t{0x99});
        const bool found = Unicode()->CompatibilityEquivalent(GCharCode(c.in), out);
        EXPECT_EQ(found, c.out != 0) << std::hex << c.in;
        if (c.out) {
            EXPECT_EQ(out.Length(), 2);
            EXPECT_EQ(out.Value(), c.out) << std::hex << c.in;
        } else {
            EXPECT_EQ(out.Length(), 1);  // untouched
        }
    }
    GCharCode out;
    EXPECT_FALSE(Unicode()->CompatibilityEquivalent(GCharCode(0x2F00u, 3), out));
}

TEST(GUnicodeEncodingTest, FoldPrecomposes) {
    GBuffer text = Units(u"e\x0301 A\x030A\x0323");
    Unicode()->Fold(text);
    EXPECT_EQ(UnitsOf(text), u"\x00E9 \x1EA0\x030A");
    text = Units(u"d\x00E9j\x00E0");
    Unicode()->Normalize(text);
    EXPECT_EQ(UnitsOf(text), u"d\x00E9j\x00E0");
    GBuffer empty;
    Unicode()->Fold(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(GUnicodeEncodingTest, GlyphTablesCanBeFreedAndRebuilt) {
    GUnicodeEncoding::BuildGlyphTables();
    GUnicodeEncoding::BuildGlyphTables();  // already there: nothing happens
    GUnicodeEncoding::FreeGlyphTables();
    GUnicodeEncoding::FreeGlyphTables();
    // Built again on first need.
    EXPECT_EQ(ValueOfName("a4"), 0x260Eu);
    GBuffer out;
    EXPECT_EQ(Unicode()->ToWinAnsi(Units(u"\x00E9"), nullptr, out), 1);
    EXPECT_EQ(Str(out), "\xE9");
}

// Threads that meet the tables and the platform encodings on first use all
// see them complete.
TEST(GUnicodeEncodingTest, FirstUseFromSeveralThreads) {
    GUnicodeEncoding::FreeGlyphTables();
    std::vector<std::thread> threads;
    std::vector<int32_t> results(8, 0);
    for (int32_t t = 0; t < 8; ++t) {
        threads.emplace_back([t, &results] {
            int32_t ok = 0;
            for (int32_t i = 0; i < 50; ++i) {
                ok += ValueOfName("a1") == 0x2701u;
                GBuffer text = Units(u"e\x0301");
                Unicode()->Fold(text);
                ok += UnitsOf(text) == u"\x00E9";
            }
            results[t] = ok;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int32_t ok : results) EXPECT_EQ(ok, 100);
}

// Every single-value entry of the glyph list text that the font tools ship
// names the same value here.
TEST(GUnicodeEncodingTest, AgreesWithTheInstalledGlyphList) {
    std::ifstream in(kAGLModule);
    if (!in) GTEST_SKIP() << kAGLModule << " not installed";
    // Entry lines are "name;XXXX" (one value) or "name;XXXX XXXX ..." (several).
    std::string line;
    int32_t checked = 0;
    while (std::getline(in, line)) {
        const size_t semi = line.find(';');
        if (semi == std::string::npos || semi == 0 || line.size() != semi + 5) continue;
        const std::string name = line.substr(0, semi);
        const std::string hex = line.substr(semi + 1);
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.") !=
                std::string::npos ||
            hex.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            continue;
        EXPECT_EQ(ValueOfName(name.c_str()), std::stoul(hex, nullptr, 16)) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 4200);
}

// The compatibility pairs and the dingbat names follow the character database.
TEST(GUnicodeEncodingTest, AgreesWithTheCharacterDatabase) {
    std::ifstream in(kUnicodeData);
    if (!in) GTEST_SKIP() << kUnicodeData << " not installed";
    std::string line;
    int32_t pairs = 0;
    std::vector<std::string> characterNames(0x10000);
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t semi; (semi = line.find(';', start)) != std::string::npos; start = semi + 1)
            f.push_back(line.substr(start, semi - start));
        if (f.size() < 6) continue;
        const uint32_t cp = std::stoul(f[0], nullptr, 16);
        if (cp > 0xFFFF) break;
        characterNames[cp] = f[1];
        const std::string& d = f[5];
        const bool single = d.rfind("<compat> ", 0) == 0 && d.find(' ', 9) == std::string::npos;
        GCharCode out;
        const bool found = Unicode()->CompatibilityEquivalent(GCharCode(static_cast<uint16_t>(cp)), out);
        if (cp == 0x00A0 || cp == 0x00AD) continue;
        EXPECT_EQ(found, single) << f[0];
        if (single && found) {
            EXPECT_EQ(out.Value(), std::stoul(d.substr(9), nullptr, 16)) << f[0];
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 363);

    // After the glyph list's own entries: each dingbat's character name, then its glyph name.
    for (int32_t i = 4200; i + 1 < gGlyphListCount; i += 2) {
        const uint16_t v = gGlyphList[i].unicode;
        EXPECT_EQ(gGlyphList[i].name, characterNames[v]) << i;
        EXPECT_EQ(gGlyphList[i + 1].unicode, v);
        EXPECT_EQ(gGlyphList[i + 1].name[0], 'a');
        EXPECT_EQ(ValueOfName(gGlyphList[i].name), v);
    }
    EXPECT_EQ(ValueOfName("BLACK CIRCLE"), 0x25CFu);
    EXPECT_EQ(ValueOfName("HEAVY WIDE-HEADED RIGHTWARDS ARROW"), 0x2794u);
}
