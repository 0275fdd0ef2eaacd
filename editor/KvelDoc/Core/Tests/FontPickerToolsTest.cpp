// The fonts the font picker lists for a document and for its current page:
// for each corpus file, the fonts its page contents set text in (pikepdf's
// walk of the content streams, as sets), all of them among those pdffonts
// lists; collected once, the client told of a choice only once it is set,
// no page tool for a form's content, and nothing listed once the document
// has ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "Document.h"
#include "DocumentOpenException.h"
#include "FontPickerTools.h"
#include "GADict.h"
#include "GAName.h"
#include "GBuffer.h"
#include "GName.h"
#include "EngineScratchFolder.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "Page.h"

using namespace KvelDoc;

namespace font_picker_tools_test {

using NameSet = std::set<std::string>;

// The names in pdffonts' first column (names of more than its width run
// over it). Null when pdffonts fails.
std::unique_ptr<NameSet> PdffontsNames(const std::string& file, bool firstPageOnly) {
    std::vector<std::string> args = {"pdffonts"};
    if (firstPageOnly) args.insert(args.end(), {"-f", "1", "-l", "1"});
    args.push_back(file);
    std::string out;
    if (ovtest::RunToolCapture(args, out) != 0) return nullptr;
    std::unique_ptr<NameSet> names(new NameSet);
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    // The output opens with two heading lines. The second, a row of dashes, stays in line, and its
    // first blank gives the width of the name column.
    std::getline(lines, line);
    const size_t width = line.find(' ');
    while (std::getline(lines, line)) {
        std::string name;
        // With a column of 36, a blank at index 36 means the name ended inside its column, and
        // cutting by width keeps names that hold spaces. Otherwise the name ran over, and it is
        // read up to the first blank.
        if (line.size() > width && line[width] == ' ') {
            name = line.substr(0, width);
            // On a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the
            // whole text is erased.
            name.erase(name.find_last_not_of(' ') + 1);
        } else {
            std::istringstream(line) >> name;
        }
        names->insert(name);
    }
    return names;
}

// The fonts the text of each page's content is shown in, by file and page
// (from 1), as the hexadecimal bytes of their names ("type3" for a Type 3
// font). Empty when the script
// fails.
using ContentFonts = std::map<std::string, std::map<int, NameSet>>;
// The page of a file the script could not read.
constexpr int kUnreadable = -1;
// The script runs once for all files, and its output is read as lines of file, page and key,
// parted by tabs. A line of "a.pdf", "2" and "41" puts "41" into the set for page 2 of a.pdf.
ContentFonts ContentFontKeys(const std::vector<std::string>& files) {
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("editor/KvelDoc/Core/Tests/content_font_names.py")};
    args.insert(args.end(), files.begin(), files.end());
    std::string out;
    ContentFonts fonts;
    if (ovtest::RunToolCapture(args, out) != 0) return fonts;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        const size_t second = line.find('\t', tab + 1);
        // A line without a tab has to be dropped before the next test: second is npos there too,
        // and the whole line would be taken for the name of an unreadable file.
        if (tab == std::string::npos) continue;
        if (second == std::string::npos) {
            // The index alone creates the entry, with an empty set, so that a later
            // count(kUnreadable) finds it.
            fonts[line.substr(0, tab)][kUnreadable];
            continue;
        }
        fonts[line.substr(0, tab)][std::atoi(line.c_str() + tab + 1)].insert(line.substr(second + 1));
    }
    return fonts;
}

// The same key of a listed font, from its resource's dictionary.
std::string FontKey(const GotFont& font) {
    const GADict dictionary(font.GetResource()->GetObject());
    GAObject subtype, base;
    dictionary.Get(subtype, GName("Subtype"));
    // Type 3 is tested before the name because such fonts need no BaseFont; they all share one
    // key. A font of another kind without a usable name gives "none", which no hexadecimal text
    // can equal.
    if (subtype.IsValid() && subtype.GetType() == kGAName && GAName(subtype).Equals("Type3")) return "type3";
    dictionary.Get(base, GName("BaseFont"));
    if (!base.IsValid() || base.GetType() != kGAName) return "none";
    GBuffer bytes;
    GAName(base).GetString(bytes);
    const auto* data = reinterpret_cast<const char*>(bytes.Data());
    return ovtest::HexText(std::string(data, static_cast<size_t>(bytes.Length())));
}

