// The channel remapping of DeviceN colours: process forms, tables that do
// not fit, the "All" colorant, channels added through the image filter,
// gray images as inverted black tints, the image cache and a second
// document in one run.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOVActor.h"
#include "GOVChangeDeviceNRemap.h"
#include "GOVFixtureSupport.h"
#include "GOVRemapChannelFilter.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// Writes a space as its numeric type followed by its colorant names in channel order, such as
// "64[Gold Silver]" or "32[Black]". A null space gives "none", so a colour without a space fails a
// comparison instead of crashing the test. The names come from the lookup of the channel filter.
std::string DNNames(GOColorSpaceResource* space) {
    if (!space) return "none";
    GTable<GBuffer> names;
    GOVRemapChannelFilter::GetChannelNames(space, names);
    std::string out = std::to_string(space->GetColorSpaceType()) + "[";
    for (int32_t i = 0; i < names.Count(); ++i)
        out += (i ? " " : "") + std::string(reinterpret_cast<const char*>(names[i].Data()), names[i].Length());
    return out + "]";
}

// Appends the components to the text of the space, each with a leading blank and two decimals: a
// gray of 0.25 turned into black reads "32[Black] 0.75". A colour without a value ends at the
// bracket.
std::string DNColor(const GOColorSpec& color) {
    std::string out = DNNames(color.GetColorSpace());
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        // A tint between 0 and 1 needs five characters and the terminator; snprintf cuts a longer
        // number at the size of the buffer instead of writing past it.
        char text[16];
        std::snprintf(text, sizeof text, " %.2f", values[i]);
        out += text;
    }
    return out;
}

// Gives the first n sample bytes as decimal numbers. A missing stream and a read of fewer than n
// bytes both give "none", so a short image cannot pass as a partial match.
std::string DNFirstSamples(GOImageInterface* image, int32_t n) {
    std::unique_ptr<GInStream> samples(image->GetSampleStream(false));
    GBuffer bytes;
    if (!samples || samples->Read(bytes, n) != n) return "none";
    std::string out;
    for (int32_t i = 0; i < n; ++i) out += (i ? " " : "") + std::to_string(bytes.Data()[i]);
    return out;
}

class GOVChangeDeviceNRemapTest : public govfixture::FixtureTest {
protected:
    // Builds a one-page file whose objects are numbered by their place in the list: 1 catalog, 2
    // pages, 3 page, 4 content. The extra objects therefore start at 5, and the resources have to
    // refer to them by that number.
    std::unique_ptr<GODocument> OpenPage(const std::string& name, const std::string& resources,
                                         const std::string& content, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << " + resources +
                " >> /Contents 4 0 R >>",
            Stream("", content)};
        objects.insert(objects.end(), extra.begin(), extra.end());
        return Open(name, objects);
    }
    // Prepares the fix with the document as context, visits the pages and returns how many logged
    // values read "Instances=0". That counts report entries, not objects: an object reported with
    // its old and its new space adds two.
    int32_t Run(GOVChangeDeviceNRemap& fix, GODocument& document) {
        {
            GOContextScope scope(&document);
            fix.PrepareRun();
        }
        govdoctest::RunVisitorOverPages(fix, document);
        int32_t hits = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        return hits;
    }
    // Makes one table entry per kind, in channel order. Just the entries of kind kSeparation take
    // the given space and its name; the others keep their default space and name.
    static GTable<GOVChangeDeviceNRemap::Channel> Table(std::initializer_list<int32_t> kinds,
                                                         GOColorSpaceResource* separation = nullptr) {
        GTable<GOVChangeDeviceNRemap::Channel> table;
        for (int32_t kind : kinds) {
            GOVChangeDeviceNRemap::Channel entry;
            entry.kind = kind;
            if (kind == GOVChangeDeviceNRemap::kSeparation && separation) {
                entry.space = separation;
                GTable<GBuffer> names;
                GOVRemapChannelFilter::GetChannelNames(separation, names);
                // A separation space has a single colorant, so the first name is the one the
                // channel gets.
                entry.name = names[0];
            }
            table.Append(entry);
        }
        return table;
    }
    // The two-colorant DeviceN of the fixtures.
    static constexpr const char* kSpots =
        "/ColorSpace << /DN [/DeviceN [/Gold /Silver] /DeviceCMYK << /FunctionType 2 /Domain [0 1 0 1] /C0 [0 0 0 "
        "0] /C1 [0 0.3 1 0] /N 1 >>] >>";
};

}  // namespace

