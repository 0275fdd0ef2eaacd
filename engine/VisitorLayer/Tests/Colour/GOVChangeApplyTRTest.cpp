// Transfer functions baked into colours: identity sets removed, custom sets
// applied to the colours of paths, text and image masks by "Purpose",
// objects whose colours cannot take them kept and reported, shadings and
// the stored settings; Ghostscript renders the fixed files as it rendered
// the originals (GOVRenderCompare.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GInStream.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOImageInterface.h"
#include "GOPage.h"
#include "GOPath.h"
#include "GOShading.h"
#include "GOText.h"
#include "GOVActor.h"
#include "GOVChangeApplyTR.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVScope.h"
#include "GOVSelectOperator.h"
#include "GOVTable.h"
#include "GOVisitorTestSupport.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "OvTestSupport.h"

using govfixture::Stream;

namespace {

// /Inv inverts (f(x) = 1 - x), /Id is the identity.
const char* const kApplyTRResources =
    "/Resources << /ExtGState << /Inv << /TR 5 0 R >> /Id << /TR /Identity >> >> "
    "/ColorSpace << /L [/Lab << /WhitePoint [0.9505 1 1.089] >>] >> "
    "/Shading << /Sh << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 10 0] /Function 6 0 R >> >> "
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

std::vector<std::string> ApplyTRObjects(const std::string& content) {
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + std::string(kApplyTRResources) + " /Contents 4 0 R >>",
            Stream("", content),
            "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"};
}

std::string ApplyTRComponents(const GOColorSpec& color) {
    GTable<double> values;
    if (color.GetValue()) color.GetValue()->AppendComponents(values);
    std::string out;
    for (int32_t i = 0; i < values.Count(); ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", values[i]);
        out += (i ? " " : "") + std::string(text);
    }
    return out;
}

// Each element: its kind letter, "TR" while it keeps transfer functions,
// then its fill (and "/" stroke) values for paths and text, its paint
// colour for an image mask.
std::string ApplyTRDescribe(GOContentObject* object) {
    auto* element = dynamic_cast<GOElement*>(object);
    if (!element) return "?";
    GTable<GOFunction*> functions;
    element->GetTransferFunctions(functions);
    const std::string tr = functions.IsEmpty() ? "" : " TR";
    if (auto* path = dynamic_cast<GOPath*>(object)) {
        std::string out = "P" + tr;
        if (path->IsFilled()) out += " " + ApplyTRComponents(path->GetFillColor());
        if (path->IsStroked()) out += " /" + ApplyTRComponents(path->GetStrokeColor());
        return out;
    }
    if (auto* text = dynamic_cast<GOText*>(object)) return "T" + tr + " " + ApplyTRComponents(text->GetFillColor());
    if (dynamic_cast<GOShading*>(object)) return "S" + tr;
    if (auto* image = dynamic_cast<GOImageInterface*>(object)) {
        if (image->IsImageMask()) return "M" + tr + " " + ApplyTRComponents(image->GetMaskColor());
        // A gray image: its first sample.
        std::unique_ptr<GInStream> samples(image->GetSampleStream(false));
        GBuffer first;
        const bool read = samples && samples->Read(first, 1) == 1;
        return "I" + tr + " " + (read ? std::to_string(first.Data()[0]) : std::string("none"));
    }
    return "?" + tr;
}

class GOVChangeApplyTRTest : public govfixture::FixtureTest {
protected:
    std::vector<std::string> Run(GOVChangeApplyTR& fix, const std::string& content, int32_t& hits,
                                 int32_t& notApplied) {
        std::unique_ptr<GODocument> document = Open("tr.pdf", ApplyTRObjects(content));
        govdoctest::RunVisitorOverPages(fix, *document);
        hits = 0;
        notApplied = 0;
        for (const std::string& value : govdoctest::Logged(fix)) hits += value == "Instances=0";
        for (const std::string& value : govdoctest::Logged(fix, fix.GetNotAppliedConfiguration()))
            notApplied += value == "Instances=0";
        std::vector<std::string> out;
        GSharedObject<GOPage> page = document->GetPage(0);
        for (int32_t i = 0; i < page->GetContent()->GetCount(); ++i) out.push_back(ApplyTRDescribe(page->GetContent()->GetAt(i)));
        return out;
    }
};

}  // namespace

