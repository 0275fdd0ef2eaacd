// PDF dictionaries and arrays converted into value trees: kinds, references,
// cycles, hostile nesting, and the corpus's Info dictionaries against qpdf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "GAArray.h"
#include "GADict.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAFileLayer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "OvTestSupport.h"
#include "PdfBindings.h"
#include "PdfValues.h"

using namespace KvelDoc;

namespace pdf_values_test {

// Starts the engine before each test and stops it afterwards, and gives tests small PDF files
// built from object bodies.
class PdfValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A fatal failure here keeps the test body from running on an engine that did not start.
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        // The document goes first because it holds engine objects, which must not outlive
        // GOTerminate.
        fDocument.reset();
        GOTerminate();
    }

    // Opens a one-page file whose Info dictionary is object 4 and answers it
    // converted; objects from 4 on are `extra`.
    Dictionary Info(const std::vector<std::string>& extra) {
        // Bodies are numbered by position from 1: catalog, page tree and page are 1 to 3, so the
        // first entry of extra becomes object 4, the one the trailer names as /Info.
        std::vector<std::string> bodies = {"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
                                           "<</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>>"};
        bodies.insert(bodies.end(), extra.begin(), extra.end());
        Open(bodies, "/Info 4 0 R");
        GAObject info;
        Engine().GetInfo(info);
        return ConvertPdfDictionary(GADict(info));
    }
    void Open(const std::vector<std::string>& bodies, const std::string& trailer = "") {
        const std::string path = fScratch.File("values.pdf");
        {
            // The inner block closes the stream, so the whole file is on disk before the document
            // reads it.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << ovtest::PdfOfBodies(bodies, "%PDF-1.7", trailer);
        }
        // Released separately, as a single reset with the new document would open it while the old
        // one is still alive.
        fDocument.reset();
        fDocument.reset(new Document(KvelSys::FileSpec(path), OpenOptions()));
    }
    // Pages and Engine need an open document, and their references end with the next Open or with
    // TearDown.
    GODocument& Pages() { return *fDocument->GetPdfDocument()->GetDocument(); }
    GADoc& Engine() { return fDocument->GetPdfDocument()->GetDocument()->GetGADoc(); }

    // In the output keys are sorted, whatever their order in the file, and names print in
    // parentheses like strings. The expected texts below depend on both.
    static std::string Text(const Dictionary& d) {
        std::ostringstream out;
        out << d;
        return out.str();
    }

    // Declared before the document and therefore destroyed after it.
    ovtest::ScratchDir fScratch;
    std::unique_ptr<Document> fDocument;
};

TEST_F(PdfValuesTest, KindsAndReferences) {
    const Dictionary d = Info({"<</I 7 /R 2.5 /B true /S (a\\)b) /H <00ff41> /N /Some#20Name /Nul null "
                               "/Neg -2147483648 /A [1 (x) [2] <</K 5 0 R>>] /Ref 5 0 R /St 6 0 R>>",
                               "<</Deep 3.25>>", "<</Length 1>>stream\nx\nendstream"});
    EXPECT_EQ(d.GetIntegerValue("I"), 7);
    EXPECT_EQ(d.GetFloatValue("R"), 2.5);
    EXPECT_TRUE(d.GetBooleanValue("B"));
    EXPECT_EQ(d.GetStringValue("S"), "a)b");
    // The length is given because the text starts with a zero byte, which would otherwise end it.
    // The literal is split so that A is not read as a further hex digit of the escape before it.
    EXPECT_EQ(d.GetStringValue("H"), std::string("\x00\xff" "A", 3));
    // A name becomes a string value with its escape resolved: #20 is a space.
    EXPECT_EQ(d.GetStringValue("N"), "Some Name");
    // Nulls and streams are not values.
    EXPECT_FALSE(d.HasKey("Nul"));
    EXPECT_FALSE(d.HasKey("St"));
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(d.GetIntegerValue("Neg"), -2147483647 - 1);
    const List& a = d.GetListValue("A");
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a.GetIntegerValue(0), 1);
    EXPECT_EQ(a.GetStringValue(1), "x");
    EXPECT_EQ(a.GetListValue(2).GetIntegerValue(0), 2);
    // References are followed at any depth, here from a dictionary inside an array. Object 5 is
    // also reached through /Ref, and both places get its value.
    EXPECT_EQ(a.GetDictionaryValue(3).GetDictionaryValue("K").GetFloatValue("Deep"), 3.25);
    EXPECT_EQ(d.GetDictionaryValue("Ref").GetFloatValue("Deep"), 3.25);
}

