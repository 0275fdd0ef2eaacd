// The fix that gives objects one colour: by state, only where the colour
// differs, image masks under the fill states; the stored colour slots, and
// a slot whose colour object is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GOCMYKValue.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorSpecValue.h"
#include "GOColorValue.h"
#include "GOContainerFile.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOText.h"
#include "GOTintValue.h"
#include "GOVChangeColorUI.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GmActionList.h"
#include "GmActionListFile.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// A colour becomes one comparable string: the number of its space type, then each component to two
// decimals. Magenta in CMYK reads "514 0.00 1.00 0.00 0.00" and half gray reads "520 0.50". A
// colour without a space gives "none", and one with a space but no value gives the bare number.
std::string ColorUIText(const GOColorSpec& color) {
    if (!color.HasColorSpace()) return "none";
    std::string out = std::to_string(color.GetColorSpace()->GetColorSpaceType());
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, " %.2f", values[i]);
        out += text;
    }
    return out;
}

// Gives one string per path, text or image, in content order; objects of other classes are
// skipped. Strokes are marked by a slash, so a path that is only stroked reads "P /520 0.50",
// while one that is only filled has no slash.
std::vector<std::string> ColorUIDescribe(GOContent* content) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < content->GetCount(); ++i) {
        GOContentObject* object = content->GetAt(i);
        if (auto* path = dynamic_cast<GOPath*>(object)) {
            std::string text = "P";
            if (path->IsFilled()) text += " " + ColorUIText(path->GetFillColor());
            if (path->IsStroked()) text += " /" + ColorUIText(path->GetStrokeColor());
            out.push_back(text);
        } else if (auto* t = dynamic_cast<GOText*>(object)) {
            // Text reports both colours whatever its rendering mode, unlike paths, which report
            // just the sides they paint.
            out.push_back("T " + ColorUIText(t->GetFillColor()) + " /" + ColorUIText(t->GetStrokeColor()));
        } else if (auto* image = dynamic_cast<GOImageInterface*>(object)) {
            GOColorSpec mask(image->GetMaskColor());
            // The mask's value can be held apart from its colour space, so it is joined in here
            // before printing. The clone gives the local colour a value of its own and leaves the
            // image's value with the image.
            if (!mask.GetValue() && image->GetMaskColorValue()) mask.SetValue(image->GetMaskColorValue()->Clone());
            out.push_back(image->IsImageMask() ? "M " + ColorUIText(mask) : "I");
        }
    }
    return out;
}

class GOVChangeColorUITest : public govfixture::FixtureTest {};

}  // namespace

// Each case builds a one-page document from its content stream, runs the fix over it, then
// compares both the number of logged hits and the colours left on the page.
TEST_F(GOVChangeColorUITest, ObjectsTakeTheColourWhereItDiffers) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    const GOColorSpec magenta(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 1, 0, 0));
    const GOColorSpec gray(factory->GetDeviceGraySpace(), new GOTintValue(0.5));
    // Mode 2 fills and strokes. The fill is already the target magenta and the stroke is black, so
    // under state 4 one side differs and one hit is expected.
    const std::string text = "BT /F1 12 Tf 2 Tr 0 1 0 0 k 0 G (a) Tj ET";
    // The space after \x80 ends the hex escape; without it the E of EI would be read as a further
    // hex digit.
    const std::string mask = "q 10 0 0 10 0 0 cm 0 0 1 rg BI /W 1 /H 1 /IM true /BPC 1 ID \x80 EI Q";
    const struct {
        const char* name;
        int32_t state;
        // Whether a target colour is handed to the fix for that side. This is separate from the
        // state, so a case can ask for a fill change with no fill colour set.
        bool fill, stroke;
        std::string content;
        std::vector<std::string> after;
        int32_t hits;
    } cases[] = {
        {"state 4, text with the fill already: only the stroke", 4, true, true, text, {"T 514 0.00 1.00 0.00 0.00 /520 0.50"}, 1},
        {"state 2 leaves a stroked path", 2, true, false, "0 0 1 RG 0 0 10 10 re S", {"P /513 0.00 0.00 1.00"}, 0},
        {"state 2 changes a filled path", 2, true, false, "0 0 1 rg 0 0 10 10 re f", {"P 514 0.00 1.00 0.00 0.00"}, 1},
        {"state 3 changes the stroke", 3, false, true, "0 0 1 RG 0 0 10 10 re S", {"P /520 0.50"}, 1},
        {"state 1 changes nothing", 1, true, true, "0 0 1 rg 0 0 10 10 re f", {"P 513 0.00 0.00 1.00"}, 0},
        {"state 2 without a fill colour changes nothing", 2, false, true, "0 0 1 rg 0 0 10 10 re f",
         {"P 513 0.00 0.00 1.00"}, 0},
        {"an image mask under state 2", 2, true, false, mask, {"M 514 0.00 1.00 0.00 0.00"}, 1},
        {"an image mask under state 4", 4, true, true, mask, {"M 514 0.00 1.00 0.00 0.00"}, 1},
        {"an image mask is left under state 3", 3, true, true, mask, {"M 513 0.00 0.00 1.00"}, 0},
        {"an image is never changed", 4, true, true,
         "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q", {"I"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The run edits the document, so every case opens a new one.
        std::unique_ptr<GODocument> document = Open(
            "ui.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Font << /F1 << /Type "
                       "/Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
                       Stream("", c.content)});
        GOVChangeColorUI fix;
        fix.SetState(c.state);
        if (c.fill) fix.SetFillColor(magenta);
        if (c.stroke) fix.SetStrokeColor(gray);
        {
            // The preparation runs inside the document's context, and the braces close that scope
            // before the visitor run starts.
            GOContextScope scope(document.get());
            fix.PrepareRun();
        }
        govdoctest::RunVisitorOverPages(fix, *document);
        int32_t hits = 0;
        // The comparison adds 1 for a matching log entry and 0 otherwise, so other log entries
        // don't disturb the count.
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        EXPECT_EQ(hits, c.hits);
        GOContextScope scope(document.get());
        EXPECT_EQ(ColorUIDescribe(document->GetPage(0)->GetContent()), c.after);
    }
}