// Calling GetFonts makes the tool collect if it has not yet. Two listed fonts with one key become
// one entry, so these sets do not show duplicates in the table.
NameSet ToolKeys(GotFontPickerTool& tool) {
    NameSet keys;
    const GTable<GotFont*>& fonts = tool.GetFonts();
    for (int32_t i = 0; i < fonts.Count(); ++i) keys.insert(FontKey(*fonts[i]));
    return keys;
}

// The plain names of the listed fonts other than Type 3 ones.
NameSet ToolAsciiNames(GotFontPickerTool& tool) {
    NameSet names;
    const GTable<GotFont*>& fonts = tool.GetFonts();
    for (int32_t i = 0; i < fonts.Count(); ++i) {
        if (FontKey(*fonts[i]) == "type3") continue;
        GString name;
        fonts[i]->GetName(name);
        const std::string text = name.ToStdString(GUTF8Encoding::Instance());
        bool ascii = !text.empty();
        // Only names wholly of visible ASCII without blanks are kept. PdffontsNames cuts an
        // overlong name at its first blank, so a name with a blank could miss its match.
        for (unsigned char c : text) ascii = ascii && c >= 0x21 && c < 0x7f;
        if (ascii) names.insert(text);
    }
    return names;
}

// Files whose text objects hold an operator PDF does not have: the engine
// ends the text there, pikepdf steps over it; the tools may list fewer.
bool HasBrokenTextObjects(const std::string& file) {
    // The leading slash makes the whole file name count: "/corpus/issue2391-1.pdf" matches,
    // "/corpus/my-issue2391-1.pdf" does not.
    for (const char* name : {"/issue2391-1.pdf"}) {
        const size_t length = std::strlen(name);
        if (file.size() > length && file.compare(file.size() - length, std::string::npos, name) == 0) return true;
    }
    return false;
}

bool Includes(const NameSet& all, const NameSet& part) {
    return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

std::string Listed(const NameSet& names) {
    std::string out;
    for (const std::string& name : names) out += " " + name;
    return out;
}

class RecordingClient : public GotFontPickerClient {
public:
    void FontSelected(GotFontPickerTool* tool, const GotFont* font) override {
        ++fCalls;
        fTool = tool;
        fFont = font;
    }
    int fCalls = 0;
    GotFontPickerTool* fTool = nullptr;
    const GotFont* fFont = nullptr;
};

class FontPickerToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fScratch.IsStarted());
        // The hook holds this fixture's address, so TearDown has to replace it before the fixture
        // is destroyed. It counts the commits of all documents of a test together.
        SetFontListingCommit([this](Document&) { ++fCommits; });
    }
    void TearDown() override {
        SetFontListingCommit(FontListingCommit());
        // The notifier outlives the test and must not keep a pointer to a content that lived in
        // the test body.
        ChangesNotifier::Instance().SetCurrentContent(nullptr);
    }
    static OpenOptions ReadOnly() {
        OpenOptions options;
        options.flags = Document::kApplySecurity | Document::kReadOnly;
        return options;
    }
    std::unique_ptr<Document> Open(const std::string& file) {
        return std::unique_ptr<Document>(new Document(KvelSys::FileSpec(file), ReadOnly()));
    }
    // A corpus file with fonts on its first page.
    std::string Sample() { return ovtest::CorpusDir() + "/160F-2019.pdf"; }

    kveldoc_core_test::EngineScratchFolder fScratch;
    int fCommits = 0;
};

}  // namespace font_picker_tools_test

using namespace font_picker_tools_test;

