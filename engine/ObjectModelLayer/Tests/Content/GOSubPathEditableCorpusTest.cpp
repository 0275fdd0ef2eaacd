// Every sub-path of every page of the real-world corpus, read into nodes
// and written back, gives its commands again (a rectangle as a move, three
// lines and a close). The pages' path operators are read with the content
// lexer; each "m" and each "re" starts a sub-path, as the parser starts them.
// Then every path of the parsed pages (and of their forms) takes node-edited
// sub-paths with no edit; the pages written back and saved render to
// exactly the pixels of the original (but for the differences the content
// writer's render test lists for pages written back).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAStream.h"
#include "GName.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOLexerTestSupport.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GORenderTestSupport.h"
#include "GOSimpleContentLexer.h"
#include "GOSubPathEditable.h"
#include "GOTextTestSupport.h"
#include "GSharedObject.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

std::string SPECorpusCommands(const GBuffer& data, bool expandRectangles) {
    static const char* const names[] = {"?", "m", "re", "l", "c", "v", "y", "h"};
    std::string out;
    std::string last;
    GPathBuffer::Iterator it(data);
    char number[96];
    while (it.Next()) {
        std::string command;
        if (it.Kind() == GPathBuffer::kRect && expandRectangles) {
            const double x = it.Operand(0), y = it.Operand(1), x1 = x + it.Operand(2), y1 = y + it.Operand(3);
            std::snprintf(number, sizeof number, "m %.17g %.17g ", x, y);
            command += number;
            std::snprintf(number, sizeof number, "l %.17g %.17g ", x1, y);
            command += number;
            std::snprintf(number, sizeof number, "l %.17g %.17g ", x1, y1);
            command += number;
            std::snprintf(number, sizeof number, "l %.17g %.17g h", x, y1);
            command += number;
        } else {
            command = names[it.Kind()];
            for (int32_t i = 0; i < it.OperandCount(); ++i) {
                std::snprintf(number, sizeof number, " %.17g", it.Operand(i));
                command += number;
            }
        }
        // A close right after a close closes nothing more.
        if (command == "h" && (last == "h" || (last.size() > 2 && last.compare(last.size() - 2, 2, " h") == 0)))
            continue;
        out += (out.empty() ? "" : " ") + command;
        last = command;
    }
    return out;
}

// The sub-paths of a page's content.
void SPECorpusSubPaths(GOSimpleContentLexer& lexer, std::vector<std::unique_ptr<GOSubPath>>& out) {
    std::vector<double> operands;
    GOSubPath* current = nullptr;
    auto point = [&](size_t i) { return GPointBase<double>(operands[i], operands[i + 1]); };
    for (int32_t token = lexer.NextToken(); token != kGOTokEnd; token = lexer.NextToken()) {
        if (token == kGOTokInteger) {
            operands.push_back(lexer.GetInteger());
            continue;
        }
        if (token == kGOTokReal) {
            operands.push_back(lexer.GetReal());
            continue;
        }
        if (token == kGOTokBI) {
            // Skip the inline image up to "EI" between white space.
            for (int32_t t = lexer.NextToken(); t != kGOTokID && t != kGOTokEnd; t = lexer.NextToken()) {
            }
            uint8_t before = ' ', first = lexer.NextByte(), second = lexer.NextByte();
            while (!lexer.IsAtEnd()) {
                const uint8_t after = lexer.NextByte();
                const bool white = after == ' ' || after == '\n' || after == '\r' || after == '\t';
                const bool beforeWhite = before == ' ' || before == '\n' || before == '\r' || before == '\t';
                if (first == 'E' && second == 'I' && beforeWhite && white) break;
                before = first;
                first = second;
                second = after;
            }
            operands.clear();
            continue;
        }
        const size_t n = operands.size();
        switch (token) {
            case kGOTokm:
                current = nullptr;
                if (n >= 2) {
                    out.emplace_back(new GOSubPath());
                    current = out.back().get();
                    current->MoveTo(point(n - 2));
                }
                break;
            case kGOTokre:
                current = nullptr;
                if (n >= 4) {
                    out.emplace_back(new GOSubPath());
                    current = out.back().get();
                    current->SetRectangle(point(n - 4), point(n - 2));
                }
                break;
            case kGOTokl:
                if (current && n >= 2) current->LineTo(point(n - 2));
                break;
            case kGOTokc:
                if (current && n >= 6) current->CurveTo(point(n - 6), point(n - 4), point(n - 2));
                break;
            case kGOTokv:
                if (current && n >= 4) current->CurveToV(point(n - 4), point(n - 2));
                break;
            case kGOToky:
                if (current && n >= 4) current->CurveToY(point(n - 4), point(n - 2));
                break;
            case kGOTokh:
                if (current) current->Close();
                break;
            case kGOTokName:
            case kGOTokString:
            case kGOTokArrayBegin:
            case kGOTokArrayEnd:
            case kGOTokDictBegin:
            case kGOTokDictEnd:
            case kGOTokTrue:
            case kGOTokFalse:
            case kGOTokNull:
                continue;  // operands of other operators
            default:
                current = nullptr;  // a painting or other operator ends the path
                break;
        }
        operands.clear();
    }
}

}  // namespace

