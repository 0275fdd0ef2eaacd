// The PDF report written over fixture databases, layouts and template
// files made by the test: the preflight chapter's sections in order with
// their headings, the empty-run sentence, the footer on every page, the
// object and help links with their private twins, the chapter bookmarks,
// and the page templates' fallbacks. The saved reports are read by
// pdftotext, qpdf's JSON and qpdf --check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GADocSaveParams.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GrPDFReportGenerator.h"
#include "GrPDFReportTestSupport.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrValueNumber.h"
#include "GrValueColorSpace.h"
#include "GOObjectFactory.h"
#include "GrAnyObjectID.h"
#include "GrRecordObject.h"
#include "GOVFixtureSupport.h"
#include "ReportCertifyStatus.h"

namespace {

// One finding: its category and level, the 0-based pages it was found on
// (none: the document), its message and its check's identity.
struct GrWCHit {
    // A GrReportCategory constant, stored in the configuration by its name. Together with the
    // level it decides under which heading the message appears.
    int32_t category;
    int32_t level;
    std::vector<int32_t> pages;
    std::string text;
    // Left at 0, the configuration gets no ActionID constant.
    int32_t actionID = 0;
};

// One setting of a layout file. Layout writes these after its own version and icon settings.
struct GrWCEntry {
    const char* group;
    const char* key;
    std::string value;
};

// The icon pages of the layout, 1-based, in the template made by IconFile.
const char* const kGrWCIconKeys[12] = {"ObjectLinkIconPage",   "WebHelpLinkIconPage",  "FixSmallIconPage",
                                       "SignOffSmallIconPage", "WarningSmallIconPage", "ErrorSmallIconPage",
                                       "FailureSmallIconPage", "FixBigIconPage",       "SignOffBigIconPage",
                                       "WarningBigIconPage",   "ErrorBigIconPage",     "FailureBigIconPage"};

// The generator over findings given by the test: each hit becomes a record
// object of its own configuration, collected as the database walk would
// collect it, page by page.
class GrWCGenerator : public GrPDFReportGenerator {
public:
    // The source may be an open document or a path, and the template passes either on to the
    // matching constructor of the base class. The hits are copied, so a generator does not depend
    // on the caller's list.
    template <class Source>
    GrWCGenerator(GrRDBHolder* holder, const Source& source, const GADoc& report, const GPathName& layout,
                  const std::vector<GrWCHit>& hits)
        : GrPDFReportGenerator(holder, source, report, layout), fHits(hits), fHolder(holder) {}

protected:
    // Collects the hits first and then lets the base class write, because the chapters are made
    // from what was collected. The override is the point where the test's findings take the place
    // of a real check run.
    void WriteReport() override {
        GrReportDatabase* database = fHolder->GetMain(true);
        int32_t index = 0;
        for (const GrWCHit& hit : fHits) {
            // A configuration for each hit keeps findings apart even when they share a check,
            // while the pages of one hit share a configuration and so belong to one message.
            GrRecordConfiguration* configuration =
                database->GetConfigurationStore().CreateConfiguration(hit.level, false);
            // The message is stored for the language "enUS", the same one the help link test
            // expects in its address.
            configuration->GetContext()->SetText(GBuffer("enUS"), GString(hit.text.c_str()));
            GrRecordConstants* constants = configuration->GetConstants();
            constants->SetOwnedValue(GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(
                                                            GBuffer(GrReportCategory::GetName(hit.category)))));
            if (hit.actionID)
                constants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(hit.actionID)));
            std::vector<int32_t> pages = hit.pages;
            // Page -1 stands for the document as a whole. Without this entry a hit without pages
            // would collect no record and be missing from the report.
            if (pages.empty()) pages.push_back(-1);
            for (int32_t page : pages) {
                // The counter runs on over all hits and is raised before use, so object IDs start
                // at 1 and are not repeated within a run.
                GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(++index)));
                object.SetValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(index)));
                // The colour chapter lists the properties of a colour space, so a colour hit needs
                // one in its record. Device CMYK comes from the object factory and needs no
                // document.
                if (hit.category == GrReportCategory::kColorInfo) {
                    auto* space = new GrValueColorSpace();
                    space->SetColorSpace(GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
                    object.SetValue(GName("ColorSpace"), GAutoPtr<GrValue>(space));
                }
                // The table holds a pointer to the local record object, which lives until the end
                // of this pass. Records are therefore handed over one at a time, each with its own
                // page.
                GTable<GrRecordObject*> objects;
                objects.Append(&object);
                CollectRecords(configuration, objects, page, GRectBase<double>());
            }
        }
        GrPDFReportGenerator::WriteReport();
    }

