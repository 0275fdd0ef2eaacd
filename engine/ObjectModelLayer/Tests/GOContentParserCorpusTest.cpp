// Every page of the corpus through the content parser (under the sanitizers
// in CI): a parse either completes or ends in the engine's own exception,
// never a crash, a hang or unbounded memory. The pages are found with
// pikepdf; their text-showing operators are counted by pikepdf's own
// content-stream parser, and a page we parse completely must give text
// elements exactly when pikepdf finds shown text outside clipping modes.
#include <gtest/gtest.h>

#include <fstream>
#include <typeinfo>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GException.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"
#include "GOText.h"
#include "GOTextTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Output lines: "file<TAB>page object number<TAB>shown strings (0 when the
// page shows text only in the clip-only mode 7, -1 when pikepdf fails)".
const char* const kParserCorpusScript = R"PY(
import sys
try:
    import pikepdf
except ImportError:
    sys.exit(77)
out = open(sys.argv[1], 'w')
for path in sys.argv[2:]:
    try:
        pdf = pikepdf.open(path)
    except Exception:
        continue
    for page in pdf.pages:
        num = page.obj.objgen[0]
        if num <= 0:
            continue
        shown = 0
        try:
            mode = [0]
            stack = []
            for operands, op in pikepdf.parse_content_stream(page):
                o = str(op)
                if o == 'q': stack.append(mode[0])
                elif o == 'Q' and stack: mode[0] = stack.pop()
                elif o == 'Tr' and operands: mode[0] = int(operands[0])
                elif o in ('Tj', 'TJ', "'", '"') and mode[0] != 7:
                    shown += 1
        except Exception:
            shown = -1
        out.write('%s\t%d\t%d\n' % (path, num, shown))
)PY";

// Clone goes through the strategy constructor and returns this same class, so a copied page
// content keeps its type.
class ParserCorpusPage : public GOPageContent {
public:
    ParserCorpusPage() : GOPageContent(nullptr) {}
    ParserCorpusPage(const ParserCorpusPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new ParserCorpusPage(*this, strategy); }
};

class ContentParserCorpusTest : public gotexttest::TextTest {};

