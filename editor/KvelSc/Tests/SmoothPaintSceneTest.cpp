// Axial and radial shadings and pictures as fills of content objects,
// collected and rendered into separation rows, against Ghostscript's
// separation plates of the same scenes written as PDF: every ink within
// 3/255 on at least 99 % of the pixels that are not next to an outline.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ColorFunction.h"
#include "ContentClasses.h"
#include "ConverterScene.h"
#include "FrontEnd.h"
#include "GOFunctionTestSupport.h"
#include "ObjectCollector.h"
#include "OvTestSupport.h"
#include "PathBuilder.h"
#include "PictureData.h"
#include "PicturePaint.h"
#include "PictureTestSources.h"
#include "PlateComparison.h"
#include "ShadingPaint.h"

namespace smooth_scene_test {

using namespace KvelSc;

// Side of the square page in points. The MediaBox, the geometry and the pixel count all derive
// from it, but the coordinates in SmoothScenes are written out for 144 and do not follow a change.
constexpr int32_t kPage = 144;

// One fill of a scene, in points with y upward (PDF user space).
struct SmoothFill {
    // A fill stays kFlat until a builder changes it, and PaintOf's default branch then paints it
    // with c0.
    enum Kind { kFlat, kAxial, kRadial, kPicture } kind = kFlat;
    // The outline: a parallelogram from a corner and two sides.
    double ox = 0, oy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    // Cyan, magenta, yellow and black from 0 to 1. A flat fill uses c0 alone, a shading runs from
    // c0 to c1, and a picture takes its inks from PictureBytes instead.
    float c0[4] = {0, 0, 0, 0}, c1[4] = {0, 0, 0, 0};
    // Axis points, or circle centres and radii.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r0 = 0, r1 = 0;
    bool extendStart = false, extendEnd = false;
    // Pictures: the unit square's mapping (points), size and alpha.
    double m[6] = {1, 0, 0, 1, 0, 0};
    int32_t width = 0, height = 0;
    bool alpha = false;
};

// Takes two opposite corners and stores the sides as differences: (4, 76, 140, 140) becomes corner
// (4, 76) with sides (136, 0) and (0, 64).
SmoothFill SmoothBox(double x0, double y0, double x1, double y1) {
    SmoothFill f;
    f.ox = x0, f.oy = y0, f.ax = x1 - x0, f.bx = 0, f.ay = 0, f.by = y1 - y0;
    return f;
}

// Works on its own copy of f, so the outline passed in is kept and the caller's fill is unchanged.
SmoothFill SmoothAxial(SmoothFill f, double x0, double y0, double x1, double y1, bool extend) {
    f.kind = SmoothFill::kAxial;
    f.x0 = x0, f.y0 = y0, f.x1 = x1, f.y1 = y1;
    f.extendStart = f.extendEnd = extend;
    // Every ink changes along the axis except by different amounts and directions, so a swapped
    // channel or a reversed axis shows up. Halfway the inks are 0.5, 0.45, 0.3 and 0.1.
    const float a[4] = {0.1f, 0.8f, 0.0f, 0.0f}, b[4] = {0.9f, 0.1f, 0.6f, 0.2f};
    std::copy(a, a + 4, f.c0);
    std::copy(b, b + 4, f.c1);
    return f;
}

SmoothFill SmoothRadial(SmoothFill f, double x0, double y0, double r0, double x1, double y1, double r1, bool extend) {
    f = SmoothAxial(f, x0, y0, x1, y1, extend);
    // Must follow the SmoothAxial call, which sets the kind to kAxial.
    f.kind = SmoothFill::kRadial;
    f.r0 = r0, f.r1 = r1;
    return f;
}

// A picture placed by the unit square's corners: top left, top right and
// bottom left (points); its outline is that parallelogram.
SmoothFill SmoothPicture(double tlx, double tly, double trx, double try_, double blx, double bly, int32_t w, int32_t h,
                   bool alpha) {
    SmoothFill f;
    f.kind = SmoothFill::kPicture;
    // Unit (0, 1) is the top left, (1, 1) the top right, (0, 0) the bottom left.
    f.m[0] = trx - tlx, f.m[1] = try_ - tly;
    // A point (u, v) lands at (m0 u + m2 v + m4, m1 u + m3 v + m5). For corners (10, 134), (70,
    // 134) and (10, 84) the mapping is {60, 0, 0, 50, 10, 84}, so (0, 1) gives (10, 134) again.
    f.m[2] = tlx - blx, f.m[3] = tly - bly;
    f.m[4] = blx, f.m[5] = bly;
    // The outline is taken from the mapping itself, so our path ends exactly where the picture
    // does. The PDF draws the image without a path and relies on this.
    f.ox = blx, f.oy = bly, f.ax = f.m[0], f.ay = f.m[1], f.bx = f.m[2], f.by = f.m[3];
    f.width = w, f.height = h, f.alpha = alpha;
    return f;
}

// Gentle ramps, so that neighbouring picture pixels differ by less than a
// level: the two renders may sample neighbouring pixels.
std::vector<uint8_t> PictureBytes(const SmoothFill& f, bool withAlpha) {
    std::vector<uint8_t> bytes;
    // Rows run from the top of the picture down, pixels interleaved. The divisions by the size sit
    // inside the loops, so a size of zero gives an empty vector and no division by zero.
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x) {
            // Multiplying before the integer division keeps the ramp; x / width alone would be 0
            // throughout. At width 160 cyan runs from 40 to 139.
            bytes.push_back(static_cast<uint8_t>(40 + 100 * x / f.width));
            bytes.push_back(static_cast<uint8_t>(200 - 120 * y / f.height));
            bytes.push_back(static_cast<uint8_t>(60 + 50 * (x + y) / (f.width + f.height)));
            bytes.push_back(static_cast<uint8_t>(20));
            // Falls from 255 at the left to 56 at x = 219 of width 220, so no pixel is fully
            // transparent.
            if (withAlpha) bytes.push_back(static_cast<uint8_t>(255 - 200 * x / f.width));
        }
    return bytes;
}

