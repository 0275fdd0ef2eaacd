// The page-tree walks over small files: the order of pages, what of a page
// each walk hands over (resources, the appearances of trap networks and
// printer's marks, or every annotation), and page trees written by pikepdf
// (GAVisitPageTreeFixtures.py) that lead back to themselves or nest deeper
// than the walk goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVisitPageTree.h"
#include "GAVisitor.h"
#include "GName.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// "Resources" and "AP" as the walk announces them, and the marker names
// (those beginning "M_") met inside what it hands over, in walk order.
class GAVPTEvents : public GAVisitor {
public:
    void VisitKey(const GName& key) override {
        if (key == GName("Resources") || key == GName("AP"))
            events += (events.empty() ? "" : " ") + Text(key.GetText());
    }
    void VisitName(const GAName& name) override {
        GBuffer bytes;
        name.GetString(bytes);
        const std::string text = Text(bytes);
        if (text.compare(0, 2, "M_") == 0) events += " " + text.substr(2);
    }
    std::string events;

private:
    static std::string Text(const GBuffer& bytes) { return GBufferToStdString(bytes); }
};

enum GAVPTWalk { kPrinted, kEverything };

class GAVisitPageTreeTest : public govfixture::FixtureTest {
protected:
    // What the walk hands over of the page tree of a file.
    std::string Walk(const std::string& path, GAVPTWalk walk) {
        GADoc doc{GPathName(path.c_str())};
        GADict catalog, root;
        doc.GetCatalog(catalog);
        catalog.GetDict(root, GName("Pages"));
        GAVPTEvents events;
        GAPartialProcessingStrategy strategy;
        if (walk == kPrinted)
            GAVisitPageTree::PageTreeWalk(root, events, strategy);
        else
            GAVisitPageTree::Walk(root, events, strategy);
        return events.events;
    }
    std::string Walk(const std::vector<std::string>& bodies, GAVPTWalk walk) {
        const std::string path = fScratch.File("tree.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        return Walk(path, walk);
    }
    std::string Fixture(const std::string& kind) {
        const std::string path = fScratch.File(kind + ".pdf");
        EXPECT_EQ(ovtest::RunTool({govdoctest::kPython,
                                   ovtest::SourceFile("engine/VisitorLayer/Tests/Content/GAVisitPageTreeFixtures.py"),
                                   kind, path}),
                  0)
            << kind;
        return path;
    }
};

std::string GAVPTPage(const std::string& marker, const std::string& more = "") {
    return "<< /Type /Page /MediaBox [0 0 10 10] /Resources << /M /M_" + marker + " >> " + more + " >>";
}

std::string GAVPTAnnotation(const std::string& subtype) {
    return "<< /Type /Annot /Subtype /" + subtype + " /Rect [0 0 1 1] /AP << /N << /M /M_" + subtype + " >> >> >>";
}

}  // namespace

TEST_F(GAVisitPageTreeTest, NestedNodesAreWalkedDepthFirstInTheOrderOfTheirKids) {
    const std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R 7 0 R] /Count 4 >>",
        GAVPTPage("A"),
        "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 2 >>",
        GAVPTPage("B"),
        "<< /Type /Pages /Kids [8 0 R] /Count 1 >>",
        GAVPTPage("D"),
        GAVPTPage("C"),
    };
    EXPECT_EQ(Walk(bodies, kPrinted), "Resources A Resources B Resources C Resources D");
    EXPECT_EQ(Walk(bodies, kEverything), "Resources A Resources B Resources C Resources D");
}

TEST_F(GAVisitPageTreeTest, OnlyTheAppearancesOfTrapNetworksAndPrintersMarksAreWalked) {
    const std::string annotations = "/Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R]";
    // The whole annotation array, the walk of every object.
    const std::string kEvery = "AP Link AP Widget AP TrapNet AP PrinterMark AP Name";
    const struct Case {
        const char* name;
        std::string page;
        std::string printed;
        std::string everything;
    } cases[] = {
        {"with resources", GAVPTPage("Page", annotations), "Resources Page AP TrapNet AP PrinterMark",
         "Resources Page " + kEvery},
        {"no resources", "<< /Type /Page /MediaBox [0 0 10 10] " + annotations + " >>", "AP TrapNet AP PrinterMark",
         kEvery},
        {"resources not a dictionary", "<< /Type /Page /MediaBox [0 0 10 10] /Resources 9 " + annotations + " >>",
         "AP TrapNet AP PrinterMark", kEvery},
        {"annotations not an array", GAVPTPage("Page", "/Annots 4 0 R"), "Resources Page", "Resources Page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> bodies = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject, c.page, GAVPTAnnotation("Link"),
            GAVPTAnnotation("Widget"), GAVPTAnnotation("TrapNet"), GAVPTAnnotation("PrinterMark"),
            // A mark annotation whose appearance is no dictionary.
            "<< /Type /Annot /Subtype /TrapNet /Rect [0 0 1 1] /AP /M_Name >>"};
        EXPECT_EQ(Walk(bodies, kPrinted), c.printed);
        EXPECT_EQ(Walk(bodies, kEverything), c.everything);
    }
}

TEST_F(GAVisitPageTreeTest, PikepdfTreesThatLeadBackOrNestTooDeepEnd) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    // Each node once, however often the kids list it.
    const std::string cyclic = Fixture("cyclic");
    EXPECT_EQ(Walk(cyclic, kPrinted), "Resources A Resources B");
    EXPECT_EQ(Walk(cyclic, kEverything), "Resources A Resources B");
    // A page below the depth limit is not reached.
    EXPECT_EQ(Walk(Fixture("deep"), kPrinted), "");
}