TEST_F(ContentParserCorpusTest, EveryPageParsesOrFailsCleanly) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "corpus not present";
    if (!ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    ovtest::ScratchDir dir;
    // The temporary ofstream is destroyed at the end of this statement, so the script is flushed
    // and closed before Python reads it.
    std::ofstream(dir.File("pages.py")) << kParserCorpusScript;
    std::vector<std::string> args = {"/usr/bin/python3", dir.File("pages.py"), dir.File("pages.txt")};
    args.insert(args.end(), files.begin(), files.end());
    const int rc = ovtest::RunTool(args);
    // 77 is the exit code the script itself uses when the import fails. It has to be looked at
    // before the assertion below, or a machine without pikepdf would fail the test instead of
    // skipping it.
    if (rc == 77) GTEST_SKIP() << "pikepdf missing";
    ASSERT_EQ(0, rc);
    // Grouping the pages by path lets each document be opened once for all its pages. Each pair is
    // the page object number and the count of shown strings.
    std::map<std::string, std::vector<std::pair<int32_t, int32_t>>> pages;
    {
        std::ifstream in(dir.File("pages.txt"));
        std::string line;
        while (std::getline(in, line)) {
            // Fields are split at tabs, not at blanks, so paths with spaces stay whole.
            std::istringstream fields(line);
            std::string file, num, shown;
            std::getline(fields, file, '\t');
            std::getline(fields, num, '\t');
            std::getline(fields, shown, '\t');
            pages[file].push_back({std::stoi(num), std::stoi(shown)});
        }
    }
    // parsed counts the pages whose Parse returned, and notLoaded and withText count subsets of
    // those. Pages left by a "continue" below are in none of the counters.
    int32_t parsed = 0, failed = 0, notLoaded = 0, withText = 0;
    std::map<int32_t, int32_t> failures;
    for (const auto& entry : pages) {
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(entry.first.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            continue;  // files our reader refuses are the reader tests' business
        }
        for (const auto& page : entry.second) {
            SCOPED_TRACE(entry.first + " page object " + std::to_string(page.first));
            GTable<GAStream> streams;
            GADict resources;
            // Nothing has reached the content parser yet in this block, so an exception here is
            // the reader's and only skips the page.
            try {
                GAObject object;
                doc.GetObject(object, page.first);
                if (object.GetType() != kGADict) continue;
                GADict dict(object);
                GAObject contents;
                dict.Get(contents, GName("Contents"));
                // Contents may be one stream or an array of streams. Array order is kept, because
                // the pieces form one sequence of operators. Without any stream the table stays
                // empty and the page is still parsed.
                if (contents.GetType() == kGAStream) {
                    streams.Append(GAStream(contents));
                } else if (contents.GetType() == kGAArray) {
                    GAArray array(contents);
                    for (int32_t i = 0; i < array.GetCount(); ++i) {
                        GAObject item;
                        array.Get(item, i);
                        if (item.GetType() == kGAStream) streams.Append(GAStream(item));
                    }
                }
                // Resources, inherited through at most 32 parents.
                GADict node = dict;
                // The page itself is looked at first, so its own Resources win over inherited
                // ones. The depth bound ends the walk even when the Parent links form a loop.
                for (int32_t depth = 0; depth < 32 && node.IsValid(); ++depth) {
                    GAObject value;
                    node.Get(value, GName("Resources"));
                    if (value.GetType() == kGADict) {
                        resources = GADict(value);
                        break;
                    }
                    GAObject parent;
                    node.Get(parent, GName("Parent"));
                    // A missing or mistyped Parent gives a default GADict, which fails IsValid and
                    // ends the loop with resources still unset.
                    node = parent.GetType() == kGADict ? GADict(parent) : GADict();
                }
            } catch (const GException&) {
                continue;
            }
            // The manager names only resources the object factory has made;
            // the page's fonts are made here as the content's owner would.
            try {
                // The try encloses the whole font loop, so an exception from one font leaves the
                // later ones unmade. The page is parsed all the same, and a font the parser then
                // misses must end in a GOException like any other failure.
                GAObject fonts;
                if (resources.IsValid()) resources.Get(fonts, GName("Font"));
                if (fonts.GetType() == kGADict) {
                    GADictIterator it{GADict(fonts)};
                    GName key("");
                    GAObject font;
                    while (it.Next(key, font))
                        if (font.GetType() == kGADict) fFactory->CreateFontResource(GADict(font));
                }
            } catch (const GException&) {
            }
            std::unique_ptr<GOResourceManager> manager(resources.IsValid() ? new GOResourceManager(resources)
                                                                          : new GOResourceManager(doc));
            // Declared outside the try so that the handler can still ask the content whether it
            // counts as loaded.
            ParserCorpusPage content;
            GOContentParser parser;
            try {
                parser.Parse(streams, manager.get(), content);
                ++parsed;
                if (!content.IsLoaded()) ++notLoaded;
                int32_t texts = 0;
                for (GOContentObject* object : gotexttest::AllObjects(content))
                    if (dynamic_cast<GOText*>(object)) ++texts;
                if (texts > 0) ++withText;
                // A count of -1 means pikepdf could not read the page, so there is nothing to
                // compare with. Only presence is compared, not numbers: "(ab) Tj (cd) Tj" is two
                // shown strings but one GOText, and 2 > 0 agrees with 1 > 0.
                if (page.second >= 0 && content.IsLoaded()) {
                    EXPECT_EQ(page.second > 0, texts > 0) << page.second << " shown strings, " << texts << " texts";
                }
            } catch (const GOException& e) {
                ++failed;
                // The map entry starts at 0 on first use, so this builds a tally by message id for
                // the summary line.
                ++failures[e.GetID()];
                std::printf("%s page object %d: %d\n", entry.first.c_str(), page.first, e.GetID());
                // A parse that threw must not leave a content that looks complete.
                EXPECT_FALSE(content.IsLoaded());
            } catch (const GException& e) {
                // The GOException handler stands first, so only engine exceptions of another kind
                // arrive here, and they fail the test.
                ADD_FAILURE() << "not the parser's own exception: " << typeid(e).name();
            }
        }
        // The streams, resources and manager of each page are locals of the inner loop, so they
        // are gone before the document is closed.
        doc.Close();
    }
    std::printf("pages parsed %d (with text %d, not loaded %d), failed %d:", parsed, withText, notLoaded, failed);
    for (const auto& f : failures) std::printf(" %d x%d", f.first, f.second);
    std::printf("\n");
    // The checks above run only for pages that get that far. This floor keeps the test from
    // passing when nearly everything was skipped or refused.
    EXPECT_GT(parsed, 200);
}

}  // namespace
