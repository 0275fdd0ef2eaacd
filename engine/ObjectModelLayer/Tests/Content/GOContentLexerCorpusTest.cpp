// The tokens of every page of the real-world corpus against those of an
// independent content-stream reader (pikepdf's parse_content_stream, over
// qpdf): the same operators and operands in the same order, numbers within
// 1e-6, names and strings byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAObjectImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GOSimpleContentLexer.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

using golexertest::Str;

namespace {

// Writes, per page, the operands (arrays in order, dictionaries sorted by
// key) and operators of the page's content as pikepdf reads them, one token
// a line. Inline images are one "II" line; operators that are no PDF
// operator are "O ?".
const char* const kGOCLCorpusScript = R"PY(
import sys, re
try:
    import pikepdf
except ImportError:
    sys.exit(77)
KNOWN = set("""Q q cm gs i J d j w M k K sc SC cs CS g G rg RG ri scn SCN c v y h l m re s b* b n f* f S B* B W* W
BT ET T* Tc Td TD Tf Tj TJ TL Tm Tr Ts Tw Tz ' " Do BI ID EI PS MP DP BMC BDC EMC BX EX sh d0 d1""".split())
def name_bytes(n):
    raw = n.unparse()[1:]
    return re.sub(rb'#([0-9A-Fa-f]{2})', lambda m: bytes([int(m.group(1), 16)]), raw)
def emit(o, out):
    if isinstance(o, bool): out.append('B %d' % (1 if o else 0))
    elif o is None: out.append('Z')
    elif isinstance(o, pikepdf.Name): out.append('/ ' + name_bytes(o).hex())
    elif isinstance(o, pikepdf.String): out.append('S ' + bytes(o).hex())
    elif isinstance(o, pikepdf.Array):
        out.append('[')
        for x in o: emit(x, out)
        out.append(']')
    elif isinstance(o, pikepdf.Dictionary):
        out.append('<<')
        for k in sorted(o.keys(), key=lambda k: name_bytes(pikepdf.Name(k))):
            out.append('/ ' + name_bytes(pikepdf.Name(k)).hex())
            emit(o[k], out)
        out.append('>>')
    elif isinstance(o, (int, float)) or type(o).__name__ == 'Decimal': out.append('N %r' % float(o))
    else: out.append('? ' + type(o).__name__)
out = open(sys.argv[1], 'w')
for fi, path in enumerate(sys.argv[2:]):
    try:
        pdf = pikepdf.open(path)
        pages = list(pdf.pages)
    except Exception:
        out.write('X %d -1\n' % fi)
        continue
    for pi, page in enumerate(pages):
        try:
            instrs = pikepdf.parse_content_stream(page)
        except Exception:
            out.write('X %d %d\n' % (fi, pi))
            continue
        lines = []
        for ins in instrs:
            op = str(ins.operator)
            if op == 'INLINE IMAGE':
                lines.append('II')
                continue
            for o in ins.operands: emit(o, lines)
            lines.append('O ' + ('f' if op == 'F' else op if op in KNOWN else '?'))
        out.write('P %d %d %d\n' % (fi, pi, len(lines)))
        out.write(''.join(l + '\n' for l in lines))
)PY";

// Gives the text of an operator token by its distance from kGOTokQ, so kTexts has to keep the
// order of the lexer's token numbers with no gaps: one entry left out would shift every name after
// it. "true", "false" and "null" fill places in that range, although Lines() treats those tokens
// as operands and never asks for their text. There is no "F" here, and the script writes F as "f"
// to match.
const char* GOCLCorpusOperator(int32_t token) {
    static const char* const kTexts[] = {
        "Q",  "q",  "cm", "gs", "i",  "J",  "d",  "j",  "w",   "M",   "k",   "K",   "sc",  "SC",  "cs", "CS",
        "g",  "G",  "rg", "RG", "ri", "scn", "SCN", "c", "v",   "y",   "h",   "l",   "m",   "re",  "s",  "b*",
        "b",  "n",  "f*", "f",  "S",  "B*", "B",  "W*", "W",   "BT",  "ET",  "T*",  "Tc",  "Td",  "TD", "Tf",
        "Tj", "TJ", "TL", "Tm", "Tr", "Ts", "Tw", "Tz", "'",   "\"",  "Do",  "BI",  "ID",  "EI",  "PS", "true",
        "false", "null", "MP", "DP", "BMC", "BDC", "EMC", "BX", "EX", "sh", "d0", "d1"};
    // A token outside the range gives "?", the same mark the script writes for an operator that is
    // not in its KNOWN set.
    return token >= kGOTokQ && token <= kGOTokd1 ? kTexts[token - kGOTokQ] : "?";
}

