// JPEG 2000 images on rendered pages against the peers: an RGBA file whose
// channel definitions name the opacity channel, made by the system's
// encoder from an RGBA PNG, a bare codestream, and components sampled more
// sparsely than the image.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GOPage.h"
#include "GORenderTestSupport.h"
#include "OvTestSupport.h"
#include "RenderOracle.h"
#include "RenderedImageTestSupport.h"

using gorendertest::Agreement;
using gorendertest::Peer;
using gorendertest::Pnm;

namespace {

// A 40 x 20 picture: red on the left half, blue on the right; opaque on the
// top half, a quarter opaque on the bottom half.
const char kMakePicture[] =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.new(sys.argv[1], (40, 20))\n"
    "for y in range(20):\n"
    "    for x in range(40):\n"
    "        c = (255, 0, 0) if x < 20 else (0, 0, 255)\n"
    "        im.putpixel((x, y), c + ((255 if y < 10 else 64),) if sys.argv[1] == 'RGBA' else c)\n"
    "im.save(sys.argv[2])\n";

// A page of 80 x 40 points, blue underneath, with the image over all of it.
std::string ImagePage(const std::string& data, const std::string& entries) {
    const std::string content = "0 0 1 rg 0 0 80 40 re f q 80 0 0 40 0 0 cm /Im Do Q";
    return ovtest::PdfOfBodies({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 80 40] /Resources << /XObject << /Im 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 40 /Height 20 /Filter /JPXDecode " + entries +
            " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream",
    });
}

const uint8_t* Pixel(const Pnm& p, int32_t x, int32_t y) {
    return p.pixels.data() + (static_cast<size_t>(y) * p.width + x) * p.depth;
}

class GprJPXImagesTest : public renderedtest::RenderedImageTest {
protected:
    // The encoder's file of the picture (RGBA or RGB) with the extension
    // "jp2" or "j2k"; empty when a tool is missing or fails.
    std::string Encode(const std::string& mode, const std::string& extension) {
        const std::string png = fScratch.File(mode + ".png");
        const std::string out = fScratch.File(mode + "." + extension);
        if (ovtest::RunTool({"/usr/bin/python3", "-c", kMakePicture, mode, png}) != 0) return std::string();
        if (ovtest::RunTool({"opj_compress", "-n", "3", "-i", png, "-o", out}) != 0) return std::string();
        return ovtest::ReadFileBytes(out);
    }

    // Ours and the peer's RGB renderings of the page.
    void Render(const std::string& pdf, Peer peer, Pnm& ours, Pnm& theirs) {
        GSharedObject<GOPage> page = Page(pdf);
        ASSERT_TRUE(page);
        int32_t error = -1;
        ASSERT_TRUE(renderedtest::RenderOurs(*page, 72, false, ours, &error)) << error;
        const std::string file = fScratch.File("page" + std::to_string(++fCount) + ".pdf");
        std::ofstream(file, std::ios::binary) << pdf;
        ASSERT_TRUE(gorendertest::RenderPeer(peer, file, 1, 72, false, fScratch.File("peer"), theirs));
    }

    renderedtest::CountingServicesScope fServices;
    ovtest::ScratchDir fScratch;
    int fCount = 0;
};

}  // namespace

// The opacity channel is no colour: without SMaskInData the picture shows
// opaque, as the first peer draws it, in its own colours (not as stripes of
// the samples read four at a time). The image's own colour space (sRGB) is
// the filter tests' and the visitors' concern: here the page names DeviceRGB.
TEST_F(GprJPXImagesTest, OpacityChannelOfTheChannelDefinitionsIsNoColour) {
    if (!ovtest::HaveTool("opj_compress") || !ovtest::HaveTool("gs")) GTEST_SKIP() << "needs opj_compress and gs";
    const std::string jp2 = Encode("RGBA", "jp2");
    ASSERT_FALSE(jp2.empty());
    // The encoder wrote the channel definitions.
    ASSERT_NE(jp2.find("cdef"), std::string::npos);
    {
        Pnm ours, peer;
        Render(ImagePage(jp2, "/ColorSpace /DeviceRGB /BitsPerComponent 8"), Peer::kGhostscript, ours, peer);
        if (HasFatalFailure()) return;
        EXPECT_GE(Agreement(ours, peer), 0.99);
        const struct {
            int32_t x, y;
            uint8_t rgb[3];
        } probes[] = {{10, 5, {255, 0, 0}}, {10, 35, {255, 0, 0}}, {60, 5, {0, 0, 255}}, {60, 35, {0, 0, 255}}};
        for (const auto& probe : probes) {
            const uint8_t* p = Pixel(ours, probe.x, probe.y);
            for (int32_t k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], probe.rgb[k], 2) << probe.x << "," << probe.y << " component " << k;
        }
    }
}

