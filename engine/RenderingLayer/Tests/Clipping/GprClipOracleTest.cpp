// Clip regions against Ghostscript (GprClipRenderOracle.py): pages that
// fill under a clip (rectangles, stars under both rules, curves, nested
// groups, text clips, rotations) and the corpus's text clip over a CID
// font, rendered at 72 and 150 dpi without anti-aliasing. The pixels our
// regions give agree with the inked pixels on at least 99.9% of the page,
// a pixel agreeing when the other side's 3 x 3 neighbourhood holds its
// value.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GOClippingObject.h"
#include "GOPath.h"
#include "GprClipManager.h"
#include "GprClipTestSupport.h"
#include "GprDeviceOutlines.h"
#include "Outline.h"
#include "OvTestSupport.h"
#include "RessImpl.h"
#include "ScanConverter.h"
#include "ScanParams.h"

using VOZOrivu::Private::RessHandle;
using VOZOrivu::Private::RessRect;

namespace {

// One byte per pixel, row by row from the top, so pixel (x, y) is at y * width + x. ClipOracleOurs
// lays its result out the same way, which lets the two be compared by index.
struct ClipOracleImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> inked;  // 1 where the page is dark
};

// Reads a binary PGM with a maximum of 255. On false the image may already have its size but no
// usable pixels.
bool ClipOracleRead(const std::string& path, ClipOracleImage& image) {
    std::ifstream in(path, std::ios::binary);
    // The header's four fields, comment lines left out.
    std::vector<std::string> fields;
    // A comment line adds no field, and a file that ends early stops the loop with fewer than
    // four, which the check below refuses.
    while (fields.size() < 4 && in) {
        in >> std::ws;
        if (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            continue;
        }
        std::string field;
        if (in >> field) fields.push_back(field);
    }
    if (fields.size() != 4 || fields[0] != "P5" || fields[3] != "255") return false;
    image.width = std::stoi(fields[1]);
    image.height = std::stoi(fields[2]);
    // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace freely
    // would also swallow leading pixels of value 10 or 32.
    in.get();
    std::vector<char> bytes(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    image.inked.resize(bytes.size());
    // The cast comes first because char may be signed: 200 would read as -56 and count as dark.
    // 127 is inked, 128 is not.
    for (size_t i = 0; i < bytes.size(); ++i) image.inked[i] = static_cast<uint8_t>(bytes[i]) < 128 ? 1 : 0;
    return true;
}

// The share of pixels of `a` that `b` holds within its 3 x 3 neighbourhood.
double ClipOracleShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t w, int32_t h) {
    // The measure runs one way only, so the caller asks for it in both directions. An edge shifted
    // by one pixel still agrees.
    int64_t agree = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint8_t v = a[static_cast<size_t>(y) * w + x];
            bool found = false;
            for (int32_t dy = -1; dy <= 1 && !found; ++dy)
                for (int32_t dx = -1; dx <= 1 && !found; ++dx) {
                    const int32_t xx = x + dx;
                    const int32_t yy = y + dy;
                    // Neighbours off the page are skipped, so a corner pixel has four candidates
                    // instead of nine.
                    if (xx >= 0 && yy >= 0 && xx < w && yy < h && b[static_cast<size_t>(yy) * w + xx] == v) found = true;
                }
            if (found) ++agree;
        }
    // An image without pixels scores 0 and so fails the comparison instead of dividing by zero.
    return w * h > 0 ? static_cast<double>(agree) / (static_cast<double>(w) * h) : 0;
}

