// Every corpus file opened, every page read, and saved twice: untouched, and
// with every binding marked changed so that every element is written again.
// Independent tools judge the copies: qpdf's check no worse, the same pages,
// images and optional content, and the same renders (the untouched copy
// pixel for pixel, except pages with shading operators or inline images,
// which are rewritten on every save; the rewritten copy within 2/255 away
// from edges). The renders are at 30 dpi of the first three pages of each
// file, and of every fourth corpus file unless OV_CONTENT_WRITE_ALL is set,
// which keeps the run affordable. Differences of images and renders are
// listed with their reasons; a failed save, a worse check, another page
// count, lost optional content or a page that renders off the original for
// no reason named below fail the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ContentClasses.h"
#include "PathBuilder.h"
#include "PatternPaint.h"
#include "DummyLayer.h"
#include "CopyContext.h"
#include "ContentWriterTestSupport.h"
#include "Document.h"
#include "DocumentFilesTestSupport.h"
#include "GOContent.h"
#include "GODefaultExHandler.h"
#include "GOVDefault.h"
#include "GOPath.h"
#include "GRectBase.h"
#include "ShadingPaint.h"
#include "Transparency.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "Page.h"
#include "PdfBindings.h"
#include "PdfContentReader.h"
#include "WriteOptions.h"

namespace {

using namespace KvelDoc;

constexpr int kComparedPages = 3;

class RewrittenOnSave : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void VisitShading(GOShading*) override { found = true; }
    void VisitInlineImage(GOInlineImage*) override { found = true; }
    bool found = false;

private:
    PdfContentProcessingStrategy fStrategy;
    GODefaultExHandler fHandler;
};

// The pages whose rewritten copy renders off the original, and why. Any
// other page that differs fails the test.
struct KnownDifference {
    const char* file;
    int page;
    const char* reason;
};

constexpr const char* kPictureEdges =
    "pictures are drawn under a clip of their outline, whose antialiased edge falls a pixel off the image's";

const KnownDifference kKnownDifferences[] = {
    {"blendmode.pdf", 1, kPictureEdges},
    {"canvas.pdf", 1, kPictureEdges},
    {"issue9713.pdf", 1, kPictureEdges},
    {"knockout_groups_test.pdf", 1, kPictureEdges},
    {"knockout_groups_test.pdf", 2, kPictureEdges},
    {"knockout_groups_test.pdf", 3, kPictureEdges},
    {"issue16742.pdf", 1,
     "pdftoppm crops a soft mask by the page-space bounds of its turned group box, not by the box (mutool draws "
     "original and copy alike): the copy clips the mask by the box and its group box is the clipped content's"},
    {"issue2391-1.pdf", 1, "text operators given the wrong number of operands are written well formed"},
    {"issue11878_reduced.pdf", 1, "a page two pixels wide whose one pixel takes the rounding of rewritten geometry"},
    {"issue11878_reduced.pdf", 2, "a page two pixels wide whose one pixel takes the rounding of rewritten geometry"},
    {"issue11878_reduced.pdf", 3, "a page two pixels wide whose one pixel takes the rounding of rewritten geometry"},
};

const char* KnownReason(const std::string& file, int page) {
    for (const KnownDifference& known : kKnownDifferences)
        if (file == known.file && page == known.page) return known.reason;
    return nullptr;
}

struct CopyReport {
    // A page tree may claim more pages than an int holds.
    int64_t checkBefore = -1, checkAfter = -1, pagesBefore = -1, pagesAfter = -1, imagesBefore = -1, imagesAfter = -1,
            ocBefore = -1, ocAfter = -1;
    std::vector<std::pair<int, std::string>> pages;
};

