// The checks of unrecognised content, unused destinations and viewer
// preferences: what each finds in small files, the page lists of the
// report, and name trees that loop or nest without end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GAException.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOUnknownObject.h"
#include "GOVCheckUnknown.h"
#include "GOVCheckUnusedDests.h"
#include "GOVCheckViewerPreferences.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GRangeSet.h"
#include "XAReportRecordCursor.h"

using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// Runs the checks for unused destinations, viewer preferences and unknown objects over files built
// from lists of object bodies, and compares what they log with the expected lines. Object numbers
// follow from the position in the list, so the helpers that build the bodies and the references
// inside them have to agree. The destination tests reduce a run to a yes or no through Unused, or
// call the check's static function on a catalog where an exception is expected. The unknown-object
// tests drive the visitor chain by hand and also turn stored records back into report lines.
class GOVUnrecognisedContentChecksTest : public govfixture::FixtureTest {
protected:
    std::unique_ptr<GODocument> OpenNumbered(const std::vector<std::string>& bodies) {
        // The counter gives every fixture a name of its own, file0.pdf, file1.pdf and so on,
        // because a test may keep several documents open at once.
        return Open("file" + std::to_string(fFile++) + ".pdf", bodies);
    }
    // Whether the unused-destination check reports the file.
    bool Unused(const std::vector<std::string>& bodies) {
        std::unique_ptr<GODocument> document = OpenNumbered(bodies);
        GOVCheckUnusedDests check;
        RunVisitor(check, *document);
        const size_t hits = Logged(check).size();
        // The check reports the file and not the single destination, so there is at most one hit
        // however many destinations are unused. With the name tree and three links that use names,
        // A, B and C are all unused and still make one hit.
        EXPECT_LE(hits, 1u);
        return hits == 1;
    }
    int32_t fFile = 0;
};

// A catalog with the entries given over one page whose annotations are
// objects 4 on.
std::vector<std::string> GOVUCDests(const std::string& entries, const std::vector<std::string>& annotations) {
    std::string annots;
    // The annotations are appended after catalog, page tree and page, so the first is object 4.
    // Two annotations give "4 0 R 5 0 R ", and the order here must match the insertion below.
    for (size_t i = 0; i < annotations.size(); ++i) annots += std::to_string(4 + i) + " 0 R ";
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>", govfixture::kPagesObject,
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [" + annots + "] >>"};
    bodies.insert(bodies.end(), annotations.begin(), annotations.end());
    return bodies;
}

std::string GOVUCLink(const std::string& target) {
    return "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] " + target + " >>";
}

const char kGOVUCThreeDests[] = "/Dests << /A [3 0 R /Fit] /B [3 0 R /Fit] /C [3 0 R /Fit] >>";

}  // namespace

TEST_F(GOVUnrecognisedContentChecksTest, UnusedDestinations) {
    // No link leads to C, so the file is reported; the next case adds a GoTo action to C and the
    // report goes away. Both /Dest and an action's /D count as a use.
    EXPECT_TRUE(Unused(GOVUCDests(kGOVUCThreeDests, {GOVUCLink("/Dest /A"), GOVUCLink("/Dest /B")})));
    EXPECT_FALSE(Unused(GOVUCDests(kGOVUCThreeDests, {GOVUCLink("/Dest /A"), GOVUCLink("/Dest /B"),
                                                      GOVUCLink("/A << /S /GoTo /D /C >>")})));
    // The Dests dictionary is matched against names: uses as strings do
    // not count.
    EXPECT_TRUE(Unused(GOVUCDests("/Dests << /A [3 0 R /Fit] >>", {GOVUCLink("/A << /S /GoTo /D (A) >>")})));
    // The name tree is matched against strings.
    const std::string tree = "/Names << /Dests << /Kids [<< /Names [(A) [3 0 R /Fit]] >> "
                             "<< /Names [(B) [3 0 R /Fit] (C) [3 0 R /Fit]] >>] >> >>";
    // B is used only by a GoToR action, and that is enough to count. The next case leaves this
    // link out and B becomes unused.
    EXPECT_FALSE(Unused(GOVUCDests(tree, {GOVUCLink("/Dest (A)"), GOVUCLink("/A << /S /GoToR /F (x.pdf) /D (B) >>"),
                                          GOVUCLink("/Dest (C)")})));
    EXPECT_TRUE(Unused(GOVUCDests(tree, {GOVUCLink("/Dest (A)"), GOVUCLink("/Dest (C)")})));
    // The counterpart of the dictionary case above: links that give names do not match the strings
    // of the tree, so nothing in it is used.
    EXPECT_TRUE(Unused(GOVUCDests(tree, {GOVUCLink("/Dest /A"), GOVUCLink("/Dest /B"), GOVUCLink("/Dest /C")})));
    // A key listed twice, used once.
    EXPECT_TRUE(Unused(GOVUCDests("/Names << /Dests << /Names [(A) [3 0 R /Fit] (A) [3 0 R /Fit]] >> >>",
                                  {GOVUCLink("/Dest (A)")})));
    // A link to a destination that is not defined anywhere is no finding, since there is no
    // destination that could be unused.
    EXPECT_FALSE(Unused(GOVUCDests("", {GOVUCLink("/Dest (A)")})));
}