TEST_F(GOVChangeDeviceNRemapTest, ATableThatDoesNotFitLeavesColoursInProcessForm) {
    std::unique_ptr<GODocument> document =
        OpenPage("a.pdf", kSpots, "0.1 0.2 0.3 0.4 k 0 0 10 10 re f 0.25 g 0 0 10 10 re f /DN cs 0.5 0.5 scn 0 0 10 10 re f");
    // Three entries: neither the four process colorants nor the two spots.
    GOVChangeDeviceNRemap fix(Table({0, 4, 0}), 2);
    // Two objects changed, each reported with its old and its new space.
    EXPECT_EQ(Run(fix, *document), 4);
    EXPECT_TRUE(fix.HasChanged());
    // The scope inside Run ended with the preparation, so reading the painted colours takes one of
    // its own.
    GOContextScope scope(document.get());
    GOContent* content = document->GetPage(0)->GetContent();
    ASSERT_EQ(content->GetCount(), 3);
    EXPECT_EQ(DNColor(static_cast<GOPath*>(content->GetAt(0))->GetFillColor()),
              "64[Cyan Magenta Yellow Black] 0.10 0.20 0.30 0.40");
    // Gray counts light and a black tint counts ink, so 0.25 gray becomes 1 - 0.25 = 0.75 black.
    EXPECT_EQ(DNColor(static_cast<GOPath*>(content->GetAt(1))->GetFillColor()), "32[Black] 0.75");
    // The two spot channels do not match the three entries either, but a DeviceN colour is left as
    // it was. That is why the count above is two objects times two entries, not three times two.
    EXPECT_EQ(DNColor(static_cast<GOPath*>(content->GetAt(2))->GetFillColor()), "64[Gold Silver] 0.50 0.50");
}