class GOSubPathEditableCorpusTest : public gotexttest::TextTest {};

TEST_F(GOSubPathEditableCorpusTest, EverySubPathComesBackFromItsNodes) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    ASSERT_FALSE(files.empty());
    int64_t compared = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(file, GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            continue;  // files the file layer refuses are its tests' business
        }
        const std::vector<GADict> pages = golexertest::DocumentPages(doc);
        int failures = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            std::vector<std::unique_ptr<GOSubPath>> subPaths;
            const GTable<GAStream> streams = golexertest::PageContents(pages[p]);
            try {
                GOSimpleContentLexer lexer(streams);
                SPECorpusSubPaths(lexer, subPaths);
            } catch (const GException&) {
                // A content the lexer refuses part way: the sub-paths read so far still count.
            }
            for (const auto& sub : subPaths) {
                GOSubPathEditable nodes(*sub);
                nodes.WriteNodes();
                const std::string expected = SPECorpusCommands(sub->GetPathData(), true);
                const std::string written = SPECorpusCommands(nodes.GetPathData(), false);
                if (written != expected && ++failures <= 5)
                    ADD_FAILURE() << "page " << p << ": " << expected << "\n  came back as " << written;
                // Reversed twice, the nodes give the same commands again.
                nodes.Reverse();
                nodes.Reverse();
                if (SPECorpusCommands(nodes.GetPathData(), false) != expected && ++failures <= 5)
                    ADD_FAILURE() << "page " << p << ": reversed twice: " << expected;
                ++compared;
            }
        }
        doc.Close();
    }
    RecordProperty("subpaths", std::to_string(compared));
    std::printf("sub-paths compared: %lld\n", static_cast<long long>(compared));
    EXPECT_GT(compared, 0);
}

namespace {

// Pages whose node-edited sub-paths render a fraction of a pixel away from
// the page written back as it was read, with at most how many pixels. A
// rectangle is written as a move, three lines and a close over the very
// same corners; the renderer still rounds a filled rectangle's edge that
// lies exactly on half a pixel (563.25 at 150 dpi on issue840.pdf, the top
// 360.72 of the filled rectangle on issue8702.pdf) to the other side than
// it does for the "re" operator.
const std::map<std::string, int64_t> kSPENodeRenderDifferences = {
    {"issue840.pdf 1", 600},
    {"issue8702.pdf 1", 600},
};

int64_t SPEAllowedDifferingPixels(const std::string& name, std::string& why) {
    const auto known = kSPENodeRenderDifferences.find(name);
    if (known == kSPENodeRenderDifferences.end()) return gorendertest::AllowedDifferingPixels(name, why);
    why = "rectangle edge on half a pixel, written as lines";
    return known->second;
}

}  // namespace

TEST_F(GOSubPathEditableCorpusTest, PagesOfNodeEditedSubPathsRenderAlike) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf or pdftoppm missing";
    ovtest::ScratchDir dir;
    int64_t replaced = 0;
    int32_t rendered = 0;
    std::vector<std::string> problems;
    for (const std::string& file : files) {
        const std::string saved = dir.File("saved.pdf");
        int64_t here = 0;
        const std::vector<int32_t> written = gorendertest::WriteBackPages(
            file, saved,
            [&](GOPage&, GOContent& content) {
                here = 0;
                gorendertest::ForEachContent(content, [&](GOContent& inner) {
                    for (int32_t i = 0; i < inner.GetCount(); ++i) {
                        GOContentObject* child = inner.GetAt(i);
                        if (!child->GetTypeSet().Intersects(GOTypeSet(GOPath::kKind))) continue;
                        GOPath* path = static_cast<GOPath*>(child);
                        for (int32_t k = 0; k < path->GetSubPathCount(); ++k) {
                            GOSubPathEditable* nodes = new GOSubPathEditable(*path->GetSubPath(k));
                            nodes->WriteNodes();
                            path->SetSubPath(k, nodes);
                            ++here;
                        }
                    }
                });
                if (here == 0) return false;
                content.MarkModified();
                return true;
            },
            [&] { replaced += here; });
        rendered += gorendertest::CompareSavedPages(file, saved, written, dir.Path(), problems, SPEAllowedDifferingPixels);
    }
    std::printf("sub-paths replaced by their nodes %lld, pages saved and rendered %d\n",
                static_cast<long long>(replaced), rendered);
    EXPECT_GT(rendered, 0);
    std::string list;
    for (const std::string& line : problems) list += line + "\n";
    EXPECT_TRUE(problems.empty()) << list;
}