TEST_F(GOVChangeApplyTRTest, SetsAreRemovedOrAppliedByObjectAndSpace) {
    const struct {
        const char* name;
        int32_t purpose;
        const char* content;
        std::vector<std::string> after;
        int32_t hits, notApplied;
    } cases[] = {
        {"an identity set goes, the colour stays", 0xC400, "/Id gs 0.2 g 0 0 10 10 re f", {"P 0.20"}, 1, 0},
        {"a custom set is applied to gray", 0xC400, "/Inv gs 0.2 g 0 0 10 10 re f", {"P 0.80"}, 1, 0},
        {"CMYK goes through the complement", 0xC400, "/Inv gs 0.2 0 0 1 k 0 0 10 10 re f",
         {"P 0.80 1.00 1.00 0.00"}, 1, 0},
        {"a stroke in Lab cannot take it", 0xC400, "/Inv gs /L CS 50 0 0 SCN 0 0 10 10 re S", {"P TR /50.00 0.00 0.00"},
         0, 1},
        {"an unfilled path's Lab fill does not matter", 0xC400,
         "/Inv gs /L cs 50 0 0 scn 0.2 G 0 0 10 10 re S", {"P /0.80"}, 1, 0},
        {"paths only: text keeps its set, the shading loses an identity set", 0x400,
         "/Id gs BT /F1 12 Tf 0.2 g (a) Tj ET /Sh sh 0.2 g 0 0 10 10 re f", {"T TR 0.20", "S", "P 0.20"}, 2, 0},
        {"a custom set on a shading stays and is reported", 0xC400, "/Inv gs /Sh sh", {"S TR"}, 0, 1},
        {"an image mask through its fill colour", 0xC400,
         "/Inv gs 0.2 g BI /W 1 /H 1 /IM true /BPC 1 ID \x80 EI", {"M 0.80"}, 1, 0},
        {"a gray image's samples take the set", 0xC400,
         "/Inv gs q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID \x33 EI Q", {"I 204"}, 1, 0},
        {"images are not treated without their bit", 0x4400,
         "/Inv gs 0.2 g BI /W 1 /H 1 /IM true /BPC 1 ID \x80 EI", {"M TR 0.20"}, 0, 0},
    };
    for (const auto& c : cases) {
        GOVChangeApplyTR fix(c.purpose);
        int32_t hits = 0;
        int32_t notApplied = 0;
        EXPECT_EQ(Run(fix, c.content, hits, notApplied), c.after) << c.name;
        EXPECT_EQ(hits, c.hits) << c.name;
        EXPECT_EQ(notApplied, c.notApplied) << c.name;
        ASSERT_TRUE(fix.GetNotAppliedConfiguration());
        EXPECT_EQ(fix.GetNotAppliedConfiguration()->GetContext()->GetStringID(), 4308611);
        EXPECT_EQ(fix.GetConfiguration()->GetContext()->GetStringID(), 4308494);
    }
}

TEST_F(GOVChangeApplyTRTest, ThePrototypeAndItsStoredPurpose) {
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeApplyTR::kIdentity));
    auto* fix = dynamic_cast<GOVChangeApplyTR*>(made.get());
    ASSERT_NE(fix, nullptr);
    EXPECT_EQ(fix->GetPurpose(), 0xC400);
    GString name;
    fix->GetName(name);
    EXPECT_EQ(name.ToStdString(GUTF8Encoding::Instance()), "Apply transfer function");
    fix->SetParameter(GBuffer("Purpose"), GValue(true));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetPurpose(), 0xC400);
    fix->SetParameter(GBuffer("Purpose"), GValue(int32_t(0x400)));
    fix->ApplyParameters();
    EXPECT_EQ(fix->GetPurpose(), 0x400);
    govtest::GOVTStoredAction stored;
    fix->SaveIdentity(stored.values);
    for (int32_t key = 2; key <= 4; ++key) {
        bool flag = true;
        EXPECT_TRUE(stored.values.GetBool(key, flag));
        EXPECT_FALSE(flag);
    }
    GOVChangeApplyTR loaded;
    loaded.LoadIdentity(stored.values);
    EXPECT_EQ(loaded.GetPurpose(), 0x400);
}

