// The OPI actions over a page that pikepdf made with image and form
// XObjects carrying OPI 1.3 and 2.0 dictionaries: read, checked (with and
// without a host callback), removed and changed (through a test callback
// and from a prepared record); pikepdf reads the saved file back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GOContentParser.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVDocumentTestSupport.h"
#include "GOVOPIInformation.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;

namespace {

// argv: output file, an existing high-resolution file. The page draws
// Present13 (1.3, string F naming the existing file), Missing20 (2.0 only,
// string F with a Windows path that names nothing here), MacForm (a form,
// 1.3 with a file specification holding only "Mac"), Unix13 (1.3 with a
// file specification whose "Unix" entry names the existing file) and
// NoOPI.
const char* const kGOVOPIMakeFixture = R"PY(
import sys, pikepdf
N = pikepdf.Name
pdf = pikepdf.new()
existing = sys.argv[2]
def image(opi):
    s = pikepdf.Stream(pdf, b"\x80" * 4)
    s.Type = N.XObject; s.Subtype = N.Image; s.Width = 2; s.Height = 2; s.BitsPerComponent = 8
    s.ColorSpace = N.DeviceGray
    if opi is not None: s.OPI = opi
    return pdf.make_indirect(s)
def v13(f): return pikepdf.Dictionary(Type=N.OPI, Version=1.3, F=f, Size=[2, 2], CropRect=[0, 0, 2, 2], Position=[0, 0, 0, 2, 2, 2, 2, 0])
def v20(f): return pikepdf.Dictionary(Type=N.OPI, Version=2.0, F=f, MainImage=pikepdf.String("main"))
form = pikepdf.Stream(pdf, b"0 0 1 1 re f")
form.Type = N.XObject; form.Subtype = N.Form; form.BBox = [0, 0, 1, 1]
form.OPI = pikepdf.Dictionary({"/1.3": v13(pikepdf.Dictionary(Type=N.Filespec, Mac=pikepdf.String("Disk:Scans:pic.eps")))})
xobjects = pikepdf.Dictionary({
  "/Present13": image(pikepdf.Dictionary({"/1.3": v13(pikepdf.String(existing))})),
  "/Missing20": image(pikepdf.Dictionary({"/2.0": v20(pikepdf.String("C:\\scans\\missing.tif"))})),
  "/MacForm": pdf.make_indirect(form),
  "/Unix13": image(pikepdf.Dictionary({"/1.3": v13(pikepdf.Dictionary(Type=N.Filespec, Unix=pikepdf.String(existing)))})),
  "/NoOPI": image(None),
})
content = b"".join(b"q 10 0 0 10 0 0 cm /" + n.encode() + b" Do Q\n"
                   for n in ("Present13", "Missing20", "MacForm", "Unix13", "NoOPI"))
page = pikepdf.Dictionary(Type=N.Page, MediaBox=[0, 0, 100, 100], Resources=pikepdf.Dictionary(XObject=xobjects),
                          Contents=pdf.make_stream(content))
pdf.pages.append(pikepdf.Page(page))
pdf.save(sys.argv[1])
)PY";

// Per XObject: "name:version=F" for each OPI version (F as a string, or
// "spec" for a file specification dictionary), "name:-" without OPI.
const char* const kGOVOPIDescribe = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
xo = pdf.pages[0].Resources.XObject
for name in sorted(xo.keys()):
    opi = xo[name].get("/OPI")
    if opi is None:
        print(name[1:] + ":-"); continue
    for v in ("/1.3", "/2.0"):
        if v in opi:
            f = opi[v].get("/F")
            print(name[1:] + ":" + v[1:] + "=" + (str(f) if isinstance(f, pikepdf.String) else "spec"))
)PY";

