/*
 * Checks picture sources built from the inline images of real documents against an independent
 * listing. A Python script lists the corpus images, the test groups its rows by document and page,
 * and a visitor walks the page content and builds a source for an inline image it meets. Rows and
 * sources are then paired by position, so the order of the listing has to equal the drawing order.
 * Without the corpus directory or pdfimages the test skips itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GOContextScope.h"
#include "GODefaultExHandler.h"
#include "GODocument.h"
#include "GOFormContent.h"
#include "GOImageInterface.h"
#include "GOInitialize.h"
#include "GOInlineImage.h"
#include "GOMarkedContainerContent.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "InlinePictureSource.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelImg;

class InlineCorpusStrategy : public GOProcessingStrategyDefault {
public:
    // Marked containers and forms are wanted besides images, since an inline image can sit inside
    // either of them and not just directly on the page.
    bool WantsObject(const GOTypeSet& kinds) const override {
        return kinds.Intersects(GOImageInterface::ClassTypeSet()) ||
               kinds.Intersects(GOTypeSet(GOMarkedContainerContent::kKind)) ||
               kinds.Intersects(GOTypeSet(GOFormContent::kKind));
    }
};

// Every inline image the walk meets, as a picture source, in drawing order.
class InlineCorpusVisitor : public GOVDefault {
public:
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // The three vectors grow together, so index i means the same image in each. The depth is taken
    // from the image itself, because a source with a palette reports the depth of its expanded
    // pixels.
    void VisitInlineImage(GOInlineImage* image) override {
        sources.push_back(std::make_shared<InlinePictureSource>(*image));
        stencils.push_back(image->IsImageMask());
        bits.push_back(image->GetBitsPerComponent());
        fStrategy.Reset();
    }

    std::vector<std::shared_ptr<InlinePictureSource>> sources;
    std::vector<bool> stencils;
    std::vector<int32_t> bits;

private:
    InlineCorpusStrategy fStrategy;
    GODefaultExHandler fHandler;
};

class InlineCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // The hooks are put back to default ones only after GOTerminate, the reverse of the order in
    // SetUp, so the next test registers the file layer anew.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// The kind pdfimages' colour names stand for.
int32_t KindOf(const std::string& color) {
    // Separation and DeviceN both count as inks, and "-", the listing's colour for a stencil mask,
    // counts as gray. "index" and "icc" are left out because the caller does not ask for them; a
    // name outside the table gives -1.
    static const std::map<std::string, int32_t> kinds = {
        {"gray", kPictureGray}, {"rgb", kPictureRgb}, {"cmyk", kPictureCmyk}, {"lab", kPictureLab},
        {"sep", kPictureInks},  {"devn", kPictureInks}, {"-", kPictureGray}};
    const auto found = kinds.find(color);
    return found == kinds.end() ? -1 : found->second;
}

// Every inline image of the corpus gives a source whose size, depth and
// colour agree with pdfimages.
TEST_F(InlineCorpusTest, InlineImagesAgreeWithPdfimages) {
    if (ovtest::CorpusDir().empty())
        GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdfimages"))
        GTEST_SKIP() << "pdfimages is missing";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelImg/Tests/list_corpus_inline_images.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    struct Row {
        int32_t width, height, bpc;
        // The component count stays text because the listing may hold "-" there; it becomes a
        // number only after that case is ruled out.
        std::string color, comp;
    };
    std::map<std::pair<std::string, int32_t>, std::vector<Row>> pages;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string file;
        int32_t page = 0;
        Row row;
        // Fields are split at white space, so a file name in the listing must contain none. A row
        // that does not parse stops the test and prints the row.
        ASSERT_TRUE(words >> file >> page >> row.width >> row.height >> row.color >> row.comp >> row.bpc) << line;
        pages[{file, page}].push_back(row);
    }
    size_t compared = 0;
    for (const auto& entry : pages) {
        SCOPED_TRACE(entry.first.first + " page " + std::to_string(entry.first.second));
        const std::string full = ovtest::CorpusDir() + "/" + entry.first.first;
        auto document = std::make_shared<GODocument>(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())));
        // The listing counts pages from 1 and GetPage from 0, so page 1 is fetched as index 0.
        GSharedObject<GOPage> page = document->GetPage(entry.first.second - 1);
        GOContextScope scope(page.Get());
        InlineCorpusVisitor visitor;
        // A page without content leaves the visitor empty. The size check below then fails,
        // because a page is in the map only if it has at least one row.
        if (GOContent* content = page->GetContent())
            content->Accept(visitor);
        const std::vector<Row>& rows = entry.second;
        ASSERT_EQ(visitor.sources.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            const InlinePictureSource& source = *visitor.sources[i];
            EXPECT_EQ(source.GetWidth(), row.width) << i;
            EXPECT_EQ(source.GetHeight(), row.height) << i;
            EXPECT_EQ(visitor.bits[i], row.bpc) << i;
            const bool indexed = source.GetColorTable() != nullptr;
            EXPECT_EQ(indexed, row.color == "index") << i;
            // A palette is expanded to 8 bits per component, so a 4-bit indexed image has 4 in the
            // listing and in visitor.bits but 8 in the source.
            EXPECT_EQ(source.GetBitsPerComponent(), indexed ? 8 : row.bpc) << i;
            EXPECT_EQ(visitor.stencils[i], row.color == "-") << i;
            // Neither "index" nor "icc" tells which colour space lies beneath, so there is nothing
            // to compare the kind with.
            if (!indexed && row.color != "icc") {
                EXPECT_EQ(source.GetColorSpace(), KindOf(row.color)) << i;
            }
            // An indexed source counts the channels of its expanded colours, not the single index
            // stored per pixel, so its count is left out.
            if (!indexed && row.comp != "-") {
                EXPECT_EQ(source.GetColorChannelCount(), std::stoi(row.comp)) << i;
            }
            EXPECT_FALSE(source.IsUnreadable()) << i;
            // The pixels decoded: every line delivered.
            auto stream = visitor.sources[i]->CreateStream();
            std::vector<uint8_t> buffer(static_cast<size_t>(stream->GetBytesPerLine()));
            int32_t delivered = 0;
            while (stream->ReadLine(buffer.data(), buffer.data() + buffer.size()))
                ++delivered;
            EXPECT_EQ(delivered, row.height) << i;
            ++compared;
        }
    }
    // Guards against a listing that is empty or nearly so, with which the loop would pass without
    // having compared much.
    EXPECT_GE(compared, 7u);
}

}  // namespace