CopyReport Compare(const std::string& original, const std::string& saved, int tolerance) {
    CopyReport report;
    std::string out;
    ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelDoc/Pdf/Tests/compare_saved_copy.py"),
                            original, saved, "30", std::to_string(kComparedPages), std::to_string(tolerance)},
                           out);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "check") words >> report.checkBefore >> report.checkAfter;
        if (what == "pages") words >> report.pagesBefore >> report.pagesAfter;
        if (what == "images") words >> report.imagesBefore >> report.imagesAfter;
        if (what == "ocproperties") words >> report.ocBefore >> report.ocAfter;
        if (what == "page") {
            int number = 0;
            std::string verdict;
            words >> number >> verdict;
            report.pages.emplace_back(number, verdict);
        }
    }
    return report;
}

class ContentWriteCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
        for (const char* tool : {"qpdf", "pdftoppm", "pdfimages", "mutool"})
            if (!ovtest::HaveTool(tool)) GTEST_SKIP() << tool << " is missing";
        RegisterPdfContentReader();
    }

    // Every page read; the pages whose engine content holds what every save
    // writes again. Null when the file does not open.
    std::unique_ptr<Document> OpenAndRead(const std::string& path, std::vector<bool>* rewritten) {
        std::unique_ptr<Document> document;
        try {
            document = document_files_test::EngineFiles::Open(path, 0);
        } catch (...) {
            return nullptr;
        }
        if (!document || document->GetPageCount() == 0) return nullptr;
        for (auto at = document->PagesBegin(); at != document->PagesEnd(); ++at) {
            const auto content = (*at)->GetContent();
            if (!content) continue;
            content->ContentBegin();
            if (rewritten == nullptr) continue;
            bool found = false;
            if (const auto binding = content->GetSource(); binding && binding->GetEngineContent() != nullptr) {
                RewrittenOnSave visitor;
                binding->GetEngineContent()->Accept(visitor);
                found = visitor.found;
            }
            rewritten->push_back(found);
        }
        return document;
    }

    static void MarkEverythingChanged(Document& document) {
        for (auto at = document.PagesBegin(); at != document.PagesEnd(); ++at) {
            const auto content = (*at)->GetContent();
            if (!content) continue;
            if (const auto binding = content->GetSource()) binding->SetChanges(PdfContent::kModified);
            ForEachContentObject(*content, [](ContentObject& object) {
                if (const auto binding = GetPdfContentObject(object)) binding->SetChanges(PdfContentObject::kAllChanges);
                return true;
            });
        }
    }

    document_files_test::EngineFiles fEngine;
};

