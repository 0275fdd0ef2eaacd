// Every shading of the real-world corpus is loaded and evaluated, and the
// colour at a point agrees with an independent renderer: each shading in a
// device space is painted alone ("sh") on a page of its own, rendered with
// mutool without anti-aliasing, and every pixel centre is compared with
// GetColorAtPoint there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADeepCloneStrategy.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOException.h"
#include "GOObjectFactory.h"
#include "GOShadingImpType2.h"
#include "GOShadingImpType3.h"
#include "GOShadingImpType4.h"
#include "GOShadingImpType5.h"
#include "GOShadingImpType6_7.h"
#include "GOShadingTestSupport.h"
#include "GOUniformColorSpace.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Pairs a shading with the label used in failure messages. The object is the dictionary or stream
// itself, since the mesh types keep their vertex data in the stream and the page writer later
// clones the whole object. A direct object has no number and is labelled "object 0", so several
// finds in one file may share a label.
struct ShCorpusFound {
    GAObject object;
    std::string where;
};

// Every dictionary or stream reachable from the catalog with a ShadingType.
std::vector<ShCorpusFound> ShCorpusCollect(const GADoc& doc) {
    static const GName kShadingType("ShadingType");
    std::vector<ShCorpusFound> found;
    std::vector<GAObject> held;  // keeps visited objects alive, so addresses stay unique
    std::set<GAObjectImp*> seen;
    std::vector<GAObject> pending;
    GADict catalog;
    doc.GetCatalog(catalog);
    pending.push_back(catalog);
    while (!pending.empty()) {
        GAObject object = pending.back();
        pending.pop_back();
        // The set of visited addresses is what ends the walk: PDF graphs have cycles, for example
        // a page's Parent pointing back to the node that lists it in Kids. Invalid handles are
        // dropped before their address is asked for.
        if (!object.IsValid() || !seen.insert(object.GetObjectImp()).second) continue;
        held.push_back(object);
        const int32_t type = object.GetType();
        if (type == kGAArray) {
            const GAArray array(object);
            for (int32_t i = 0; i < array.GetCount(); ++i) {
                GAObject element;
                array.Get(element, i);
                pending.push_back(element);
            }
        } else if (type == kGADict || type == kGAStream) {
            GADict dict;
            if (type == kGAStream) {
                GAStream(object).GetDict(dict);
            } else {
                dict = GADict(object);
            }
            // The search goes by the key alone, so a dictionary with a malformed ShadingType value
            // is found too. The walk still descends into a match, which reaches anything nested
            // below the shading.
            if (dict.Has(kShadingType)) {
                found.push_back({object, "object " + std::to_string(object.IsIndirect() ? object.GetObjectNumber() : 0)});
            }
            GADictIterator it(dict);
            GName key("");
            GAObject value;
            while (it.Next(key, value)) pending.push_back(value);
        }
    }
    return found;
}

// Whether the shading's colour space is a family the factory does not make
// yet (it comes with the Separation and DeviceN spaces).
bool ShCorpusAwaitedSpace(GOShadingImp& shading) {
    GAObject space;
    shading.GetColorSpaceObject(space);
    if (space.GetType() != kGAArray) return false;
    GAObject first;
    GAArray(space).Get(first, 0);
    if (first.GetType() != kGAName) return false;
    const GAName name(first);
    return name.Equals("Separation") || name.Equals("DeviceN") || name.Equals("NChannel");
}