// Our side: the tokens of a content in the oracle's form.
class GOCLCorpusWriter {
public:
    explicit GOCLCorpusWriter(GOSimpleContentLexer& lexer) : fLexer(lexer) {}

    // Reads the lexer to its end and returns one line per token. Operands are held back until
    // their operator arrives, as the script also writes them per instruction, so operands left at
    // the end with no operator after them are dropped.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        std::vector<std::string> operands;
        for (;;) {
            const int32_t token = fLexer.NextToken();
            if (token == kGOTokEnd) break;
            // An inline image is a single "II" on both sides, so its dictionary and data are
            // passed over and operands waiting before it are discarded.
            if (token == kGOTokBI) {
                SkipInlineImage();
                operands.clear();
                out.push_back("II");
                continue;
            }
            if (IsOperand(token)) {
                Operand(token, operands);
                continue;
            }
            // Operands come out first and the operator last, as in the content: "1 0 0 RG" becomes
            // "N 1", "N 0", "N 0", "O RG".
            out.insert(out.end(), operands.begin(), operands.end());
            operands.clear();
            out.push_back(std::string("O ") + GOCLCorpusOperator(token));
        }
        return out;
    }

private:
    // Relies on the token numbering: whatever is numbered up to kGOTokInteger counts as an
    // operand. The true, false and null tokens lie among the operators and have to be named one by
    // one.
    static bool IsOperand(int32_t token) {
        return token <= kGOTokInteger || token == kGOTokTrue || token == kGOTokFalse || token == kGOTokNull;
    }

    // One operand (an array or dictionary with everything in it) starting
    // with `token`; dictionaries with their entries sorted by key.
    void Operand(int32_t token, std::vector<std::string>& out, int32_t depth = 0) {
        char number[64];
        switch (token) {
            case kGOTokInteger:
                // The script prints numbers as floats, so 1 is "N 1" here and "N 1.0" there;
                // GOCLCorpusSameLine accepts the pair by value.
                std::snprintf(number, sizeof number, "N %d", fLexer.GetInteger());
                out.push_back(number);
                return;
            case kGOTokReal:
                // Seventeen significant digits carry a double through text without loss, so
                // printing adds nothing to the difference that is measured later.
                std::snprintf(number, sizeof number, "N %.17g", fLexer.GetReal());
                out.push_back(number);
                return;
            // Names and strings are compared as text, so the hex digits must have the same case as
            // those of Python's bytes.hex(), which are lower case.
            case kGOTokName: out.push_back("/ " + golexertest::Hex(fLexer.GetName())); return;
            case kGOTokString: out.push_back("S " + golexertest::Hex(fLexer.GetString())); return;
            case kGOTokTrue: out.push_back("B 1"); return;
            case kGOTokFalse: out.push_back("B 0"); return;
            case kGOTokNull: out.push_back("Z"); return;
            case kGOTokArrayBegin: {
                out.push_back("[");
                // The end of the content also closes the array, so an unclosed one cannot loop
                // forever. Elements go straight to `out` in order: [1 (a)] gives "[", "N 1", "S
                // 61", "]".
                for (int32_t t = fLexer.NextToken(); t != kGOTokArrayEnd && t != kGOTokEnd; t = fLexer.NextToken())
                    Operand(t, out, depth + 1);
                out.push_back("]");
                return;
            }
            case kGOTokDictBegin: {
                // Each entry is a key line and the lines of its value. Entries are collected
                // before anything is written because they must be sorted first, and a nested
                // dictionary arrives here already sorted by its own call.
                std::vector<std::pair<std::string, std::vector<std::string>>> entries;
                for (int32_t t = fLexer.NextToken(); t != kGOTokDictEnd && t != kGOTokEnd; t = fLexer.NextToken()) {
                    std::vector<std::string> key;
                    Operand(t, key, depth + 1);
                    std::vector<std::string> value;
                    const int32_t v = fLexer.NextToken();
                    // A key with no value after it is left out, and the dictionary ends there:
                    // <</A 1 /B>> keeps only A.
                    if (v == kGOTokDictEnd || v == kGOTokEnd) break;
                    Operand(v, value, depth + 1);
                    entries.emplace_back(key.empty() ? "" : key[0], value);
                }
                // Sorting the hex text gives the same order as the script's sort on raw bytes,
                // since the digits 0-9 and a-f rise in character order and each byte takes two of
                // them.
                std::sort(entries.begin(), entries.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
                out.push_back("<<");
                for (const auto& e : entries) {
                    out.push_back(e.first);
                    out.insert(out.end(), e.second.begin(), e.second.end());
                }
                out.push_back(">>");
                return;
            }
            default: out.push_back("? " + std::to_string(token)); return;
        }
    }

    // Passes over an inline image: its dictionary up to "ID", one white
    // space byte, then the data up to "EI" between white space.
    void SkipInlineImage() {
        for (int32_t t = fLexer.NextToken(); t != kGOTokID && t != kGOTokEnd; t = fLexer.NextToken()) {
        }
        // Takes the one white space byte after "ID", which is not part of the data. From here on
        // the input is read by bytes, as image data does not form tokens.
        fLexer.NextByte();
        // Three bytes in a row are kept, with `after` as the fourth. `before` starts as a space so
        // that an "EI" at the very start of the data is also found.
        uint8_t before = ' ', first = fLexer.NextByte(), second = fLexer.NextByte();
        for (;;) {
            if (fLexer.IsAtEnd()) return;
            const uint8_t after = fLexer.NextByte();
            const bool white = after == 0 || after == ' ' || after == '\n' || after == '\r' || after == '\t';
            const bool beforeWhite = before == ' ' || before == '\n' || before == '\r' || before == '\t' || before == 0;
            if (first == 'E' && second == 'I' && beforeWhite && (white || fLexer.IsAtEnd())) {
                // Gives back the byte after "EI" so that the next token starts there. With the
                // data "ab", a newline and "EI Q", the match comes on reading the space, and
                // NextToken then goes on from that space to Q.
                fLexer.StepBack();
                return;
            }
            before = first;
            first = second;
            second = after;
        }
    }

    GOSimpleContentLexer& fLexer;
};