namespace {

// Sets of one function and of four (square, square root, a compressed
// ramp, the cube) over gray, RGB and CMYK paths, text and images, and
// a stroke in a spot colour that cannot take its set. /P is a set of four
// that keeps 1 at 1 in every function, for the Separation and DeviceN
// colours of process colorants.
std::vector<std::string> ApplyTRRenderObjects(const std::string& content) {
    return {"<< /Type /Catalog /Pages 2 0 R >>",
            govfixture::kPagesObject,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ExtGState << "
            "/A << /TR [6 0 R 7 0 R 8 0 R 5 0 R] >> /S << /TR 7 0 R >> "
            "/P << /TR [7 0 R 6 0 R /Identity 5 0 R] >> >> "
            "/ColorSpace << /Gold [/Separation /Gold /DeviceCMYK 9 0 R] /K [/Separation /Black /DeviceCMYK 9 0 R] "
            "/C [/Separation /Cyan /DeviceCMYK 9 0 R] /CK [/DeviceN [/Cyan /Black] /DeviceCMYK 10 0 R] >> "
            "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
            Stream("", content),
            "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 3 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 0.5 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0.2] /C1 [0.9] /N 1 >>",
            "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0.3 1 0.1] /N 1 >>",
            Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 0 0 3 -1 roll }")};
}

// Runs the fix the way an action list does, so that the pages it changed
// are written back.
void RunAndCommit(GOVChangeApplyTR* fix, GODocument& document) {
    GOVTable chain;
    chain.Append(new GOVSelectOperator(GOVSelectOperator::kSelectAll));
    chain.Append(fix);
    GOVDefaultActor actor;
    actor.Run(&document, chain, GOVScope(GOVScope::kEveryPage));
}

}  // namespace