private:
    std::vector<GrWCHit> fHits;
    // Not owned. The holder belongs to the fixture and has to outlive the generator, which Write
    // ensures by destroying the generator before it returns.
    GrRDBHolder* fHolder;
};

// A JSON value as short text, booleans included.
std::string GrWCJson(const ovtest::Json& json) {
    // Arrays and objects put a blank after each element, the last included, so expected texts end
    // like "[2 /Fit ]". Other kinds go to the shared JsonText.
    switch (json.kind) {
        case ovtest::Json::kBool:
            return json.boolean ? "true" : "false";
        case ovtest::Json::kArray: {
            std::string out = "[";
            for (const auto& item : json.items) out += GrWCJson(item) + " ";
            return out + "]";
        }
        case ovtest::Json::kObject: {
            std::string out = "{";
            // Members are written in the order of the parsed JSON, as "key:value". The expected
            // texts of the link test rely on that order.
            for (const auto& member : json.members) out += member.first + ":" + GrWCJson(member.second) + " ";
            return out + "}";
        }
        default:
            return govfixture::JsonText(json);
    }
}

}  // namespace

class GrReportWriteCycleTest : public grtest::PDFReportTest {
protected:
    // The checked document is kept open and also saved. The open one is the source of an ordinary
    // run, the file serves the run from a path, and its name "checked.pdf" appears in the footers
    // and links.
    void SetUp() override {
        PDFReportTest::SetUp();
        fReport.Open();
        fChecked.reset(MakeDocument(6));
        fCheckedPath = fDir.File("checked.pdf");
        fChecked->GetGADoc().Save(GADocSaveParams(0, GPathName(fCheckedPath.c_str()), 0, 0));
    }
    void TearDown() override {
        // The help address template is process-wide. It is replaced here, which also happens after
        // a test that ended at a failed ASSERT, so that one test's address does not reach the next
        // test.
        SwapHelpURLTemplate(GString());
        if (fReport.IsValid()) fReport.Close();
        fReport = GADoc();
        fChecked.reset();
        PDFReportTest::TearDown();
    }

    // A fresh report document for another run in the same test.
    void SetUpReport() {
        // A run writes its pages into fReport, so a second run needs a new document to start
        // without the pages of the first. The old one is closed before its handle is dropped.
        if (fReport.IsValid()) fReport.Close();
        fReport = GADoc();
        fReport.Open();
    }

    // The hits stay for all reports of a test. A test that writes several reports adds them once,
    // before its loop.
    void Add(const std::vector<GrWCHit>& hits) { fHits.insert(fHits.end(), hits.begin(), hits.end()); }

