#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ContentClasses.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "WriteOptions.h"

namespace {

using namespace KvelDoc;

// What mutool shows of an object path of the file; empty when it has none.
std::string ShownObject(const std::string& file, const std::string& path) {
    std::string out;
    if (ovtest::RunToolCapture({"mutool", "show", file, path}, out) != 0) return std::string();
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out == "null" ? std::string() : out;
}

class DocumentCreatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "mutool is missing";
        RegisterPdfContentReader();
    }
    std::string Saved(Document& document, const std::string& name) {
        const std::string out = fEngine.Scratch().File(name);
        EXPECT_TRUE(document.SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(document);
        return out;
    }

    document_files_test::EngineFiles fEngine;
};

TEST_F(DocumentCreatorTest, TheUserUnitKeepsTheBoxesInsideWhatPdfAllows) {
    struct Case {
        const char* what;
        int32_t width;  // units
        double current, expected;
    };
    const Case cases[] = {
        {"one point inside", 14399000, 1.0, 1.0},
        {"at the limit", 14400000, 1.0, 14400.0 / 13680.0},
        {"six metres", 17007874, 1.0, 17007.874 / 13680.0},
        {"inside a larger unit", 20000000, 2.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page page(nullptr, KvelObj::Rectangle(0, 0, c.width, 500000));
        EXPECT_NEAR(PdfDocumentCreator::NeededUserUnit(page, c.current), c.expected, 1e-9);
    }
}

TEST_F(DocumentCreatorTest, AFileOfAnOldVersionGetsNoCatalogVersion) {
    const std::string old = fEngine.Scratch().File("old.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--force-version=1.3", fEngine.Corpus("160F-2019.pdf"), old}), 0);
    std::unique_ptr<Document> document = document_files_test::EngineFiles::Open(old, 0);
    (*document->PagesBegin())->GetContent()->ContentBegin();
    const std::string out = Saved(*document, "old-saved.pdf");
    EXPECT_EQ(ShownObject(out, "trailer/Root/Version"), "");
    // Opened from a file: the maker's entries are the file's own.
    EXPECT_EQ(ShownObject(out, "trailer/Info/Producer"), ShownObject(old, "trailer/Info/Producer"));
    EXPECT_EQ(ShownObject(out, "trailer/Info/Creator"), ShownObject(old, "trailer/Info/Creator"));
    EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
}

TEST_F(DocumentCreatorTest, ANewDocumentGetsTheMakersEntriesOnItsFirstSaveOnly) {
    Document document(KvelObj::Rectangle(0, 0, 200000, 200000));
    document.SetInfo(5, u"Creator of the test");
    const std::string first = Saved(document, "new.pdf");
    EXPECT_EQ(ShownObject(first, "trailer/Info/Creator"), "(Creator of the test)");
    EXPECT_FALSE(document.GetPdfDocument()->IsBoundFlag());
    document.SetInfo(5, u"Another creator");
    const std::string second = Saved(document, "new-again.pdf");
    EXPECT_EQ(ShownObject(second, "trailer/Info/Creator"), "(Creator of the test)");
    EXPECT_EQ(document_files_test::QpdfPageCount(second), 1);
}

}  // namespace

#include <sys/stat.h>

#include "Paint.h"
#include "PathBuilder.h"

namespace {

using namespace KvelDoc;

Path* CreatorSquare(int32_t x, int32_t y) {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    KvelObj::PathBuilder builder;
    builder.MoveTo({x, y});
    builder.LineTo({x + 1000, y});
    builder.LineTo({x + 1000, y + 1000});
    builder.LineTo({x, y + 1000});
    compound->Append(KvelObj::AsOutline(builder.Close()));
    auto* path = new Path;
    path->AddSourceGeometry(compound);
    KvelColor::TintList black;
    black.GetEntries().emplace_back(1.0f, &*KvelColor::SeparationManager::Instance().Find(u"Black")->second);
    path->SetFillPaint(KvelPaint::MakeFlatPaint(black));
    return path;
}

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Hostile edits end in a file qpdf accepts or in a reported failure that
// leaves no file behind.
TEST_F(DocumentCreatorTest, HostileEditsGiveAGoodFileOrAReportedFailure) {
    struct Case {
        const char* what;
        int nested, loose;
        KvelObj::Transformation transformation;
    };
    const Case cases[] = {
        {"an object in 10^4 nested groups", 10000, 0, {}},
        {"10^5 changed objects", 0, 100000, {}},
        {"a singular transformation", 0, 1, {1, 1, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document(KvelObj::Rectangle(0, 0, 612000, 792000));
        Content& content = *(*document.PagesBegin())->GetContent();
        Group* parent = nullptr;
        for (int i = 0; i < c.nested; ++i) {
            auto* group = new Group;
            if (parent == nullptr)
                content.AddObject(group);
            else
                parent->AddObject(group);
            parent = group;
        }
        if (parent != nullptr) parent->AddObject(CreatorSquare(0, 0));
        for (int i = 0; i < c.loose; ++i) {
            Path* path = CreatorSquare((i % 500) * 1200, (i / 500) * 3000 % 780000);
            content.AddObject(path);
            path->SetTransformation(c.transformation, 0);
        }
        const std::string out = fEngine.Scratch().File("hostile.pdf");
        if (document.SaveAs(KvelSys::FileSpec(out), WriteOptions())) {
            EXPECT_EQ(document_files_test::QpdfCheck(out), 0);
        } else {
            EXPECT_GT(document.GetErrorAggregator().GetCount(), 0u);
            EXPECT_FALSE(Exists(out));
        }
        ::unlink(out.c_str());
    }
}

}  // namespace
