// The sub-page navigation check and the page transparency finder on small
// fixtures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckSubPageNavigation.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVHasPageTransparency.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"

namespace {

// Feeds PDFs assembled from object strings to the sub-page navigation check and to the
// transparency finder. Pages turns per-page dictionary entries into a complete document, so each
// test states only what differs between pages. The navigation check walks all pages of a document
// and its logged hits are counted, while Transparent asks about one page at a time with a finder
// of its own, so a hit on one page cannot carry over to the next.
class GOVSubPageAndTransparencyTest : public govfixture::FixtureTest {
protected:
    // The pages' dictionaries get the entries; page i is object 3 + i.
    std::unique_ptr<GODocument> Pages(const std::string& name, const std::vector<std::string>& pages,
                                      const std::vector<std::string>& more = {}) {
        std::string kids;
        for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
        // An object's number is its place in this list plus one, so the entries of `more` follow
        // the last page: object 6 is the first of them after three pages, objects 7 and 8 come
        // after four. Adding or dropping a page shifts every reference to them.
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>"};
        for (const std::string& page : pages)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + page + " >>");
        objects.insert(objects.end(), more.begin(), more.end());
        return Open(name, objects);
    }
    bool Transparent(GODocument& document, int32_t index) {
        GOVHasPageTransparency finder;
        GSharedObject<GOPage> page = document.GetPage(index);
        page->Accept(finder);
        return finder.HasFound();
    }
};

}  // namespace

TEST_F(GOVSubPageAndTransparencyTest, PresStepsGiveOneHitPerPage) {
    // Pages 1 and 3 hold the entry, once as a direct dictionary and once by reference to object 6,
    // which gives the two hits.
    std::unique_ptr<GODocument> document =
        Pages("steps.pdf", {"/PresSteps << /Type /NavNode >>", "", "/PresSteps 6 0 R"}, {"<< /Type /NavNode >>"});
    GOVCheckSubPageNavigation check;
    check.LinkNew();
    govdoctest::RunVisitorOverPages(check, *document);
    EXPECT_EQ(govdoctest::Logged(check).size(), 2u);
    EXPECT_TRUE(check.HasFailed());
    std::unique_ptr<GODocument> none = Pages("nosteps.pdf", {"", ""});
    GOVCheckSubPageNavigation clean;
    govdoctest::RunVisitorOverPages(clean, *none);
    EXPECT_TRUE(govdoctest::Logged(clean).empty());
    govdoctest::ExpectPrototype(GOVCheckSubPageNavigation::kIdentity, "Check for sub-page navigation support",
                                0xc01ffe0u);
}

TEST_F(GOVSubPageAndTransparencyTest, TransparencyOnAPage) {
    const std::string opaque = govfixture::Stream("", "0 0 m 10 10 l S");
    const std::string soft = govfixture::Stream("", "/G0 gs 0 0 10 10 re f");
    std::unique_ptr<GODocument> document = Pages(
        "transparent.pdf",
        {// Only the annotation is transparent.
         "/Contents 7 0 R /Annots [<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /CA 0.5 >>]",
         // Nothing at all.
         "",
         // An opaque path and an opaque annotation.
         "/Contents 7 0 R /Annots [<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /CA 1 >>]",
         // A path under a constant alpha below 1.
         "/Contents 8 0 R /Resources << /ExtGState << /G0 << /ca 0.4 >> >> >>"},
        {opaque, soft});
    // Pages 0 and 2 share the same opaque content and differ only in the annotation's /CA, 0.5
    // against 1, so the annotation alone decides between them.
    EXPECT_TRUE(Transparent(*document, 0));
    EXPECT_FALSE(Transparent(*document, 1));
    EXPECT_FALSE(Transparent(*document, 2));
    EXPECT_TRUE(Transparent(*document, 3));
}