// The keys must equal what the contents use, while the names need only be among pdffonts' rows,
// since pdffonts also reports fonts that resources name but no text uses.
TEST_F(FontPickerToolsTest, EveryCorpusFileListsTheFontsItsContentsUse) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdffonts")) GTEST_SKIP() << "pdffonts missing";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    const ContentFonts contents = ContentFontKeys(files);
    // An empty map means the script failed; without this stop every file would be compared with an
    // empty set.
    ASSERT_FALSE(contents.empty());
    int compared = 0;
    for (const std::string& file : files) {
        const std::unique_ptr<NameSet> listed = PdffontsNames(file, false);
        const std::unique_ptr<NameSet> listedFirst = PdffontsNames(file, true);
        if (!listed || !listedFirst) continue;
        NameSet used, usedFirst;
        const auto pages = contents.find(file);
        // A file the script printed nothing for leaves both sets empty, and the tools must then
        // list no font for it.
        if (pages != contents.end()) {
            if (pages->second.count(kUnreadable) != 0) continue;
            for (const auto& page : pages->second) used.insert(page.second.begin(), page.second.end());
            const auto first = pages->second.find(1);
            if (first != pages->second.end()) usedFirst = first->second;
        }
        std::unique_ptr<Document> document;
        try {
            document = Open(file);
        } catch (const DocumentOpenException&) {
            continue;
        }
        ++compared;
        SCOPED_TRACE(file);
        DocumentFontPickerTool documentTool(*document);
        const NameSet documentKeys = ToolKeys(documentTool);
        if (HasBrokenTextObjects(file)) {
            EXPECT_TRUE(Includes(used, documentKeys));
            continue;
        }
        EXPECT_EQ(documentKeys, used) << file << "\n tool:" << Listed(documentKeys) << "\n contents:" << Listed(used);
        const NameSet documentNames = ToolAsciiNames(documentTool);
        EXPECT_TRUE(Includes(*listed, documentNames))
            << file << "\n tool:" << Listed(documentNames) << "\n pdffonts:" << Listed(*listed);

        const std::shared_ptr<PageContent> content = (*document->PagesBegin())->GetContent();
        ASSERT_NE(content, nullptr) << file;
        PageFontPickerTool pageTool(*content);
        const NameSet pageKeys = ToolKeys(pageTool);
        EXPECT_EQ(pageKeys, usedFirst) << file << "\n tool:" << Listed(pageKeys) << "\n contents:" << Listed(usedFirst);
        const NameSet pageNames = ToolAsciiNames(pageTool);
        EXPECT_TRUE(Includes(*listedFirst, pageNames))
            << file << "\n tool:" << Listed(pageNames) << "\n pdffonts:" << Listed(*listedFirst);
    }
    // Guards against passing on nothing: files skipped because a tool failed or the document did
    // not open lower the count, and at least 101 must remain.
    EXPECT_GT(compared, 100);
}

TEST_F(FontPickerToolsTest, TwoListingsWriteOnceAndGiveTheSameTable) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    std::unique_ptr<Document> document = Open(Sample());
    DocumentFontPickerTool tool(*document);
    EXPECT_FALSE(tool.IsCollected());
    const GTable<GotFont*>& first = tool.GetFonts();
    EXPECT_TRUE(tool.IsCollected());
    // The count is kept as a number because first and second refer to one table: a second
    // collection that appended fonts would change both, and only the stored value would show it.
    const int32_t count = first.Count();
    EXPECT_GT(count, 0);
    const GotFont* entry = first[0];
    const GTable<GotFont*>& second = tool.GetFonts();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Count(), count);
    EXPECT_EQ(second[0], entry);
    EXPECT_EQ(fCommits, 1);

    PageFontPickerTool pageTool(*(*document->PagesBegin())->GetContent());
    pageTool.GetFonts();
    pageTool.GetFonts();
    // The page tool collects by itself, adding one commit to the document tool's one; a second
    // collection would make it 3.
    EXPECT_EQ(fCommits, 2);
}