// A finite region of shading space that holds the shading's geometry: its
// box, with unbounded sides taken from what the type draws.
GRectBase<double> ShCorpusRegion(GOShadingImp& shading) {
    GRectBase<double> box;
    shading.GetBBox(box);
    GRectBase<double> geometry;
    switch (shading.GetShadingType()) {
        case 1: shading.GetExtent(geometry); break;
        case 2: {
            GPointBase<double> a, b;
            static_cast<GOShadingImpType2&>(shading).GetCoords(a, b);
            // The padding shows some area beyond both ends of the axis, and the added 1 keeps the
            // region from having no height when the axis is horizontal. For the coordinates (10,
            // 20) to (180, 90) the length is about 183.8 and the pad about 47, so the geometry
            // runs from about (-37, -27) to (227, 137).
            const double pad = 0.25 * std::hypot(b.x - a.x, b.y - a.y) + 1;
            geometry = GRectBase<double>(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                                         std::max(a.y, b.y) + pad);
            break;
        }
        case 3: {
            GPointBase<double> a, b;
            double r0, r1;
            static_cast<GOShadingImpType3&>(shading).GetCoords(a, r0, b, r1);
            // The box around both circles, before padding. For circles at (30, 30) with radius 5
            // and (100, 60) with radius 60 it is (25, 0) to (160, 120); the longer side of 135
            // then gives a pad of 14.5 and the geometry (10.5, -14.5) to (174.5, 134.5).
            geometry = GRectBase<double>(std::min(a.x - r0, b.x - r1), std::min(a.y - r0, b.y - r1),
                                         std::max(a.x + r0, b.x + r1), std::max(a.y + r0, b.y + r1));
            const double pad = 0.1 * std::max(geometry.right - geometry.left, geometry.top - geometry.bottom) + 1;
            geometry = GRectBase<double>(geometry.left - pad, geometry.bottom - pad, geometry.right + pad,
                                         geometry.top + pad);
            break;
        }
        case 4:
        case 5: {
            const GOShadingMesh& mesh = shading.GetShadingType() == 4
                                            ? static_cast<GOShadingImpType4&>(shading).GetMesh()
                                            : static_cast<GOShadingImpType5&>(shading).GetMesh();
            for (int32_t i = 0; i < mesh.GetVertexCount(); ++i) {
                GPointBase<double> p;
                mesh.GetVertex(i, p);
                geometry.IncludePoint(p.x, p.y);
            }
            break;
        }
        default: {
            // Types 6 and 7 share one class. All 16 control points of each patch are included,
            // because a Bézier surface stays within the convex hull of its control points; the
            // result may be larger than the painted area but does not cut it off.
            GOShadingImpType6_7& patches = static_cast<GOShadingImpType6_7&>(shading);
            GOShadingImpType6_7::Patch patch;
            GTable<double> colors;
            for (int32_t k = 0; k < patches.GetPatchCount(); ++k) {
                patches.GetPatch(k, patch, colors);
                for (int i = 0; i < 4; ++i) {
                    for (int j = 0; j < 4; ++j) geometry.IncludePoint(patch.x[i][j], patch.y[i][j]);
                }
            }
            break;
        }
    }
    // A mesh draws only where its vertices are, whatever Decode allows.
    if (shading.GetShadingType() >= 4) box.Intersect(geometry);
    if (box.IsInfinite()) {
        const double inf = std::numeric_limits<double>::infinity();
        // Each side is tested on its own, so a finite side survives next to an infinite one.
        if (box.left == -inf) box.left = geometry.left;
        if (box.bottom == -inf) box.bottom = geometry.bottom;
        if (box.right == inf) box.right = geometry.right;
        if (box.top == inf) box.top = geometry.top;
    }
    return box;
}

// Fixes the last argument to false, one of the two settings the loading test tries, so every
// lattice point of a comparison is evaluated the same way.
std::vector<double> ShCorpusColor(GOShadingImp& shading, double x, double y) {
    return goshadingtest::ColorAt(shading, x, y, false);
}

// A PDF of one page that paints the shading (copied from its document)
// scaled onto the page: region (x0, y0) goes to the page's origin.
void ShCorpusWritePage(const GAObject& shadingObject, const GRectBase<double>& region, double scale, int width,
                       int height, const std::string& path) {
    GADoc target;
    target.Open();
    GAObject copy(shadingObject);
    GADeepCloneStrategy deep;
    // The deep clone brings along what the shading refers to, such as its function, because the
    // target file must be complete without the source document.
    copy.Clone(deep, target);
    GADict catalog;
    target.GetCatalog(catalog);
    // Pages and page are indirect because they refer to each other through Kids and Parent; direct
    // objects could not form that cycle. The content stream below is indirect too, as PDF requires
    // of streams.
    const GADict pages(target, kGAIndirect);
    pages.Put(GName("Type"), GAName(target, GBuffer("Pages"), kGADirect));
    const GADict page(target, kGAIndirect);
    page.Put(GName("Type"), GAName(target, GBuffer("Page"), kGADirect));
    page.Put(GName("Parent"), pages);
    GAArray box(target, kGADirect);
    for (double v : {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)}) {
        box.Append(GANumber(target, v, kGADirect));
    }
    page.Put(GName("MediaBox"), box);
    const GADict resources(target, kGADirect);
    const GADict shadings(target, kGADirect);
    shadings.Put(GName("S0"), copy);
    resources.Put(GName("Shading"), shadings);
    page.Put(GName("Resources"), resources);
    char content[256];
    // The matrix maps x to scale * x - left * scale, and y likewise. With left -40, bottom -60 and
    // scale 0.32 the line reads "q 0.32 0 0 0.32 12.8 19.2 cm /S0 sh Q", which puts (-40, -60) at
    // the page origin. Four numbers of nine digits fit well within the 256 bytes.
    std::snprintf(content, sizeof content, "q %.9g 0 0 %.9g %.9g %.9g cm /S0 sh Q\n", scale, scale, -region.left * scale,
                  -region.bottom * scale);
    const GADict contentDict(target, kGADirect);
    const GTable<GAFilter> none;
    const GAStream contents(target, contentDict, GBuffer(content), none, kGAIndirect);
    page.Put(GName("Contents"), contents);
    GAArray kids(target, kGADirect);
    kids.Append(page);
    pages.Put(GName("Kids"), kids);
    pages.Put(GName("Count"), GANumber(target, 1, kGADirect));
    catalog.Put(GName("Pages"), pages);
    target.Save(GADocSaveParams(0, GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), 0, 0));
    target.Close();
}