// Pages on which the two readers differ for a reason outside the lexer.
// issue11124.pdf: the data of a 4 x 4 RGB inline image holds "EI" after 24
// of its 48 bytes; the other reader ends the image there and reads the rest
// as operators, where the image's data check lets the image run on to the
// last "EI".
bool GOCLCorpusKnownDifference(const std::string& path, size_t page) {
    // The 15 characters compared include the slash, so the whole file name must match, in whatever
    // directory it lies. Pages count from 0, so only the first page is excused.
    return path.size() >= 15 && path.compare(path.size() - 15, 15, "/issue11124.pdf") == 0 && page == 0;
}

// Lines are equal as text, or both are numbers that lie close enough. The tolerance is absolute up
// to 1 and grows with the other reader's value above it: 0.0000004 matches 0, and 1000000 matches
// 1000000.5, where about 1 is allowed.
bool GOCLCorpusSameLine(const std::string& ours, const std::string& theirs) {
    if (ours == theirs) return true;
    if (ours.compare(0, 2, "N ") != 0 || theirs.compare(0, 2, "N ") != 0) return false;
    const double a = std::strtod(ours.c_str() + 2, nullptr);
    const double b = std::strtod(theirs.c_str() + 2, nullptr);
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

}  // namespace

class GOContentLexerCorpusTest : public golexertest::LexerTest {};