TEST_F(ContentWriteCorpusTest, UntouchedAndRewrittenCopiesMatchTheOriginal) {
    std::vector<std::string> failures, listed;
    int files = 0, skipped = 0;
    // OV_CONTENT_WRITE_FILES names a few files (comma-separated) to look at
    // alone.
    const char* only = std::getenv("OV_CONTENT_WRITE_FILES");
    const bool everyFile = std::getenv("OV_CONTENT_WRITE_ALL") != nullptr;
    size_t index = 0;
    // The copies have a folder to themselves: the comparison, which makes
    // its own temporary folder, then leaves the folders it is given as they
    // were, and the store of the tools' answers keeps its answer for the
    // next run of the same copies.
    const ovtest::ScratchDir copies;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string name = path.substr(path.rfind('/') + 1);
        if (only != nullptr && ("," + std::string(only) + ",").find("," + name + ",") == std::string::npos) continue;
        if (only == nullptr && !everyFile && index++ % 4 != 0) continue;
        for (int mode = 0; mode < 2; ++mode) {
            std::vector<bool> rewritten;
            std::unique_ptr<Document> document = OpenAndRead(path, &rewritten);
            if (!document) {
                if (mode == 0) ++skipped;
                break;
            }
            if (mode == 1) MarkEverythingChanged(*document);
            const int64_t opened = static_cast<int64_t>(document->GetPageCount());
            const std::string out = copies.File(mode == 0 ? "untouched.pdf" : "rewritten.pdf");
            const char* what = mode == 0 ? " (untouched)" : " (rewritten)";
            if (!document->SaveAs(KvelSys::FileSpec(out), WriteOptions())) {
                failures.push_back(name + what + ": the save failed: " + document_files_test::ErrorsOf(*document));
                continue;
            }
            document.reset();
            if (mode == 0) ++files;
            if (const char* keep = std::getenv("OV_CONTENT_WRITE_KEEP"))
                ovtest::RunTool({"cp", out, std::string(keep) + "/" + (mode == 0 ? "a-" : "b-") + name});
            const CopyReport report = Compare(path, out, mode == 0 ? 0 : 2);
            // What a tool cannot read of the original is not compared.
            if (report.pagesBefore < 0) continue;
            if (report.checkAfter > report.checkBefore)
                failures.push_back(name + what + ": qpdf's check is worse");
            // A page tree whose count lies keeps the pages it really has.
            if (report.pagesAfter != opened) failures.push_back(name + what + ": the page count changed");
            if (report.pagesBefore != opened)
                listed.push_back(name + what + ": the page tree counts " + std::to_string(report.pagesBefore) +
                                 " pages, the file has " + std::to_string(opened));
            if (report.imagesAfter != report.imagesBefore)
                listed.push_back(name + what + ": " + std::to_string(report.imagesBefore) + " images became " +
                                   std::to_string(report.imagesAfter));
            // Every layer marked changed is written as optional content: the
            // rewritten copy may gain some, no copy may lose any.
            if (report.ocAfter < report.ocBefore || (mode == 0 && report.ocAfter != report.ocBefore))
                failures.push_back(name + what + ": optional content changed");
            for (const auto& page : report.pages) {
                const size_t at = static_cast<size_t>(page.first - 1);
                const bool shOrInline = at < rewritten.size() && rewritten[at];
                if (page.second == "same" || (mode == 1 && page.second == "close")) continue;
                const std::string line = name + what + " page " + std::to_string(page.first) + ": " + page.second;
                const char* known = mode == 1 ? KnownReason(name, page.first) : nullptr;
                if (shOrInline)
                    listed.push_back(line + " (shading operator or inline image)");
                else if (known != nullptr)
                    listed.push_back(line + " (" + known + ")");
                else
                    failures.push_back(line + ", for no known reason");
            }
        }
    }
    std::string text;
    for (const std::string& line : listed) text += line + "\n";
    RecordProperty("ListedPages", text);
    std::cout << "saved " << files << " files, " << skipped << " not opened; differences:\n" << text;
    std::string all;
    for (const std::string& line : failures) all += line + "\n";
    EXPECT_TRUE(failures.empty()) << failures.size() << " differences:\n" << all;
}

// The page whose mask group's box, turned with the page, crops the mask: its
// rewritten copy, mask included, prints as the original where the box is
// drawn as the box (mutool; pdftoppm crops by the box's page-space bounds,
// see the table above).
TEST_F(ContentWriteCorpusTest, AMaskCroppedByATurnedBoxPrintsAsBeforeWhenWrittenAgain) {
    const std::string path = ovtest::CorpusDir() + "/issue16742.pdf";
    const ovtest::ScratchDir scratch;
    std::unique_ptr<Document> document = OpenAndRead(path, nullptr);
    ASSERT_TRUE(document);
    MarkEverythingChanged(*document);
    int masks = 0;
    ForEachContentObject(*(*document->PagesBegin())->GetContent(), [&](ContentObject& object) {
        auto* blendable = dynamic_cast<Blendable*>(&object);
        const auto soft = blendable != nullptr ? KvelBlend::AsSoftMask(blendable->GetTransparency()) : nullptr;
        if (!soft || !soft->GetMaskSource()) return true;
        ++masks;
        const auto mask = soft->GetMaskSource();
        if (const auto binding = mask->GetSource()) binding->SetChanges(PdfContent::kModified);
        ForEachContentObject(*mask, [](ContentObject& inner) {
            if (const auto binding = GetPdfContentObject(inner)) binding->SetChanges(PdfContentObject::kAllChanges);
            return true;
        });
        return true;
    });
    EXPECT_EQ(masks, 1);
    const std::string out = scratch.File("rewritten.pdf");
    ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(*document);
    document.reset();
    EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
    const auto render = [&](const std::string& pdf, const std::string& name) {
        const std::string ppm = scratch.File(name);
        EXPECT_EQ(ovtest::RunTool({"mutool", "draw", "-q", "-r", "36", "-c", "rgb", "-o", ppm, pdf, "1"}), 0);
        return ovtest::ReadFileBytes(ppm);
    };
    const std::string before = render(path, "before.ppm"), after = render(out, "after.ppm");
    ASSERT_GT(before.size(), 100u);
    ASSERT_EQ(after.size(), before.size());
    int off = 0;
    for (size_t at = 0; at < before.size(); ++at)
        if (std::abs(static_cast<unsigned char>(before[at]) - static_cast<unsigned char>(after[at])) > 2) ++off;
    EXPECT_EQ(off, 0);
}