    // Twelve pages of one path each: 8 x 8 small icons, 16 x 16 big ones.
    std::string IconFile(const std::string& name) {
        // Object n is element n - 1 of this list. The page tree is object 2 and stays empty until
        // the loop has gathered the kids.
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
        std::string kids;
        for (int32_t i = 0; i < 12; ++i) {
            // Each icon takes two objects, the page and its content: icon 0 has 3 and 4, icon 11
            // has 25 and 26.
            const int32_t page = 3 + 2 * i;
            // The first seven keys of kGrWCIconKeys name the small icons and the other five the
            // big ones, so this limit and the order of the keys must change together.
            const int side = i < 7 ? 8 : 16;
            kids += std::to_string(page) + " 0 R ";
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] /Resources << >> /Contents " +
                              std::to_string(page + 1) + " 0 R >>");
            objects.push_back(govfixture::Stream("", "0 0 " + std::to_string(side) + " " + std::to_string(side) +
                                                         " re f"));
        }
        objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 12 >>";
        const std::string path = fDir.File(name);
        govfixture::WriteFile(path, govfixture::PdfOfObjects(objects));
        return path;
    }

    // Writes a layout file and, if icons are wanted, the icon file beside it. The icon file is
    // named in the layout without a folder, so both have to stay in the same directory.
    std::string Layout(const std::string& name, const std::vector<GrWCEntry>& entries, bool icons = true) {
        const std::string path = fDir.File(name);
        GPrefFileModule module(GPathName(path.c_str()), GUnicodeEncoding::Instance());
        module.Set(GBuffer("WayholdReport"), GBuffer("ReportLayoutVersion"), GString("1"));
        if (icons) {
            module.Set(GBuffer("WayholdReportPDFTemplates"), GBuffer("IconTemplatesPath"), GString("icons.pdf"));
            IconFile("icons.pdf");
            // Gives each icon key its own page, counted from 1: the key at index 0 gets page 1.
            for (int32_t i = 0; i < 12; ++i)
                module.Set(GBuffer("WayholdReportPDFTemplates"), GBuffer(kGrWCIconKeys[i]),
                           GString(std::to_string(i + 1).c_str()));
        }
        for (const GrWCEntry& entry : entries)
            module.Set(GBuffer(entry.group), GBuffer(entry.key), GString(entry.value.c_str()));
        module.Save();
        return path;
    }

    // The report of the checked document (or of its path alone), saved.
    std::string Write(const std::string& layout, bool fromPath = false) {
        // The file name is the same for each report, so a second Write in a test replaces the
        // first. Results have to be read before the next call.
        const std::string path = fDir.File("report.pdf");
        {
            // The block ends the generator's life before the document is saved, so nothing of the
            // run is still open on fReport at that point.
            std::unique_ptr<GrWCGenerator> generator;
            if (fromPath)
                generator.reset(new GrWCGenerator(fHolder.get(), GPathName(fCheckedPath.c_str()), fReport,
                                                  GPathName(layout.c_str()), fHits));
            else
                generator.reset(new GrWCGenerator(fHolder.get(), fChecked->GetGADoc(), fReport,
                                                  GPathName(layout.c_str()), fHits));
            // Set before the run although the file is saved later: the links name the checked file
            // relative to the report's place, which gives "checked.pdf" for two files in one
            // folder.
            generator->SetReportPath(GPathName(path.c_str()));
            generator->Run();
        }
        fReport.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        // Each report is also checked for its structure when qpdf is there. A failure is reported
        // but does not stop the test.
        if (ovtest::HaveTool("qpdf")) {
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, out), 0) << out;
        }
        return path;
    }

    // Page 0 means the whole report, other numbers one page counted from 1. With -layout,
    // pdftotext keeps the texts of a table row on one line.
    static std::string PageText(const std::string& path, int page = 0) {
        std::vector<std::string> args = {"pdftotext", "-layout"};
        if (page > 0) args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
        args.insert(args.end(), {path, "-"});
        std::string out;
        ovtest::RunToolCapture(args, out);
        return out;
    }
    static int PageCount(const std::string& path) {
        GODocument document{GPathName(path.c_str())};
        return document.GetPageCount();
    }
    // The positions of the texts in the text, npos for a missing one.
    static std::vector<size_t> Positions(const std::string& text, const std::vector<std::string>& parts) {
        // Finds the first place of each text on its own, not after the one before. A text used for
        // an order check must not occur earlier in the report in another role.
        std::vector<size_t> at;
        for (const std::string& part : parts) at.push_back(text.find(part));
        return at;
    }
    // Every annotation of the report as "page: subtype rect action".
    static std::vector<std::string> Annotations(const std::string& path) {
        std::vector<std::string> out;
        const ovtest::Json json = govfixture::QpdfJson(path);
        const ovtest::Json& pages = json.At("pages");
        for (size_t p = 0; p < pages.items.size(); ++p) {
            // A page entry of qpdf's JSON holds a reference, which is looked up before the
            // dictionary can be read.
            const ovtest::Json* page = govfixture::QpdfObject(json, pages.items[p].At("object").text);
            // The array may be direct or a reference, so it is resolved first. Pages without
            // annotations are left out, and the number written in front stays the page index
            // counted from 0.
            const ovtest::Json* annots = page ? govfixture::QpdfResolve(json, page->Find("/Annots")) : nullptr;
            if (!annots) continue;
            for (const ovtest::Json& ref : annots->items) {
                const ovtest::Json* annot = govfixture::QpdfResolve(json, &ref);
                out.push_back(std::to_string(p) + ": " + govfixture::JsonText(annot->At("/Subtype")) + " " +
                              govfixture::JsonText(annot->At("/Rect")) + " " +
                              GrWCJson(*govfixture::QpdfResolve(json, annot->Find("/A"))));
            }
        }
        return out;
    }
    static std::vector<std::string> Outlines(const std::string& path) {
        std::vector<std::string> out;
        const ovtest::Json json = govfixture::QpdfJson(path);
        // Lists the top level of the bookmarks, each as its title followed by the destination
        // array.
        for (const ovtest::Json& outline : json.At("outlines").items)
            out.push_back(outline.At("title").text + " " + govfixture::JsonText(outline.At("dest")));
        return out;
    }

    // Receives the pages of a run. Write saves it but leaves it open; TearDown or SetUpReport
    // closes it.
    GADoc fReport;
    std::vector<GrWCHit> fHits;
    std::unique_ptr<GODocument> fChecked;
    std::string fCheckedPath;
};