// A host callback that records its calls and answers as told.
class GOVOPITestCallbacks : public GOCallbackChangeOPI, public GOCallbackCheckOPI {
public:
    int32_t operator()(const GOVOPIFileSpec* v13, const GOVOPIFileSpec* v20, GBuffer& new13, GBuffer& new20) override {
        ++changeCalls;
        if (v13) seen.push_back(std::string("1.3:") + v13->ReportedName().CString());
        if (v20) seen.push_back(std::string("2.0:") + v20->ReportedName().CString());
        new13 = GBuffer(name13.c_str());
        new20 = GBuffer(name20.c_str());
        return decline ? 1 : 0;
    }
    int32_t operator()(const GOVOPIFileSpec* v13, const GOVOPIFileSpec* v20) override {
        ++checkCalls;
        return (v13 ? 1 : 0) + (v20 ? 1 : 0);
    }

    bool decline = false;
    std::string name13, name20;
    int32_t changeCalls = 0, checkCalls = 0;
    std::vector<std::string> seen;
};

class GOVOPIInformationTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        if (!govdoctest::HavePython("pikepdf")) GTEST_SKIP() << "needs pikepdf";
        existing = scratch.File("hires.tif");
        FILE* out = fopen(existing.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        fputs("high resolution", out);
        fclose(out);
        fixture = scratch.File("opi.pdf");
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVOPIMakeFixture, fixture, existing}), 0);
        document.reset(new GODocument(GPathName(fixture.c_str())));
        GSharedObject<GOPage> page = document->GetPage(0);
        ASSERT_NE(page.Get(), nullptr);
        content.reset(new govtest::GOVTestPageContent());
        GOContentParser parser;
        parser.Parse(golexertest::PageContents(page->GetDict()), page->GetResourceManager(), *content);
        govdoctest::ElementMarks selectAll(true, true);
        content->Accept(selectAll);
    }
    void TearDown() override {
        GOCallbackChangeOPI::Install(nullptr);
        GOCallbackCheckOPI::Install(nullptr);
        content.reset();
        document.reset();
        DocumentTest::TearDown();
    }
    // Runs the visitor over the page's content as a chain would.
    void Run(GOVisitorBase& visitor) {
        visitor.EnableLogging(true);
        visitor.PrepareConfiguration();
        content->Accept(visitor);
    }
    std::vector<std::string> SavedOPI() {
        const std::string saved = scratch.File("saved.pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        }
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVOPIDescribe, saved}, output), 0);
        return govdoctest::Lines(output);
    }

    ovtest::ScratchDir scratch;
    std::string existing, fixture;
    std::unique_ptr<GODocument> document;
    std::unique_ptr<govtest::GOVTestPageContent> content;
};

}  // namespace

TEST_F(GOVOPIInformationTest, FileSpecificationsAndReportedNames) {
    const struct {
        GOVOPIFileSpec spec;
        const char* reported;
        const char* path;
    } cases[] = {
        {{GBuffer("C:\\scans\\a.tif"), GBuffer(), GBuffer(), GBuffer()}, "a.tif", "C:\\scans\\a.tif"},
        {{GBuffer(), GBuffer(), GBuffer("Disk:Scans:b.eps"), GBuffer()}, "b.eps", ""},
        {{GBuffer(), GBuffer(), GBuffer(), GBuffer("/srv/c.tif")}, "c.tif", "/srv/c.tif"},
        {{GBuffer("plain.tif"), GBuffer(), GBuffer(), GBuffer("/srv/other.tif")}, "plain.tif", "plain.tif"},
        {{GBuffer(), GBuffer(), GBuffer(), GBuffer()}, "?", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.spec.ReportedName().CString(), c.reported);
        EXPECT_STREQ(c.spec.PlatformPath().CString(), c.path);
    }
}