// With SMaskInData the opacity channel is the image's soft mask: the
// quarter-opaque bottom half lets the blue underneath through, as both
// peers draw it, and the document is left as it was read.
TEST_F(GprJPXImagesTest, OpacityInTheDataIsTheSoftMask) {
    if (!ovtest::HaveTool("opj_compress") || !ovtest::HaveTool("gs") || !ovtest::HaveTool("mutool"))
        GTEST_SKIP() << "needs opj_compress, gs and mutool";
    const std::string jp2 = Encode("RGBA", "jp2");
    ASSERT_FALSE(jp2.empty());
    for (Peer peer : {Peer::kGhostscript, Peer::kMutool}) {
        SCOPED_TRACE(peer == Peer::kMutool ? "against mutool" : "against gs");
        Pnm ours, theirs;
        Render(ImagePage(jp2, "/ColorSpace /DeviceRGB /BitsPerComponent 8 /SMaskInData 1"), peer, ours, theirs);
        if (HasFatalFailure()) return;
        EXPECT_GE(Agreement(ours, theirs), 0.99);
        const struct {
            int32_t x, y;
            uint8_t rgb[3];
        } probes[] = {{10, 5, {255, 0, 0}}, {10, 35, {64, 0, 191}}, {60, 5, {0, 0, 255}}, {60, 35, {0, 0, 255}}};
        for (const auto& probe : probes) {
            const uint8_t* p = Pixel(ours, probe.x, probe.y);
            for (int32_t k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], probe.rgb[k], 3) << probe.x << "," << probe.y << " component " << k;
        }
        ASSERT_TRUE(fDocument);
        EXPECT_FALSE(fDocument->IsModified());
    }
}

// A codestream without the JP2 wrapper draws as both peers draw it; without
// a ColorSpace entry its three components are RGB, as the second peer takes
// them (the first draws nothing of it).
TEST_F(GprJPXImagesTest, BareCodestreamDraws) {
    if (!ovtest::HaveTool("opj_compress") || !ovtest::HaveTool("gs") || !ovtest::HaveTool("mutool"))
        GTEST_SKIP() << "needs opj_compress, gs and mutool";
    const std::string j2k = Encode("RGB", "j2k");
    ASSERT_FALSE(j2k.empty());
    ASSERT_EQ(j2k.compare(0, 4, "\xFF\x4F\xFF\x51"), 0);
    const struct {
        const char* entries;
        Peer peer;
    } cases[] = {
        {"/ColorSpace /DeviceRGB /BitsPerComponent 8", Peer::kGhostscript},
        {"/ColorSpace /DeviceRGB /BitsPerComponent 8", Peer::kMutool},
        {"", Peer::kMutool},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entries) + (c.peer == Peer::kMutool ? " against mutool" : " against gs"));
        Pnm ours, peer;
        Render(ImagePage(j2k, c.entries), c.peer, ours, peer);
        if (HasFatalFailure()) return;
        EXPECT_GE(Agreement(ours, peer), 0.99);
        EXPECT_NEAR(Pixel(ours, 10, 35)[0], 255, 2);
        EXPECT_NEAR(Pixel(ours, 10, 35)[2], 0, 2);
    }
}

// Colour components sampled at half the luma's resolution each way (4:2:0)
// give each pixel the sample whose area holds it; in a JP2 file that names
// its colour sYCC they draw as the RGB it stands for, as both peers draw it,
// and as a bare codestream (no colour named) as its components, as the
// second peer draws them (the first draws nothing of it). The page names
// DeviceRGB, as the other pages here do. Luma 32 with blue
// and alternately low and high red difference on the left, grey 200 on the
// right.
TEST_F(GprJPXImagesTest, SubsampledComponentsAndSYCCColourDraw) {
    if (!ovtest::HaveTool("opj_compress") || !ovtest::HaveTool("gs") || !ovtest::HaveTool("mutool"))
        GTEST_SKIP() << "needs opj_compress, gs and mutool";
    const char makeRaw[] =
        "import sys\n"
        "luma = bytes(32 if x < 20 else 200 for y in range(20) for x in range(40))\n"
        "cb = bytes(200 if x < 10 else 128 for y in range(10) for x in range(20))\n"
        "cr = bytes((60 if x % 2 == 0 else 196) if x < 10 else 128 for y in range(10) for x in range(20))\n"
        "open(sys.argv[1], 'wb').write(luma + cb + cr)\n";
    const std::string raw = fScratch.File("ycc.raw");
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", "-c", makeRaw, raw}), 0);
    const struct {
        const char* extension;
        Peer peer;
        uint8_t left[3];   // at (2, 10): luma 32, blue difference 200, red difference 60
        uint8_t right[3];  // at (70, 10): grey 200
    } cases[] = {
        {"jp2", Peer::kGhostscript, {0, 55, 159}, {200, 200, 200}},
        {"jp2", Peer::kMutool, {0, 55, 159}, {200, 200, 200}},
        {"j2k", Peer::kMutool, {32, 200, 60}, {200, 128, 128}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + (c.peer == Peer::kMutool ? " against mutool" : " against gs"));
        const std::string out = fScratch.File(std::string("ycc.") + c.extension);
        ASSERT_EQ(ovtest::RunTool({"opj_compress", "-n", "2", "-i", raw, "-F", "40,20,3,8,u@1x1:2x2:2x2", "-o", out}),
                  0);
        Pnm ours, peer;
        Render(ImagePage(ovtest::ReadFileBytes(out), "/ColorSpace /DeviceRGB /BitsPerComponent 8"), c.peer, ours,
               peer);
        if (HasFatalFailure()) return;
        EXPECT_GE(Agreement(ours, peer), 0.99);
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(Pixel(ours, 2, 10)[k], c.left[k], 2) << k;
            EXPECT_NEAR(Pixel(ours, 70, 10)[k], c.right[k], 2) << k;
        }
    }
}
