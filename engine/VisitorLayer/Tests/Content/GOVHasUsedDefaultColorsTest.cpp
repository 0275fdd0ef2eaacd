// Whether content paints with a declared default colour space, over small
// files written object by object.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOVHasUsedDefaultColors.h"
#include "GOVWalkTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

// Builds a one-page PDF per case, walks the page with the visitor and compares its verdict with
// the expected one. Found assembles the objects, opens the document, runs the walk and returns the
// answer. The cases vary the resources of page and form, while the last test also reads how many
// resources the walk visited.
class GOVHasUsedDefaultColorsTest : public govfixture::FixtureTest {
protected:
    bool Found(const std::string& name, const std::string& resources, const std::string& content,
               const std::vector<std::string>& more = {}, int32_t* visited = nullptr) {
        // Position decides the object number: the page is object 3, its content stream 4, so the
        // first entry of more is 5 0 R, the next 6 0 R.
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4),
                                           Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        auto document = Open(name, bodies);
        GSharedObject<GOPage> page = document->GetPage(0);
        GOVHasUsedDefaultColors visitor;
        govwalktest::Walk(*document, *page, visitor);
        // The count is read after the walk and only on request; the cast is unchecked and relies
        // on the visitor using the default strategy.
        if (visited)
            *visited = static_cast<GOProcessingStrategyDefault*>(visitor.GetProcessingStrategy())
                           ->GetVisitedResourceCount();
        return visitor.HasFound();
    }
};

namespace {
const char* const kCalRGB = "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]";
// Same white point as kCalRGB; only the Gamma makes it a different space.
const char* const kOtherCalRGB = "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [2.2 2.2 2.2] >>]";
const char* const kTint = "<< /FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >>";
}  // namespace

// Gray painting under a DefaultRGB does not count, so the third case is decided by its RGB stroke
// alone. In the last case the form paints with object 7, which differs from the page default in
// object 6, and the answer stays false.
TEST_F(GOVHasUsedDefaultColorsTest, TheDefaultsInForceDecide) {
    struct Case {
        const char* name;
        const char* resources;
        const char* content;
        std::vector<std::string> more;
        bool found;
    } cases[] = {
        {"device RGB without a default", "", "1 0 0 rg 0 0 10 10 re f", {}, false},
        {"the default space itself", "/ColorSpace << /DefaultRGB 5 0 R /CS0 5 0 R >>",
         "/CS0 cs 1 0 0 sc 0 0 10 10 re f", {kCalRGB}, true},
        {"device RGB under a default", "/ColorSpace << /DefaultRGB 5 0 R >>", "0.5 g 0 0 10 10 re f 1 0 0 RG 0 0 10 10 re S",
         {kCalRGB}, true},
        {"a separation over the default", "/ColorSpace << /DefaultRGB 5 0 R /Sp [/Separation /Spot 5 0 R 6 0 R] >>",
         "/Sp cs 1 sc 0 0 10 10 re f", {kCalRGB, kTint}, true},
        {"a separation over another space", "/ColorSpace << /Sp [/Separation /Spot 5 0 R 6 0 R] >>",
         "/Sp cs 1 sc 0 0 10 10 re f", {kCalRGB, kTint}, false},
        // A form's own resources decide inside it, the page's outside.
        {"a form declaring its own default", "/XObject << /Fm 5 0 R >>", "1 0 0 rg 0 0 10 10 re f /Fm Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /ColorSpace << /DefaultRGB 6 0 R "
                 "/CS0 6 0 R >> >>",
                 "/CS0 cs 1 0 0 sc 0 0 10 10 re f"),
          kCalRGB},
         true},
        {"a page default outside the form", "/XObject << /Fm 5 0 R >> /ColorSpace << /DefaultRGB 6 0 R >>",
         "0.5 g 0 0 10 10 re f /Fm Do",
         {Stream("/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /ColorSpace << /CS0 7 0 R >> >>",
                 "/CS0 cs 1 0 0 sc 0 0 10 10 re f"),
          kCalRGB, kOtherCalRGB},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Found("defaults.pdf", c.resources, c.content, c.more), c.found);
    }
}

// The first fill already uses the default. Three further spaces follow, each a separate object
// with its own Gamma, so a walk that went on would meet them as distinct resources.
TEST_F(GOVHasUsedDefaultColorsTest, NothingIsExaminedOnceTheAnswerIsKnown) {
    int32_t visited = 0;
    EXPECT_TRUE(Found("early.pdf", "/ColorSpace << /DefaultRGB 5 0 R /CS0 5 0 R /G1 6 0 R /G2 7 0 R /G3 8 0 R >>",
                      "/CS0 cs 1 0 0 sc 0 0 10 10 re f /G1 cs 0.5 sc 0 0 1 1 re f /G2 cs 0.5 sc 0 0 1 1 re f "
                      "/G3 cs 0.5 sc 0 0 1 1 re f",
                      {kCalRGB, "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]",
                       "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2 >>]",
                       "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 3 >>]"},
                      &visited));
    EXPECT_LE(visited, 2);
}
