// Preflight reports as documents: corpus files preflighted through the
// engine library give report documents with the pages pdfinfo counts in the
// report the library writes, named by the report prefix and the file's name,
// without a file of their own and unmodified; the temporary report file is
// gone; missing inputs give null.
#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>

#include "Document.h"
#include "DocumentLayer.h"
#include "GAutoPtr.h"
#include "GODocument.h"
#include "GPrConfig.h"
#include "GPrCreateReportDocumentV2.h"
#include "GPrInterface.h"
#include "GPrLibraryStartup.h"
#include "GPrProcessInfo.h"
#include "GrRDBHolder.h"
#include "LayerTestHome.h"
#include "ReportDocuments.h"
#include "Uni16Conversions.h"

using namespace KvelDoc;
using namespace kveldoc_layer_test;

namespace report_documents_test {

// The value ends in a blank because the prefix is joined to the file name as it stands: "Report of
// " and "file.pdf" give "Report of file.pdf".
const char kPrefixTable[] = "\"Cert/Docu/REPORT PREFIX\" = \"Report of \";\n";

// Takes the path as UTF-8 and reads it through c_str, so it ends at the first zero byte.
GPathName EnginePath(const std::string& path) {
    GPathName out;
    out.SetFromPlatform(GString(path.c_str(), GUTF8Encoding::Instance()));
    return out;
}

// Gives -1 when the tool fails or prints no page line, so a caller has to rule that out before
// comparing counts. The search text begins with a line break, so "Pages:" in the middle of another
// line, such as a title, does not match. It is seven characters long, hence the 7 that steps past
// the colon; atoi then skips the blanks before the number.
int PdfinfoPages(const std::string& path) {
    std::string out;
    if (ovtest::RunToolCapture({"pdfinfo", path}, out) != 0) return -1;
    const size_t at = out.find("\nPages:");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
}

std::string Utf8(const KvelSys::Core::uni16string& text) { return KvelSys::Core::Uni16ToUtf8String(text); }

// Files under the folder whose names start with the text.
std::string FilesNamed(const std::string& folder, const std::string& start) {
    std::string listing;
    // The start goes into find's name pattern, so wildcard characters in it would act as such.
    // With no match the listing is empty, which is what the tests compare with.
    ovtest::RunToolCapture({"find", folder, "-type", "f", "-name", start + "*"}, listing);
    return listing;
}

// Runs each test with a home of its own, a started document layer and one profile in the active
// configuration. Preflight and WriteReport both lean on that configuration, so neither works
// before SetUp has passed.
class ReportDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home is made before the layer and dropped after it, so its folders and texts are
        // there for as long as the layer runs.
        fHome.reset(new LayerTestHome(kPrefixTable));
        CaptureErrorStream([this] { fLayer.reset(new DocumentLayer); });
        // A fatal failure here keeps the test body from running, but TearDown still runs, which is
        // why it asks for the configuration again instead of taking it for granted.
        ASSERT_NE(GetLibraryInterface(), nullptr);
        ASSERT_NE(GetActiveConfig(), nullptr);
        ASSERT_TRUE(GetActiveConfig()->SetProfileFile(
            EnginePath(std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/Document checks.qvp")));
    }
    void TearDown() override {
        if (GPrConfig* config = GetActiveConfig()) config->ClearRun();
        // The layer has to go before the home, the reverse of SetUp.
        CaptureErrorStream([this] { fLayer.reset(); });
        fHome.reset();
    }
    // The store of a preflight of the document's engine document.
    GAutoPtr<GrRDBHolder> Preflight(Document& document) {
        // The profile is not passed along: it is the one SetUp put into the active configuration.
        // The result of Process is not looked at, so callers assert that the store is not null.
        // The store leaves the info and belongs to the caller.
        GPrProcessInfo info;
        info.SetDocument(document.GetEngineDocument());
        GetLibraryInterface()->Process(info);
        return info.TakeReportStore();
    }
    // The report the library writes of the store, as ovpreflight writes it.
    std::string WriteReport(GrRDBHolder* store, GODocument* engine, const std::string& name) {
        // Returns the path whether or not a report was written. A failure shows up later, when
        // PdfinfoPages finds nothing to count and gives -1.
        const std::string path = fHome->File(name);
        GPrCreateReportDocumentV2 request;
        request.SetReportKind(GPrCreateReportDocumentV2::kKindReportGenerator);
        request.SetReportStore(store);
        request.SetDocument(engine);
        request.SetOutputPath(EnginePath(path));
        // The same profile the preflight ran with, so that report and store belong together.
        request.SetProfile(GetActiveConfig()->GetProfile());
        GetLibraryInterface()->CreateReportDocument(request);
        return path;
    }
    static OpenOptions ReadOnly() {
        OpenOptions options;
        options.flags = Document::kApplySecurity | Document::kReadOnly;
        return options;
    }

    // Declared before fLayer, so that even plain member destruction would end the layer first.
    std::unique_ptr<LayerTestHome> fHome;
    std::unique_ptr<DocumentLayer> fLayer;
};

}  // namespace report_documents_test

using namespace report_documents_test;

TEST_F(ReportDocumentsTest, APreflightedCorpusFileGivesItsReportAsADocument) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "pdfinfo missing";
    for (const char* name : {"160F-2019.pdf", "annotation-line.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        Document document(KvelSys::FileSpec(file), ReadOnly());
        // One store serves the written report and the three documents made below. It stays owned
        // here; the calls get the bare pointer.
        GAutoPtr<GrRDBHolder> store = Preflight(document);
        ASSERT_NE(store.Get(), nullptr);
        const int expected = PdfinfoPages(WriteReport(store.Get(), document.GetEngineDocument(), "expected.pdf"));
        // Stops on the -1 of a failed count, which would otherwise be compared as if it were a
        // page number.
        ASSERT_GT(expected, 0);

        std::unique_ptr<Document> report(
            CreateReportDocument(store.Get(), GetEngineDocument(document), KvelSys::FileSpec(file), u"ignored"));
        // The name argument counts only without a file: here the title comes from the file, and
        // "ignored" must not turn up in it.
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(static_cast<int>(report->GetPageCount()), expected);
        EXPECT_EQ(Utf8(report->GetTitle()), std::string("Report of ") + name);
        std::string reportPath;
        report->GetFile().GetPath(reportPath);
        // Beside the file, in its folder's own name (the corpus folder may
        // be given through "..").
        const std::string folder = std::filesystem::path(ovtest::CorpusDir()).lexically_normal().string();
        EXPECT_EQ(reportPath, folder + "/Report of " + name);
        // The report has a path and yet no file: the path says where it would go, and nothing has
        // been stored there.
        EXPECT_FALSE(report->HasFile());
        EXPECT_FALSE(report->IsModified());
        EXPECT_FALSE(report->GetModifiedFlag());
        // Every page of the report reads.
        for (auto page = report->PagesBegin(); page != report->PagesEnd(); ++page)
            EXPECT_NE((*page)->GetBox(kMediaBox), nullptr);
        // Looked up while the report is still open and after its pages were read, so the document
        // does not depend on the temporary file.
        EXPECT_EQ(FilesNamed(fHome->File("tmp"), "Report"), "");

        // A document that was never saved: named by the prefix and its name.
        std::unique_ptr<Document> unsaved(
            CreateReportDocument(store.Get(), GetEngineDocument(document), KvelSys::FileSpec(), u"Untitled 1"));
        ASSERT_NE(unsaved, nullptr);
        EXPECT_EQ(static_cast<int>(unsaved->GetPageCount()), expected);
        EXPECT_EQ(Utf8(unsaved->GetTitle()), "Report of Untitled 1");
        // An empty file specification leaves no folder to put the report in, so only the title
        // carries the name.
        EXPECT_FALSE(unsaved->GetFile().IsSet());
        EXPECT_FALSE(unsaved->HasFile());
        EXPECT_EQ(FilesNamed(fHome->File("tmp"), "Report"), "");

        // Without a translation the prefix is its key, which no file name
        // holds: the report is named, not filed.
        {
            // An empty resource folder has no table, so looking up the prefix falls back to the
            // key. The texts must be reloaded after the push, and again once this block has taken
            // the folder away.
            ovtest::ScratchDir untranslated;
            kvelsystest::PushedResources texts(untranslated.Path());
            KvelSys::Localization::ReloadPreferredLanguage();
            ASSERT_EQ(Utf8(GetReportPrefix()), "Cert/Docu/REPORT PREFIX");
            std::unique_ptr<Document> keyed(
                CreateReportDocument(store.Get(), GetEngineDocument(document), KvelSys::FileSpec(file), u"ignored"));
            ASSERT_NE(keyed, nullptr);
            // The key has no blank at its end, so the name follows it directly, as in
            // "Cert/Docu/REPORT PREFIX160F-2019.pdf".
            EXPECT_EQ(Utf8(keyed->GetTitle()), std::string("Cert/Docu/REPORT PREFIX") + name);
            EXPECT_FALSE(keyed->GetFile().IsSet());
            EXPECT_FALSE(keyed->HasFile());
        }
        KvelSys::Localization::ReloadPreferredLanguage();
        // The next file of the loop needs the translated prefix again.
        EXPECT_EQ(Utf8(GetReportPrefix()), "Report of ");

        // A plain file keeps no report of its own.
        EXPECT_EQ(GetSavedReportDatabase(document), nullptr);
    }
}

TEST_F(ReportDocumentsTest, MissingInputsGiveNull) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
    // Made from a rectangle instead of a file, so there is no engine document behind it.
    Document unbound(KvelObj::Rectangle(0, 0, 100000, 100000));
    EXPECT_EQ(GetEngineDocument(unbound), nullptr);
    EXPECT_EQ(GetSavedReportDatabase(unbound), nullptr);
    EXPECT_EQ(OpenReportDatabase(unbound, KvelSys::FileSpec(fHome->File("none.rdb"))), nullptr);
    Document document(KvelSys::FileSpec(ovtest::CorpusDir() + "/160F-2019.pdf"), ReadOnly());
    GAutoPtr<GrRDBHolder> store = Preflight(document);
    ASSERT_NE(store.Get(), nullptr);
    // This call and the next leave out one input each, first the engine document and then the
    // store, so each one alone is enough for null.
    EXPECT_EQ(CreateReportDocument(store.Get(), GetEngineDocument(unbound), KvelSys::FileSpec(), u"x"), nullptr);
    EXPECT_EQ(CreateReportDocument(nullptr, document.GetEngineDocument(), KvelSys::FileSpec(), u"x"), nullptr);
    EXPECT_EQ(MakeEngineReport(store.Get(), nullptr), nullptr);
    // The document is a real one this time, so the missing database file is the sole reason for
    // null.
    EXPECT_EQ(OpenReportDatabase(document, KvelSys::FileSpec(fHome->File("none.rdb"))), nullptr);
    // The failed attempts leave no temporary report behind either.
    EXPECT_EQ(FilesNamed(fHome->File("tmp"), "Report"), "");
}

TEST_F(ReportDocumentsTest, ReportNamesTakeThePrefixAndTheExtensionPdf) {
    const std::string folder = fHome->File("named");
    // Just the folder is made. The files of the cases never exist, so the report's name has to
    // come from the text of the path.
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const struct {
        const char* file;
        const char* report;
    } kCases[] = {
        {"file.pdf", "Report of file.pdf"},
        {"drawing.ai", "Report of drawing.pdf"},
        {"noextension", "Report of noextension.pdf"},
        {"two.dots.PDF", "Report of two.dots.pdf"},
    };
    EXPECT_EQ(Utf8(GetReportPrefix()), "Report of ");
    // What follows the last dot is replaced, whatever its case: "two.dots.PDF" keeps "two.dots"
    // and gets ".pdf". A name without a dot gets the extension added.
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.file);
        std::string path;
        MakeReportFileSpec(KvelSys::FileSpec(folder + "/" + row.file)).GetPath(path);
        EXPECT_EQ(path, folder + "/" + row.report);
    }
}
