// The resources the build made with the engine: the icons read by qpdf,
// poppler and the engine, the layout as the report tools take it, the
// profile as the profile layer reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <dirent.h>
#include <vector>

#include "GBuffer.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GPrefFileModule.h"
#include "GRectBase.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GmProfile.h"
#include "GmProfileFile.h"
#include "GmComplianceBuilders.h"
#include "GmInformationBuilder.h"
#include "GmProfileVisitorBuilder.h"
#include "GmRunTableDump.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GException.h"
#include "GRangeSet.h"
#include "GrAnnotatedReportSettings.h"
#include "GrReportLayout.h"
#include "GrReportToolManager.h"
#include "LibraryResources.h"
#include "LibraryResourcesTestSupport.h"
#include "OvTestSupport.h"

namespace {

using ortest::PathOf;
using ortest::Text;

class LibraryResourcesTest : public ::testing::Test {
protected:
    static std::string Templates() { return std::string(OV_RESOURCES_DIR) + "/" + kOrReportTemplateFolder; }

    LibraryResourcesEngine fEngine;
};

// Twelve pages, sound by qpdf, drawn by poppler; each page's first element
// is the icon of its size, inside its page: five big section icons, then seven small ones.
TEST_F(LibraryResourcesTest, TheIconsAreTwelveDrawnPages) {
    const std::string icons = Templates() + "/" + kOrIconFileName;
    if (ovtest::HaveTool("qpdf")) {
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", icons}, out), 0) << out;
    }
    if (ovtest::HaveTool("pdftoppm")) {
        ovtest::ScratchDir dir;
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftoppm", "-r", "72", icons, dir.File("page")}, out), 0) << out;
    }
    GODocument document(PathOf(icons));
    ASSERT_EQ(document.GetPageCount(), 12);
    for (int32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        GSharedObject<GOPage> page = document.GetPage(i);
        GOContent* content = page->GetContent();
        ASSERT_TRUE(content);
        ASSERT_EQ(content->GetCount(), 1);
        auto* element = dynamic_cast<GOElement*>(content->GetAt(0));
        ASSERT_TRUE(element);
        GRectBase<double> box;
        element->GetBoundingBox(box);
        const double side = i < 5 ? 20 : 10;
        EXPECT_GE(box.left, -0.01);
        EXPECT_GE(box.bottom, -0.01);
        EXPECT_LE(box.right, side + 0.01);
        EXPECT_LE(box.top, side + 0.01);
        EXPECT_GE(std::max(box.right - box.left, box.top - box.bottom), 0.8 * side);
    }
}

// The layout is a PDF report layout that takes every icon from its page of
// the icon file beside it and holds the layout's defaults.
TEST_F(LibraryResourcesTest, TheLayoutNamesItsIcons) {
    const std::string path = Templates() + "/" + kOrReportTemplateName;
    GString name;
    ASSERT_TRUE(GrReportToolManager::IsPDFReportLayoutFile(PathOf(path), name));
    EXPECT_EQ(Text(name), "Library default");
    GrReportLayout layout(new GPrefFileModule(PathOf(path), GUnicodeEncoding::Instance()), true);
    EXPECT_EQ(Text(layout.GetIconTemplatesPath().GetString()), kOrIconFileName);
    for (int32_t icon = 0; icon < GrReportLayout::kIconCount; ++icon) EXPECT_EQ(layout.GetIconPage(icon), icon + 1);
    GString value;
    EXPECT_TRUE(GrReportLayout::GetSetting(layout.GetModule(), GBuffer("WayholdReportVudurudizChapter"),
                                           GBuffer("Columns"), value));
    EXPECT_EQ(Text(value), "40 55 55 70 70 85 85 550");
}

// The annotated report's layout is one ("AnnotatedReport", version 2) and
// holds every default its settings write: loading and flushing it leaves
// its bytes as they are.
TEST_F(LibraryResourcesTest, TheAnnotatedLayoutHoldsItsDefaults) {
    const std::string path = Templates() + "/" + kOrAnnotatedTemplateName;
    GString name;
    ASSERT_TRUE(IsAnnotatedReportLayout(PathOf(path), name));
    EXPECT_EQ(Text(name), "Annotated report default");
    const std::string before = ovtest::ReadFileBytes(path);
    {
        GAutoPtr<GrAnnotatedReportSettings> settings = GrAnnotatedReportSettings::Load(PathOf(path));
        EXPECT_FALSE(settings->ViewingOnly());
        EXPECT_TRUE(settings->AddSummaryAnnotation());
        settings->Flush();
    }
    EXPECT_EQ(ovtest::ReadFileBytes(path), before);
}

// The default profile: a version-2 profile of its name, fixes off, the
// categories' checks on.
TEST_F(LibraryResourcesTest, TheDefaultProfileChecksTheBuiltCategories) {
    const std::string path = std::string(OV_RESOURCES_DIR) + "/DefaultPDFProfiles/" + kOrDefaultProfileFile;
    GmProfileFile file(PathOf(path), false);
    ASSERT_TRUE(file.IsValid());
    GmProfile& profile = *file.GetProfile();
    GString name;
    profile.GetName(name);
    EXPECT_EQ(Text(name), kOrDefaultProfileName);
    int32_t major = 0, minor = 0;
    profile.GetVersion(major, minor);
    EXPECT_EQ(major, 2);
    for (int32_t key : {GmProfileBuild::kKeyDisableFixes, 1002, 1000, 1001, 1025, 1026, 1030}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(profile.GetSetting(key).ToInt(), 1);
    }
}

// Every shipped profile: its file holds a version-2 profile of its name and
// description whose run the interpreter builds completely. A standard's
// run is its compliance run (the report context of its level or version)
// with every check at the error level (3), no fix and no version-key fix,
// and the six information chapters; the default profile's checks are
// warnings (2) but those of repair and of refused printing or editing.
TEST_F(LibraryResourcesTest, EveryShippedProfileBuildsItsRun) {
    size_t count = 0;
    const OrShippedProfile* shipped = ShippedProfiles(count);
    ASSERT_EQ(count, 9u);
    std::set<std::string> names, files;
    const struct {
        const char* name;
        bool pdfa;
        int32_t value;
    } standards[] = {{"PDF/A-1a", true, 0},       {"PDF/A-1b", true, 1},     {"PDF/A-2a", true, 2},
                     {"PDF/A-2b", true, 3},       {"PDF/A-2u", true, 4},     {"PDF/X-1a:2001", false, 0},
                     {"PDF/X-3:2002", false, 1},  {"PDF/X-4", false, 4}};
    EXPECT_EQ(std::string(shipped[0].name), kOrDefaultProfileName);
    for (size_t i = 0; i < count; ++i) {
        const OrShippedProfile& entry = shipped[i];
        SCOPED_TRACE(entry.name);
        names.insert(entry.name);
        files.insert(entry.file);
        EXPECT_EQ(FindShippedProfile(entry.name), &entry);
        EXPECT_EQ(std::strpbrk(entry.file, "/:"), nullptr);
        EXPECT_GT(std::strlen(entry.description), 10u);
        const std::string path = std::string(OV_RESOURCES_DIR) + "/" + kOrProfileFolder + "/" + entry.file;
        GmProfileFile file(PathOf(path), false);
        ASSERT_TRUE(file.IsValid());
        GmProfile& profile = *file.GetProfile();
        GString text;
        profile.GetName(text);
        EXPECT_EQ(Text(text), entry.name);
        profile.GetDescription(text);
        EXPECT_EQ(Text(text), entry.description);
        int32_t major = 0, minor = 0;
        profile.GetVersion(major, minor);
        EXPECT_EQ(major, 2);
        EXPECT_EQ(profile.GetSetting(GmProfileBuild::kKeyDisableFixes).ToInt(), 1);
        GOVTable table;
        ASSERT_EQ(GmProfileVisitorBuilder(table, &profile), kGmBuildComplete);
        EXPECT_TRUE(GmBuildInformationVisitors(table, &profile, GRangeSet()));
        const std::string dump = GmDumpRunTable(table);
        int32_t checks = 0;
        for (int32_t v = 0; v < table.Count(); ++v) {
            const GOVisitorBase& visitor = *table.GetVisitors()[v];
            EXPECT_NE(visitor.GetCategory(), 2) << GmDumpVisitor(visitor);
            if (visitor.GetCategory() != 3) continue;
            ++checks;
            int32_t level = 3;
            if (i == 0) {
                const std::string line = GmDumpVisitor(visitor);
                const bool stops = line.rfind("GOVCheckDocumentFlags 1161 ", 0) == 0 ||
                                   line.rfind("GOVCheckDocPermissions ", 0) == 0;
                level = stops ? 3 : 2;
            }
            EXPECT_EQ(visitor.GetLevel(), level) << GmDumpVisitor(visitor);
        }
        EXPECT_GT(checks, 5) << dump;
        EXPECT_EQ(dump.find("GOVChangePDFAVersionKey"), std::string::npos) << dump;
        EXPECT_EQ(dump.find("GOVChangePDFXVersionKey"), std::string::npos) << dump;
        if (i == 0) continue;
        const auto* standard = &standards[i - 1];
        ASSERT_EQ(std::string(standard->name), entry.name);
        const int32_t context = standard->pdfa ? GmCompliance::PDFAContextMessage(standard->value)
                                               : GmCompliance::PDFXContextMessage(standard->value);
        EXPECT_NE(dump.find(" (" + std::to_string(context) + ") "), std::string::npos) << dump;
        for (const char* chapter : {"GOVInformFonts", "GOVInformColors", "GOVInformImages", "GOVInformOPI",
                                    "GOVInformPageBoxes", "GOVInformOutputIntent"})
            EXPECT_NE(dump.find(chapter), std::string::npos) << chapter;
    }
    EXPECT_EQ(names.size(), count);
    EXPECT_EQ(files.size(), count);
}

// A profile whose run the interpreter cannot build completely (a data
// format it does not know) is not written: the writer throws and leaves
// neither the profile nor its part file. A sound one leaves its file alone.
TEST_F(LibraryResourcesTest, AProfileThatDoesNotBuildIsNotWritten) {
    ovtest::ScratchDir dir;
    EXPECT_THROW(WriteProfile(PathOf(dir.File("bad.qvp")), "Bad", "A data format of no kind",
                              {{GmProfileBuild::kKeyDisableFixes, 1}, {1000, 1}, {3008, 1}, {3009, 5}}),
                 GException);
    struct stat st;
    EXPECT_NE(stat(dir.File("bad.qvp").c_str(), &st), 0);
    EXPECT_NE(stat(dir.File(".bad.qvp.part").c_str(), &st), 0);
    WriteProfile(PathOf(dir.File("good.qvp")), "Good", "Binary data",
                 {{GmProfileBuild::kKeyDisableFixes, 1}, {1000, 1}, {3008, 1}, {3009, 1}});
    EXPECT_EQ(stat(dir.File("good.qvp").c_str(), &st), 0);
    EXPECT_NE(stat(dir.File(".good.qvp.part").c_str(), &st), 0);
}

// The maker ends with a failure, which fails the build step, when it
// cannot make the resource folder.
TEST_F(LibraryResourcesTest, TheMakerFailsWhenItCannotWrite) {
    ovtest::ScratchDir dir;
    std::ofstream(dir.File("file")) << "not a folder";
    EXPECT_NE(ovtest::RunTool({OV_MAKE_RESOURCES_TOOL, dir.File("file/Resources"), OV_CMYK_PROFILE}), 0);
}

// Every file and folder under the folder with its permission bits, the
// folder itself first.
void CollectModes(const std::string& path, std::vector<std::pair<std::string, mode_t>>& out) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    out.emplace_back(path, st.st_mode);
    if (!S_ISDIR(st.st_mode)) return;
    DIR* dir = opendir(path.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    closedir(dir);
    for (const std::string& name : names) CollectModes(path + "/" + name, out);
}

bool IsSigningKey(const std::string& path) {
    const std::string suffix = ".p12";
    return path.find("/Signatures/") != std::string::npos && path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The resources are shipped to every user of the build: the maker leaves
// its files 0644 and its folders 0755 even under a private umask, and
// nothing in the assembled resource folder is closed to others.
TEST_F(LibraryResourcesTest, TheResourcesAreReadableByEveryone) {
    ovtest::ScratchDir dir;
    const mode_t old = umask(077);
    const int status = ovtest::RunTool({OV_MAKE_RESOURCES_TOOL, dir.File("Resources"), OV_CMYK_PROFILE});
    umask(old);
    ASSERT_EQ(status, 0);
    std::vector<std::pair<std::string, mode_t>> made;
    CollectModes(dir.File("Resources"), made);
    EXPECT_GE(made.size(), 12u);
    for (const auto& item : made)
        EXPECT_EQ(item.second & 07777, S_ISDIR(item.second) ? 0755u : 0644u) << item.first;

    std::vector<std::pair<std::string, mode_t>> shipped;
    CollectModes(OV_RESOURCES_DIR, shipped);
    EXPECT_GE(shipped.size(), made.size());
    for (const auto& item : shipped) {
        // The signing keys the build makes are private keys: readable by
        // their owner only, whatever else is shipped open.
        if (IsSigningKey(item.first)) {
            EXPECT_EQ(item.second & 0077, 0u) << item.first;
            EXPECT_EQ(item.second & 0400, 0400u) << item.first;
            continue;
        }
        const mode_t wanted = S_ISDIR(item.second) ? 0555 : 0444;
        EXPECT_EQ(item.second & wanted, wanted) << item.first;
    }
}

}  // namespace
