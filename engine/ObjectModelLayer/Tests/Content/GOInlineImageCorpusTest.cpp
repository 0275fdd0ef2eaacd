// Every inline image on the pages of the real-world corpus: its dictionary
// is read from the content's tokens, its byte run cut out by the candidate
// test (every "EI" followed by white space offered in turn), and the bytes
// accepted equal the image data that an independent reader (pikepdf's
// parse_content_stream, over qpdf) returns.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GOColorTestSupport.h"
#include "GOInlineImage.h"
#include "GOSimpleContentLexer.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// One line per inline image of each page: "I file page hexdata".
const char* const kGOInlCorpusScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
out = open(sys.argv[1], 'w')
for fi, path in enumerate(sys.argv[2:]):
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    for pi, page in enumerate(pdf.pages):
        try:
            ops = pikepdf.parse_content_stream(page)
        except Exception:
            out.write('X %d %d\n' % (fi, pi))
            continue
        for op in ops:
            if isinstance(op, pikepdf.ContentStreamInlineImage):
                out.write('I %d %d %s\n' % (fi, pi, bytes(op.iimage._data.unparse()).hex()))
)PY";

// One value of the image dictionary from the tokens (numbers, names,
// strings, booleans, arrays of them); false at anything else.
bool GOInlCorpusValue(GOContentLexer& lexer, int32_t token, const GADoc& doc, GAObject& out, int32_t depth = 0) {
    switch (token) {
        case kGOTokInteger: out = GANumber(doc, lexer.GetInteger(), kGAInline); return true;
        case kGOTokReal: out = GANumber(doc, lexer.GetReal(), kGAInline); return true;
        case kGOTokName: out = GAName(doc, lexer.GetName(), kGAInline); return true;
        case kGOTokString: out = GAString(doc, lexer.GetString(), kGAInline); return true;
        case kGOTokTrue: out = GABool(doc, true, kGAInline); return true;
        case kGOTokFalse: out = GABool(doc, false, kGAInline); return true;
        case kGOTokArrayBegin: {
            if (depth > 8) return false;
            GAArray array(doc, kGAInline);
            for (int32_t t = lexer.NextToken(); t != kGOTokArrayEnd; t = lexer.NextToken()) {
                GAObject item;
                if (!GOInlCorpusValue(lexer, t, doc, item, depth + 1)) return false;
                array.Append(item);
            }
            out = array;
            return true;
        }
        default: return false;
    }
}

// The data of every inline image of a content, in order, as the candidate
// test cuts them out; "!" for an image whose end it found nowhere.
std::vector<std::string> GOInlCorpusImages(const GTable<GAStream>& streams) {
    std::vector<std::string> out;
    GOSimpleContentLexer lexer(streams);
    for (int32_t token = lexer.NextToken(); token != kGOTokEnd; token = lexer.NextToken()) {
        if (token != kGOTokBI) continue;
        GOInlineImage image;
        const GADict dict = image.GetDict();
        bool sound = true;
        for (token = lexer.NextToken(); token == kGOTokName; token = lexer.NextToken()) {
            const GBuffer key = lexer.GetName();
            GAObject value;
            if (!GOInlCorpusValue(lexer, lexer.NextToken(), dict.GetDoc(), value)) {
                sound = false;
                break;
            }
            dict.Put(GName(key), value);
        }
        if (!sound || token != kGOTokID) {
            out.push_back("?");
            continue;
        }
        try {
            image.ReadData(lexer);
            out.push_back(golexertest::Hex(image.GetData()));
        } catch (const GException&) {
            out.push_back("!");
        }
    }
    return out;
}

// issue11124.pdf: a 4 x 4 RGB image whose data hold "EI" after 24 of their
// 48 bytes; the other reader ends the image there, the candidate test goes
// on to the "EI" where the data are whole.
bool GOInlCorpusKnownDifference(const std::string& path) {
    return path.size() >= 15 && path.compare(path.size() - 15, 15, "/issue11124.pdf") == 0;
}

}  // namespace

class GOInlineImageCorpusTest : public gocolortest::ColorTest {};

TEST_F(GOInlineImageCorpusTest, TheCandidateTestCutsOutTheDataAnIndependentReaderFinds) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "Debian's python3 is not installed";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("inline.py");
    const std::string listing = scratch.File("inline.txt");
    std::ofstream(script) << kGOInlCorpusScript;
    std::vector<std::string> args = {python, script, listing};
    args.insert(args.end(), files.begin(), files.end());
    const int status = ovtest::RunTool(args);
    if (status == 77) GTEST_SKIP() << "pikepdf is not installed";
    ASSERT_EQ(status, 0);

    std::map<std::pair<int, int>, std::vector<std::string>> theirs;
    std::set<std::pair<int, int>> refused;
    {
        std::ifstream in(listing);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind, hex;
            int file = 0, page = 0;
            fields >> kind >> file >> page >> hex;
            if (kind == "X")
                refused.emplace(file, page);
            else
                theirs[{file, page}].push_back(hex);
        }
    }
    std::set<int> filesWithImages;
    for (const auto& entry : theirs) filesWithImages.insert(entry.first.first);

    int compared = 0;
    for (int file : filesWithImages) {
        const std::string& path = files[static_cast<size_t>(file)];
        SCOPED_TRACE(path);
        GADoc doc(GPathName(GString(path, GUTF8Encoding::Instance())), GBuffer(), 0);
        GADict catalog;
        doc.GetCatalog(catalog);
        GAObject root;
        catalog.Get(root, GName("Pages"));
        std::vector<GADict> pages;
        std::set<const void*> seen;
        if (root.IsValid() && root.GetType() == kGADict) golexertest::CorpusPages(GADict(root), seen, pages, 0);
        for (size_t p = 0; p < pages.size(); ++p) {
            const std::pair<int, int> key(file, static_cast<int>(p));
            if (refused.count(key) || !theirs.count(key)) continue;
            const std::vector<std::string>& expected = theirs[key];
            const std::vector<std::string> ours = GOInlCorpusImages(golexertest::PageContents(pages[p]));
            if (GOInlCorpusKnownDifference(path)) {
                ASSERT_FALSE(ours.empty());
                ASSERT_FALSE(expected.empty());
                EXPECT_GE(ours[0].size(), 96u) << "the whole 48 bytes";
                EXPECT_EQ(ours[0].compare(0, expected[0].size(), expected[0]), 0);
                ++compared;
                continue;
            }
            ASSERT_EQ(ours.size(), expected.size()) << "page " << p;
            for (size_t i = 0; i < ours.size(); ++i) {
                EXPECT_EQ(ours[i], expected[i]) << "page " << p << " image " << i;
                ++compared;
            }
        }
        doc.Close();
    }
    std::printf("%d inline images compared\n", compared);
    EXPECT_GT(compared, 0);
}