TEST_F(FontPickerToolsTest, AChoiceReachesTheClientOnlyOnceOneIsSet) {
    Document document(KvelObj::Rectangle(0, 0, 100000, 100000));
    DocumentFontPickerTool tool(document);
    GotFont font;
    // Without a client the choice is dropped, not stored: setting the client below still leaves
    // zero calls.
    tool.SelectFont(font);
    RecordingClient client;
    tool.SetClient(&client);
    EXPECT_EQ(client.fCalls, 0);
    tool.SelectFont(font);
    EXPECT_EQ(client.fCalls, 1);
    EXPECT_EQ(client.fTool, &tool);
    EXPECT_EQ(client.fFont, &font);
    // The options change nothing.
    tool.SetOptionFlag(true);
    tool.SetUniqueOnly(true);
    EXPECT_FALSE(tool.GetOptionFlag());
    EXPECT_FALSE(tool.GetUniqueOnly());
}

TEST_F(FontPickerToolsTest, ADocumentWithoutEngineDocumentOrFontsListsNothing) {
    Document document(KvelObj::Rectangle(0, 0, 100000, 100000));
    DocumentFontPickerTool tool(document);
    EXPECT_EQ(tool.GetFonts().Count(), 0);
    // An empty result counts as collected too, so IsCollected does not tell whether fonts were
    // found.
    EXPECT_TRUE(tool.IsCollected());
    PageFontPickerTool pageTool(*(*document.PagesBegin())->GetContent());
    EXPECT_EQ(pageTool.GetFonts().Count(), 0);
    // A content of no page has nothing to list.
    PageContent loose;
    PageFontPickerTool looseTool(loose);
    EXPECT_EQ(looseTool.GetFonts().Count(), 0);
}

TEST_F(FontPickerToolsTest, OnlyAPageContentGivesAPageTool) {
    Document document(KvelObj::Rectangle(0, 0, 100000, 100000));
    FontPickerToolFactory factory;
    ChangesNotifier::Instance().SetCurrentContent(nullptr);
    EXPECT_EQ(factory.MakePageTool().Get(), nullptr);
    FormContent form(&document);
    ChangesNotifier::Instance().SetCurrentContent(&form);
    EXPECT_EQ(factory.MakePageTool().Get(), nullptr);
    ChangesNotifier::Instance().SetCurrentContent((*document.PagesBegin())->GetContent().get());
    GotFontPickerToolHolder page = factory.MakePageTool();
    ASSERT_NE(page.Get(), nullptr);
    EXPECT_TRUE(page.IsOwned());
    EXPECT_NE(dynamic_cast<PageFontPickerTool*>(page.Get()), nullptr);
    // The installed fonts' tool stays the engine's; no window holds a document.
    GotFontPickerToolHolder system = factory.MakeSystemTool();
    EXPECT_NE(system.Get(), nullptr);
    EXPECT_EQ(factory.MakeDocumentTool().Get(), nullptr);
    // The document is destroyed at the end of this body, before TearDown runs, so the notifier has
    // to let go of its page content here.
    ChangesNotifier::Instance().SetCurrentContent(nullptr);
}

TEST_F(FontPickerToolsTest, ToolsOfADocumentThatEndedListNothing) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    for (const bool inBracket : {false, true}) {
        SCOPED_TRACE(inBracket);
        std::unique_ptr<Document> document = Open(Sample());
        // Held by pointer so that it can be destroyed at the end of the pass, after its document.
        // It has collected its fonts, while the next two tools have not, so both states meet the
        // document's end.
        std::unique_ptr<DocumentFontPickerTool> listed(new DocumentFontPickerTool(*document));
        EXPECT_GT(listed->GetFonts().Count(), 0);
        DocumentFontPickerTool unlisted(*document);
        PageFontPickerTool page(*(*document->PagesBegin())->GetContent());
        {
            // Inside a bracket the closing is never delivered.
            std::unique_ptr<ChangesBracket> bracket(inBracket ? new ChangesBracket : nullptr);
            document.reset();
        }
        EXPECT_TRUE(listed->IsSourceGone());
        // The list was filled before, so this shows that the cached fonts are dropped, not just
        // that no new ones are collected.
        EXPECT_EQ(listed->GetFonts().Count(), 0);
        EXPECT_EQ(unlisted.GetFonts().Count(), 0);
        EXPECT_EQ(page.GetFonts().Count(), 0);
        listed.reset();
    }
    // One commit for each of the two passes, from the listing made while the document lived; calls
    // after its end add none.
    EXPECT_EQ(fCommits, 2);
}