TEST_F(GOVUnrecognisedContentChecksTest, NameTreesThatLoopOrNestWithoutEndAreRefused) {
    // Objects 4 and 5 are kids of each other.
    std::unique_ptr<GODocument> loop = OpenNumbered(
        {"<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>", govfixture::kPagesObject,
         govfixture::kPageObject, "<< /Kids [5 0 R] >>", "<< /Kids [4 0 R] >>"});
    GADict catalog;
    loop->GetGADoc().GetCatalog(catalog);
    // The function is called on the catalog directly, so the exception arrives here without a
    // visitor run in between.
    EXPECT_THROW(GOVCheckUnusedDests::HasUnused(catalog), GAExWrongObjectType);

    std::vector<std::string> deep = {"<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>",
                                     govfixture::kPagesObject, govfixture::kPageObject};
    const int32_t depth = 100000;
    // Entry i becomes object 4 + i and names object 5 + i as its only kid. The last one, i =
    // 99999, is object 100003 and points to 100004, the leaf added after the loop. The chain
    // therefore does end and no object repeats, so it is the depth that must be refused and not a
    // cycle.
    for (int32_t i = 0; i < depth; ++i) deep.push_back("<< /Kids [" + std::to_string(5 + i) + " 0 R] >>");
    deep.push_back("<< /Names [(A) 1] >>");
    std::unique_ptr<GODocument> tall = OpenNumbered(deep);
    tall->GetGADoc().GetCatalog(catalog);
    EXPECT_THROW(GOVCheckUnusedDests::HasUnused(catalog), GAExWrongObjectType);

    // A kid that is not a dictionary is the object layer's wrong-type error.
    std::unique_ptr<GODocument> odd = OpenNumbered({"<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Kids [1] >> >> >>",
                                                    govfixture::kPagesObject, govfixture::kPageObject});
    odd->GetGADoc().GetCatalog(catalog);
    EXPECT_THROW(GOVCheckUnusedDests::HasUnused(catalog), GAExWrongObjectType);
}

namespace {

// Three pages; page 3 (object 5) has its own BleedBox when `ownBleed`;
// the page tree carries one for every page when `inheritedBleed`.
std::vector<std::string> GOVUCViewer(const std::string& preferences, bool ownBleed, bool inheritedBleed) {
    // The dictionary is left open so that each page can add its own entries before the closing
    // brackets.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] ";
    return {"<< /Type /Catalog /Pages 2 0 R /ViewerPreferences " + preferences + " >>",
            std::string("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 ") +
                (inheritedBleed ? "/BleedBox [0 0 90 90] " : "") + ">>",
            page + ">>", page + ">>", page + (ownBleed ? "/BleedBox [0 0 90 90] " : "") + ">>"};
}

}  // namespace