TEST_F(PdfValuesTest, CyclesAreCutWhereTheyCloseSharedValuesAreCopied) {
    // 4 holds itself and 5; 5 points back at 4 and holds 6 twice.
    const Dictionary d =
        Info({"<</Self 4 0 R /Next 5 0 R /V 1>>", "<</Back 4 0 R /X 6 0 R /Y [6 0 R 6 0 R]>>", "<</Leaf (l)>>"});
    // /Self and /Back lead to object 4, which is still being converted, so their keys are left out
    // entirely. Object 6 closes no loop and appears three times, once under /X and twice under /Y.
    EXPECT_EQ(Text(d), "<</Next <</X <</Leaf (l) >> /Y [<</Leaf (l) >> <</Leaf (l) >> ] >> /V 1 >>");

    // A page dictionary reaches its page tree through /Parent, without
    // the way back down.
    GSharedObject<GOPage> page = Pages().GetPage(0);
    const Dictionary pageValues = ConvertPdfDictionary(page->GetDict());
    // /Kids is left out of the parent as a whole, not kept as an empty array.
    EXPECT_EQ(Text(pageValues), "<</MediaBox [0 0 100 100 ] /Parent <</Count 1 /Type (Pages) >> /Type (Page) >>");
}

TEST_F(PdfValuesTest, APageCarriesTheNodesAboveItButNotItsSiblings) {
    // Three pages under a node under the root; each node passes something down.
    Open({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 3/Rotate 90>>",
          "<</Type/Pages/Parent 2 0 R/Kids[4 0 R 5 0 R 6 0 R]/Count 3/MediaBox[0 0 50 50]>>",
          "<</Type/Page/Parent 3 0 R/N 1>>", "<</Type/Page/Parent 3 0 R/N 2>>", "<</Type/Page/Parent 3 0 R/N 3>>"});
    ASSERT_EQ(Pages().GetPageCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        GSharedObject<GOPage> page = Pages().GetPage(i);
        // The siblings do not lie on the way from the page upwards, so cutting cycles alone would
        // keep them. Their absence shows that /Kids is dropped from a node reached through
        // /Parent, while its other entries stay, up to the root.
        EXPECT_EQ(Text(ConvertPdfDictionary(page->GetDict())),
                  "<</N " + std::to_string(i + 1) +
                      " /Parent <</Count 3 /MediaBox [0 0 50 50 ] /Parent <</Count 3 /Rotate 90 /Type (Pages) >> "
                      "/Type (Pages) >> /Type (Page) >>")
            << i;
    }
    // The tree converted from its root still holds every page.
    GADict catalog;
    GAObject root;
    Engine().GetCatalog(catalog).Get(root, GName("Pages"));
    // Going down, /Kids is kept, and each /Parent is left out because it leads back to a node
    // still being converted.
    EXPECT_EQ(Text(ConvertPdfDictionary(GADict(root))),
              "<</Count 3 /Kids [<</Count 3 /Kids [<</N 1 /Type (Page) >> <</N 2 /Type (Page) >> "
              "<</N 3 /Type (Page) >> ] /MediaBox [0 0 50 50 ] /Type (Pages) >> ] /Rotate 90 /Type (Pages) >>");
}