// What the page's filled paths paint: each path's fill within its clip.
std::vector<uint8_t> ClipOracleOurs(const gprtest::OpenedPage& page, const GMatrixBase<double>& device, int32_t w,
                                    int32_t h, int32_t& filled) {
    std::vector<uint8_t> inked(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const RessRect bounds{0, 0, w, h};
    GprClipManager manager(device, bounds);
    filled = 0;
    for (GOElement* element : page.elements) {
        auto* path = dynamic_cast<GOPath*>(element);
        if (!path || !path->IsFilled()) continue;
        // Counted before clipping, so a path that its clip removes entirely, as in "off-page",
        // still counts as found.
        ++filled;
        GMatrixBase<double> m;
        path->GetMatrix(m);
        m.Concat(device);
        VOZOrivu::Private::OutlineBuilder outline;
        GTable<const GBuffer*> data;
        path->GetPathData(data);
        for (int32_t i = 0; i < data.Count(); ++i) GprAppendDevicePath(*data[i], m, outline);
        const VOZOrivu::ScanParams params(path->GetFillRule() == 1 ? VOZOrivu::ScanParams::kEvenOdd
                                                                   : VOZOrivu::ScanParams::kNonZero,
                                          0.2f);
        const RessHandle fill = VOZOrivu::Private::ScanConvertOutline(outline.GetOutline(), bounds, params);
        const RessHandle painted = VOZOrivu::IntersectRegions(fill, manager.GetClipRegion(element->GetClip()));
        // A null region is the empty one: nothing of this path shows.
        if (!painted) continue;
        // Pixels are only ever set, so overlapping paths unite whatever their colour.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (painted->Contains(x, y)) inked[static_cast<size_t>(y) * w + x] = 1;
    }
    return inked;
}

}  // namespace

// The opened pages are locals of the test body, so they are gone before TearDown ends the object
// layer.
class GprClipOracleTest : public gprtest::ObjectModelTest {};