TEST_F(GOVUnrecognisedContentChecksTest, ViewerPreferencesOtherThanBleedOrMediaBox) {
    // ViewArea and PrintClip name boxes other than the bleed and media box, while ViewClip and
    // PrintArea name allowed ones. That makes two hits, each with an Instances, a PageBox and a
    // Preference line.
    const std::string preferences = "<< /ViewArea /CropBox /PrintClip /TrimBox /ViewClip /MediaBox /PrintArea /BleedBox >>";
    // The first three rows use the same preferences and differ only in the bleed box: a page must
    // have its own, and one inherited from the page tree does not count. In the /Odd row the
    // unfamiliar name is logged as it stands, while ViewArea is a string instead of a name and is
    // passed over.
    const struct {
        const char* name;
        std::vector<std::string> bodies;
        std::vector<std::string> logged;
    } rows[] = {
        {"own bleed box on page 3", GOVUCViewer(preferences, true, false),
         {"Instances=0", "Instances=0", "PageBox=#4308606", "PageBox=#4308608", "Preference=#4309971",
          "Preference=#4309974"}},
        {"inherited bleed box only", GOVUCViewer(preferences, false, true), {}},
        {"no bleed box", GOVUCViewer(preferences, false, false), {}},
        {"ViewClip names another box", GOVUCViewer("<< /ViewClip /Odd /ViewArea (CropBox) >>", true, false),
         {"Instances=0", "PageBox=Odd", "Preference=#4309972"}},
        {"ViewClip media box", GOVUCViewer("<< /ViewClip /MediaBox >>", true, false), {}},
        {"ViewClip bleed box", GOVUCViewer("<< /ViewClip /BleedBox >>", true, false), {}},
        {"no dictionary", GOVUCViewer("/CropBox", true, false), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<GODocument> document = OpenNumbered(row.bodies);
        GOVCheckViewerPreferences check;
        check.LinkNew();
        RunVisitor(check, *document);
        std::vector<std::string> logged = Logged(check);
        // The expected lines are written in sorted order, so the result does not depend on the
        // order in which the check logs its hits and values. A new row has to list its lines
        // sorted too.
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(logged, row.logged);
        EXPECT_EQ(check.HasFailed(), !row.logged.empty());
    }
}

TEST_F(GOVUnrecognisedContentChecksTest, UnknownOperatorsInsideTheSelection) {
    // Page 1 has an operator no parser knows, inside a compatibility
    // section; page 2 has none.
    std::unique_ptr<GODocument> document =
        OpenNumbered({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 5 0 R >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 6 0 R >>",
                      govfixture::Stream("", "0 0 m 10 10 l S BX 1 2 frobnicate EX"), govfixture::Stream("", "0 0 m 10 10 l S")});
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        GOVCheckUnknown check;
        check.LinkNew();
        check.EnableLogging(true);
        check.PrepareConfiguration();
        // Everything is selected but, in the second run, the unknown
        // objects.
        govfixture::PickSelect pick([selected](GOObject* object) {
            // The cast gives null for every object that is not an unknown one, so with `selected`
            // false just the unknown objects are left out.
            return selected || !dynamic_cast<GOUnknownObject*>(object);
        });
        GTable<GOVisitorBase*> expansion;
        std::vector<GOVisitorBase*> chain = govdoctest::ChainOf(check, expansion);
        // The selecting visitor goes first, so that it has handled a page before the check's own
        // steps get to it.
        chain.insert(chain.begin(), &pick);
        {
            GOContextScope scope(document.get());
            // Every step sees the document, then each page in turn goes through the whole chain,
            // and last every step is told of the end. Finishing one step over all pages before the
            // next would change what the later steps find selected.
            for (GOVisitorBase* step : chain) step->VisitDocument(document.get());
            for (int32_t p = 0; p < document->GetPageCount(); ++p) {
                GSharedObject<GOPage> page = document->GetPage(p);
                for (GOVisitorBase* step : chain) page->Accept(*step);
            }
            for (GOVisitorBase* step : chain) step->EndDocument(document.get());
        }
        check.FinishLogging();
        // The visitors in the expansion table are owned by this test and can go only after the
        // chain has run. The selecting visitor lives on the stack and is not in the table.
        for (int32_t i = 0; i < expansion.Count(); ++i) delete expansion[i];
        EXPECT_EQ(Logged(check).size(), selected ? 1u : 0u);
        EXPECT_EQ(check.HasFailed(), selected);
    }
}

TEST_F(GOVUnrecognisedContentChecksTest, UnknownObjectLinesListThePages) {
    GRangeSet four;
    // The set holds page indices from 0 and the text counts from 1, so index 3 reads "4".
    four.AddValue(3);
    EXPECT_EQ(GOVCheckUnknown::PageListText(four), GString("4"));
    // Stored records: level 14 is an error, 13 a warning; pages 0-2 and 6.
    std::unique_ptr<GODocument> document = OpenNumbered(
        {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, govfixture::kPageObject,
         "<< /7 14 /9 [/0 0 3 6 1] >>", "<< /7 13 /9 [/0 3 1] >>"});
    GOVCheckUnknown check;
    // The page field holds pairs of first index and count after its leading name. In object 4 the
    // pair 0 3 stands for pages 0 to 2 and 6 1 for page 6, which reads "1-3,7"; in object 5 the
    // pair 3 1 reads "4".
    const struct {
        int32_t object;
        const char* pages;
        bool warning;
    } rows[] = {{4, "1-3,7", false}, {5, "4", true}};
    for (const auto& row : rows) {
        GAObject object;
        document->GetGADoc().GetObject(object, row.object);
        XAReportRecordCursor record;
        record.SetRecord(GADict(object), document->GetGADoc());
        GRangeSet pages;
        ASSERT_TRUE(record.GetPageRanges(GOVCheckUnknown::kFieldPages, pages));
        EXPECT_EQ(GOVCheckUnknown::PageListText(pages), GString(row.pages));
        govdoctest::LineCollector interpreter;
        // The collector is current only while the record is written. It is local to the loop body,
        // so the previous interpreter must be back in place before the collector is destroyed.
        GODBInterpreter* previous = GODBInterpreter::ExchangeCurrent(&interpreter);
        const bool warning = check.WriteRecordReport(record);
        GODBInterpreter::ExchangeCurrent(previous);
        EXPECT_EQ(warning, row.warning);
        // The return value and the message number go together: a warning returns true and uses
        // 301001, an error returns false and uses 301002.
        EXPECT_EQ(interpreter.lines, std::vector<std::string>({std::string(row.warning ? "301001" : "301002") +
                                                               " Page(s) " + row.pages + " contain(s) unknown objects"}));
    }
    govdoctest::ExpectPrototype(GOVCheckUnknown::kIdentity, "Check for unknown objects", 201453696u);
    govdoctest::ExpectPrototype(GOVCheckUnusedDests::kIdentity, "Check unused destinations", 3825074176u);
    govdoctest::ExpectPrototype(GOVCheckViewerPreferences::kIdentity, "Check PDF/X viewer preferences", 3825074176u);
}