TEST_F(GOVChangeDeviceNRemapTest, ChannelsMoveToSeparationsOrProcessColorants) {
    const struct {
        const char* name;
        bool all;
        // One kind per channel, Gold first. In these cases 0 leaves the channel alone, 2 gives it
        // to the separation and 4 spreads it over the four process colorants.
        std::initializer_list<int32_t> kinds;
        const char* after;
    } cases[] = {
        {"the second spot becomes Copper", false, {0, 2}, "64[Gold Copper] 0.50 0.25"},
        {"a colorant named All changes nothing", true, {0, 2}, "64[Gold Silver] 0.50 0.25"},
        {"the second spot becomes process inks", false, {0, 4}, "64[Gold Cyan Magenta Yellow Black]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document =
            OpenPage("b.pdf", kSpots, "/DN cs 0.5 0.25 scn 0 0 10 10 re f");
        GOObjectFactory* factory = GOObjectFactory::GetInstance();
        // Declared after the document, the separation is released before the document goes away,
        // and it outlives the fix that uses it.
        GSharedObject<GOColorSpaceResource> separation(factory->CreateCMYKSeparationSpace(
            document->GetGADoc(), GString(c.all ? "All" : "Copper"), 0, 0.5, 0.5, 0.2));
        GOVChangeDeviceNRemap fix(Table(c.kinds, separation.Get()), 2);
        Run(fix, *document);
        GOContextScope scope(document.get());
        const std::string after = DNColor(static_cast<GOPath*>(document->GetPage(0)->GetContent()->GetAt(0))->GetFillColor());
        // Compares just as much as the expectation spells out. The process ink case lists no
        // tints, so its colorant names alone are checked, while the other two also pin the tints:
        // Copper takes over Silver's 0.25 unchanged.
        EXPECT_EQ(after.substr(0, std::string(c.after).size()), c.after);
    }
}

TEST_F(GOVChangeDeviceNRemapTest, ImagesGainChannelsThroughTheFilterAndGrayBecomesBlack) {
    // The extra streams become objects 5 and 6. The page draws /Im twice, so that the second use
    // can be compared with the first, and /Gr once.
    std::unique_ptr<GODocument> document = OpenPage(
        "c.pdf", std::string(kSpots) + " /XObject << /Im 5 0 R /Gr 6 0 R >>",
        "q 10 0 0 10 0 0 cm /Im Do Q q 10 0 0 10 20 0 cm /Im Do Q q 10 0 0 10 40 0 cm /Gr Do Q",
        {Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace [/DeviceN [/Gold /Silver] /DeviceCMYK "
                "<< /FunctionType 2 /Domain [0 1 0 1] /C0 [0 0 0 0] /C1 [0 0.3 1 0] /N 1 >>] /BitsPerComponent 8",
                std::string("\x80\xff", 2)),
         Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x33")});
    // Two entries fit the two spot channels of /Im but not the single channel of the gray image,
    // so one run covers both paths.
    GOVChangeDeviceNRemap spots(Table({0, 4}), 2);
    Run(spots, *document);
    GOContextScope scope(document.get());
    GOContent* content = document->GetPage(0)->GetContent();
    auto* first = dynamic_cast<GOImage*>(content->GetAt(0));
    auto* second = dynamic_cast<GOImage*>(content->GetAt(1));
    auto* gray = dynamic_cast<GOImage*>(content->GetAt(2));
    ASSERT_TRUE(first && second && gray);
    // Five colorants, written through the channel filter.
    EXPECT_EQ(DNNames(first->GetColorSpace()), "64[Gold Cyan Magenta Yellow Black]");
    // The first byte of the pixel is Gold, which kind 0 keeps: 0x80 is 128.
    EXPECT_EQ(DNFirstSamples(first, 1), "128");
    // The second use takes the first one's image.
    EXPECT_EQ(first->GetImageResource(), second->GetImageResource());
    // A table that does not fit gray: "Black" tints, inverted.
    EXPECT_EQ(DNNames(gray->GetColorSpace()), "32[Black]");
    // The gray sample 0x33 is 51, and as a black tint it becomes 255 - 51 = 204.
    EXPECT_EQ(DNFirstSamples(gray, 1), "204");
}

TEST_F(GOVChangeDeviceNRemapTest, AnotherDocumentGetsItsOwnProcessSpaces) {
    GOVChangeDeviceNRemap fix(Table({0, 4, 0}), 2);
    // The first document stays open to the end of the test. Both documents are alive together, so
    // their addresses differ and the pointer comparisons below can tell them apart.
    std::unique_ptr<GODocument> one = OpenPage("one.pdf", "", "0.1 0.2 0.3 0.4 k 0 0 10 10 re f");
    Run(fix, *one);
    GSharedObject<GOColorSpaceResource> first(fix.GetProcessSpace());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetObject().GetDoc().GetDocImp(), one->GetGADoc().GetDocImp());
    std::unique_ptr<GODocument> two = OpenPage("two.pdf", "", "0.1 0.2 0.3 0.4 k 0 0 10 10 re f");
    Run(fix, *two);
    ASSERT_TRUE(fix.GetProcessSpace());
    EXPECT_EQ(fix.GetProcessSpace()->GetObject().GetDoc().GetDocImp(), two->GetGADoc().GetDocImp());
    EXPECT_EQ(fix.GetBlackSpace()->GetObject().GetDoc().GetDocImp(), two->GetGADoc().GetDocImp());
    GOContextScope scope(two.get());
    // The getters tell which spaces the fix holds; this looks at the colour on the page, which
    // must not refer to a space of the first document either.
    GOColorSpaceResource* painted =
        static_cast<GOPath*>(two->GetPage(0)->GetContent()->GetAt(0))->GetFillColor().GetColorSpace();
    EXPECT_EQ(painted->GetObject().GetDoc().GetDocImp(), two->GetGADoc().GetDocImp());
}

// The saved file separates the moved channel onto its new plate.
TEST_F(GOVChangeDeviceNRemapTest, GhostscriptSeparatesTheMovedChannelOntoItsNewPlate) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "gs missing";
    std::unique_ptr<GODocument> document = OpenPage("plates.pdf", kSpots, "/DN cs 0.5 0.25 scn 0 0 50 50 re f");
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GSharedObject<GOColorSpaceResource> separation(
        factory->CreateCMYKSeparationSpace(document->GetGADoc(), GString("Copper"), 0, 0.5, 0.5, 0.2));
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(new GOVChangeDeviceNRemap(Table({0, 2}, separation.Get()), 2));
    GOVDefaultActor actor;
    // The actor drives the chain here, so the test does no preparation of its own, unlike Run.
    actor.Run(document.get(), chain, GOVScope(GOVScope::kEveryPage));
    const std::string saved = Save(*document, "plates-moved.pdf");
    // The plates are taken just from a file that qpdf accepts with exit code 0; otherwise a broken
    // file could show up as a missing plate.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
    const std::set<std::string> plates = ovtest::SeparationPlates(saved, fScratch.File("plates"));
    EXPECT_TRUE(plates.count("Gold")) << plates.size();
    EXPECT_TRUE(plates.count("Copper"));
    // The page's one painting operator used Silver for its second channel, so once that channel
    // has moved nothing is left to ask for this plate.
    EXPECT_FALSE(plates.count("Silver"));
}