// Edits of one object of a corpus page, each saved alone: the render
// changes inside the box the edit may change (the object's, and for a move
// the box it moves to, for a hidden layer the layer's, for an added text the
// text's) and nowhere else.
TEST_F(ContentWriteCorpusTest, AnEditOfACorpusPageShowsInsideTheEditedObjectsBoxAlone) {
    const std::string knockout = ovtest::CorpusDir() + "/knockout_groups_test.pdf";
    const ovtest::ScratchDir scratch;
    const auto& ink = [](const char16_t* name) { return &*KvelColor::SeparationManager::Instance().Find(name)->second; };
    // The beige square of the first group, in points.
    const GRectBase<double> square(6, 300, 282, 576);
    const auto points = [](const KvelObj::Rectangle& box) {
        return GRectBase<double>(box.x / 1000, box.y / 1000, (box.x + box.width) / 1000, (box.y + box.height) / 1000);
    };
    const auto inUnits = [](const GRectBase<double>& box) {
        return KvelObj::Rectangle(box.left * 1000, box.bottom * 1000, (box.right - box.left) * 1000,
                                  (box.top - box.bottom) * 1000);
    };
    const auto flat = [&](const char16_t* name, float tint) {
        KvelColor::TintList tints;
        tints.GetEntries().emplace_back(tint, ink(name));
        return KvelPaint::MakeFlatPaint(tints);
    };
    const auto rectangle = [](const KvelObj::Rectangle& box) {
        auto* compound = new KvelObj::Compound();
        compound->Append(KvelObj::MakeRectanglePath(box));
        return new Path(compound);
    };
    const float one = 1.0f, none = 0.0f;
    KvelColor::ChannelList cyan;
    cyan.GetEntries().emplace_back(0, ink(u"Cyan"));
    struct Edit {
        const char* what;
        const char* file;  // null: the knockout page, whose beige square is edited
        // Makes the edit; the box the render may change in, in points.
        std::function<GRectBase<double>(Document&, Path* square)> apply;
    };
    const Edit edits[] = {
        {"move", nullptr, [&](Document&, Path* object) {
             KvelObj::Transformation moved(1, 0, 0, 1, 20000, 0);
             moved *= object->GetTransformation();
             object->SetTransformation(moved, Transformable::kEverything);
             return GRectBase<double>(square.left, square.bottom, square.right + 20, square.top);
         }},
        {"flat recolour", nullptr, [&](Document&, Path* object) {
             object->SetFillPaint(flat(u"Magenta", 1.0f));
             return square;
         }},
        {"axial", nullptr, [&](Document&, Path* object) {
             object->SetFillPaint(std::make_shared<KvelPaint::LinearShadingPaint>(
                 KvelPaint::Transformation(), nullptr, cyan, KvelPaint::PdfRectangle(), nullptr,
                 KvelObj::Point(6000, 0), KvelObj::Point(282000, 0), true, true,
                 std::make_shared<KvelPaint::ExponentialColorFunction>(&none, &one, 1, 1.0)));
             return square;
         }},
        {"radial", nullptr, [&](Document&, Path* object) {
             object->SetFillPaint(std::make_shared<KvelPaint::CircularShadingPaint>(
                 KvelPaint::Transformation(), nullptr, cyan, KvelPaint::PdfRectangle(), nullptr,
                 KvelObj::Point(144000, 438000), KvelObj::Point(144000, 438000), 0, 100000, false, true,
                 std::make_shared<KvelPaint::ExponentialColorFunction>(&one, &none, 1, 1.0)));
             return square;
         }},
        {"pattern recolour", nullptr, [&](Document& document, Path* object) {
             // A cell of a magenta square, tiled every 24 points.
             auto cell = std::make_shared<FormContent>(&document, true);
             Path* tile = rectangle(KvelObj::Rectangle(0, 0, 12000, 12000));
             cell->AddObject(tile);
             tile->SetFillPaint(flat(u"Magenta", 1.0f));
             object->SetFillPaint(std::make_shared<KvelPaint::PatternPaint>(
                 KvelPaint::Transformation(), cell, KvelObj::Rectangle(0, 0, 24000, 24000),
                 KvelObj::Point(24000, 24000), KvelColor::TintList(), false));
             return square;
         }},
        {"opacity", nullptr, [&](Document&, Path* object) {
             object->SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::BlendMode(0), 0.3f, 0.3f,
                                                                              false, false, false));
             return square;
         }},
        {"soft mask", nullptr, [&](Document& document, Path* object) {
             // Half black over the square's left half; nothing, so the
             // black backdrop, over its right half.
             auto mask = std::make_shared<FormContent>(&document, false);
             Path* half = rectangle(inUnits(GRectBase<double>(square.left, square.bottom,
                                                             (square.left + square.right) / 2, square.top)));
             mask->AddObject(half);
             half->SetFillPaint(flat(u"Black", 0.5f));
             KvelColor::TintList black;
             black.GetEntries().emplace_back(1.0f, ink(u"Black"));
             object->SetTransparency(std::make_shared<KvelBlend::SoftMask>(KvelBlend::Normal, 1.0f, 1.0f, false, false,
                                                                           false, mask, black, false, false));
             return square;
         }},
        {"clip", nullptr, [&](Document&, Path* object) {
             // The square under a clip of its lower half, in its place.
             auto* group = new Group();
             EXPECT_TRUE(group->InsertBefore(*object));
             group->AddObject(object->Remove());
             Path* clip = rectangle(inUnits(GRectBase<double>(square.left, square.bottom, square.right,
                                                             (square.bottom + square.top) / 2)));
             clip->SetClippingPath(true);
             group->AddObject(clip);
             return square;
         }},
        {"hide a layer", "cmykjpeg.pdf", [&](Document& document, Path*) {
             // The layer of the page's picture.
             Layer* shown = nullptr;
             ForEachContentObject(*(*document.PagesBegin())->GetContent(), [&](ContentObject& object) {
                 auto* layer = dynamic_cast<Layer*>(&object);
                 if (layer != nullptr && shown == nullptr && !IsDummyLayer(*layer) && !layer->IsHidden())
                     shown = layer;
                 return shown == nullptr;
             });
             EXPECT_NE(shown, nullptr);
             if (shown == nullptr) return GRectBase<double>();
             shown->SetHidden(true);
             return points(shown->GetBoundingBox(16, 1.0));
         }},
        {"add a text", nullptr, [&](Document& document, Path*) {
             // A copy of the page's first text, in the blank margin below
             // the second row of groups.
             const auto page = (*document.PagesBegin())->GetContent();
             KvelDoc::Text* first = nullptr;
             ForEachContentObject(*page, [&](ContentObject& object) {
                 if (first == nullptr) first = dynamic_cast<KvelDoc::Text*>(&object);
                 return first == nullptr;
             });
             EXPECT_NE(first, nullptr);
             if (first == nullptr) return GRectBase<double>();
             CopyContext context(&document, 0);
             auto* added = dynamic_cast<KvelDoc::Text*>(first->Clone(context));
             EXPECT_NE(added, nullptr);
             if (added == nullptr) return GRectBase<double>();
             const KvelObj::Rectangle from = first->GetBoundingBox(16, 1.0);
             KvelObj::Transformation moved(1, 0, 0, 1, 20000 - from.x, 8000 - from.y);
             moved *= first->GetAbsoluteTransformation();
             Group* layer = page->AddObjectToCurrentLayer(added);
             KvelObj::Transformation placed;
             if (layer != nullptr) placed = layer->GetAbsoluteTransformation().Inverse();
             placed *= moved;
             added->SetTransformation(placed, Transformable::kEverything);
             return points(added->GetBoundingBox(16, 1.0));
         }},
    };
    std::map<std::string, content_writer_test::WriterRender> originals;
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::string path = edit.file != nullptr ? ovtest::CorpusDir() + "/" + edit.file : knockout;
        if (originals.count(path) == 0)
            originals[path] = content_writer_test::RenderFirstPage(path, scratch.File("before-" + std::to_string(originals.size())));
        const content_writer_test::WriterRender& before = originals[path];
        ASSERT_GT(before.width, 0);
        std::unique_ptr<Document> document = OpenAndRead(path, nullptr);
        ASSERT_TRUE(document);
        Path* target = nullptr;
        if (edit.file == nullptr) {
            ForEachContentObject(*(*document->PagesBegin())->GetContent(), [&](ContentObject& object) {
                const auto binding = GetPdfContentObject(object);
                auto* engine = binding ? dynamic_cast<GOPath*>(binding->GetEngineObject()) : nullptr;
                if (engine == nullptr || target != nullptr) return true;
                GRectBase<double> box;
                engine->GetBoundingBox(box);
                if (std::abs(box.left - square.left) < 0.01 && std::abs(box.bottom - square.bottom) < 0.01 &&
                    std::abs(box.right - square.right) < 0.01)
                    target = dynamic_cast<Path*>(&object);
                return true;
            });
            ASSERT_NE(target, nullptr);
        }
        const GRectBase<double> changes = edit.apply(*document, target);
        ASSERT_GT(changes.right - changes.left, 1);
        const std::string out = scratch.File("edited.pdf");
        ASSERT_TRUE(document->SaveAs(KvelSys::FileSpec(out), WriteOptions())) << document_files_test::ErrorsOf(*document);
        document.reset();
        if (const char* keep = std::getenv("OV_CONTENT_WRITE_KEEP"))
            ovtest::RunTool({"cp", out, std::string(keep) + "/edit-" + std::string(edit.what) + ".pdf"});
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", out}), 0);
        const content_writer_test::WriterRender after = content_writer_test::RenderFirstPage(out, scratch.File("after"));
        ASSERT_EQ(after.width, before.width);
        ASSERT_EQ(after.height, before.height);
        const auto differ = [](long a, long b, int by) {
            return std::abs(((a >> 16) & 0xFF) - ((b >> 16) & 0xFF)) > by ||
                   std::abs(((a >> 8) & 0xFF) - ((b >> 8) & 0xFF)) > by || std::abs((a & 0xFF) - (b & 0xFF)) > by;
        };
        int inside = 0, outside = 0;
        // Two points a pixel: a pixel's centre, and a margin of a pixel
        // around the box for its antialiased edge. Elsewhere the original's
        // own edges are left out: the page's stream is written again, and a
        // rewritten outline may round an edge pixel the other way.
        for (int row = 1; row + 1 < before.height; ++row)
            for (int column = 1; column + 1 < before.width; ++column) {
                const double x = column * 2 + 1, y = (before.height - 1 - row) * 2 + 1;
                const long a = before.At(x, y);
                if (!differ(a, after.At(x, y), 2)) continue;
                const bool within = x >= changes.left - 3 && x <= changes.right + 3 && y >= changes.bottom - 3 &&
                                    y <= changes.top + 3;
                bool edge = false;
                for (int dy = -2; dy <= 2; dy += 2)
                    for (int dx = -2; dx <= 2; dx += 2) edge = edge || differ(a, before.At(x + dx, y + dy), 8);
                if (within)
                    ++inside;
                else if (!edge)
                    ++outside;
            }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

}  // namespace