// Interleaved samples of one byte each, rows from the top down. The sample k of pixel (i, j) is at
// (j * width + i) * depth + k. The zero sizes of a fresh image matter: they mark a second
// rendering that was not loaded.
struct ShCorpusImage {
    int width = 0, height = 0, depth = 0;
    std::vector<unsigned char> pixels;
};

// Reads the header line by line until ENDHDR, after which the stream stands exactly on the first
// sample. Header keys other than the three sizes are passed over, samples are taken as single
// bytes, and a file with fewer bytes than the sizes call for is refused.
bool ShCorpusReadPam(const std::string& path, ShCorpusImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != "P7") return false;
    while (std::getline(in, line) && line != "ENDHDR") {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "WIDTH") fields >> image.width;
        if (key == "HEIGHT") fields >> image.height;
        if (key == "DEPTH") fields >> image.depth;
    }
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * image.depth);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return in.gcount() == static_cast<std::streamsize>(image.pixels.size()) && image.depth > 0;
}

// A binary PGM or PPM as pdftoppm writes it.
bool ShCorpusReadPnm(const std::string& path, ShCorpusImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    // A maximum of 255 means one byte per sample, which the size computed below assumes; anything
    // else is refused.
    if (!(in >> magic >> image.width >> image.height >> maxval) || maxval != 255) return false;
    if (magic != "P5" && magic != "P6") return false;
    image.depth = magic == "P5" ? 1 : 3;
    // Exactly one whitespace byte separates the maximum from the samples. Skipping whitespace in
    // the usual formatted way would also swallow leading samples whose values happen to be
    // whitespace codes, such as 10 or 32.
    in.get();
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * image.depth);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    return in.gcount() == static_cast<std::streamsize>(image.pixels.size());
}

// Tally for one shading. Each examined pixel lands either in skipped or in pixels; mismatches and
// secondOpinions are separate parts of pixels, so a pixel rescued by the second renderer counts as
// agreeing.
struct ShCorpusComparison {
    int pixels = 0;      // compared
    int skipped = 0;     // on an edge or outside the shading
    int mismatches = 0;  // beyond 2/255 of both renderers
    int secondOpinions = 0;  // pixels where only pdftoppm agrees
    std::string firstMismatch;
};

