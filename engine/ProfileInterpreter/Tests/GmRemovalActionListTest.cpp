// The un-embedding and removal fixes run from a stored action list over
// corpus files: select everything, un-embed fonts (failing where that is
// unsafe), remove marked content and object compression. pdffonts shows the
// reported fonts, and only those, without their programs; qpdf checks the
// saved files, which have no object streams, and pdftoppm renders them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVRemoveComprObjStreams.h"
#include "GOVRemoveMarkedContent.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVUnEmbedFont.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "GmActionListVisitors.h"
#include "GmInterpreterTestSupport.h"
#include "GrRecordObject.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace {

// pdffonts' rows: the name without its subset tag, and whether embedded.
std::vector<std::pair<std::string, bool>> GmRemovalFonts(const std::string& file) {
    std::string text;
    ovtest::RunToolCapture({"pdffonts", file}, text);
    std::vector<std::pair<std::string, bool>> out;
    std::istringstream lines(text);
    std::string line;
    for (int32_t n = 0; std::getline(lines, line); ++n) {
        // The first two lines are the column titles and the row of dashes.
        if (n < 2) continue;
        std::istringstream words(line);
        std::vector<std::string> columns;
        for (std::string word; words >> word;) columns.push_back(word);
        // With six columns or more, the index size - 5 used below is at least 1, so it neither
        // wraps below zero nor lands on the name.
        if (columns.size() < 6) continue;
        std::string name = columns[0];
        // A subset tag is six letters and a plus sign: "ABCDEF+SymbolMT" becomes "SymbolMT".
        // Without this the names would not match those in the expected rows.
        if (name.size() > 7 && name[6] == '+') name = name.substr(7);
        // The flag is counted from the end because a type such as "CID TrueType" spans several
        // words. The last five words are embedded, subset, unicode and the two numbers of the
        // object. A row "SymbolMT TrueType Custom yes yes no 12 0" has 8 words, and word 8 - 5 = 3
        // is the first "yes".
        out.emplace_back(name, columns[columns.size() - 5] == "yes");
    }
    return out;
}

// The fixture writes the fixes to a list file, as a profile would carry them, and reads back which
// fonts a run reported. The test then has two accounts to compare: the report database and what
// the tools see in the saved file.
class GmRemovalActionListTest : public gmitest::InterpreterTest {
protected:
    std::string WriteList() {
        GOVSelectOperator all(GOVSelectOperator::kSelectAll);
        // The argument false comes back from the stored list as GetFailIfUnsafe() being true,
        // which the test asserts before it runs anything.
        GOVUnEmbedFont unembed(false);
        GOVRemoveMarkedContent marked;
        GOVRemoveComprObjStreams compression;
        // The casts give the braced list one element type; the four pointers have different types,
        // and the loop could not deduce a common one.
        for (GOVisitorBase* action : {static_cast<GOVisitorBase*>(&all), static_cast<GOVisitorBase*>(&unembed),
                                      static_cast<GOVisitorBase*>(&marked), static_cast<GOVisitorBase*>(&compression)})
            action->SetLevel(3);
        // The order matters twice: the selection has to come before the fixes that work on it, and
        // the test addresses the loaded actions by their index.
        return ListOfActions("removals.kxl", "Removals", {&all, &unembed, &marked, &compression});
    }
    // The font names recorded under the messages, over every page.
    static std::set<std::string> Reported(GrReportDatabase& database, GODocument& document,
                                          const std::set<int32_t>& messages) {
        std::set<std::string> out;
        grtest::ForEachPageObject(database, document.GetGADoc(), document.GetPageCount(),
                                  [&](int32_t message, const GrRecordObject& object) {
                                      const GrValueString* name =
                                          dynamic_cast<const GrValueString*>(object.GetValue(GName("FontName")));
                                      // Objects without a font name give a null pointer and are
                                      // passed over. A font reported on several pages enters the
                                      // set once.
                                      if (messages.count(message) && name)
                                          out.insert(name->GetText().ToStdString(GUTF8Encoding::Instance()));
                                  });
        return out;
    }
};

}  // namespace