// The sections in the report's order with their headings: one "Critical
// failures" for failures and level-3 anticipated failures, errors with their
// pages and the document, sign-offs under "Warnings" with the option off, no
// level-4 anticipated failure; the footer on every page.
TEST_F(GrReportWriteCycleTest, TheSectionsComeInOrderUnderTheirHeadings) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    // The first two hits give the pages 1-3 and 5 of the errors heading and the third, without
    // pages, its "general document properties". Anticipated failures are placed by their level:
    // enforce under the critical ones, caution under the non-critical ones, and level 4 nowhere.
    Add({{GrReportCategory::kCheck, GrWarningLevel::kEnforce, {0, 1, 2}, "Error on pages"},
         {GrReportCategory::kCheck, GrWarningLevel::kEnforce, {4}, "Error on page five"},
         {GrReportCategory::kCheck, GrWarningLevel::kEnforce, {}, "Error of the document"},
         {GrReportCategory::kCheck, GrWarningLevel::kCaution, {1}, "Warning here"},
         {GrReportCategory::kFailure, GrWarningLevel::kEnforce, {}, "Failure proper"},
         {GrReportCategory::kAnticipatedFailure, GrWarningLevel::kEnforce, {}, "Anticipated critical"},
         {GrReportCategory::kAnticipatedFailure, GrWarningLevel::kCaution, {}, "Anticipated minor"},
         {GrReportCategory::kAnticipatedFailure, 4, {}, "Anticipated hidden"},
         {GrReportCategory::kSignOff, GrWarningLevel::kCaution, {}, "Signed away"},
         {GrReportCategory::kFix, 1, {}, "Fixed thing"}});
    // Two different fonts are set for body and titles, so that finding both in the file shows that
    // the layout's names are used.
    const std::string report = Write(Layout("sections.prefs", {{"WayholdReportBody", "FontName", "Courier"},
                                                               {"WayholdReportChapterTitles", "FontName", "Times-Bold"}}));
    const std::string text = PageText(report);
    if (ovtest::HaveTool("pdffonts")) {
        std::string fonts;
        EXPECT_EQ(ovtest::RunToolCapture({"pdffonts", report}, fonts), 0);
        for (const char* font : {"Courier", "Times-Bold"}) EXPECT_NE(fonts.find(font), std::string::npos) << fonts;
    }
    // Draws the first page at a low resolution just to see that poppler gets through it. The
    // picture is not compared.
    if (ovtest::HaveTool("pdftoppm")) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "60", "-f", "1", "-l", "1", "-png", report,
                                          fDir.File("page")},
                                         out),
                  0)
            << out;
    }
    const std::vector<std::string> order = {"Vudurudiz Report",
                                            "Critical failures",
                                            "Failure proper",
                                            "Anticipated critical",
                                            "Errors were found on pages 1-3,5 and in general document properties",
                                            "Error of the document",
                                            "Non-critical failures",
                                            "Anticipated minor",
                                            "Warnings",
                                            "Warning here",
                                            "Signed away",
                                            "Fixes",
                                            "Fixed thing"};
    const std::vector<size_t> at = Positions(text, order);
    // All texts must be there before their order is compared. A missing one has position npos, the
    // largest value, and at the end of the list it would pass as being in order.
    for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << order[i] << "\n" << text;
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << order[i];
    // These two are held only between the errors heading, at[4], and the next section, at[6].
    // Their order against the document's error is left open.
    for (const char* error : {"Error on pages", "Error on page five"}) {
        EXPECT_GT(text.find(error), at[4]) << error;
        EXPECT_LT(text.find(error), at[6]) << error;
    }
    // Searching from one past the first heading finds a second one. "Non-critical failures" does
    // not match because of its small c.
    EXPECT_EQ(text.find("Critical failures", at[1] + 1), std::string::npos);
    EXPECT_EQ(text.find("Warnings", at[8] + 1), std::string::npos);
    EXPECT_EQ(text.find("Anticipated hidden"), std::string::npos);
    // Neither the sign-off category nor a name for the footer is set in this layout, so both texts
    // must be absent.
    EXPECT_EQ(text.find("Signed off items"), std::string::npos);
    EXPECT_EQ(text.find("Generated for:"), std::string::npos);
    for (int page = 1; page <= PageCount(report); ++page) {
        const std::string one = PageText(report, page);
        EXPECT_NE(one.find("Report for checked.pdf"), std::string::npos) << page;
        EXPECT_NE(one.find("Report generated by Ostrix Vudurudiz 12"), std::string::npos) << page;
    }
}

