// The resolution selection and checks: their verdicts on each placement of a
// page that pikepdf made (forms and degenerate placements included), their
// reports and stored arguments, and the effective resolutions of the corpus
// against pdfimages -list.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GODocument.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOImageResource.h"
#include "GOVCheckMaxEffectiveRes.h"
#include "GOVCheckMinEffectiveRes.h"
#include "GOVDocumentTestSupport.h"
#include "GOVImageFacts.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByImageResolution.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "GValue.h"
#include "OvTestSupport.h"

namespace {

// Placements, in drawing order, with their resolutions (x by y dpi):
//  0 gray 100 x 100 samples on an inch: 100 x 100
//  1 RGB 100 x 50 on an inch: 100 x 50
//  2 1-bit 300 x 300 on an inch: 300 x 300
//  3 stencil 300 x 300 on an inch by two: 300 x 150
//  4 the gray image on a line of no height: not judged
//  5 the gray image in a form scaled by one half: 200 x 200
//  6 inline gray 10 x 10 on an inch: 10 x 10
const char* const kGOVResolutionFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
def image(cs, w, h, bpc=8, comps=1, **extra):
    data = b"\x80" * (((w * comps * bpc + 7) // 8) * h)
    s = pikepdf.Stream(pdf, data)
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = w; s.Height = h; s.BitsPerComponent = bpc
    if cs is not None: s.ColorSpace = cs
    for k, v in extra.items(): s[N("/" + k)] = v
    return s
gray = image(N.DeviceGray, 100, 100)
rgb = image(N.DeviceRGB, 100, 50, comps=3)
bilevel = image(N.DeviceGray, 300, 300, bpc=1)
stencil = image(None, 300, 300, bpc=1, ImageMask=True)
form = pikepdf.Stream(pdf, b"q 72 0 0 72 0 0 cm /Im0 Do Q")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 600, 600]; form.Matrix = [0.5, 0, 0, 0.5, 0, 0]
form.Resources = pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=gray))
content = (b"q 72 0 0 72 0 0 cm /Im0 Do Q\nq 72 0 0 72 100 0 cm /Im1 Do Q\n"
           b"q 72 0 0 72 200 0 cm /Im2 Do Q\nq 72 0 0 144 300 0 cm /Im3 Do Q\n"
           b"q 72 0 0 0 0 300 cm /Im0 Do Q\nq /Fm0 Do Q\n"
           b"q 72 0 0 72 400 400 cm BI /W 10 /H 10 /CS /G /BPC 8 ID " + b"\x40" * 100 + b" EI Q\n")
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 600, 600],
    Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(Im0=gray, Im1=rgb, Im2=bilevel, Im3=stencil, Fm0=form)),
    Contents=pikepdf.Stream(pdf, content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

// A check that reports nothing: for every image placement it records the
// placed resolution, the image's object number (0 inline) and the answers
// of the probes, each asked inside the walk as the real visitors are.
class GOVResolutionProbe : public GOVImageCheck {
public:
    using Probe = std::function<bool(GOImageInterface*)>;
    // What one placement yielded. The answers stand in the order of the probes, 1 for yes and 0
    // for no, so that answers[c] belongs to probe c.
    struct Seen {
        double x = 0, y = 0;
        uint32_t object = 0;
        std::vector<int> answers;
    };
    // The probes are owned by the visitor, but the result vector is borrowed and must outlive the
    // visitor and its clones.
    GOVResolutionProbe(std::vector<Probe> probes, std::vector<Seen>& out) : fProbes(std::move(probes)), fOut(out) {}
    // The copy's reference member is bound to the same vector, so whatever a clone records also
    // reaches the caller.
    GOVisitorBase* Clone() const override { return new GOVResolutionProbe(*this); }
    void GetName(GString&) const override {}
    void SetUpMessages() override {}
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    // Does its recording as a side effect of being asked for a verdict. The false at the end keeps
    // the placement from being reported, whatever the probes answered.
    bool Judges(GOImageInterface* image) override {
        Seen seen;
        image->GetResolution(seen.x, seen.y, true);
        // An image that is not a GOImage fails the cast and keeps object number 0, which the
        // corpus test relies on to match inline rows.
        if (auto* xobject = dynamic_cast<GOImage*>(image))
            seen.object = xobject->GetImageResource()->GetObject().GetObjectNumber();
        for (const Probe& probe : fProbes) seen.answers.push_back(probe(image) ? 1 : 0);
        fOut.push_back(seen);
        return false;
    }

protected:
    std::vector<GOVImageFacts::Parameter> GetNamedParameters() override { return {}; }

private:
    std::vector<Probe> fProbes;
    std::vector<Seen>& fOut;
};

// Walks the document once with a single probe visitor and returns one entry per placement, in the
// order met. With no probes the entries still hold resolutions and object numbers. The result
// vector is declared first, so it outlives the table and the database of the run.
std::vector<GOVResolutionProbe::Seen> GOVProbe(GODocument& document, std::vector<GOVResolutionProbe::Probe> probes) {
    std::vector<GOVResolutionProbe::Seen> seen;
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable table;
    govinform::RunOverFile(document, table, {new GOVResolutionProbe(std::move(probes), seen)});
    return seen;
}

}  // namespace