TEST_F(GmRemovalActionListTest, CorpusFilesLoseTheReportedProgramsAndTheirObjectStreams) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    for (const char* tool : {"qpdf", "pdffonts", "pdftoppm"})
        if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " missing";
    const std::string listPath = WriteList();
    GmActionListFile list(gmtest::PathOf(listPath), false);
    ASSERT_TRUE(list.IsValid());
    GTable<GOVisitorBase*> built;
    // Zero means that no action was unknown, unreadable or newer, so the chain below is the list
    // as it was written.
    EXPECT_EQ(ReadStoredActions(*list.GetActionList(), built), 0);
    ASSERT_EQ(built.Count(), 4);
    auto* unembed = dynamic_cast<GOVUnEmbedFont*>(built[1]);
    ASSERT_TRUE(unembed && dynamic_cast<GOVRemoveMarkedContent*>(built[2]) &&
                dynamic_cast<GOVRemoveComprObjStreams*>(built[3]));
    EXPECT_TRUE(unembed->GetFailIfUnsafe());
    GOVTable chain;
    // The chain takes over the visitors, which is why nothing deletes them from the plain table.
    // The one chain then serves every file.
    for (int32_t i = 0; i < built.Count(); ++i) chain.Append(built[i]);

    // Simple fonts in standard and custom encodings and a symbolic TrueType
    // font lose their programs; an Identity-ordered CID font and a font in
    // its program's own encoding, with no installed font of their names,
    // keep theirs; files with object streams.
    const struct {
        const char* name;
        std::set<std::string> unembedded;
        std::set<std::string> failed;
    } files[] = {
        {"pattern_text_embedded_font", {"SourceSansPro-Bold"}, {}},
        {"issue18548_reduced", {"Issue18548Test"}, {}},
        {"issue17333", {"SymbolMT"}, {}},
        {"issue6612", {}, {"NimbusMonL-Regu"}},
        {"recursiveCompositGlyf", {"TestRecursiveFont"}, {}},
        {"issue5804", {"HelveticaNeueLTStd-BdCn"}, {}},
        {"issue11279", {}, {"CMR10"}},
        {"issue17904", {}, {}},
    };
    for (const auto& file : files) {
        const char* name = file.name;
        SCOPED_TRACE(name);
        const std::string source = corpus + "/" + name + ".pdf";
        const std::vector<std::pair<std::string, bool>> before = GmRemovalFonts(source);
        GrReportDatabase database;
        // The database has to be the current one before the actor runs, because the hits are
        // recorded into whichever database is current.
        GrReportDatabaseScope current(&database);
        GODocument document(GPathName(source.c_str()));
        GOVDefaultActor actor;
        actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
        // The first four messages stand for fonts that lost their program, while 4301177 below
        // stands for fonts the fix refused. They are kept apart because the saved file must show
        // opposite results for them.
        const std::set<std::string> unembedded = Reported(database, document, {4301060, 4301171, 4301172, 4301173});
        const std::set<std::string> failed = Reported(database, document, {4301177});
        const std::string saved = File(std::string(name) + "-out.pdf");
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string xref;
        ovtest::RunToolCapture({"qpdf", "--show-xref", saved}, xref);
        // qpdf marks each object kept in an object stream as compressed in its cross-reference
        // listing, so a single one left behind fails the file.
        EXPECT_EQ(xref.find(": compressed"), std::string::npos);

        // Exactly the reported fonts lost their programs.
        std::map<std::string, bool> embeddedBefore;
        // A name can have several rows, and it counts as embedded if any of them is: a row with
        // "no" after one with "yes" leaves it true.
        for (const auto& font : before) embeddedBefore[font.first] = embeddedBefore[font.first] || font.second;
        std::set<std::string> lost;
        for (const auto& font : GmRemovalFonts(saved)) {
            // A name first seen in the saved file gets false from the map, so it cannot count as
            // lost.
            if (embeddedBefore[font.first] && !font.second) lost.insert(font.first);
            if (failed.count(font.first)) {
                EXPECT_TRUE(font.second) << font.first;
            }
        }
        // The tool's view is compared with the report, and the report with the expected row. A
        // font that lost its program without a message fails here, even if the messages themselves
        // are as expected.
        EXPECT_EQ(lost, unembedded);
        EXPECT_EQ(unembedded, file.unembedded);
        EXPECT_EQ(failed, file.failed);
        for (const std::string& font : unembedded) EXPECT_TRUE(embeddedBefore[font]) << font;

        std::string rendered;
        // Only the exit status counts here: the pages must render at 20 dots per inch, but their
        // pictures are not compared with the source.
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "20", "-png", saved, File(std::string(name) + "-page")},
                                         rendered),
                  0);
    }
}