// Renders the shading alone and compares every pixel centre with the
// colour there. The rendered value must lie within 2/255 of the range of
// our colours at the pixel's centre and its four corners, which covers
// steep gradients within one pixel. Where mutool differs (it samples
// functions into tables, which blurs jumps inside a function), pdftoppm's
// rendering of grey and RGB shadings is asked too.
ShCorpusComparison ShCorpusCompare(GOShadingImp& shading, const GAObject& object, const std::string& mutool,
                                   const ovtest::ScratchDir& scratch, const std::string& name) {
    ShCorpusComparison result;
    const int32_t spaceType = shading.GetColorSpace()->GetColorSpaceType();
    const char* device = spaceType == GOColorSpaceResource::kDeviceGray   ? "gray"
                         : spaceType == GOColorSpaceResource::kDeviceRGB  ? "rgb"
                         : spaceType == GOColorSpaceResource::kDeviceCMYK ? "cmyk"
                                                                          : nullptr;
    // Only the three device spaces are compared, because there the rendered bytes can be set
    // directly against the shading's components. For other spaces the result stays empty.
    if (!device) return result;
    const GRectBase<double> region = ShCorpusRegion(shading);
    const double w = region.right - region.left;
    const double h = region.top - region.bottom;
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones; this also keeps the division for the scale below defined.
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return result;
    // The longer side gets about 64 pixels and the shorter one is rounded up to at least 1. A
    // region of 200 by 120 has scale 0.32 and becomes 64 by 39 pixels, the last row being only
    // partly covered (120 * 0.32 = 38.4).
    const double scale = 64.0 / std::max(w, h);
    const int width = std::max(1, static_cast<int>(std::ceil(w * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(h * scale)));
    const std::string pdf = scratch.File(name + ".pdf");
    const std::string pam = scratch.File(name + ".pam");
    ShCorpusWritePage(object, region, scale, width, height, pdf);
    std::string output;
    // Anti-aliasing is off (-A 0) so that each pixel holds one colour and not a blend across an
    // edge, and -c asks for the shading's own device space, so no colour conversion comes between
    // the two values.
    if (ovtest::RunToolCapture({mutool, "draw", "-q", "-A", "0", "-r", "72", "-c", device, "-o", pam, pdf, "1"},
                               output) != 0) {
        result.firstMismatch = "mutool failed: " + output;
        ++result.mismatches;
        return result;
    }
    ShCorpusImage image;
    if (!ShCorpusReadPam(pam, image)) {
        result.firstMismatch = "no image";
        ++result.mismatches;
        return result;
    }
    ShCorpusImage second;
    bool secondTried = false;
    const std::string pdftoppm = ovtest::FindTool("pdftoppm");
    const int components = spaceType == GOColorSpaceResource::kDeviceGray ? 1
                           : spaceType == GOColorSpaceResource::kDeviceRGB ? 3
                                                                            : 4;
    // Our colours on the lattice of pixel centres and corners, row b from
    // the bottom: point (a, b) lies at half-pixel steps from the region's
    // corner.
    // The lattice reaches two pixels beyond the page, so that the edges
    // of a shading that fills the page are seen too.
    const int margin = 4;
    // For 64 by 39 pixels this makes 137 columns and 87 rows. Sharing corners between neighbouring
    // pixels means each point is evaluated once, although many windows use it.
    const int columns = 2 * width + 1 + 2 * margin;
    const int rows = 2 * height + 1 + 2 * margin;
    // Held flat: a point's components, and whether it has as many as the
    // space (a point outside the shading has none).
    const size_t points = static_cast<size_t>(columns) * rows;
    std::vector<double> lattice(points * static_cast<size_t>(components));
    std::vector<char> whole(points);
    for (int b = 0; b < rows; ++b) {
        for (int a = 0; a < columns; ++a) {
            const size_t p = static_cast<size_t>(b) * columns + a;
            const std::vector<double> c = ShCorpusColor(shading, region.left + (a - margin) * 0.5 / scale,
                                                        region.bottom + (b - margin) * 0.5 / scale);
            // Points without a colour leave zeros in the lattice. Those zeros must not be mistaken
            // for a colour, so the flag has to be checked before the values are used.
            whole[p] = static_cast<int>(c.size()) == components;
            if (whole[p]) std::copy(c.begin(), c.end(), lattice.begin() + static_cast<std::ptrdiff_t>(p * components));
        }
    }
    // Takes lattice coordinates counted from the region's corner, without the margin. The window
    // loops index the arrays directly and add the margin themselves; mixing the two would shift
    // the samples by two pixels.
    const auto at = [&](int a, int b) -> const double* {
        return &lattice[(static_cast<size_t>(b + margin) * columns + a + margin) * components];
    };
    // The window of a pixel spans 9 × 9 lattice points; its lowest and
    // highest components are taken down the columns of a pixel row first,
    // then across them (the same minima and maxima as point by point).
    std::vector<double> columnLow(static_cast<size_t>(columns) * components);
    std::vector<double> columnHigh(static_cast<size_t>(columns) * components);
    std::vector<char> columnWhole(static_cast<size_t>(columns));
    for (int j = 0; j < image.height && j < height; ++j) {
        // Image rows run from the top while lattice rows run from the bottom. With a height of 39,
        // row 0 has its centre at lattice row 77 and row 38 at lattice row 1.
        const int cb = 2 * (height - j) - 1;
        for (int a = 0; a < columns; ++a) {
            char all = 1;
            double* low = &columnLow[static_cast<size_t>(a) * components];
            double* high = &columnHigh[static_cast<size_t>(a) * components];
            for (int k = 0; k < components; ++k) {
                low[k] = 1e300;
                high[k] = -1e300;
            }
            for (int b = cb - 4 + margin; b <= cb + 4 + margin; ++b) {
                const size_t p = static_cast<size_t>(b) * columns + a;
                if (!whole[p]) {
                    all = 0;
                    // Leaves low and high half computed. That does no harm, because a column
                    // marked incomplete makes the pixels near it edges before its extremes are
                    // read.
                    break;
                }
                const double* c = &lattice[p * components];
                for (int k = 0; k < components; ++k) {
                    low[k] = std::min(low[k], c[k]);
                    high[k] = std::max(high[k], c[k]);
                }
            }
            columnWhole[static_cast<size_t>(a)] = all;
        }
        // The double bound in both loops covers an image whose size differs from the one asked
        // for: surplus pixels on either side are ignored.
        for (int i = 0; i < image.width && i < width; ++i) {
            const int ca = 2 * i + 1;
            const double x = region.left + (i + 0.5) / scale;
            const double y = region.bottom + (height - j - 0.5) / scale;
            // Points on edges are not compared: within two pixels of where
            // the shading ends or its colour jumps by more than a quarter
            // (a renderer places such edges within its own sampling).
            bool edge = false;
            // Must come before the colour range check, since it is what rules out columns with
            // unfinished extremes. It also guarantees that the five samples taken further down all
            // hold real colours, because they lie inside this window.
            for (int a = ca - 4 + margin; !edge && a <= ca + 4 + margin; ++a) edge = !columnWhole[static_cast<size_t>(a)];
            for (int k = 0; !edge && k < components; ++k) {
                double low = 1e300, high = -1e300;
                for (int a = ca - 4 + margin; a <= ca + 4 + margin; ++a) {
                    low = std::min(low, columnLow[static_cast<size_t>(a) * components + k]);
                    high = std::max(high, columnHigh[static_cast<size_t>(a) * components + k]);
                }
                // The spread is taken over the full window of four pixels' width, so a smooth but
                // steep ramp counts as an edge as well: a component that changes by 0.07 per pixel
                // across the window spreads 0.28 and is skipped, one that changes by 0.05 spreads
                // 0.20 and is compared.
                edge = high - low > 0.25;
            }
            if (edge) {
                ++result.skipped;
                continue;
            }
            // The centre must stay first, since the failure message prints samples[0] as our
            // value. The others are the pixel's four corners.
            const double* const samples[] = {at(ca, cb), at(ca - 1, cb - 1), at(ca + 1, cb - 1), at(ca - 1, cb + 1),
                                             at(ca + 1, cb + 1)};
            ++result.pixels;
            // The first component that lies outside the band, -1 when none.
            const auto differs = [&](const ShCorpusImage& rendered) {
                const unsigned char* pixel =
                    &rendered.pixels[(static_cast<size_t>(j) * rendered.width + i) * static_cast<size_t>(rendered.depth)];
                for (int k = 0; k < components && k < rendered.depth; ++k) {
                    double low = 1, high = 0;
                    for (const double* s : samples) {
                        const double v = std::min(1.0, std::max(0.0, s[k]));
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                    const double value = pixel[k] / 255.0;
                    if (value < low - 2.0 / 255 || value > high + 2.0 / 255) return k;
                }
                return -1;
            };
            const int k = differs(image);
            if (k < 0) continue;
            // The second rendering is made at most once per shading, at the first pixel in
            // dispute, so shadings that agree throughout cost no extra process. The flag is set
            // before the run, which keeps a failing tool from being started again for every
            // further pixel. Four-component spaces are left out because pdftoppm gives no CMYK
            // image here.
            if (!secondTried && !pdftoppm.empty() && components < 4) {
                secondTried = true;
                const std::string prefix = scratch.File(name + "-poppler");
                // The resolution and the switched-off anti-aliasing match the first rendering, so
                // pixel (i, j) means the same spot in both. With -singlefile the output is the
                // prefix plus extension, without a page number.
                std::vector<std::string> args = {pdftoppm, "-r", "72", "-aa", "no", "-aaVector", "no", "-singlefile"};
                if (components == 1) args.push_back("-gray");
                args.push_back(pdf);
                args.push_back(prefix);
                std::string ignored;
                if (ovtest::RunToolCapture(args, ignored) == 0) {
                    ShCorpusReadPnm(prefix + (components == 1 ? ".pgm" : ".ppm"), second);
                }
            }
            // If no second image was loaded its size is still 0 by 0, the comparison fails here
            // and the pixel counts as a mismatch.
            if (second.width == image.width && second.height == image.height && second.depth >= components &&
                differs(second) < 0) {
                ++result.secondOpinions;
                continue;
            }
            // Only the first mismatch is put into words; later ones are merely counted. In the
            // message -1 for pdftoppm means that there was no rendering of matching size, and our
            // value is the unclamped colour at the centre.
            if (result.mismatches == 0) {
                const unsigned char* pixel =
                    &image.pixels[(static_cast<size_t>(j) * image.width + i) * static_cast<size_t>(image.depth)];
                char text[240];
                const double other = second.width == image.width && second.height == image.height
                                         ? second.pixels[(static_cast<size_t>(j) * second.width + i) * second.depth + k] / 255.0
                                         : -1;
                std::snprintf(text, sizeof text,
                              "pixel (%d, %d) = point (%g, %g) component %d: %g (pdftoppm %g), ours %g", i, j, x, y, k,
                              pixel[k] / 255.0, other, samples[0][k]);
                result.firstMismatch = text;
            }
            ++result.mismatches;
        }
    }
    return result;
}

// Small fixtures of every type in device spaces.
std::vector<std::map<int, std::string>> ShCorpusFixtures() {
    goshadingtest::BitPacker triangles;
    // Each row is flag, x, y, red, green, blue. The first three rows form a triangle; flag 1 then
    // extends the previous triangle across its last two vertices and flag 2 across its first and
    // last. Counting rows from 0, the triangles are 0-1-2, 1-2-3, 1-3-4 and 3-4-5.
    const uint32_t vertices[6][6] = {{0, 0, 0, 255, 0, 0},     {0, 200, 10, 0, 255, 0},  {0, 40, 190, 0, 0, 255},
                                     {1, 220, 180, 255, 255, 0}, {2, 120, 240, 0, 255, 255}, {1, 10, 250, 80, 80, 80}};
    for (const auto& v : vertices) {
        triangles.Put(v[0], 8);
        for (int k = 1; k < 6; ++k) triangles.Put(v[k], 8);
    }
    goshadingtest::BitPacker lattice;
    // Type 5 has no flags, only rows of vertices, so the inner count of 4 must equal
    // VerticesPerRow below. Odd rows are shifted by 10 and columns rise by 5, which makes the
    // cells slanted; the greys climb by 16 from 0 to 240.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            lattice.Put(static_cast<uint32_t>(c * 60 + (r % 2) * 10), 8);
            lattice.Put(static_cast<uint32_t>(r * 60 + c * 5), 8);
            lattice.Put(static_cast<uint32_t>((r * 4 + c) * 16), 8);
        }
    }
    goshadingtest::BitPacker coons;
    // The twelve boundary points run once around the patch, starting at a corner, and every third
    // one is a corner. They follow a flag of 0 for a patch that stands alone; four RGB corner
    // colours come after them, making 37 bytes.
    const int boundary[12][2] = {{10, 10}, {30, 60},  {20, 120}, {40, 160}, {90, 190}, {140, 170},
                                 {180, 180}, {200, 120}, {170, 70}, {190, 20},  {120, 40}, {60, 0}};
    coons.Put(0, 8);
    for (const auto& p : boundary) {
        coons.Put(static_cast<uint32_t>(p[0]), 8);
        coons.Put(static_cast<uint32_t>(p[1]), 8);
    }
    for (uint32_t c : {0u, 0u, 255u, 255u, 0u, 255u, 0u, 255u, 0u, 255u, 255u, 0u}) coons.Put(c, 8);
    goshadingtest::BitPacker tensor;
    tensor.Put(0, 8);
    // The stream order for type 7: the twelve boundary points first, then the four interior ones.
    const int order[16][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2},
                              {3, 1}, {3, 0}, {2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}};
    for (const auto& ij : order) {
        // Moves the interior points by 25 in x and, through integer division, by -12 in y, so
        // point (1, 1) becomes (105, 68). Without this they would lie on a regular grid, where the
        // boundary alone implies them, and explicit interior points would not be exercised.
        const int inner = (ij[0] == 1 || ij[0] == 2) && (ij[1] == 1 || ij[1] == 2) ? 25 : 0;
        tensor.Put(static_cast<uint32_t>(20 + ij[0] * 60 + inner), 8);
        tensor.Put(static_cast<uint32_t>(20 + ij[1] * 60 - inner / 2), 8);
    }
    for (uint32_t c : {0u, 255u, 128u, 40u}) tensor.Put(c, 8);
    const std::string ramp = "<< /FunctionType 2 /Domain [0 1] /C0 [0.1 0.9 0.2] /C1 [0.9 0.1 0.6] /N 1 >>";
    return {
        {{1, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 20 180 90] /Function 2 0 R /Extend [true false] >>"},
         {2, ramp}},
        {{1, "<< /ShadingType 2 /ColorSpace /DeviceCMYK /Coords [0 0 0 100] /Function 2 0 R >>"},
         {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0.2 0 0] /C1 [1 0 0.5 0.1] /N 2 >>"}},
        {{1, "<< /ShadingType 3 /ColorSpace /DeviceGray /Coords [30 30 5 100 60 60] /Function 2 0 R >>"},
         {2, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"}},
        {{1, "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [0 0 10 100 0 20] /Function 2 0 R /Extend [true true] "
             "/BBox [-40 -60 160 60] >>"},
         {2, ramp}},
        {{1, "<< /ShadingType 1 /ColorSpace /DeviceRGB /Matrix [100 0 0 80 10 10] /Function 2 0 R >>"},
         {2, gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                                  "{ 2 copy mul 3 1 roll exch pop }")}},
        {{1, gofntest::StreamBody("/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                  "/BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
                                  triangles.Bytes())}},
        {{1, gofntest::StreamBody("/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                  "/VerticesPerRow 4 /Decode [0 255 0 255 0 1]",
                                  lattice.Bytes())}},
        {{1, gofntest::StreamBody("/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                  "/BitsPerFlag 8 /Decode [0 255 0 255 0 1 0 1 0 1]",
                                  coons.Bytes())}},
        {{1, gofntest::StreamBody("/ShadingType 7 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 "
                                  "/BitsPerFlag 8 /Decode [0 255 0 255 0 1]",
                                  tensor.Bytes())}},
    };
}

}  // namespace