// Follows one stored action through saving, loading, a broken colour reference and its two
// repairs, then checks the registered prototype and its descriptions.
TEST_F(GOVChangeColorUITest, StoredSlotsAndAMissingColourObject) {
    ovtest::ScratchDir scratch;
    GmActionListFile file(GPathName(scratch.File("ui.kxl").c_str()), true);
    GmActionList& list = *file.GetActionList();
    const GADict action(file.GetDocument()->GetGADoc(), kGADirect);
    list.GetData().Append(action);
    // Wraps the same dictionary that was just appended to the list, so what is saved below lands
    // in that list's data.
    GOValueDict stored(action);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOVChangeColorUI fix(GOColorSpec(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 1, 0, 0)), true);
    // The state was not set by hand: constructing with a colour and true yields state 2, the fill
    // change.
    EXPECT_EQ(fix.GetState(), 2);
    fix.SaveIdentity(stored, file.GetContainer());
    int32_t number = 0;
    EXPECT_TRUE(stored.GetLong(1, number));
    EXPECT_EQ(number, 2);
    // Key 1 holds the state, and the fill and stroke colours have neighbouring slots. With no
    // stroke colour set, the stroke slot must be absent rather than written empty.
    EXPECT_TRUE(stored.Has(2147483632));
    EXPECT_FALSE(stored.Has(2147483633));

    // A separate object does the loading, so the values checked can come only from the stored
    // dictionary.
    GOVChangeColorUI read;
    read.LoadIdentity(stored, file.GetContainer());
    EXPECT_EQ(read.GetState(), 2);
    EXPECT_TRUE(read.GetFillStored());
    EXPECT_FALSE(read.GetStrokeStored());
    EXPECT_EQ(ColorUIText(read.GetFillColor()), "514 0.00 1.00 0.00 0.00");
    GString message;
    EXPECT_TRUE(read.IsReady(message));

    // The slot names an object the list no longer holds: the side reads as
    // black, and the fix refuses to run rather than blacken every object.
    stored.PutBytes(2147483632, GBuffer("2009__gone"), false);
    GOVChangeColorUI damaged;
    damaged.LoadIdentity(stored, file.GetContainer());
    // The flag reports that the slot exists, not that its colour could be found, so it stays true
    // here.
    EXPECT_TRUE(damaged.GetFillStored());
    EXPECT_EQ(ColorUIText(damaged.GetFillColor()), "520 0.00");
    EXPECT_FALSE(damaged.IsReady(message));
    // The %1 is still a placeholder at this point; the message comes back without a line number
    // filled in.
    EXPECT_EQ(message.ToStdString(GUTF8Encoding::Instance()), "Line %1: Color is invalid");
    // A colour chosen for the side, in code or as a parameter, repairs it.
    damaged.SetFillColor(GOColorSpec(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 1, 0)));
    EXPECT_TRUE(damaged.IsReady(message));
    GOVChangeColorUI viaParameter;
    // The dictionary still names the missing object, because the repair above changed the fix and
    // was not saved back.
    viaParameter.LoadIdentity(stored, file.GetContainer());
    const GOColorSpec yellow(factory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 0, 1, 0));
    viaParameter.SetParameter(GBuffer("FillColor"), GValue(yellow));
    viaParameter.ApplyParameters();
    EXPECT_TRUE(viaParameter.IsReady(message));
    // Applying the same parameters a second time must not bring the damaged state back.
    viaParameter.ApplyParameters();
    EXPECT_TRUE(viaParameter.IsReady(message));

    // The pointer from Create is owned here; the cast below merely borrows it, and a null result
    // ends the test before it is used.
    std::unique_ptr<GOVisitorBase> prototype(GOVRegistry::Create(2009));
    auto* registered = dynamic_cast<GOVChangeColorUI*>(prototype.get());
    ASSERT_TRUE(registered);
    // A newly registered fix starts in state 1, so it changes nothing until it is configured.
    EXPECT_EQ(registered->GetState(), 1);
    const struct {
        int32_t state;
        const char* text;
    } descriptions[] = {{1, "Do not change color"}, {2, "Change fill color"}, {3, "Change stroke color"},
                        {4, "Change fill and stroke color"}, {5, ""}};
    // State 5 lies outside the four known states and must give an empty description.
    for (const auto& d : descriptions) {
        registered->SetState(d.state);
        GString text;
        registered->GetDescription(text);
        EXPECT_EQ(text.ToStdString(GUTF8Encoding::Instance()), d.text);
    }
}