class GOVImageResolutionChecksTest : public govdoctest::DocumentTest {
protected:
    std::unique_ptr<GODocument> OpenFixture() {
        const std::string path = fScratch.File("resolutions.pdf");
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a
        // function that returns one. If the script fails, the test is marked as failed but goes on
        // to open the path.
        EXPECT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVResolutionFixture, path}), 0);
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // Held by the test object, so the directory lasts for the whole test body and not just for
    // OpenFixture.
    ovtest::ScratchDir fScratch;
};

// Each case's verdict on the seven placements of the fixture.
TEST_F(GOVImageResolutionChecksTest, VerdictsPerPlacement) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    std::unique_ptr<GODocument> document = OpenFixture();
    // One of select and check is set and the other is null; the loop that builds the probes
    // branches on select. The expected list needs seven entries, one per placement in drawing
    // order.
    struct Case {
        std::string name;
        std::shared_ptr<GOVImageSelect> select;
        std::shared_ptr<GOVImageCheck> check;
        std::vector<int> expected;
    };
    // The comparison codes run from 1 to 6: below, at most, equal, not equal, at least, above.
    auto select = [](int32_t resolution, int32_t comparison) {
        return std::make_shared<GOVSelectByImageResolution>(resolution, comparison);
    };
    // For the checks, 1 means that the bound is broken. The minimum looks at the lower edge: the
    // stencil at 300 x 150 breaks a minimum of 200 by its 150. The maximum looks at the higher
    // one: the RGB image at 100 x 50 breaks a maximum of 99 by its 100. Kind 0 judges all images,
    // kind 1 leaves out the 1-bit ones but takes gray as well as RGB, and kind 2 takes the 1-bit
    // ones, the stencil included. The line of no height gets 0 in every case, even for "not 100".
    const std::vector<Case> cases = {
        // "less than" and "at most" take the higher edge, the others the lower one.
        {"below 101", select(101, 1), nullptr, {1, 1, 0, 0, 0, 0, 1}},
        {"at most 100", select(100, 2), nullptr, {1, 1, 0, 0, 0, 0, 1}},
        {"equal 100", select(100, 3), nullptr, {1, 0, 0, 0, 0, 0, 0}},
        {"not 100", select(100, 4), nullptr, {0, 1, 1, 1, 0, 1, 1}},
        {"at least 150", select(150, 5), nullptr, {0, 0, 1, 1, 0, 1, 0}},
        {"above 150", select(150, 6), nullptr, {0, 0, 1, 0, 0, 1, 0}},
        {"min 120 all", nullptr, std::make_shared<GOVCheckMinEffectiveRes>(120, 0), {1, 1, 0, 0, 0, 0, 1}},
        {"min 120 colour", nullptr, std::make_shared<GOVCheckMinEffectiveRes>(120, 1), {1, 1, 0, 0, 0, 0, 1}},
        {"min 200 1-bit", nullptr, std::make_shared<GOVCheckMinEffectiveRes>(200, 2), {0, 0, 0, 1, 0, 0, 0}},
        {"max 99 all", nullptr, std::make_shared<GOVCheckMaxEffectiveRes>(99, 0), {1, 1, 1, 1, 0, 1, 0}},
        {"max 150 colour", nullptr, std::make_shared<GOVCheckMaxEffectiveRes>(150, 1), {0, 0, 0, 0, 0, 1, 0}},
        {"max 299 1-bit", nullptr, std::make_shared<GOVCheckMaxEffectiveRes>(299, 2), {0, 0, 1, 1, 0, 0, 0}},
    };
    std::vector<GOVResolutionProbe::Probe> probes;
    // Adds exactly one probe per case, so a probe's index is its case's index. Each lambda holds
    // its own shared pointer and does not depend on the loop variable.
    for (const Case& c : cases) {
        if (c.select)
            probes.push_back([s = c.select](GOImageInterface* image) { return s->Selects(image); });
        else
            probes.push_back([k = c.check](GOImageInterface* image) { return k->Judges(image); });
    }
    const std::vector<GOVResolutionProbe::Seen> seen = GOVProbe(*document, probes);
    // Has to stop the test on a mismatch, because the loops below index arrays of seven values by
    // placement.
    ASSERT_EQ(seen.size(), 7u);
    // Resolution is samples divided by inches. The stencil has 300 samples on 144 points, or two
    // inches, hence 150 in y. The form's matrix halves 72 points to 36, so 100 samples on half an
    // inch give 200. The line of no height reports 0 in y, not an infinite value.
    const double expectedX[] = {100, 100, 300, 300, 100, 200, 10}, expectedY[] = {100, 50, 300, 150, 0, 200, 10};
    for (size_t p = 0; p < seen.size(); ++p) {
        EXPECT_NEAR(seen[p].x, expectedX[p], 1e-6) << p;
        EXPECT_NEAR(seen[p].y, expectedY[p], 1e-6) << p;
    }
    // The results are grouped by placement, while the expectations are grouped by case, so each
    // case's row is gathered across the placements first.
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<int> got;
        for (const auto& placement : seen) got.push_back(placement.answers[c]);
        EXPECT_EQ(got, cases[c].expected) << cases[c].name;
    }
}