TEST_F(PdfValuesTest, HostileNestingEndsInALengthError) {
    // A chain of 100,000 arrays through references.
    std::vector<std::string> chain;
    chain.push_back("<</A 5 0 R>>");
    // Object 5 + i is an array that refers to 6 + i: object 5 holds 6 0 R, and so on until object
    // 100005, which is [1].
    for (int i = 0; i < 100000; ++i) chain.push_back("[" + std::to_string(i + 6) + " 0 R]");
    chain.push_back("[1]");
    // The conversion must end in an exception here rather than in an exhausted call stack.
    EXPECT_THROW(Info(chain), std::length_error);

    // Just within the limit converts.
    std::vector<std::string> shallow;
    shallow.push_back("<</A 5 0 R>>");
    // The dictionary is one level, these arrays are the limit minus 2, and the final [1] is one
    // more, which adds up to the limit exactly.
    for (int i = 0; i < kMaxPdfValueNesting - 2; ++i) shallow.push_back("[" + std::to_string(i + 6) + " 0 R]");
    shallow.push_back("[1]");
    const Dictionary d = Info(shallow);
    const List* list = &d.GetListValue("A");
    // Starts at 1 for the list under /A and grows with each list inside it. The dictionary is not
    // counted, hence the limit minus 1.
    int depth = 1;
    while (list->GetValueKind(0) == ValueKind::kList) list = &list->GetListValue(0), ++depth;
    EXPECT_EQ(depth, kMaxPdfValueNesting - 1);

    // Shared branches doubling 40 times: 2^40 values if copied in full.
    std::vector<std::string> doubling;
    doubling.push_back("<</A 5 0 R>>");
    // Object 5 + i refers twice to 6 + i. Nothing closes a loop, so cutting cycles does not help;
    // the number of copies doubles with each level although the file has just 45 objects.
    for (int i = 0; i < 40; ++i)
        doubling.push_back("[" + std::to_string(i + 6) + " 0 R " + std::to_string(i + 6) + " 0 R]");
    doubling.push_back("[1]");
    EXPECT_THROW(Info(doubling), std::length_error);
}

TEST_F(PdfValuesTest, InMemoryArraysAndEmptyHandles) {
    // The result does not matter. The call opens a document, without which Engine() has nothing to
    // work on.
    Info({"<<>>"});
    // Handles that refer to no object convert to empty containers instead of failing.
    EXPECT_TRUE(ConvertPdfDictionary(GADict()).empty());
    EXPECT_TRUE(ConvertPdfArray(GAArray()).empty());
    // An array holding itself directly, made in memory.
    GAArray array(Engine(), kGADirect);
    array.Append(GANumber(Engine(), 3, kGADirect));
    // A direct object has no object number, so the loop has to be noticed without one. The inner
    // array is dropped and the number remains.
    array.Append(array);
    const List list = ConvertPdfArray(array);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.GetFloatValue(0), 3.0);
}

// Our own serialisation for the comparer: dictionary keys as hex bytes.
void WriteJson(std::ostream& out, const Dictionary& d);
// Declared ahead because WriteJsonValue and the two WriteJson functions call each other.
void WriteJson(std::ostream& out, const List& l);

// Keys and strings may hold arbitrary bytes. As hex digits they need no escaping and stay valid
// JSON.
std::string Hex(const std::string& bytes) { return ovtest::HexText(bytes); }

// Serves dictionaries with string keys and lists with indices. Integers, reals and strings are
// wrapped in an object with a tag, so the comparer can tell 1 from 1.0 and a string from a key.
template <class Container, class Key>
void WriteJsonValue(std::ostream& out, const Container& c, const Key& key) {
    switch (c.GetValueKind(key)) {
    case ValueKind::kInteger: out << "{\"i\":" << c.GetIntegerValue(key) << "}"; break;
    case ValueKind::kReal: {
        // The longest output of this format is 24 characters, as in -1.7976931348623157e+308, so
        // 40 leave room for the terminator.
        char text[40];
        // Seventeen significant digits are enough to restore a double exactly.
        std::snprintf(text, sizeof text, "%.17g", c.GetFloatValue(key));
        // JSON has no infinity or NaN; such values are written as 0.
        out << "{\"r\":" << (std::isfinite(c.GetFloatValue(key)) ? text : "0") << "}";
        break;
    }
    case ValueKind::kBoolean: out << (c.GetBooleanValue(key) ? "true" : "false"); break;
    case ValueKind::kString: out << "{\"s\":\"" << Hex(c.GetStringValue(key)) << "\"}"; break;
    case ValueKind::kList: WriteJson(out, c.GetListValue(key)); break;
    case ValueKind::kDictionary: WriteJson(out, c.GetDictionaryValue(key)); break;
    case ValueKind::kNone: out << "null"; break;
    }
}

void WriteJson(std::ostream& out, const Dictionary& d) {
    out << '{';
    bool first = true;
    for (const std::string& key : d.GetKeys()) {
        out << (first ? "" : ",") << '"' << Hex(key) << "\":";
        WriteJsonValue(out, d, key);
        first = false;
    }
    out << '}';
}