// The inherited fDocs receives each document as soon as it is opened, so a handle to it outlasts
// the loop pass that opened it.
class GOShadingCorpusTest : public goshadingtest::ShadingTest {};

// Runs every shading found through construction, colour space and evaluation in turn. A GException
// on the way is a failure only in a document that opened without repair; in a repaired one it is
// merely counted as damaged. The checks on values, such as finite colours, hold for repaired
// documents too.
TEST_F(GOShadingCorpusTest, EveryShadingLoadsAnswersItsBoxAndInksAndIsEvaluated) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    int shadings = 0;
    int awaited = 0;
    int damaged = 0;
    std::map<int, int> byType;
    for (const std::string& file : files) {
        GADoc doc;
        std::vector<ShCorpusFound> found;
        bool repaired = false;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            fDocs.push_back(doc);
            repaired = doc.WasRepaired();
            found = ShCorpusCollect(doc);
        } catch (const GException&) {
            continue;  // not a file whose shadings can be reached
        }
        for (const ShCorpusFound& f : found) {
            const std::string where = file + " " + f.where;
            std::unique_ptr<GOShadingImp> shading;
            try {
                shading = goshadingtest::MakeShadingImp(f.object);
            } catch (const GException& e) {
                EXPECT_TRUE(repaired) << where << ": error " << e.GetID();
                ++damaged;
                continue;
            }
            if (!shading) {
                EXPECT_TRUE(repaired) << where << ": no such shading type";
                ++damaged;
                continue;
            }
            // Counted once the object has been built, so shadings that await their space, or fail
            // later, are in this total as well, while those that could not be built are only in
            // damaged.
            ++shadings;
            ++byType[shading->GetShadingType()];
            try {
                // Asked for separately, ahead of the other calls, so that a missing colour space
                // family can be told from other errors.
                shading->GetColorSpace();
            } catch (const GOException& e) {
                // Both conditions are needed: the same error on any other kind of space still
                // counts as a failure.
                if (e.GetID() == 1117001 && ShCorpusAwaitedSpace(*shading)) {
                    ++awaited;
                    continue;
                }
                EXPECT_TRUE(repaired) << where << ": colour space error " << e.GetID();
                ++damaged;
                continue;
            }
            try {
                GRectBase<double> box;
                shading->GetBBox(box);
                GTable<char> used;
                shading->GetUsedComponents(used, true);
                EXPECT_EQ(used.Count(),
                          static_cast<GOUniformColorSpace*>(shading->GetColorSpace())->GetComponentCount())
                    << where;
                GTable<double> domain;
                // Only has to return without throwing; the values are not looked at.
                shading->GetDomain(domain);
                const GRectBase<double> region = ShCorpusRegion(*shading);
                int colored = 0;
                // Samples a 9 by 9 grid that includes the region's borders, each point with both
                // settings of extend, 162 evaluations in all. A point without colour is
                // acceptable, but not all of them.
                for (int i = 0; i <= 8; ++i) {
                    for (int j = 0; j <= 8; ++j) {
                        const double x = region.left + (region.right - region.left) * i / 8;
                        const double y = region.bottom + (region.top - region.bottom) * j / 8;
                        for (bool extend : {false, true}) {
                            const std::vector<double> color = goshadingtest::ColorAt(*shading, x, y, extend);
                            if (!color.empty()) ++colored;
                            for (double c : color) EXPECT_TRUE(std::isfinite(c)) << where;
                        }
                    }
                }
                EXPECT_GT(colored, 0) << where << ": no colour anywhere in its region";
            } catch (const GException& e) {
                EXPECT_TRUE(repaired) << where << ": error " << e.GetID();
                ++damaged;
            }
        }
        // Comes after the inner loop, when the shadings made from this document have been
        // destroyed, because each is owned by a pointer local to one pass.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
    }
    std::string summary = std::to_string(shadings) + " shadings:";
    for (const auto& t : byType) summary += " type " + std::to_string(t.first) + ": " + std::to_string(t.second);
    summary += "; awaiting their colour space: " + std::to_string(awaited) + "; damaged: " + std::to_string(damaged);
    RecordProperty("shadings", summary);
    std::printf("%s\n", summary.c_str());
    // Keeps the test from passing on a corpus in which no shading was found.
    EXPECT_GT(shadings, 0);
}