// With the sign-off category on, sign-offs have their own heading; the
// single error page is named as one page.
TEST_F(GrReportWriteCycleTest, SignOffsGetTheirOwnSectionWithTheOptionOn) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    Add({{GrReportCategory::kCheck, GrWarningLevel::kEnforce, {3}, "Error on four"},
         {GrReportCategory::kSignOff, GrWarningLevel::kCaution, {}, "Signed away"}});
    const std::string text =
        PageText(Write(Layout("signoff.prefs", {{"WayholdReportVudurudizChapter", "UseSignOffCategory", "true"},
                                                {"WayholdReportFooterPersonal", "GeneratedForName", "Ada"}})));
    const std::vector<size_t> at =
        Positions(text, {"Errors were found on page 4", "Error on four", "Signed off items", "Signed away"});
    for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << text;
    for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]);
    // The sign-off was the only possible source of a warnings heading here, so the heading must be
    // gone with it.
    EXPECT_EQ(text.find("Warnings"), std::string::npos);
    EXPECT_NE(text.find("Generated for:"), std::string::npos);
    EXPECT_NE(text.find("Ada"), std::string::npos);
}

// A run without findings says so in the preflight chapter.
TEST_F(GrReportWriteCycleTest, AnEmptyRunSaysNothingWasFound) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    const std::string report = Write(Layout("empty.prefs", {}, false));
    const std::string text = PageText(report);
    EXPECT_NE(text.find("No errors or warnings were found. No fixes were required."), std::string::npos) << text;
    // With no findings, no chapter besides the first one may add a page.
    EXPECT_EQ(PageCount(report), 1);
}