// Where a set was applied the colours now carry it, so Ghostscript (which
// honours transfer functions) draws the same pixels; what kept its set
// draws as before. The fourth function keeps 1 at 1: Ghostscript gives it
// to the spot plate too, which the process colours leave without ink; so
// does /P for the plates a process Separation or DeviceN colour knocks out.
// RGB and gray content is compared on an RGB device (a
// set of four has its gray function apart, which an RGB device would not
// use for gray), CMYK content on the separations. issue5044 has sets only
// in its soft masks and issue6127 only identities.
TEST_F(GOVChangeApplyTRTest, GhostscriptRendersTheFixedFilesAsTheOriginals) {
    if (!ovtest::HaveTool("gs") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "gs or PIL missing";
    const std::string script = ovtest::SourceFile("engine/VisitorLayer/Tests/Colour/GOVRenderCompare.py");
    const std::string spot = "q /A gs /Gold CS 0.7 SCN 4 w 60 60 30 30 re S Q";
    const struct {
        const char* name;
        const char* device;
        std::string content;
    } fixtures[] = {
        {"rgb", "png16m",
         "q /A gs 0.8 0.3 0.5 rg 0 0 50 50 re f 0.1 0.6 0.9 RG 4 w 5 5 40 40 re S Q "
         "q /S gs 0.4 g 50 0 50 50 re f Q "
         "q /A gs BT /F1 40 Tf 0.2 0.7 0.4 rg 55 10 Td (W) Tj ET Q "
         "q /A gs 50 0 0 50 0 50 cm BI /W 2 /H 1 /CS /RGB /BPC 8 ID \x20\x80\xc0\xf0\x40\x10 EI Q " + spot},
        {"cmyk", "tiffsep",
         "q /A gs 0.2 0.5 0.7 0.1 k 0 0 50 50 re f 0.6 0 0.3 0.2 K 4 w 5 5 40 40 re S Q "
         "q /A gs 50 0 0 50 50 0 cm BI /W 2 /H 1 /CS /CMYK /BPC 8 ID \x20\x80\xc0\xf0\x40\x10\x90\x30 EI Q "
         "q /P gs /K cs 0.3 scn 0 55 15 40 re f /C cs 0.6 scn 15 55 15 40 re f /CK cs 0.7 0.4 scn 30 55 15 40 re f "
         "/S gs /CK cs 0.2 0.9 scn 45 55 10 40 re f Q " + spot},
    };
    // A coloured tiling pattern whose cell sets transfer functions of its own.
    std::vector<std::string> pattern = ApplyTRRenderObjects("/Pattern cs /P1 scn 0 0 100 100 re f");
    pattern[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Pattern << /P1 11 0 R >> >> "
                 "/Contents 4 0 R >>";
    pattern.push_back(Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20] /XStep 20 /YStep 20 "
                             "/Resources << /ExtGState << /A << /TR [6 0 R 7 0 R 8 0 R 5 0 R] >> /S << /TR 7 0 R >> >> >>",
                             "/S gs 0.4 g 0 0 10 10 re f /A gs 0.8 0.3 0.5 rg 10 10 10 10 re f"));
    const struct {
        const char* name;
        const char* device;
        std::vector<std::string> objects;
        int32_t keptStates;
    } rendered[] = {{fixtures[0].name, fixtures[0].device, ApplyTRRenderObjects(fixtures[0].content), 1},
                    {fixtures[1].name, fixtures[1].device, ApplyTRRenderObjects(fixtures[1].content), 1},
                    {"pattern", "png16m", pattern, 0}};
    for (const auto& fixture : rendered) {
        SCOPED_TRACE(fixture.name);
        const std::string before = fScratch.File(std::string(fixture.name) + ".pdf");
        std::unique_ptr<GODocument> document = Open(std::string(fixture.name) + ".pdf", fixture.objects);
        RunAndCommit(new GOVChangeApplyTR(0xC400), *document);
        const std::string after = Save(*document, std::string(fixture.name) + "-fixed.pdf");
        ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", after}), 0);
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, script, fixture.device, "36", before, after}, out), 0);
        int32_t images = 0;
        int32_t largest = 255;
        ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &images, &largest), 2) << out;
        EXPECT_GE(images, 1);
        EXPECT_LE(largest, 2) << out;
        // Every set was applied, and so left the content, but the spot
        // stroke's.
        std::string text;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--qdf", "--object-streams=disable", after, "-"}, text), 0);
        int32_t states = 0;
        for (size_t at = text.find(" gs"); at != std::string::npos; at = text.find(" gs", at + 1))
            states += at + 3 < text.size() && (text[at + 3] == ' ' || text[at + 3] == '\n');
        EXPECT_EQ(states, fixture.keptStates) << text;
    }
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) return;
    // issue6127's text is in fonts it does not embed. Ghostscript draws
    // those with its substitutes' widths, so the shows the content writer
    // joins (by the file's widths, as other renderers place them) move:
    // its pages are compared without text. The fix changes no text there.
    const struct {
        const char* name;
        std::vector<std::string> switches;
    } files[] = {{"issue5044", {}}, {"issue6127", {"-dFILTERTEXT"}}};
    for (const auto& file : files) {
        const std::string before = corpus + "/" + file.name + ".pdf";
        for (const char* device : {"png16m", "tiffsep"}) {
            SCOPED_TRACE(std::string(file.name) + " " + device);
            GODocument document(GPathName(before.c_str()));
            RunAndCommit(new GOVChangeApplyTR(0xC400), document);
            const std::string after = Save(document, std::string(file.name) + "-" + device + ".pdf");
            ASSERT_EQ(ovtest::RunTool({"qpdf", "--check", after}), 0);
            std::vector<std::string> command = {govdoctest::kPython, script, device, "36", before, after};
            command.insert(command.end(), file.switches.begin(), file.switches.end());
            std::string out;
            ASSERT_EQ(ovtest::RunToolCapture(command, out), 0);
            int32_t images = 0;
            int32_t largest = 255;
            ASSERT_EQ(std::sscanf(out.c_str(), "%d %d", &images, &largest), 2) << out;
            EXPECT_GE(images, 1);
            EXPECT_LE(largest, 2) << out;
        }
    }
}