void WriteJson(std::ostream& out, const List& l) {
    out << '[';
    for (size_t i = 0; i < l.size(); ++i) {
        out << (i ? "," : "");
        WriteJsonValue(out, l, i);
    }
    out << ']';
}

// Used for file paths, which stay readable as keys of the dump. A path a"b is written as "a\"b".
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

TEST(PdfValuesCorpusTest, InfoDictionariesAgreeWithQpdfPageDictionariesConvert) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    // Python is started just when qpdf was found. Without the tools the test is skipped, not
    // failed.
    if (!ovtest::HaveTool("qpdf") || ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf"}) != 0)
        GTEST_SKIP() << "no qpdf or pikepdf";
    // This test does not use the fixture, so it starts and stops the engine itself.
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    ovtest::ScratchDir scratch;
    // When the variable is set, the dump goes to that path, outside the scratch directory, and can
    // be looked at after the test.
    const char* keep = std::getenv("OV_KEEP_VALUES_DUMP");
    const std::string dump = keep ? std::string(keep) : scratch.File("ours.json");
    int pages = 0, tooLarge = 0, written = 0;
    {
        std::ofstream out(dump);
        out << '{';
        for (const std::string& file : files) {
            std::unique_ptr<Document> document;
            try {
                // Files that do not open are passed over: the test is about values, not about
                // opening.
                document.reset(new Document(KvelSys::FileSpec(file), OpenOptions()));
            } catch (...) {
                continue;
            }
            GODocument& engine = *document->GetPdfDocument()->GetDocument();
            try {
                GAObject info;
                engine.GetGADoc().GetInfo(info);
                // /Info is optional in a PDF, so its presence and type are checked before it is
                // used as a dictionary.
                if (info.IsValid() && info.GetType() == kGADict) {
                    const Dictionary values = ConvertPdfDictionary(GADict(info));
                    // Written after the conversion has succeeded, so an exception from it leaves
                    // no half entry in the JSON. The counter also decides on the comma: none
                    // before the first entry, one before each later one.
                    out << (written++ ? "," : "") << JsonString(file) << ':';
                    WriteJson(out, values);
                }
            } catch (const GAException&) {
            }
            // Every page dictionary, /Parent and the nodes above it
            // included, converts or ends in the size limit.
            const int32_t count = std::min<int32_t>(engine.GetPageCount(), 50);
            for (int32_t i = 0; i < count; ++i) {
                // Caught page by page, so one page that ends in an exception does not keep the
                // following ones from being tried.
                try {
                    GSharedObject<GOPage> page = engine.GetPage(i);
                    const Dictionary values = ConvertPdfDictionary(page->GetDict());
                    EXPECT_TRUE(values.HasKey("Type") || values.HasKey("Parent")) << file << " page " << i;
                    ++pages;
                } catch (const std::length_error&) {
                    ++tooLarge;
                } catch (const GAException&) {
                }
            }
        }
        out << '}';
    }
    GOTerminate();
    std::string report;
    // The dump's stream was closed with the block above, so the script reads the complete file. If
    // it exits with an error, its output becomes the failure message.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelDoc/Core/Tests/compare_info_with_qpdf.py"),
                                      dump},
                                     report),
              0)
        << report;
    std::istringstream lines(report);
    std::string line, last;
    int differences = 0;
    while (std::getline(lines, line)) {
        // True when the line starts with this word. That is the summary; every other line is a
        // difference and fails the test with its own text.
        if (line.rfind("compared ", 0) == 0) {
            last = line;
            continue;
        }
        ADD_FAILURE() << line;
        ++differences;
    }
    EXPECT_EQ(differences, 0);
    // Has to be fatal: substr(9) on an empty string would throw.
    ASSERT_FALSE(last.empty()) << report;
    // The prefix is 9 characters long, so the number starts at index 9 and stoi stops after its
    // digits: "compared 150 files" would give 150. The lower bound keeps the test from passing
    // with hardly anything compared.
    EXPECT_GT(std::stoi(last.substr(9)), 100) << last;
    RecordProperty("compared", last);
    RecordProperty("pages", pages);
    RecordProperty("pages too large", tooLarge);
    std::printf("%s, %d page dictionaries, %d over the size limit\n", last.c_str(), pages, tooLarge);
}

}  // namespace pdf_values_test