// The same ramp as the fifth byte in PictureBytes, as a separate plane for the PDF's soft mask.
// Both formulas must change together, or the two renders blend with different alphas.
std::vector<uint8_t> AlphaBytes(const SmoothFill& f) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x) bytes.push_back(static_cast<uint8_t>(255 - 200 * x / f.width));
    return bytes;
}

// Converts points to the document's thousandths of a point, rounding to nearest. The y axis is not
// flipped here.
KvelObj::Point PagePoint(double x, double y) {
    return KvelObj::Point(static_cast<int32_t>(std::lround(x * 1000)), static_cast<int32_t>(std::lround(y * 1000)));
}

std::shared_ptr<const KvelPaint::Paint> PaintOf(const SmoothFill& f) {
    KvelColor::ChannelList channels;
    for (int32_t i = 0; i < 4; ++i) channels.GetEntries().emplace_back(i, &scscene::Process(i));
    // Exponent 1 makes the blend from c0 to c1 linear and has to match the /N 1 that Pdf writes.
    auto function = std::make_shared<KvelPaint::ExponentialColorFunction>(f.c0, f.c1, 4, 1.0);
    switch (f.kind) {
        case SmoothFill::kAxial:
            return std::make_shared<KvelPaint::LinearShadingPaint>(
                KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
                PagePoint(f.x0, f.y0), PagePoint(f.x1, f.y1), f.extendStart, f.extendEnd, function);
        case SmoothFill::kRadial:
            // The radii are truncated, not rounded as in PagePoint; whole-point radii such as 8
            // give exactly 8000 either way.
            return std::make_shared<KvelPaint::CircularShadingPaint>(
                KvelPaint::Transformation(), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
                PagePoint(f.x0, f.y0), PagePoint(f.x1, f.y1), static_cast<int32_t>(f.r0 * 1000),
                static_cast<int32_t>(f.r1 * 1000), f.extendStart, f.extendEnd, function);
        case SmoothFill::kPicture: {
            kvelimgtest::PushResources();
            // The alpha count and the flag given to PictureBytes must agree: a pixel has five
            // bytes with alpha and four without.
            auto picture = KvelImg::PictureData::Create(std::make_shared<kvelimgtest::TestSource>(
                KvelImg::kPictureCmyk, f.width, f.height, 4, f.alpha ? 1 : 0, 8, PictureBytes(f, f.alpha)));
            KvelPaint::ChannelMapping mapping;
            for (int32_t i = 0; i < 4; ++i)
                mapping.GetEntries().emplace_back(KvelPaint::PictureChannel{i, false}, &scscene::Process(i));
            // Scaling all six entries by 1000 changes the target from points to thousandths while
            // the source stays the unit square: a width of 60 becomes 60000.
            const KvelPaint::Transformation m(f.m[0] * 1000, f.m[1] * 1000, f.m[2] * 1000, f.m[3] * 1000,
                                              f.m[4] * 1000, f.m[5] * 1000);
            // Channels 0 to 3 are the inks, so alpha is channel 4; -1 stands for a picture without
            // alpha.
            return std::make_shared<KvelPaint::PicturePaint>(m, picture, f.alpha ? 4 : -1, mapping, false);
        }
        default:
            return scscene::Cmyk(f.c0[0], f.c0[1], f.c0[2], f.c0[3]);
    }
}