// A check run as a preflight run makes it reports each placement once with
// its bound, under its identity, and fails the linked flag.
TEST_F(GOVImageResolutionChecksTest, ChecksReportTheBoundPerPlacement) {
    if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
    std::unique_ptr<GODocument> document = OpenFixture();
    GrReportDatabase database;
    GrReportDatabaseScope current(&database);
    GOVTable table;
    // Same bounds and kinds as "min 120 colour" and "max 299 1-bit" in the verdict test, so the
    // hits follow from those rows: placements 0, 1 and 6 for the minimum, 2 and 3 for the maximum.
    auto* below = new GOVCheckMinEffectiveRes(120, 1);
    auto* above = new GOVCheckMaxEffectiveRes(299, 2);
    // Has to come before the run, since the flag asserted at the end is the one linked here.
    below->LinkNew();
    govinform::RunOverFile(*document, table, {below, above});
    const auto belowHits = govinform::EntriesOf(database, 1150, 4310910);
    // The gray image is drawn three times but counts once: it fails at 100 dpi, passes at 200
    // inside the form, and is not judged on the line of no height.
    ASSERT_EQ(belowHits.size(), 3u);
    for (const auto& hit : belowHits) EXPECT_EQ(hit.at("MinResolution"), "120");
    const auto aboveHits = govinform::EntriesOf(database, 1149, 4310914);
    ASSERT_EQ(aboveHits.size(), 2u);
    for (const auto& hit : aboveHits) EXPECT_EQ(hit.at("MaxResolution"), "299");
    // Read from the visitor after the run, while the table is still in scope.
    EXPECT_TRUE(below->HasFailed());
}

TEST_F(GOVImageResolutionChecksTest, IdentitiesArgumentsAndNamedParameters) {
    // The identity code depends on the kind of image. Kind 7, which is outside 0 to 2, gets the
    // same codes as kind 0.
    const struct {
        int32_t kind, below, above;
    } kinds[] = {{0, 1133, 1134}, {1, 1150, 1151}, {2, 1148, 1149}, {7, 1133, 1134}};
    for (const auto& k : kinds) {
        EXPECT_EQ(GOVCheckMinEffectiveRes(100, k.kind).GetIdentityCode(), k.below);
        EXPECT_EQ(GOVCheckMaxEffectiveRes(100, k.kind).GetIdentityCode(), k.above);
    }
    std::vector<std::unique_ptr<GOVisitorBase>> visitors;
    visitors.emplace_back(new GOVSelectByImageResolution(300, 6));
    visitors.emplace_back(new GOVCheckMinEffectiveRes(250, 2));
    visitors.emplace_back(new GOVCheckMaxEffectiveRes(2400, 0));
    // Parallel to the visitors above. The first number is the resolution or bound; the second is
    // the comparison for the selection and the kind for the checks.
    const std::vector<std::pair<int32_t, int32_t>> stored = {{300, 6}, {250, 2}, {2400, 0}};
    for (size_t i = 0; i < visitors.size(); ++i) {
        // Two separate holders: the first carries the original's values into the new visitor, the
        // second receives what that visitor writes back. Comparing the second with the expected
        // pair tests saving and loading together.
        govtest::GOVTStoredAction holder, again;
        visitors[i]->SaveParameters(holder.values);
        // Created from the identity code alone, so the bound and the comparison have to come from
        // LoadParameters.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(visitors[i]->GetIdentityCode()));
        ASSERT_NE(made.get(), nullptr) << i;
        // Applied to a reference to a polymorphic type, typeid gives the dynamic type, so equality
        // means that the registry made the same concrete class.
        const GOVisitorBase &created = *made, &original = *visitors[i];
        EXPECT_EQ(typeid(created), typeid(original));
        made->LoadParameters(holder.values);
        EXPECT_EQ(made->GetIdentityCode(), visitors[i]->GetIdentityCode());
        made->SaveParameters(again.values);
        // The start value -1 occurs in none of the stored pairs, so a value that was not read
        // cannot pass for a right one.
        int32_t first = -1, second = -1;
        EXPECT_TRUE(again.values.GetLong(0, first));
        EXPECT_TRUE(again.values.GetLong(1, second));
        EXPECT_EQ(std::make_pair(first, second), stored[i]) << i;
    }
    GOVSelectByImageResolution select(150, 1);
    // Named parameters are set first and then taken over by ApplyParameters; the getters are read
    // after that. The new values differ from the constructor's 150 and 1, so leftovers would show.
    select.SetParameter(GBuffer("Resolution"), GValue(int32_t(72)));
    select.SetParameter(GBuffer("CompareOperator"), GValue(int32_t(5)));
    select.ApplyParameters();
    EXPECT_EQ(select.GetResolution(), 72);
    EXPECT_EQ(select.GetComparison(), 5);
    GOVCheckMinEffectiveRes below(150, 1);
    below.SetParameter(GBuffer("MinResolution"), GValue(int32_t(300)));
    below.ApplyParameters();
    EXPECT_EQ(below.GetMinResolution(), 300);
    // Cloned after the new bound was applied: the copy has to carry 300 under the same name, not
    // the 150 given to the constructor.
    std::unique_ptr<GOVisitorBase> copy(below.Clone());
    int32_t value = 0;
    ASSERT_NE(copy->FindParameter(GBuffer("MinResolution")), nullptr);
    copy->FindParameter(GBuffer("MinResolution"))->GetValue(value);
    EXPECT_EQ(value, 300);
    GOVCheckMaxEffectiveRes above(450, 1);
    above.SetParameter(GBuffer("MaxResolution"), GValue(int32_t(600)));
    above.ApplyParameters();
    EXPECT_EQ(above.GetMaxResolution(), 600);
}

