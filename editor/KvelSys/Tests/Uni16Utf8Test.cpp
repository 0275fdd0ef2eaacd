// UTF-8 of 16-bit texts, URL escaping, and the limits that
// every buffer routine keeps: a terminated text and not a byte past the size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "Uni16String.h"

using KvelSys::Core::uni16char_traits;
using KvelSys::Core::uni16string;

namespace {

std::string Uni16Utf8TestEncode(const char16_t* text) {
    std::vector<char> bytes(uni16char_traits::length(text) * 3 + 1);
    EXPECT_GE(Uni16ToUtf8(text, bytes.data(), static_cast<int32_t>(bytes.size())), 0);
    return bytes.data();
}

// The units decoded, or "failed" with an empty destination checked.
struct Uni16Utf8TestDecoded {
    int32_t result;
    uni16string units;
};

Uni16Utf8TestDecoded Uni16Utf8TestDecode(const std::string& bytes, int32_t size = 64) {
    std::vector<char16_t> destination(static_cast<std::size_t>(size), u'#');
    const int32_t result = Utf8ToUni16Buffer(bytes.c_str(), destination.data(), size);
    if (result < 0) {
        EXPECT_EQ(destination[0], 0) << "a failed decoding leaves the empty text";
    }
    return {result, uni16string(destination.data())};
}

}  // namespace