// Every link shares its rectangle with its private twin; the item on pages
// 3 and 5 opens page index 2 of the file named relative to the report; one
// bookmark per chapter, to the top of its page.
TEST_F(GrReportWriteCycleTest, ObjectLinksAndTheirPrivateTwinsShareTheIconsBox) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // Both hits name the same check, but only the first has pages to open. One link and its twin
    // are therefore all the annotations expected, and of the pages 3 and 5 the link takes the
    // first.
    Add({{GrReportCategory::kCheck, GrWarningLevel::kEnforce, {2, 4}, "Twice found", 3126},
         {GrReportCategory::kCheck, GrWarningLevel::kEnforce, {}, "Document only", 3126}});
    // Help links are switched off because the hits carry an action ID, and their annotations would
    // be counted with the object links.
    const std::string report = Write(Layout("links.prefs", {{"WayholdReport", "IncludeWebHelpLinks", "false"}}));
    const std::vector<std::string> annots = Annotations(report);
    ASSERT_EQ(annots.size(), 2u) << ::testing::PrintToString(annots);
    const std::string& link = annots[0];
    const std::string& twin = annots[1];
    // Position 0 makes this a test of the beginning: first page, subtype, then the rectangle.
    EXPECT_EQ(link.find("0: /Link ["), 0u) << link;
    EXPECT_EQ(twin.find("0: /Wayhold7 ["), 0u) << twin;
    const auto rect = [](const std::string& a) { return a.substr(a.find('['), a.find(']') - a.find('[') + 1); };
    EXPECT_EQ(rect(link), rect(twin));
    // The icon is 8 points wide, placed at the start of column 0.
    EXPECT_EQ(rect(link).find("[40 "), 0u) << rect(link);
    // A destination in another file gives its page as an index from 0, so 2 is the third page.
    EXPECT_NE(link.find("/D:[2 /Fit ]"), std::string::npos) << link;
    EXPECT_NE(link.find("/S:/GoToR"), std::string::npos) << link;
    // qpdf's JSON marks text strings with "u:", so the stored name is plain "checked.pdf", under
    // both keys.
    EXPECT_NE(link.find("/F:{/F:u:checked.pdf /Type:/Filespec /UF:u:checked.pdf }"), std::string::npos) << link;
    EXPECT_NE(link.find("/NewWindow:true"), std::string::npos) << link;
    EXPECT_NE(twin.find("/ZQRN:ActionID:3126"), std::string::npos) << twin;
    // Only the presence of the configuration's ID is checked, since its value is given out by the
    // store.
    EXPECT_NE(twin.find("/ZQRN:ConfigID:"), std::string::npos) << twin;
    const std::vector<std::string> outlines = Outlines(report);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].find("Vudurudiz Report [") , 0u) << outlines[0];
    // 841.89 is the height of an A4 page and so its upper edge. The null keeps the reader's zoom.
    EXPECT_NE(outlines[0].find(" /XYZ 0 841.89 null ]"), std::string::npos) << outlines[0];
}

// A report from a file path and a layout without icon file make no object
// links; help links follow the process-wide template with the check's
// name and the language, and a help address without host makes none.
TEST_F(GrReportWriteCycleTest, LinksNeedTheirIconTheSourceDocumentAndAHost) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    Add({{GrReportCategory::kCheck, GrWarningLevel::kEnforce, {1}, "Font missing", 3126}});
    // The fields are the layout's name, whether it has icons, whether the run starts from a path,
    // the help template and the subtypes expected in order.
    const std::vector<std::tuple<const char*, bool, bool, const char*, std::vector<std::string>>> cases = {
        {"path.prefs", true, true, "", {}},
        {"noicons.prefs", false, false, "", {}},
        {"nohost.prefs", true, true, "/livehelp?param=%1", {}},
        {"help.prefs", true, true, "https://help.example/h?param=%1&language=%2",
         {"/Link", "/ZQRN:ReportHelp"}},
    };
    for (const auto& c : cases) {
        SetUpReport();
        // Has to come before Write, because the links are made during the run.
        SwapHelpURLTemplate(GString(std::get<3>(c)));
        const std::string report = Write(Layout(std::get<0>(c), {}, std::get<1>(c)), std::get<2>(c));
        std::vector<std::string> subtypes;
        for (const std::string& a : Annotations(report)) {
            // The subtype starts after the three characters "0: " and ends at the next blank. This
            // counts on a page index of one digit.
            subtypes.push_back(a.substr(3, a.find(' ', 3) - 3));
            if (subtypes.back() == "/Link") {
                // %1 has become the name belonging to action ID 3126 and %2 the language.
                EXPECT_NE(a.find("/URI:u:https://help.example/h?param=CheckFontByName&language=enUS"), std::string::npos)
                    << a;
            }
            if (subtypes.back() == "/ZQRN:ReportHelp") {
                EXPECT_NE(a.find("/ZQRN:ActionID:/CheckFontByName"), std::string::npos) << a;
            }
        }
        EXPECT_EQ(subtypes, std::get<4>(c)) << std::get<0>(c);
    }
}