// Every image row of pdfimages -list (forms included) has a placement of
// the same object whose resolutions agree within 1 dpi.
TEST_F(GOVImageResolutionChecksTest, CorpusResolutionsAgreeWithPdfimages) {
    if (ovtest::CorpusPdfFiles().empty() || !ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "needs the corpus and pdfimages";
    const std::vector<std::string> files = {"pdkids.pdf",   "canvas.pdf",           "blendmode.pdf",
                                            "issue8823.pdf", "tracemonkey_freetext.pdf",
                                            "image-rotated-black-white-ratio.pdf"};
    int compared = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = ovtest::CorpusDir() + "/" + name;
        std::string text;
        // A failed listing ends the whole test here, and the remaining files are not compared.
        ASSERT_EQ(ovtest::RunToolCapture({"pdfimages", "-list", path}, text), 0);
        GODocument document{GPathName(path.c_str())};
        // No probes are needed, as the comparison uses just the object numbers and resolutions.
        std::vector<GOVResolutionProbe::Seen> seen = GOVProbe(document, {});
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream in(line);
            std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, generation;
            double xppi = 0, yppi = 0;
            // Drops the dashed rule, which is a single word. The heading row has enough words to
            // pass this point and is dropped further down, where its column titles do not parse as
            // numbers.
            if (!(in >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object))
                continue;
            // These rows describe the mask of another image rather than a placement. A stencil
            // that is drawn itself is listed under the type "stencil" and is still compared.
            if (type == "smask" || type == "mask") continue;
            const bool inlined = object == "[inline]";
            // An inline row has "[inline]" in place of both object number and generation, so
            // reading a generation there would swallow the x resolution.
            if (!inlined) in >> generation;
            if (!(in >> xppi >> yppi)) continue;
            // Reached after both resolutions have parsed, so the heading's word "object" does not
            // get to stoul, which would throw. Zero is the number the probe records for inline
            // images.
            const uint32_t number = inlined ? 0 : static_cast<uint32_t>(std::stoul(object));
            bool matched = false;
            // Takes the first placement with the same object number and both resolutions within 1
            // dpi, a difference of exactly 1 included. It is then removed, so that an image drawn
            // twice needs two placements to satisfy two rows. The loop must stop after the erase,
            // which invalidates the iterator.
            for (auto at = seen.begin(); at != seen.end(); ++at) {
                if (at->object != number || std::fabs(at->x - xppi) > 1 || std::fabs(at->y - yppi) > 1) continue;
                seen.erase(at);
                matched = true;
                break;
            }
            EXPECT_TRUE(matched) << line;
            // Counts matched and unmatched rows alike.
            ++compared;
        }
    }
    // Rows that do not parse are skipped silently, so without this floor the test could pass
    // having compared nothing.
    EXPECT_GE(compared, 20);
}
