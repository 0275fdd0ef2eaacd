// The glyph outlines of text pages of the corpus filled into regions
// against Ghostscript's text-only render of the same pages at 72 and 150
// dpi: a pixel agrees when the other side's 3 x 3 neighbourhood holds a
// pixel of the same kind (inked or blank); the share is taken both ways
// and the lower must reach 99.9% (less on the page of small body text,
// where the fill's pixel rule, not the outlines, makes the difference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOContentParser.h"
#include "GOInitialize.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOPageContent.h"
#include "GOResourceManager.h"
#include "GOText.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GprDeviceOutlines.h"
#include "OvTestSupport.h"
#include "ScanConverter.h"
#include "ScanParams.h"

namespace glyphcorpustest {

using VOZOrivu::Private::OutlineBuilder;
using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;
using Matrix = GMatrixBase<double>;

class GlyphCorpusPage : public GOPageContent {
public:
    GlyphCorpusPage() : GOPageContent(nullptr) {}
    GlyphCorpusPage(const GlyphCorpusPage& other, GOCloneStrategy& strategy) : GOPageContent(other, strategy) {}
    GOObject* Clone(GOCloneStrategy& strategy) const override { return new GlyphCorpusPage(*this, strategy); }
};

void CollectTexts(GOContent& content, std::vector<GOText*>& out, int depth = 0) {
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* object = content.GetAt(i);
        if (auto* text = dynamic_cast<GOText*>(object)) out.push_back(text);
        if (auto* container = dynamic_cast<GOMarkedContainer*>(object))
            if (GOContent* inner = container->GetContent(); inner && depth < 64) CollectTexts(*inner, out, depth + 1);
    }
}

struct Pgm {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    bool Inked(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] < 128; }
};

Pgm ReadPgm(const std::string& path) {
    Pgm p;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic;
    // Comment lines may follow the magic number.
    while (in >> std::ws && in.peek() == '#') {
        std::string comment;
        std::getline(in, comment);
    }
    in >> p.width >> p.height >> maxValue;
    in.get();
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    in.read(reinterpret_cast<char*>(p.pixels.data()), static_cast<std::streamsize>(p.pixels.size()));
    return p;
}

// How two renders of a page agree: a pixel of one agrees when the other's
// 3 x 3 neighbourhood holds a pixel of the same kind.
struct Agreement {
    int64_t agreeOurs = 0, agreePeer = 0, total = 0, inkedPeer = 0, inkedOurs = 0, peerInkNotOurs = 0;
    double Share() const { return static_cast<double>(std::min(agreeOurs, agreePeer)) / static_cast<double>(total); }
    std::string Describe() const {
        std::ostringstream s;
        s << "inked by gs: " << inkedPeer << ", by us: " << inkedOurs << ", ours agree " << agreeOurs << ", gs agree "
          << agreePeer << " of " << total << " (gs ink without ours near: " << peerInkNotOurs << ")";
        return s.str();
    }
};

Agreement Compare(const Pgm& peer, const std::vector<unsigned char>& mine) {
    auto neighbourHas = [&](auto inked, int x, int y, bool want) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                if (u >= 0 && v >= 0 && u < peer.width && v < peer.height && inked(u, v) == want) return true;
            }
        return false;
    };
    auto oursInked = [&](int x, int y) { return mine[static_cast<size_t>(y) * peer.width + x] != 0; };
    auto peerInked = [&](int x, int y) { return peer.Inked(x, y); };
    Agreement a;
    a.total = static_cast<int64_t>(peer.width) * peer.height;
    for (int y = 0; y < peer.height; ++y) {
        for (int x = 0; x < peer.width; ++x) {
            a.agreeOurs += neighbourHas(peerInked, x, y, oursInked(x, y));
            const bool peerAgrees = neighbourHas(oursInked, x, y, peerInked(x, y));
            a.agreePeer += peerAgrees;
            a.peerInkNotOurs += !peerAgrees && peerInked(x, y);
            a.inkedPeer += peerInked(x, y);
            a.inkedOurs += oursInked(x, y);
        }
    }
    return a;
}

class GlyphOutlineCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