// Sends generated fixtures and corpus files through the same path: open, collect, build, then
// ShCorpusCompare. Having fixtures makes the test meaningful without a corpus, so only a missing
// mutool skips it.
TEST_F(GOShadingCorpusTest, ColourAtPointAgreesWithRendering) {
    const std::string mutool = ovtest::FindTool("mutool");
    if (mutool.empty()) GTEST_SKIP() << "no mutool";
    ovtest::ScratchDir scratch;
    int compared = 0;
    int pixels = 0;
    int secondOpinions = 0;
    int shadingsCompared = 0;
    // The fixtures first, then the corpus.
    std::vector<std::string> sources;
    const std::vector<std::map<int, std::string>> fixtures = ShCorpusFixtures();
    for (size_t k = 0; k < fixtures.size(); ++k) {
        const std::string path = scratch.File("fixture" + std::to_string(k) + ".pdf");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is opened as a document below.
        std::ofstream(path, std::ios::binary) << gofntest::BuildPdf(fixtures[k]);
        sources.push_back(path);
    }
    const std::vector<std::string> corpus = ovtest::CorpusPdfFiles();
    sources.insert(sources.end(), corpus.begin(), corpus.end());
    int index = 0;
    for (const std::string& file : sources) {
        GADoc doc;
        std::vector<ShCorpusFound> found;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            fDocs.push_back(doc);
            // Repaired documents are left out altogether, since a renderer may reconstruct a
            // broken file differently and the two sides would then not be drawing the same data.
            if (doc.WasRepaired()) continue;
            found = ShCorpusCollect(doc);
        } catch (const GException&) {
            continue;
        }
        for (const ShCorpusFound& f : found) {
            const std::string where = file + " " + f.where;
            std::unique_ptr<GOShadingImp> shading;
            ShCorpusComparison result;
            try {
                shading = goshadingtest::MakeShadingImp(f.object);
                // PDF lets the sh operator ignore a Background entry, so the page painted for the
                // comparison could not show it.
                if (!shading || !shading->GetBackground().IsEmpty()) continue;
                shading->GetColorSpace();
                // The running index gives every shading its own file names in the scratch folder;
                // the label would not do, as it holds a path and may repeat.
                result = ShCorpusCompare(*shading, f.object, mutool, scratch, "s" + std::to_string(index++));
            } catch (const GException&) {
                continue;  // loading is the other test's business
            }
            // A result without compared pixels, such as that of a shading outside the device
            // spaces, must not count towards the minimum checked at the end.
            if (result.pixels == 0) continue;
            ++shadingsCompared;
            pixels += result.pixels;
            compared += result.pixels - result.mismatches;
            secondOpinions += result.secondOpinions;
            // A few pixels may differ where both renderers leave the exact
            // answer: on folds of self-overlapping patches they show
            // another layer than the one of largest v, and they sample
            // functions too coarsely for the peaks of fast oscillations.
            EXPECT_LE(result.mismatches * 1000, result.pixels) << where << " (type " << shading->GetShadingType() << "): "
                                            << result.mismatches << " of " << result.pixels << " pixels differ; first "
                                            << result.firstMismatch;
        }
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
    }
    std::printf("%d shadings rendered, %d of %d pixels agree (%d with pdftoppm only)\n", shadingsCompared, compared,
                pixels, secondOpinions);
    // Requires at least as many compared shadings as there are fixtures, so a run that compared
    // nothing cannot pass.
    EXPECT_GE(shadingsCompared, static_cast<int>(fixtures.size()));
}