// Without a callback the files are looked for: the general name, else the
// "Unix" entry; a Windows path and a Mac-only specification are missing.
TEST_F(GOVOPIInformationTest, CheckLooksForTheFilesOrAsksTheHost) {
    GOVCheckCallbackOPI check;
    Run(check);
    std::vector<std::string> hits = Logged(check);
    std::sort(hits.begin(), hits.end());
    EXPECT_EQ(hits, std::vector<std::string>({"Instances=0", "Instances=0", "OPIPath=missing.tif", "OPIPath=pic.eps"}));

    GOVOPITestCallbacks host;
    GOCallbackCheckOPI::Install(&host);
    GOVCheckCallbackOPI asking;
    Run(asking);
    EXPECT_EQ(host.checkCalls, 4);
    EXPECT_EQ(Logged(asking).size(), 8u);  // every OPI object, hit and name

    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckCallbackOPI::kIdentity));
    EXPECT_NE(dynamic_cast<GOVCheckCallbackOPI*>(made.get()), nullptr);
}

TEST_F(GOVOPIInformationTest, RemovalTakesEveryOPIDictionary) {
    GOVChangeRemoveOPI fix;
    Run(fix);
    EXPECT_EQ(Logged(fix).size(), 4u);
    EXPECT_EQ(SavedOPI(), std::vector<std::string>({"MacForm:-", "Missing20:-", "NoOPI:-", "Present13:-", "Unix13:-"}));
}

// The host's names replace the file names of the versions it names; a
// declining host, or one that gives no name, changes nothing.
TEST_F(GOVOPIInformationTest, ChangeThroughTheHostCallback) {
    GOVOPITestCallbacks host;
    GOCallbackChangeOPI::Install(&host);
    host.decline = true;
    host.name13 = "/new/hires13.tif";
    GOVChangeOpiInfo declined;
    Run(declined);
    EXPECT_TRUE(Logged(declined).empty());
    host.decline = false;
    host.name13.clear();
    GOVChangeOpiInfo empty;
    Run(empty);
    EXPECT_TRUE(Logged(empty).empty());
    EXPECT_EQ(host.changeCalls, 8);

    host.seen.clear();
    host.name13 = "/new/hires13.tif";
    GOVChangeOpiInfo change;
    Run(change);
    std::sort(host.seen.begin(), host.seen.end());
    EXPECT_EQ(host.seen, std::vector<std::string>({"1.3:hires.tif", "1.3:hires.tif", "1.3:pic.eps", "2.0:missing.tif"}));
    // Missing20 has no 1.3 version: nothing to write there.
    EXPECT_EQ(Logged(change).size(), 4u);
    EXPECT_EQ(SavedOPI(), std::vector<std::string>({"MacForm:1.3=/new/hires13.tif", "Missing20:2.0=C:\\scans\\missing.tif",
                                                    "NoOPI:-", "Present13:1.3=/new/hires13.tif",
                                                    "Unix13:1.3=/new/hires13.tif"}));

    // Without an installed callback the callback mode does nothing.
    GOCallbackChangeOPI::Install(nullptr);
    GOVChangeOpiInfo none;
    Run(none);
    EXPECT_TRUE(Logged(none).empty());
}

// A prepared record is written into every OPI dictionary.
TEST_F(GOVOPIInformationTest, ChangeFromAPreparedRecord) {
    GADict opi13(document->GetGADoc(), kGADirect);
    GADict version(document->GetGADoc(), kGADirect);
    version.Put(GName("Version"), GANumber(document->GetGADoc(), 1.3, kGADirect));
    opi13.Put(GName("1.3"), version);
    GOVOPIRecord record;
    record.ReadFrom(opi13);
    EXPECT_EQ(record.GetVersions(), GOVOPIRecord::kVersion13);
    record.SetFileName(GOVOPIRecord::kVersion13, GBuffer("/prepared.tif"));
    GOVChangeOpiInfo fix(record);
    Run(fix);
    EXPECT_EQ(Logged(fix).size(), 4u);
    EXPECT_EQ(SavedOPI(), std::vector<std::string>({"MacForm:1.3=/prepared.tif", "Missing20:1.3=/prepared.tif",
                                                    "Missing20:2.0=C:\\scans\\missing.tif", "NoOPI:-",
                                                    "Present13:1.3=/prepared.tif", "Unix13:1.3=/prepared.tif"}));
}