TEST_F(GlyphOutlineCorpusTest, GlyphRegionsAgreeWithGhostscriptTextRender) {
    const char* corpus = std::getenv("OV_CORPUS_DIR");
    if (!corpus) GTEST_SKIP() << "OV_CORPUS_DIR not set";
    if (!ovtest::HaveTool("gs") || !ovtest::HaveTool("/usr/bin/python3")) GTEST_SKIP() << "gs or python3 missing";
    ovtest::ScratchDir dir;
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("engine/RenderingLayer/Tests/Outlines/glyph_oracle.py"),
                                      corpus, dir.Path()},
                                     listing),
              0)
        << listing;
    std::istringstream lines(listing);
    std::string line;
    int pages = 0;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string file, pgm72, pgm150;
        int32_t object = 0;
        double box[4];
        f >> file >> object >> box[0] >> box[1] >> box[2] >> box[3] >> pgm72 >> pgm150;
        if (!f) continue;
        SCOPED_TRACE(file);
        ++pages;
        GADoc doc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        GAObject pageObject;
        doc.GetObject(pageObject, object);
        ASSERT_EQ(pageObject.GetType(), kGADict);
        GADict page(pageObject);
        GTable<GAStream> streams;
        GAObject contents;
        page.Get(contents, GName("Contents"));
        if (contents.GetType() == kGAStream) {
            streams.Append(GAStream(contents));
        } else if (contents.GetType() == kGAArray) {
            GAArray array(contents);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject item;
                array.Get(item, i);
                if (item.GetType() == kGAStream) streams.Append(GAStream(item));
            }
        }
        GAObject resourcesObject;
        page.Get(resourcesObject, GName("Resources"));
        ASSERT_EQ(resourcesObject.GetType(), kGADict);
        GADict resources(resourcesObject);
        GAObject fonts;
        resources.Get(fonts, GName("Font"));
        if (fonts.GetType() == kGADict) {
            GADictIterator it{GADict(fonts)};
            GName key("");
            GAObject font;
            while (it.Next(key, font))
                if (font.GetType() == kGADict) GOObjectFactory::GetInstance()->CreateFontResource(GADict(font));
        }
        std::unique_ptr<GOResourceManager> manager(new GOResourceManager(resources));
        GlyphCorpusPage content;
        GOContentParser parser;
        parser.Parse(streams, manager.get(), content);
        std::vector<GOText*> texts;
        CollectTexts(content, texts);
        ASSERT_FALSE(texts.empty());

        for (int dpi : {72, 150}) {
            SCOPED_TRACE(dpi);
            const Pgm peer = ReadPgm(dpi == 72 ? pgm72 : pgm150);
            ASSERT_GT(peer.width, 0);
            // The glyph fills of the page at `factor` times the resolution.
            auto fillTexts = [&](int factor) {
                const double s = dpi / 72.0 * factor;
                const Matrix device(s, 0, 0, -s, -box[0] * s, box[3] * s);
                const RessRect bounds{0, 0, peer.width * factor, peer.height * factor};
                RessHandle region;
                for (GOText* text : texts) {
                    if (!text->IsFilled()) continue;
                    OutlineBuilder builder;
                    GprAppendTextPath(*text, device, builder);
                    if (builder.GetOutline().IsEmpty()) continue;
                    region = VOZOrivu::UniteRegions(region, VOZOrivu::Private::ScanConvertOutline(
                                                                builder.Take(), bounds, VOZOrivu::ScanParams(0, 0.2f)));
                }
                return region;
            };
            const RessHandle ours = fillTexts(1);
            ASSERT_TRUE(ours);
            std::vector<unsigned char> mine(peer.pixels.size(), 0);
            for (int y = 0; y < peer.height; ++y)
                for (int x = 0; x < peer.width; ++x) mine[static_cast<size_t>(y) * peer.width + x] = ours->Contains(x, y);
            const Agreement fill = Compare(peer, mine);
            // The fills take every pixel an edge passes over, gs about half
            // as many: on the small body text of the paper's first page
            // (about 10 pixels a line at 72 dpi) ours close counters and the
            // gaps between letters, 4,729 pixels blank in gs with all nine of
            // ours inked at 72 dpi and 577 at 150 dpi, so that page reaches
            // 99.02% and 99.89%; the others 99.9%.
            const bool smallText = file.find("tracemonkey_a11y.pdf") != std::string::npos;
            const double fillBar = !smallText ? 0.999 : dpi == 72 ? 0.989 : 0.998;
            EXPECT_GE(fill.Share(), fillBar) << fill.Describe();
            // Taking more pixels loses none of gs's ink: every pixel gs inks
            // has one of ours beside it, bar a few (13 at most on these pages).
            EXPECT_LE(fill.peerInkNotOurs, fill.total / 10000) << fill.Describe();
            EXPECT_GT(fill.inkedPeer, 100);

            // The same outlines taken where they meet the middle ninth of a
            // pixel (filled at three times the resolution and read at the
            // sub-pixel holding the centre) come close to gs's pixel rule,
            // and then every page, the small text too, agrees to 99.9%.
            const RessHandle fine = fillTexts(3);
            ASSERT_TRUE(fine);
            for (int y = 0; y < peer.height; ++y)
                for (int x = 0; x < peer.width; ++x)
                    mine[static_cast<size_t>(y) * peer.width + x] = fine->Contains(3 * x + 1, 3 * y + 1);
            const Agreement centres = Compare(peer, mine);
            EXPECT_GE(centres.Share(), 0.999) << centres.Describe();
        }
    }
    EXPECT_EQ(pages, 5);
}

}  // namespace glyphcorpustest