// The template page: page 0 and a page beyond the template give blank A4
// pages; a template page's indirect "Annots" is not shared by the pages.
TEST_F(GrReportWriteCycleTest, PageTemplatesFallBackToBlankA4AndKeepAnnotationsPerPage) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // Eighty findings are enough to fill more than one page, which the check for shared
    // annotations needs.
    std::vector<GrWCHit> many;
    for (int32_t i = 0; i < 80; ++i)
        many.push_back({GrReportCategory::kCheck, GrWarningLevel::kEnforce, {1}, "Finding " + std::to_string(i)});
    Add(many);
    const std::string templ = fDir.File("template.pdf");
    // Object 5 is an empty array to which the page refers. A report page that copied the reference
    // as it stands would share the array with the other pages.
    govfixture::WriteFile(templ, govfixture::PdfOfObjects(
                                     {"<< /Type /Catalog /Pages 2 0 R >>", govfixture::kPagesObject,
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 500 700] /Resources << >> "
                                      "/Contents 4 0 R /Annots 5 0 R >>",
                                      govfixture::Stream("", "0 0 1 RG 10 10 480 680 re S"), "[]"}));
    // The template has one page, so "0" lies before it, "2" beyond it, and "1" is the one that can
    // be used.
    for (const char* page : {"0", "2", "1"}) {
        SetUpReport();
        const std::string report =
            Write(Layout(std::string("template") + page + ".prefs",
                         {{"WayholdReportPDFTemplates", "PageTemplatePath", "template.pdf"},
                          {"WayholdReportPDFTemplates", "PageTemplatePage", page}}));
        const ovtest::Json json = govfixture::QpdfJson(report);
        const ovtest::Json& pages = json.At("pages");
        ASSERT_GE(pages.items.size(), 2u) << page;
        std::vector<std::string> annots;
        for (const ovtest::Json& p : pages.items) {
            const ovtest::Json* dict = govfixture::QpdfObject(json, p.At("object").text);
            const std::string box = govfixture::JsonText(*govfixture::QpdfResolve(json, dict->Find("/MediaBox")));
            EXPECT_EQ(box, std::string(page) == "1" ? "[0 0 500 700 ]" : "[0 0 595.28 841.89 ]") << page;
            // The value is taken unresolved, so an indirect array shows as its reference and two
            // pages using the same one give the same text.
            if (const ovtest::Json* a = dict->Find("/Annots")) annots.push_back(govfixture::JsonText(*a));
        }
        std::vector<std::string> unique = annots;
        std::sort(unique.begin(), unique.end());
        // Sorting brings equal texts together, and std::unique returns the end only if there were
        // none.
        EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << page;
    }
}

// A colour item opens the colour chapter after the preflight chapter: its
// title and bookmark, the table header and the colour space's rows.
TEST_F(GrReportWriteCycleTest, ColourItemsAreWrittenInTheColourChapter) {
    if (!ovtest::HaveTool("pdftotext") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "poppler or qpdf missing";
    // The error gives the first chapter something to list, so the colour chapter's place after it
    // can be seen.
    Add({{GrReportCategory::kCheck, GrWarningLevel::kEnforce, {}, "Error of the document"},
         {GrReportCategory::kColorInfo, 1, {1}, "Colour found"}});
    const std::string report = Write(Layout("colour.prefs", {}));
    const std::string text = PageText(report);
    const std::vector<size_t> at =
        Positions(text, {"Vudurudiz Report", "Error of the document", "Color Information", "Item", "Value",
                         "Color Space"});
    for (size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << text;
    // Order is compared for the first three texts only. The words of the table are too common for
    // their first place to say much, so they just have to occur.
    for (size_t i = 1; i < 3; ++i) EXPECT_LT(at[i - 1], at[i]);
    const std::vector<std::string> outlines = Outlines(report);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[1].find("Color Information ["), 0u) << outlines[1];
    // The colour chapter starts a page of its own, although the first chapter leaves room.
    EXPECT_EQ(PageCount(report), 2);
}