TEST_F(GprClipOracleTest, RegionsAgreeWithGhostscriptsPixels) {
    if (!ovtest::HaveTool("gs")) GTEST_SKIP() << "Ghostscript not installed";
    // Covers the whole 200 x 200 page, so the shape of the ink comes from the clip alone.
    const std::string fill = " 0 0 200 200 re f";
    // Spans -1000 to 2000 both ways, so that it still covers the page when the matrix rotates or
    // scales it.
    const std::string huge = " -1000 -1000 3000 3000 re f";
    // The pentagram winds twice round its centre: non-zero keeps the middle, even-odd leaves it
    // out.
    const std::string star = "100 190 m 159 10 l 5 120 l 195 120 l 41 10 l h ";
    // Radius 60 about (100, 100) in four Bézier arcs; the control points lie 33 from the axis
    // points, about 0.552 * 60.
    const std::string circle = "100 160 m 133 160 160 133 160 100 c 160 67 133 40 100 40 c 67 40 40 67 40 100 c "
                               "40 133 67 160 100 160 c h ";
    // Turns by 30 degrees counterclockwise and moves the origin to (100, -20): the point (80, 0)
    // lands at about (169.3, 20).
    const std::string rotate = "0.866 0.5 -0.5 0.866 100 -20 cm ";
    // The first string names the PDF and the images read back for it, so it must be unique.
    const std::vector<std::pair<std::string, std::string>> fixtures = {
        {"rect", "20 30 100 80 re W n" + fill},
        {"rect-fraction", "20.4 30.6 100.3 80.2 re W n" + fill},
        {"two-rects", "20 20 100 100 re W n 60 60 100 100 re W n" + fill},
        {"disjoint-rects", "10 10 30 30 re W n 100 100 30 30 re W n" + fill},
        {"star-nonzero", star + "W n" + fill},
        {"star-evenodd", star + "W* n" + fill},
        {"circle", circle + "W n" + fill},
        {"square-hole-nonzero", "20 20 160 160 re 60 60 80 80 re W n" + fill},
        {"square-hole-evenodd", "20 20 160 160 re 60 60 80 80 re W* n" + fill},
        {"triangle", "10 10 m 190 50 l 60 190 l h W n" + fill},
        {"rotated-rect", "q " + rotate + "0 0 80 40 re W n" + huge + " Q"},
        {"rotated-star", "q " + rotate + "0.6 0 0 0.6 0 0 cm " + star + "W* n" + huge + " Q"},
        {"nested-groups", "q 10 10 150 150 re W n q " + star + "W n" + fill + " Q Q"},
        {"nested-circle-rect", "q " + circle + "W n q 100 0 100 200 re W n" + fill + " Q Q"},
        {"text", "BT /F1 120 Tf 7 Tr 10 50 Td (Ag) Tj ET" + fill},
        {"text-two-shows", "BT /F1 90 Tf 7 Tr 10 110 Td (Hi) Tj /F1 70 Tf 0 -90 Td (ok) Tj ET" + fill},
        {"text-rotated", "BT /F1 80 Tf 7 Tr 0.7071 0.7071 -0.7071 0.7071 60 30 Tm (Rot) Tj ET" + fill},
        {"text-in-rect", "30 0 100 200 re W n BT /F1 120 Tf 7 Tr 10 50 Td (Wx) Tj ET" + fill},
        {"text-scaled", "q 1.5 0 0 0.8 0 0 cm BT /F1 90 Tf 7 Tr 5 80 Td (S&) Tj ET" + huge + " Q"},
        {"off-page", "300 300 40 40 re W n" + fill},
    };
    ovtest::ScratchDir scratch;
    std::vector<std::string> args = {"/usr/bin/python3",
                                     ovtest::SourceFile("engine/RenderingLayer/Tests/Clipping/GprClipRenderOracle.py"),
                                     scratch.Path()};
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& fixture : fixtures) {
        const std::string path = scratch.File(fixture.first + ".pdf");
        gprtest::WriteFile(path, gprtest::OnePagePdf(fixture.second));
        files.emplace_back(fixture.first, path);
    }
    const std::string corpus = ovtest::CorpusDir();
    // Without a corpus folder the test runs on the fixtures alone.
    if (!corpus.empty()) files.emplace_back("text_clip_cff_cid", corpus + "/text_clip_cff_cid.pdf");
    for (const auto& file : files) args.push_back(file.second);
    // One run of the script renders all the files before any is compared; its images are looked up
    // below as name-dpi.pgm.
    ASSERT_EQ(ovtest::RunTool(args), 0);
    int32_t compared = 0;
    for (const auto& file : files) {
        const gprtest::OpenedPage page = gprtest::OpenPage(file.second);
        ASSERT_TRUE(page.page) << file.first;
        const GRectBase<double> media = page.page->GetBox(GOPage::kMediaBox, false);
        for (int32_t dpi : {72, 150}) {
            SCOPED_TRACE(file.first + " at " + std::to_string(dpi) + " dpi");
            ClipOracleImage gs;
            ASSERT_TRUE(ClipOracleRead(scratch.File(file.first + "-" + std::to_string(dpi) + ".pgm"), gs));
            // Pixels per point. The matrix puts the media box's lower left corner at (0,
            // gs.height): on a 200 point page at 72 dpi, y = 50 lands at 150. The height comes
            // from the image because 200 points at 150 dpi are 416.67 pixels, not a whole number.
            const double s = dpi / 72.0;
            // The renderer's device space: y downward from the top of its
            // whole-pixel page.
            const GMatrixBase<double> device(s, 0, 0, -s, -media.left * s, gs.height + media.bottom * s);
            int32_t filled = 0;
            const std::vector<uint8_t> ours = ClipOracleOurs(page, device, gs.width, gs.height, filled);
            // Without this, a page from which no path was read would agree with a blank rendering.
            EXPECT_GT(filled, 0);
            // The smaller share counts. A lone dark pixel that the other side lacks fails in one
            // direction only, since in the other the white pixel finds white neighbours.
            const double share = std::min(ClipOracleShare(ours, gs.inked, gs.width, gs.height),
                                          ClipOracleShare(gs.inked, ours, gs.width, gs.height));
            // On a 200 x 200 page at 72 dpi this lets at most 40 of the 40000 pixels disagree.
            EXPECT_GE(share, 0.999);
            int64_t inkedOurs = 0;
            int64_t inkedGs = 0;
            // The ink counts serve the printed line only; no check rests on them.
            for (size_t i = 0; i < ours.size(); ++i) {
                inkedOurs += ours[i];
                inkedGs += gs.inked[i];
            }
            std::printf("%-22s %3d dpi: agree %.5f (ours %lld, gs %lld pixels)\n", file.first.c_str(), dpi, share,
                        static_cast<long long>(inkedOurs), static_cast<long long>(inkedGs));
            ++compared;
        }
    }
    // The 20 fixtures at two resolutions make 40; the corpus file adds two more when present.
    EXPECT_GE(compared, 40);
}