TEST(Uni16Utf8Test, EncodesCharacters) {
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\x7F", "\x7F"},
        {u"\x80", "\xC2\x80"},
        {u"\x7FF", "\xDF\xBF"},
        {u"\x800", "\xE0\xA0\x80"},
        {u"\xFFFF", "\xEF\xBF\xBF"},
        // Characters beyond the BMP: a pair is one four-byte sequence.
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {u"\xD842\xDFB7", "\xF0\xA0\xAE\xB7"},
        {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
        {u"a\xD83D\xDE00\xE9\xD842\xDFB7z", "a\xF0\x9F\x98\x80\xC3\xA9\xF0\xA0\xAE\xB7z"},
        {u"a\xE9", "a\xC3\xA9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Uni16Utf8TestEncode(c.units.c_str()), c.bytes);
        const Uni16Utf8TestDecoded back = Uni16Utf8TestDecode(c.bytes);
        EXPECT_EQ(back.result, static_cast<int32_t>(c.units.size()));
        EXPECT_EQ(std::u16string(back.units.c_str()), c.units);
    }
}

// A surrogate without its partner has no character: it becomes U+FFFD both
// ways, and nothing around it is lost.
TEST(Uni16Utf8Test, LoneSurrogatesBecomeTheReplacementCharacter) {
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    const Case cases[] = {
        {u"\xD83D", "\xEF\xBF\xBD"},
        {u"\xDE00", "\xEF\xBF\xBD"},
        {u"a\xD83D" u"b", "a\xEF\xBF\xBD" "b"},
        {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {u"\xD83D\xDE00\xDE00", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(Uni16Utf8TestEncode(c.units.c_str()), c.bytes) << c.bytes;

    const Case decoded[] = {
        {u"\xFFFD", "\xED\xA0\xBD"},
        {u"a\xFFFD" u"b", "a\xED\xB8\x80" "b"},
        {u"\xFFFD\xFFFD", "\xED\xB8\x80\xED\xA0\xBD"},
        {u"\xFFFD\xD83D\xDE00", "\xED\xA0\xBD\xF0\x9F\x98\x80"},
        // Texts written before four-byte sequences hold a pair as two
        // three-byte surrogates: they still read as the character.
        {u"\xD83D\xDE00", "\xED\xA0\xBD\xED\xB8\x80"},
        {u"x\xD842\xDFB7y", "x\xED\xA1\x82\xED\xBE\xB7y"},
    };
    for (const Case& c : decoded) {
        const Uni16Utf8TestDecoded back = Uni16Utf8TestDecode(c.bytes);
        EXPECT_EQ(back.result, static_cast<int32_t>(c.units.size())) << ovtest::HexText(c.bytes);
        EXPECT_EQ(std::u16string(back.units.c_str()), c.units) << ovtest::HexText(c.bytes);
    }
}

TEST(Uni16Utf8Test, DecodingAcceptsOverlongFormsAndRefusesTheRest) {
    EXPECT_EQ(Uni16Utf8TestDecode("\xC1\xBF").units, uni16string(u"\x7F"));
    EXPECT_EQ(Uni16Utf8TestDecode("\xE0\x81\xBF").units, uni16string(u"\x7F"));
    const char* refused[] = {
        "\xF0\x8F\xBF\xBF",  // four bytes for a BMP character
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xF0\x9F\x98",      // truncated
        "\xF0\x9F\x98\x41",  // malformed continuation
        "\x80",              // stray continuation
        "a\xC3",             // truncated
        "\xE0\xA0",          // truncated
        "\xC3\x41",          // malformed continuation
        "\xF8\x88\x80\x80\x80",
        "\xFF",
    };
    for (const char* bytes : refused) EXPECT_EQ(Uni16Utf8TestDecode(bytes).result, -1) << ovtest::HexText(bytes);

    EXPECT_EQ(Uni16Utf8TestDecode("abc", 3).result, -1);
    EXPECT_EQ(Uni16Utf8TestDecode("abc", 4).result, 3);
    EXPECT_EQ(Uni16Utf8TestDecode("abc", 4).units, uni16string(u"abc"));
    EXPECT_EQ(Uni16Utf8TestDecode("", 1).result, 0);
}

// An overlong zero must not hide units behind the terminator, where a check
// of the text would not see them and a user of the buffer might.
TEST(Uni16Utf8Test, DecodedZeroUnitEndsTheText) {
    struct Case {
        std::string bytes;
        std::u16string units;
    };
    const Case cases[] = {
        {"\xC0\x80", u""},
        {"ab\xC0\x80/../x", u"ab"},
        {"a\xE0\x80\x80z", u"a"},
    };
    for (const Case& c : cases) {
        std::vector<char16_t> destination(16, u'#');
        const int32_t result = Utf8ToUni16Buffer(c.bytes.c_str(), destination.data(), 16);
        EXPECT_EQ(result, static_cast<int32_t>(c.units.size())) << ovtest::HexText(c.bytes);
        EXPECT_EQ(std::u16string(destination.data()), c.units);
        // Nothing of the input behind the zero reached the buffer.
        for (std::size_t k = c.units.size() + 1; k < destination.size(); ++k) EXPECT_EQ(destination[k], u'#');
    }
    // Unescaped "%00" and "%C0%80" end the text the same way.
    char16_t units[16];
    EXPECT_EQ(EscapedUtf8ToUni16("a%C0%80b", units, 16), 1);
    EXPECT_EQ(uni16string(units), uni16string(u"a"));
}

// Python reads the units as UTF-16 (a lone surrogate as U+FFFD) and
// writes and reads UTF-8 strictly: the same bytes, and the same units back
// for texts without lone surrogates.
TEST(Uni16Utf8Test, AgreesWithPython) {
    if (!ovtest::HaveTool("python3")) GTEST_SKIP() << "python3 is not installed";
    std::mt19937 random(1289);
    std::vector<std::u16string> texts;
    for (int n = 0; n < 300; ++n) {
        std::u16string text;
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) {
            switch (random() % 5) {
                case 0: text += static_cast<char16_t>(1 + random() % 0x7F); break;
                case 1: text += static_cast<char16_t>(0x80 + random() % 0x780); break;
                case 2: text += static_cast<char16_t>(0xD800 + random() % 0x800); break;
                case 3:
                    text += static_cast<char16_t>(0xD800 + random() % 0x400);
                    text += static_cast<char16_t>(0xDC00 + random() % 0x400);
                    break;
                default: text += static_cast<char16_t>(0x800 + random() % 0xF800); break;
            }
        }
        texts.push_back(text);
    }
    ovtest::ScratchDir dir;
    {
        std::ofstream input(dir.File("units.txt"));
        for (const std::u16string& text : texts) {
            for (char16_t unit : text) input << std::hex << static_cast<unsigned>(unit) << ' ';
            input << '\n';
        }
    }
    // Per line: the UTF-8 bytes; for texts without lone surrogates also the
    // strict decoding of those bytes, as UTF-16LE.
    const char* script =
        "import sys\n"
        "for line in sys.stdin:\n"
        "    u = b''.join(int(x, 16).to_bytes(2, 'little') for x in line.split())\n"
        "    s = u.decode('utf-16-le', 'replace')\n"
        "    b = s.encode('utf-8')\n"
        "    d = '-'\n"
        "    if s.encode('utf-16-le') == u:\n"
        "        d = b.decode('utf-8').encode('utf-16-le').hex()\n"
        "    print(b.hex() or '=', d or '=')\n";
    ovtest::ToolStreams streams;
    streams.input = dir.File("units.txt");
    streams.output = dir.File("python.txt");
    ASSERT_EQ(ovtest::RunTool({"python3", "-c", script}, streams), 0);
    std::istringstream lines(ovtest::ReadFileBytes(dir.File("python.txt")));
    int decoded = 0;
    for (const std::u16string& text : texts) {
        std::string encodedHex, decodedHex;
        ASSERT_TRUE(static_cast<bool>(lines >> encodedHex >> decodedHex));
        if (encodedHex == "=") encodedHex.clear();
        if (decodedHex == "=") decodedHex.clear();
        const std::string ours = Uni16Utf8TestEncode(text.c_str());
        EXPECT_EQ(ovtest::HexText(ours), encodedHex);
        if (decodedHex == "-") continue;
        ++decoded;
        const Uni16Utf8TestDecoded back = Uni16Utf8TestDecode(ours);
        std::string unitsHex;
        for (char16_t unit : back.units) {
            const char le[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
            unitsHex += ovtest::HexText(std::string(le, 2));
        }
        EXPECT_EQ(unitsHex, decodedHex);
    }
    EXPECT_GT(decoded, 10);
}

TEST(Uni16Utf8Test, UrlEscapingKeepsLettersDigitsAndDots) {
    char out[32];
    EXPECT_EQ(UrlEscape("a b.c", out, 32), 7);
    EXPECT_STREQ(out, "a%20b.c");
    EXPECT_EQ(UrlEscape("\xC3\xA9", out, 32), 6);
    EXPECT_STREQ(out, "%c3%a9");
    EXPECT_EQ(UrlEscape("", out, 32), 0);
    EXPECT_STREQ(out, "");

    EXPECT_EQ(UrlUnescape("%C3%a9", out, 32), 2);
    EXPECT_STREQ(out, "\xC3\xA9");
    EXPECT_EQ(UrlUnescape("100%%", out, 32), 4);
    EXPECT_STREQ(out, "100%");
    EXPECT_EQ(UrlUnescape("%4g%", out, 32), 4);
    EXPECT_STREQ(out, "%4g%");

    EXPECT_EQ(Uni16ToEscapedUtf8(u"a \xE9", out, 32), 10);
    EXPECT_STREQ(out, "a%20%c3%a9");
    char16_t units[8];
    EXPECT_EQ(EscapedUtf8ToUni16("a%20%C3%A9", units, 8), 3);
    EXPECT_EQ(uni16string(units), uni16string(u"a \xE9"));
    EXPECT_EQ(Uni16ToEscapedUtf8(u"", out, 32), 0);
    EXPECT_EQ(EscapedUtf8ToUni16("", units, 8), 0);
    EXPECT_EQ(EscapedUtf8ToUni16("%F0%9F%98%80", units, 8), 2);
    EXPECT_EQ(uni16string(units), uni16string(u"\xD83D\xDE00"));
    EXPECT_EQ(Uni16ToEscapedUtf8(u"\xD83D\xDE00", out, 32), 12);
    EXPECT_STREQ(out, "%f0%9f%98%80");
}

// Every buffer routine, at every size from 1 to 8, in a buffer of exactly
// that size (AddressSanitizer sees a unit written past it): either the whole
// result and its terminator fit, or it fails; a terminator is always there.
TEST(Uni16Utf8Test, BufferRoutinesStayInsideTheirSize) {
    struct Routine {
        const char* name;
        // Writes into a buffer of `size` elements; the result.
        std::function<int32_t(void* destination, int32_t size)> run;
        bool wide;         // a 16-bit destination
        int32_t whole;     // the result when everything fits
        int32_t failure;   // the result when it does not
    };
    const std::vector<Routine> routines = {
        {"Uni16ToUtf8", [](void* d, int32_t n) { return Uni16ToUtf8(u"a\xE9\x20AC", static_cast<char*>(d), n); },
         false, 6, -1},
        {"Utf8ToUni16Buffer",
         [](void* d, int32_t n) { return Utf8ToUni16Buffer("ab\xC3\xA9\xE2\x82\xAC", static_cast<char16_t*>(d), n); },
         true, 4, -1},
        // A character beyond the BMP goes whole or not at all.
        {"Uni16ToUtf8 pair",
         [](void* d, int32_t n) { return Uni16ToUtf8(u"a\xD83D\xDE00", static_cast<char*>(d), n); }, false, 5, -1},
        {"Utf8ToUni16Buffer pair",
         [](void* d, int32_t n) { return Utf8ToUni16Buffer("ab\xF0\x9F\x98\x80", static_cast<char16_t*>(d), n); },
         true, 4, -1},
        {"UrlEscape", [](void* d, int32_t n) { return UrlEscape("a b", static_cast<char*>(d), n); }, false, 5, -1},
        {"UrlUnescape", [](void* d, int32_t n) { return UrlUnescape("10%%0%41", static_cast<char*>(d), n); }, false,
         5, -1},
        {"Uni16ToEscapedUtf8", [](void* d, int32_t n) { return Uni16ToEscapedUtf8(u"\xE9x", static_cast<char*>(d), n); },
         false, 7, -1},
        {"EscapedUtf8ToUni16",
         [](void* d, int32_t n) { return EscapedUtf8ToUni16("%C3%A9xyz", static_cast<char16_t*>(d), n); }, true, 4,
         -1},
        {"Uni16ToCodePage",
         [](void* d, int32_t n) { return Uni16ToCodePage(u"\xE9\x20AC" u"abc", static_cast<char*>(d), 1252, n); },
         false, 5, 0},
        {"Uni16ToAnsiBuffer", [](void* d, int32_t n) { return Uni16ToAnsiBuffer(u"abcd", static_cast<char*>(d), n); },
         false, 4, 0},
        {"AnsiToUni16Buffer",
         [](void* d, int32_t n) { return AnsiToUni16Buffer("\x80\xE9xyz", static_cast<char16_t*>(d), n); }, true, 5,
         0},
        {"Latin1ToUni16Buffer",
         [](void* d, int32_t n) { return Latin1ToUni16Buffer("\xE9xy", static_cast<char16_t*>(d), n); }, true, 3, 0},
        {"AnsiStringToUni16Buffer",
         [](void* d, int32_t n) { return AnsiStringToUni16Buffer("abcdef", static_cast<char16_t*>(d), n); }, true, 6,
         0},
        {"Uni16CopyBounded", [](void* d, int32_t n) { return Uni16CopyBounded(static_cast<char16_t*>(d), u"abcd", n); },
         true, 4, -2},
    };
    for (const Routine& routine : routines) {
        for (int32_t size = 1; size <= 8; ++size) {
            SCOPED_TRACE(std::string(routine.name) + " size " + std::to_string(size));
            std::vector<char16_t> wide(static_cast<std::size_t>(size), u'#');
            std::vector<char> narrow(static_cast<std::size_t>(size), '#');
            void* destination = routine.wide ? static_cast<void*>(wide.data()) : static_cast<void*>(narrow.data());
            const int32_t result = routine.run(destination, size);
            bool terminated = false;
            for (int32_t k = 0; k < size; ++k)
                terminated = terminated || (routine.wide ? wide[static_cast<std::size_t>(k)] == 0
                                                         : narrow[static_cast<std::size_t>(k)] == 0);
            EXPECT_TRUE(terminated);
            if (routine.whole + 1 <= size) {
                EXPECT_EQ(result, routine.whole);
            } else if (routine.failure == -2) {
                // The bounded copy cuts instead of failing.
                EXPECT_EQ(result, size - 1);
            } else {
                EXPECT_EQ(result, routine.failure);
            }
        }
    }
}
