// The characters of every corpus page against poppler's: pdftotext -raw
// (content-stream order) reads each file once, the collecting visitor gives
// each glyph's characters, and a page counts as equal when both give the
// same characters in the same order once white space, controls and the
// spelling of Latin ligatures are set aside (pdftotext places spaces and
// line ends by geometry, which glyphs do not carry). The test prints the
// share of equal pages and the first characters of pages that differ, and
// holds the share above what the extraction reached when this test was
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GOVCollectVisitors.h"
#include "GOVDocumentTestSupport.h"
#include "GOVWalkTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// The code points of UTF-8 text; a malformed byte stands for U+FFFD.
std::vector<uint32_t> TextCorpusCodePoints(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        int32_t extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t value = extra == 0 ? b : (b & (0x3F >> extra));
        bool good = true;
        for (int32_t k = 1; k <= extra; ++k) {
            const uint8_t next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) good = false;
            value = (value << 6) | (next & 0x3F);
        }
        if (!good) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(value);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The comparable form: no white space or controls, Latin ligatures spelt out.
std::vector<uint32_t> TextCorpusNormal(const std::string& text) {
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::vector<uint32_t> out;
    for (uint32_t c : TextCorpusCodePoints(text)) {
        if (c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 ||
            c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF)
            continue;
        if (c >= 0xFB00 && c <= 0xFB06) {
            for (const char* p = kLigatures[c - 0xFB00]; *p; ++p) out.push_back(static_cast<uint32_t>(*p));
            continue;
        }
        out.push_back(c);
    }
    return out;
}

std::string TextCorpusUTF8(const std::vector<uint32_t>& text, size_t max) {
    std::string out;
    for (size_t i = 0; i < text.size() && i < max; ++i) {
        const uint32_t c = text[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class GOVTextUnicodeCorpusTest : public govfixture::FixtureTest {};

}  // namespace

TEST_F(GOVTextUnicodeCorpusTest, PagesGiveTheCharactersOfPdftotext) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "no pdftotext";
    int32_t pages = 0, equal = 0, withText = 0, equalWithText = 0;
    std::vector<std::string> differing;
    for (const std::string& file : files) {
        std::string raw;
        if (ovtest::RunToolCapture({"pdftotext", "-q", "-raw", "-enc", "UTF-8", file, "-"}, raw) != 0) continue;
        std::vector<std::string> theirs;
        for (size_t start = 0;;) {
            const size_t end = raw.find('\f', start);
            if (end == std::string::npos) break;
            theirs.push_back(raw.substr(start, end - start));
            start = end + 1;
        }
        std::unique_ptr<GODocument> document;
        int32_t count = 0;
        try {
            document.reset(new GODocument(GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))));
            count = document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        if (count != static_cast<int32_t>(theirs.size())) continue;
        for (int32_t index = 0; index < count; ++index) {
            std::string ours;
            try {
                GSharedObject<GOPage> page = document->GetPage(index);
                GTable<GOVTextRecord> texts;
                GOVCollectChars collect(&texts);
                govwalktest::Walk(*document, *page, collect);
                for (int32_t t = 0; t < texts.Count(); ++t)
                    for (int32_t c = 0; c < texts[t].chars.Count(); ++c) ours += govdoctest::UTF8(texts[t].chars[c].text);
            } catch (const GException&) {
                ours = "\xEF\xBF\xBD";  // a page we cannot read equals none
            }
            const std::vector<uint32_t> a = TextCorpusNormal(ours), b = TextCorpusNormal(theirs[static_cast<size_t>(index)]);
            ++pages;
            if (!b.empty()) ++withText;
            if (a == b) {
                ++equal;
                if (!b.empty()) ++equalWithText;
            } else {
                size_t at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
                const size_t from = at > 8 ? at - 8 : 0;
                differing.push_back(file.substr(file.rfind('/') + 1) + " p" + std::to_string(index + 1) + " at " +
                                    std::to_string(at) + "/" + std::to_string(a.size()) + "/" +
                                    std::to_string(b.size()) + ": ours \"" +
                                    TextCorpusUTF8(std::vector<uint32_t>(a.begin() + static_cast<long>(std::min(from, a.size())), a.end()), 24) +
                                    "\" theirs \"" +
                                    TextCorpusUTF8(std::vector<uint32_t>(b.begin() + static_cast<long>(std::min(from, b.size())), b.end()), 24) +
                                    "\"");
            }
        }
    }
    ASSERT_GT(pages, 0);
    for (const std::string& line : differing) std::printf("differs: %s\n", line.c_str());
    std::printf("pages equal to pdftotext: %d of %d (%.1f%%); pages with text: %d of %d (%.1f%%)\n", equal, pages,
                100.0 * equal / pages, equalWithText, withText, withText ? 100.0 * equalWithText / withText : 0.0);
    // 87% of the pages when this test was written (56% before the fonts'
    // ToUnicode maps and Unicode cmaps were read): most of the rest are
    // composite fonts without a ToUnicode map, text in annotations, and
    // pages whose order or right-to-left text poppler rearranges.
    EXPECT_GE(equal * 100, pages * 85);
}