// Runs the other reader once over the whole corpus, loads its listing into maps keyed by file and
// page, then lexes the same pages here and compares line by line. Without Python, the corpus or
// pikepdf the test is skipped, but a corpus directory with no PDF files fails.
TEST_F(GOContentLexerCorpusTest, EveryPageGivesTheTokensOfAnIndependentReader) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    if (python.empty()) GTEST_SKIP() << "Debian's python3 is not installed";
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    ASSERT_FALSE(files.empty());

    ovtest::ScratchDir scratch;
    const std::string script = scratch.File("tokens.py");
    const std::string listing = scratch.File("tokens.txt");
    {
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before Python starts.
        std::ofstream(script) << kGOCLCorpusScript;
    }
    std::vector<std::string> args = {python, script, listing};
    // The script numbers files by their place among its arguments, so the order of `files` must
    // stay the same up to the comparison, where that number is used as the index.
    args.insert(args.end(), files.begin(), files.end());
    const int status = ovtest::RunTool(args);
    // 77 is the status the script exits with when pikepdf cannot be imported.
    if (status == 77) GTEST_SKIP() << "pikepdf is not installed";
    ASSERT_EQ(status, 0);

    // The oracle's lines by file and page.
    std::map<std::pair<int, int>, std::vector<std::string>> theirs;
    // Holds {file, -1} for a file the other reader could not open, and {file, page} for a single
    // page it could not parse.
    std::set<std::pair<int, int>> refused;
    std::map<int, int> pageCounts;
    {
        std::ifstream in(listing);
        std::string line;
        while (std::getline(in, line)) {
            int file = 0, page = 0, count = 0;
            if (std::sscanf(line.c_str(), "X %d %d", &file, &page) == 2) {
                refused.emplace(file, page);
                continue;
            }
            ASSERT_EQ(std::sscanf(line.c_str(), "P %d %d %d", &file, &page, &count), 3) << line;
            // Pages are numbered from 0, so a listed page 2 makes the count 3.
            pageCounts[file] = std::max(pageCounts[file], page + 1);
            // Creates the entry even when the count is 0, so an empty page is still compared and
            // must give no tokens here either.
            std::vector<std::string>& lines = theirs[{file, page}];
            // Takes exactly the announced number of token lines, which leaves the outer loop at
            // the next "P" or "X" line.
            for (int i = 0; i < count && std::getline(in, line); ++i) lines.push_back(line);
        }
    }

    int32_t pagesCompared = 0;
    int64_t tokensCompared = 0;
    for (size_t f = 0; f < files.size(); ++f) {
        const int file = static_cast<int>(f);
        if (refused.count({file, -1})) continue;
        SCOPED_TRACE(files[f]);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(files[f], GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException& e) {
            // A file that the other reader opened must open here too; the failure is recorded and
            // the remaining files are still checked.
            ADD_FAILURE() << "not opened: " << e.GetID();
            continue;
        }
        GADict catalog;
        doc.GetCatalog(catalog);
        GAObject root;
        catalog.Get(root, GName("Pages"));
        std::vector<GADict> pages;
        std::set<const void*> seen;
        // Without a dictionary under Pages the list stays empty, and the check below compares 0
        // with the other reader's count.
        if (root.IsValid() && root.GetType() == kGADict) golexertest::CorpusPages(GADict(root), seen, pages, 0);
        EXPECT_EQ(static_cast<int>(pages.size()), pageCounts[file]);
        for (size_t p = 0; p < pages.size(); ++p) {
            const auto found = theirs.find({file, static_cast<int>(p)});
            // Pages the other reader refused have no entry and are passed over without being
            // counted.
            if (found == theirs.end()) continue;
            const GTable<GAStream> streams = golexertest::PageContents(pages[p]);
            GOSimpleContentLexer lexer(streams);
            const std::vector<std::string> ours = GOCLCorpusWriter(lexer).Lines();
            const std::vector<std::string>& expected = found->second;
            size_t i = 0;
            while (i < ours.size() && i < expected.size() && GOCLCorpusSameLine(ours[i], expected[i])) ++i;
            // `i` is the length of the common start, so the pages agree only if it reaches the end
            // of both lists. With 5 lines here and 7 expected, `i` stops at 5 and the page fails
            // although no line differs.
            if ((i != ours.size() || i != expected.size()) && !GOCLCorpusKnownDifference(files[f], p)) {
                std::string context;
                // Shows up to three lines before the difference and three from it on: 7 to 12 for
                // a difference at 10. The test on `i` keeps the unsigned subtraction from wrapping
                // near the start.
                for (size_t k = i > 3 ? i - 3 : 0; k < i + 3 && k < std::max(ours.size(), expected.size()); ++k)
                    context += "\n  " + (k < ours.size() ? ours[k] : "<end>") + "   |   " +
                               (k < expected.size() ? expected[k] : "<end>");
                ADD_FAILURE() << "page " << p << ": token " << i << " of " << ours.size() << " (theirs "
                              << expected.size() << ") differs; ours | theirs:" << context;
            }
            ++pagesCompared;
            // Counts the other reader's lines, so brackets count as tokens and an inline image as
            // one.
            tokensCompared += static_cast<int64_t>(expected.size());
        }
        doc.Close();
    }
    RecordProperty("pages", pagesCompared);
    // Passed as text so that the 64-bit count is not narrowed to int.
    RecordProperty("tokens", std::to_string(tokensCompared));
    // Keeps the test from passing when no page was compared at all, as when the other reader
    // refused every file.
    EXPECT_GT(pagesCompared, 0);
}