class SmoothScene {
public:
    // The loop must read the member fills, because the parameter f has been moved from by then.
    // Objects are added in list order, the same order in which Pdf writes them.
    explicit SmoothScene(std::vector<SmoothFill> f) : fills(std::move(f)) {
        scscene::Ready();
        for (const SmoothFill& fill : fills) {
            auto* path = new KvelDoc::Path;
            auto* compound = new KvelObj::Compound;
            KvelObj::PathBuilder builder;
            // The corners go round the parallelogram, for instance (4, 76), (140, 76), (140, 140),
            // (4, 140), and Close adds the fourth side. Taking them in another order would make
            // the outline cross itself.
            builder.MoveTo(PagePoint(fill.ox, fill.oy));
            builder.LineTo(PagePoint(fill.ox + fill.ax, fill.oy + fill.ay));
            builder.LineTo(PagePoint(fill.ox + fill.ax + fill.bx, fill.oy + fill.ay + fill.by));
            builder.LineTo(PagePoint(fill.ox + fill.bx, fill.oy + fill.by));
            compound->Append(KvelObj::AsOutline(builder.Close()));
            path->AddSourceGeometry(compound);
            path->SetFillPaint(PaintOf(fill));
            content.AddObject(path);
        }
    }

    // The twin: objects numbered from 1, the catalog as object 1000.
    std::string Pdf() const {
        std::map<int, std::string> objects{{1000, "<< /Type /Catalog /Pages 1 0 R >>"},
                                           {1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"}};
        // Numbers 1 to 3 are reserved for the page tree, the page and its contents. Objects 2 and
        // 3 are filled in after the loop, once the resources and drawing operators are known.
        int next = 4;
        std::ostringstream page, shadings, images;
        for (size_t i = 0; i < fills.size(); ++i) {
            const SmoothFill& f = fills[i];
            // The q and Q pair confines each fill's cm matrix or clip, which would otherwise carry
            // over to the next fill.
            page << "q\n";
            if (f.kind == SmoothFill::kPicture) {
                std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(f.width) + " /Height " +
                                   std::to_string(f.height) + " /ColorSpace /DeviceCMYK /BitsPerComponent 8";
                if (f.alpha) {
                    const std::vector<uint8_t> a = AlphaBytes(f);
                    objects[next] = Stream("/Type /XObject /Subtype /Image /Width " + std::to_string(f.width) +
                                               " /Height " + std::to_string(f.height) +
                                               " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                           std::string(a.begin(), a.end()));
                    // The mask was stored under this same number; the increment then frees the
                    // next one for the image. In the alpha scene the mask is object 4 and the
                    // image object 5.
                    dict += " /SMask " + std::to_string(next++) + " 0 R";
                }
                // DeviceCMYK samples have four components, so the alpha byte is left out here and
                // travels through the /SMask object.
                const std::vector<uint8_t> bytes = PictureBytes(f, false);
                objects[next] = Stream(dict, std::string(bytes.begin(), bytes.end()));
                images << " /Im" << i << " " << next++ << " 0 R";
                // PDF puts the first image row at the top of the unit square, which agrees with
                // the mapping built in SmoothPicture. The name uses the fill index and must match
                // the resource entry, not the object number.
                page << f.m[0] << " " << f.m[1] << " " << f.m[2] << " " << f.m[3] << " " << f.m[4] << " " << f.m[5]
                     << " cm /Im" << i << " Do\n";
            } else {
                page << f.ox << " " << f.oy << " m " << f.ox + f.ax << " " << f.oy + f.ay << " l "
                     << f.ox + f.ax + f.bx << " " << f.oy + f.ay + f.by << " l " << f.ox + f.bx << " " << f.oy + f.by
                     << " l h ";
                if (f.kind == SmoothFill::kFlat) {
                    page << f.c0[0] << " " << f.c0[1] << " " << f.c0[2] << " " << f.c0[3] << " k f\n";
                } else {
                    std::ostringstream dict;
                    dict << "<< /ShadingType " << (f.kind == SmoothFill::kAxial ? 2 : 3)
                         << " /ColorSpace /DeviceCMYK /Coords [" << f.x0 << " " << f.y0 << " ";
                    // Type 3 takes six coordinates, each radius after its centre, as in 60 105 8
                    // 75 110 30; type 2 takes the four axis numbers alone.
                    if (f.kind == SmoothFill::kRadial) dict << f.r0 << " ";
                    dict << f.x1 << " " << f.y1;
                    if (f.kind == SmoothFill::kRadial) dict << " " << f.r1;
                    dict << "] /Function << /FunctionType 2 /Domain [0 1] /C0 [" << f.c0[0] << " " << f.c0[1] << " "
                         << f.c0[2] << " " << f.c0[3] << "] /C1 [" << f.c1[0] << " " << f.c1[1] << " " << f.c1[2]
                         << " " << f.c1[3] << "] /N 1 >> /Extend [" << (f.extendStart ? "true" : "false") << " "
                         << (f.extendEnd ? "true" : "false") << "] >>";
                    objects[next] = dict.str();
                    shadings << " /Sh" << i << " " << next++ << " 0 R";
                    // The sh operator fills the whole current clip and takes no path, so W n first
                    // turns the outline into a clip without painting it.
                    page << "W n /Sh" << i << " sh\n";
                }
            }
            page << "Q\n";
        }
        std::ostringstream pageObject;
        // The DeviceCMYK group makes the page blend in ink values, so the picture with alpha mixes
        // with the flat fill in the same inks as the plates.
        pageObject << "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 " << kPage << " " << kPage
                   << "] /Group << /S /Transparency /CS /DeviceCMYK >> /Resources << /Shading <<" << shadings.str()
                   << " >> /XObject <<" << images.str() << " >> >> /Contents 3 0 R >>";
        objects[2] = pageObject.str();
        objects[3] = Stream("", page.str());
        return gofntest::BuildPdf(objects);
    }

    // Our process plates at the resolution.
    std::vector<std::vector<uint8_t>> Render(double dpi, int32_t& pw, int32_t& ph) {
        // Adding 0.5 before the cast rounds to the nearest pixel: 144 points give 144 pixels at 72
        // dpi and 300 at 150. The caller needs both sizes back for the comparison.
        pw = ph = static_cast<int32_t>(kPage * dpi / 72.0 + 0.5);
        ConverterGeometry geometry;
        geometry.Set(KvelObj::Rectangle(0, 0, kPage * 1000, kPage * 1000), pw, ph, false);
        ObjectCollector collector(geometry, DeviceRectangle{0, 0, pw, ph}, content);
        ScanConverter converter(geometry, {0, 0, pw, ph}, collector, scscene::CmykOptions());
        return scplates::ReadPlates(converter, pw, ph, 4, 4);
    }

    std::vector<SmoothFill> fills;
    KvelDoc::FormContent content;

private:
    // /Length counts the body alone, not the line break before endstream. The body may hold any
    // byte, zeros included, as its length comes from the string's size.
    static std::string Stream(const std::string& dict, const std::string& body) {
        return "<< " + dict + " /Length " + std::to_string(body.size()) + " >>\nstream\n" + body + "\nendstream";
    }
};

struct SmoothNamed {
    const char* name;
    std::vector<SmoothFill> fills;
};

// In the nested radial case the centres are about 15.8 apart, and 15.8 + 8 is below 30, so one
// circle lies inside the other. In the second case they are about 75 apart, more than 12 + 20, so
// the circles do not touch.
std::vector<SmoothNamed> SmoothScenes() {
    // Half the diagonal of the picture turned by 45 degrees. Its fourth corner falls at (150, 70),
    // beyond the page edge at 144, so that tip is cropped in both renders.
    const double h = 30.0;
    SmoothFill back = SmoothBox(0, 0, 144, 144);
    back.c0[0] = 0.2f, back.c0[2] = 0.4f;
    return {
        {"axial shadings with and without extend",
         {SmoothAxial(SmoothBox(4, 76, 140, 140), 30, 90, 110, 130, false),
          SmoothAxial(SmoothBox(4, 4, 140, 70), 40, 10, 100, 60, true)}},
        {"radial shadings nested and apart",
         {SmoothRadial(SmoothBox(4, 76, 140, 140), 60, 105, 8, 75, 110, 30, true),
          SmoothRadial(SmoothBox(4, 4, 140, 70), 30, 35, 12, 105, 40, 20, false)}},
        {"pictures upright, rotated and mirrored",
         {SmoothPicture(10, 134, 70, 134, 10, 84, 160, 140, false),
          SmoothPicture(90, 70, 90 + h, 70 + h, 90 + h, 70 - h, 120, 120, false),
          SmoothPicture(60, 60, 10, 60, 60, 10, 150, 150, false)}},
        {"a picture with alpha over a flat fill", {back, SmoothPicture(20, 124, 124, 124, 20, 20, 220, 220, true)}},
    };
}

TEST(SmoothPaintSceneTest, ShadingsAndPicturesAgreeWithGhostscriptPlates) {
    const std::string python = ovtest::FindTool("/usr/bin/python3");
    // Without the tools there is nothing to compare against, so the test is skipped instead of
    // failing.
    if (python.empty() || !ovtest::HaveTool("gs")) GTEST_SKIP() << "python3 or gs missing";
    ovtest::ScratchDir dir;
    int32_t index = 0;
    for (const SmoothNamed& named : SmoothScenes()) {
        // Declared before the scene, so it is destroyed after the scene and its paints.
        ResourceManager manager;
        SmoothScene scene(named.fills);
        const std::string pdf = dir.File("smooth" + std::to_string(index) + ".pdf");
        {
            // The inner scope closes and flushes the file before Ghostscript opens it. Binary mode
            // keeps the stream bytes and lengths as written.
            std::ofstream out(pdf, std::ios::binary);
            out << scene.Pdf();
        }
        for (const double dpi : {72.0, 150.0}) {
            int32_t pw = 0, ph = 0;
            const auto plates = scene.Render(dpi, pw, ph);
            // The resolution is part of the prefix, as in smooth0_72 and smooth0_150, so the
            // second pass does not overwrite the plates of the first.
            const std::string prefix = dir.File("smooth" + std::to_string(index) + "_" + std::to_string(int(dpi)));
            // Starts as a failure, so a comparison that never sets it cannot pass the check below.
            int status = -1;
            std::string output;
            const auto agreement =
                scplates::CompareWithGhostscript(python, static_cast<int32_t>(dpi), pdf, prefix, pw, ph, plates,
                                                 scplates::ProcessInks(), status, output, scplates::kSmoothScript);
            ASSERT_EQ(status, 0) << named.name << ": " << output;
            // With fewer inks reported, the loop below would check less and could still pass, so
            // the count is checked by itself.
            EXPECT_EQ(agreement.size(), 4u) << named.name;
            for (const scplates::InkAgreement& ink : agreement) {
                ASSERT_TRUE(ink.parsed) << named.name << " " << ink.ink << ink.line;
                EXPECT_GE(ink.share, 0.99)
                    << named.name << " at " << dpi << " dpi, " << ink.ink << ": worst " << ink.interior;
                EXPECT_GE(ink.covered, 0.8) << named.name;
            }
        }
        ++index;
    }
}

// A radial shading whose placement has no inverse: the converter's caller
// gets the invalid-argument error when the scan reaches the object.
TEST(SmoothPaintSceneTest, ASingularShadingPlacementReachesTheCaller) {
    ResourceManager manager;
    scscene::Ready();
    KvelDoc::FormContent content;
    auto* path = new KvelDoc::Path;
    auto* compound = new KvelObj::Compound;
    compound->Append(KvelObj::MakeRectanglePath(KvelObj::Rectangle(10000, 10000, 50000, 50000)));
    path->AddSourceGeometry(compound);
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &scscene::Process(0));
    // The all-zero matrix has determinant 0 and so no inverse. The circles and the function are
    // ordinary, which leaves the placement as the cause of the error.
    path->SetFillPaint(std::make_shared<KvelPaint::CircularShadingPaint>(
        KvelPaint::Transformation(0, 0, 0, 0, 0, 0), nullptr, channels, KvelPaint::PdfRectangle(), nullptr,
        KvelObj::Point(30000, 30000), KvelObj::Point(35000, 30000), 5000, 20000, true, true,
        std::make_shared<KvelPaint::ExponentialColorFunction>(1, 1.0)));
    content.AddObject(path);
    ConverterGeometry geometry;
    // One pixel per point, so the rectangle from 10 to 50 points lies well inside the 72 rows
    // scanned below.
    geometry.Set(KvelObj::Rectangle(0, 0, 72000, 72000), 72, 72, false);
    ObjectCollector collector(geometry, DeviceRectangle{0, 0, 72, 72}, content);
    // Both the converter's construction and the scan count as the throwing step, and the scan
    // covers the full page so that it meets the rectangle. The collector is built outside, so an
    // exception during collection would fail the test.
    EXPECT_THROW(
        {
            ScanConverter converter(geometry, {0, 0, 72, 72}, collector, scscene::CmykOptions());
            for (int32_t y = 0; y < 72; ++y) converter.GetLine();
        },
        std::invalid_argument);
}

}  // namespace smooth_scene_test
