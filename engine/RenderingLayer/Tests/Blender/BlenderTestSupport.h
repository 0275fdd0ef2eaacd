/*
 * Builds one-page PDF files as strings, renders them with the object blender and flattens the
 * raster to PPM bytes. In the fixture, Render writes a file from BlendPdf's text, opens it and
 * passes the page to RenderPage; the Ghostscript check then gives pairs of PDF and PPM files to a
 * script and reads back a share of agreeing pixels for each. Colour conversions are installed
 * globally through GprInstallColorServices, so a ScopedDeviceColors has to be alive during
 * rendering. The fixture holds one as a member, while a test that calls RenderPage directly needs
 * its own.
 */
#pragma once
#include <gtest/gtest.h>

// What the blender tests share: device colour conversions between gray, RGB
// and CMYK installed for the test (the engine's own conversions live in a
// layer above this one), rendering a page into a raster, and the raster's
// pixels put onto white as bytes.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOPage.h"
#include "GTable.h"
#include "GprChannelSet.h"
#include "GprColorConversion.h"
#include "GprObjectBlender.h"
#include "GException.h"
#include "GOObjectFactory.h"
#include "GprChannelTestSupport.h"
#include "GprClipTestSupport.h"
#include "GprRaster.h"
#include "OvTestSupport.h"

namespace blendtest {

// A PDF of one page: its MediaBox, the resources dictionary text and the
// content; `extra` objects from number 6 on (5 is Helvetica as /F1).
inline std::string BlendPdf(const std::string& content, const std::string& resources = "",
                            const std::map<int, std::string>& extra = {}, const std::string& media = "0 0 216 216") {
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + media + "] /Resources << /Font << /F1 5 0 R >> " +
                resources + " >> /Contents 4 0 R >>"},
        {4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"}};
    // Assignment overwrites, so extra can also replace a built-in object: an entry numbered 5
    // swaps the font.
    for (const auto& object : extra) objects[object.first] = object.second;
    std::string bytes = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    const int last = objects.rbegin()->first;
    for (int n = 1; n <= last; ++n) {
        // Numbers that nobody defined are written as null objects, which lets the cross-reference
        // table be a single run: with just 8 in extra, 6 and 7 become null.
        offsets.push_back(bytes.size());
        const auto found = objects.find(n);
        bytes += std::to_string(n) + " 0 obj\n" + (found != objects.end() ? found->second : "null") + "\nendobj\n";
    }
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(last + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // A table entry must be exactly 20 bytes long, hence the blank before the newline. The
        // header line takes 9 bytes, so object 1 gets 0000000009.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes += line;
    }
    bytes += "trailer\n<< /Size " + std::to_string(last + 1) + " /Root 1 0 R >>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    return bytes;
}

// A stream object with its length.
inline std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// 1 gray, 3 RGB, 4 CMYK; 0 for other spaces.
inline int32_t DeviceComponents(GOColorSpaceResource* space) {
    if (!space) return 0;
    switch (space->GetColorSpaceType()) {
        case GOColorSpaceResource::kDeviceGray: return 1;
        case GOColorSpaceResource::kDeviceRGB: return 3;
        case GOColorSpaceResource::kDeviceCMYK: return 4;
        default: return 0;
    }
}

// The textbook device conversions (ISO 32000-1, 10.3), through RGB.
inline bool DeviceConvert(const double* in, int32_t from, int32_t to, double* out) {
    // Reads `from` numbers and writes `to`; false means an unsupported count, and out is then
    // untouched.
    double rgb[3];
    if (from == 1) {
        rgb[0] = rgb[1] = rgb[2] = in[0];
    } else if (from == 3) {
        rgb[0] = in[0], rgb[1] = in[1], rgb[2] = in[2];
    } else if (from == 4) {
        // Ink above full coverage is clamped: cyan 0.7 with black 0.5 sums to 1.2 and gives red 0,
        // not -0.2.
        for (int i = 0; i < 3; ++i) rgb[i] = 1 - std::min(1.0, in[i] + in[3]);
    } else {
        return false;
    }
    if (from == to) {
        // Copying matters for CMYK: 0.5 0.5 0.5 0 sent through RGB would come back as 0 0 0 0.5.
        for (int i = 0; i < from; ++i) out[i] = in[i];
    } else if (to == 1) {
        out[0] = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
    } else if (to == 3) {
        for (int i = 0; i < 3; ++i) out[i] = rgb[i];
    } else if (to == 4) {
        // All the common ink moves into black: RGB 0.2 0.6 0.5 needs 0.8 0.4 0.5 of ink, so black
        // is 0.4 and the rest 0.4 0 0.1.
        const double k = std::min(1 - rgb[0], std::min(1 - rgb[1], 1 - rgb[2]));
        for (int i = 0; i < 3; ++i) out[i] = 1 - rgb[i] - k;
        out[3] = k;
    } else {
        return false;
    }
    return true;
}

class DeviceConverter : public GprColorConverter {
public:
    DeviceConverter(int32_t from, int32_t to) : fFrom(from), fTo(to) {}
    int32_t GetInputCount() const override { return fFrom; }
    int32_t GetOutputCount() const override { return fTo; }
    bool ConvertPixels(const double* in, int32_t pixels, GTable<double>& out) const override {
        double values[4];
        for (int32_t p = 0; p < pixels; ++p) {
            // Widened to 64 bits before the multiplication, so a large pixel count cannot overflow
            // the index.
            if (!DeviceConvert(in + static_cast<int64_t>(p) * fFrom, fFrom, fTo, values)) return false;
            for (int32_t i = 0; i < fTo; ++i) out.Append(values[i]);
        }
        return true;
    }

private:
    int32_t fFrom;
    int32_t fTo;
};

class DeviceColorServices : public GprColorServices {
public:
    // Refuses anything but the three device spaces, and a colour without a value, by returning
    // false with out unchanged.
    bool ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, const GOConversionSettings&,
                      GTable<double>& out) override {
        const GOColorSpec& paint = color;
        const int32_t from = DeviceComponents(paint.GetColorSpace());
        const int32_t to = DeviceComponents(target);
        if (!from || !to || !paint.GetValue()) return false;
        GTable<double> in;
        paint.GetValue()->AppendComponents(in);
        while (in.Count() < from) in.Append(0);
        double values[4];
        // The table has at least `from` entries by now, short values having been padded with
        // zeros, so its first element exists.
        if (!DeviceConvert(&in[0], from, to, values)) return false;
        for (int32_t i = 0; i < to; ++i) out.Append(values[i]);
        return true;
    }
    std::shared_ptr<GprColorConverter> MakeConverter(GOColorSpaceResource* source, GOColorSpaceResource* target,
                                                     const GOConversionSettings&, int32_t) override {
        const int32_t from = DeviceComponents(source);
        const int32_t to = DeviceComponents(target);
        if (!from || !to) return nullptr;
        return std::make_shared<DeviceConverter>(from, to);
    }
};

// Installs the device conversions for the life of the object.
class ScopedDeviceColors {
public:
    ScopedDeviceColors() { GprInstallColorServices(std::unique_ptr<GprColorServices>(new DeviceColorServices())); }
    // Leaves no services installed rather than restoring earlier ones, so these objects must not
    // be nested.
    ~ScopedDeviceColors() { GprInstallColorServices(nullptr); }
};

// A page rendered by the blender.
struct Rendering {
    GprBlendResult result;
    int32_t width = 0;
    int32_t height = 0;
};

// The page's MediaBox at `dpi` in the blending space, every element
// painted unless `selectedOnly`.
inline Rendering RenderPage(GOPage& page, uint32_t dpi, GOColorSpaceResource* space, bool selectedOnly = false,
                            GprChannelSet* channels = nullptr) {
    const GRectBase<double> media = page.GetBox(GOPage::kMediaBox, false);
    // The box's corner and the resolution fix the mapping; a 216 point side becomes 216 pixels at
    // 72 dpi and 450 at 150.
    const GMatrixBase<double> device = GprDeviceMatrixOfBox(media.left, media.top, dpi);
    const GprRect area = GprDeviceBoxOf(media, device);
    GprRasterContext context;
    context.colorSpace = space;
    context.channels = channels ? GSharedObject<GprChannelSet>(channels)
                                : GSharedObject<GprChannelSet>(new GprChannelSet());
    GprObjectBlender blender(device, area, context);
    blender.SetRenderAll(!selectedOnly);
    page.Accept(blender);
    Rendering rendering;
    // The size comes from the page's area, so it is valid even when the result has no raster.
    rendering.width = area.x1 - area.x0;
    rendering.height = area.y1 - area.y0;
    rendering.result = blender.TakeResult();
    return rendering;
}

// The plane values of pixel (x, y).
inline std::vector<double> Values(const GprRaster& raster, int32_t x, int32_t y) {
    GTable<double> out;
    // Device coordinates become an index within the raster's own rectangle. The pixel must lie
    // inside it: nothing here checks that, unlike in WhitePpm. The returned list has the colour
    // components first, then shape, then opacity.
    const int32_t k = GprRaster::PixelIndex(raster.GetRect(), x, y);
    raster.ReadComponents(k, k + 1, out);
    GTable<double> shape;
    raster.ReadShapeAndOpacity(k, k + 1, shape);
    std::vector<double> values;
    for (int32_t i = 0; i < out.Count(); ++i) values.push_back(out[i]);
    for (int32_t i = 0; i < shape.Count(); ++i) values.push_back(shape[i]);
    return values;
}

// The RGB raster put onto white, as the bytes of a binary PPM (value × 255
// truncated).
inline std::string WhitePpm(const GprRaster* raster, int32_t width, int32_t height) {
    std::string bytes = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    GTable<double> values;
    GTable<double> shape;
    // Pixels are read from device (0, 0) on, so the page's area has to begin there for the picture
    // to cover it.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            double rgb[3] = {1, 1, 1};
            if (raster && raster->Contains(x, y)) {
                values.RemoveAll();
                shape.RemoveAll();
                const int32_t k = GprRaster::PixelIndex(raster->GetRect(), x, y);
                raster->ReadComponents(k, k + 1, values);
                raster->ReadShapeAndOpacity(k, k + 1, shape);
                // Coverage is shape times opacity: black at shape 1 and opacity 0.5 leaves 0.5 of
                // white, and 127.5 is written as 127.
                const double alpha = shape[0] * shape[1];
                for (int i = 0; i < 3; ++i) rgb[i] = values[i] * alpha + (1 - alpha);
            }
            for (int i = 0; i < 3; ++i)
                bytes.push_back(static_cast<char>(static_cast<int32_t>(std::min(1.0, std::max(0.0, rgb[i])) * 255)));
        }
    return bytes;
}

// A page of the Ghostscript comparison.
struct BlendFixture {
    // Serves as a file name, as part of a name=pdf=ppm argument and as a blank-delimited word of
    // the script's output, so it has to be unique and free of blanks and equals signs.
    std::string name;
    std::string content;
    std::string resources;
    std::map<int, std::string> extra;
    // The least share of agreeing pixels.
    double minimum = 0.999;
};

// Pages written, opened and rendered, with the device conversions installed.
class BlenderPageTest : public gprtest::ObjectModelTest {
protected:
    GOColorSpaceResource* RGB() const { return GOObjectFactory::GetInstance()->GetDeviceRGBSpace(); }
    GOColorSpaceResource* CMYK() const { return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(); }

    // Writes the page, opens it and renders it.
    Rendering Render(const std::string& bytes, GOColorSpaceResource* space, uint32_t dpi = 72,
                     bool selectedOnly = false) {
        // A new file name for each rendering in a test, as the page of the previous one is still
        // held while this file is written.
        const std::string path = fScratch.File("page" + std::to_string(fCount++) + ".pdf");
        gprtest::WriteFile(path, bytes);
        // Held in the fixture, so the page outlives this call until the next Render replaces it.
        fPage = gprtest::OpenPage(path);
        EXPECT_TRUE(fPage.page);
        if (!fPage.page) return Rendering();
        return RenderPage(*fPage.page, dpi, space, selectedOnly);
    }
    // The engine exception id a rendering ends with; 0 when it renders.
    int32_t RenderFails(const std::string& bytes, GOColorSpaceResource* space, uint32_t dpi = 72) {
        try {
            Render(bytes, space, dpi);
        } catch (GException& e) {
            // An exception whose id is 0 is reported as -1, since 0 means success here.
            return e.GetID() != 0 ? e.GetID() : -1;
        }
        return 0;
    }

    // Each fixture's page rendered in RGB at 72 and 150 dpi agrees with
    // Ghostscript's on at least the fixture's share of pixels.
    void ExpectAgreementWithGhostscript(const std::vector<BlendFixture>& fixtures) {
        for (uint32_t dpi : {72u, 150u}) {
            std::vector<std::string> args = {
                "/usr/bin/python3", ovtest::SourceFile("engine/RenderingLayer/Tests/Blender/blender_oracle.py"),
                std::to_string(dpi)};
            for (const BlendFixture& fixture : fixtures) {
                SCOPED_TRACE(fixture.name);
                const std::string pdf = fScratch.File(fixture.name + ".pdf");
                const std::string bytes = BlendPdf(fixture.content, fixture.resources, fixture.extra);
                Rendering rendering;
                try {
                    rendering = Render(bytes, RGB(), dpi);
                } catch (GException& e) {
                    // A fixture that throws is left out of the arguments and the others go on; the
                    // count at the end then fails as well.
                    ADD_FAILURE() << "exception " << e.GetID();
                    continue;
                }
                gprtest::WriteFile(pdf, bytes);
                const std::string ours = fScratch.File(fixture.name + "-" + std::to_string(dpi) + ".ppm");
                gprtest::WriteFile(ours, WhitePpm(rendering.result.raster, rendering.width, rendering.height));
                args.push_back(fixture.name + "=" + pdf + "=" + ours);
            }
            std::string output;
            // A failed ASSERT returns from this function, so a failure at 72 dpi also skips the
            // 150 dpi round.
            ASSERT_EQ(ovtest::RunToolCapture(args, output), 0);
            std::istringstream lines(output);
            std::string name, share;
            int32_t compared = 0;
            // An output line is a name, a share and free text; the free text is printed but not
            // checked.
            while (lines >> name >> share) {
                std::string rest;
                std::getline(lines, rest);
                std::printf("%-24s %3u dpi: %s%s\n", name.c_str(), dpi, share.c_str(), rest.c_str());
                // Tested before std::stod below, which throws on a word that isn't a number.
                ASSERT_NE(share, "error") << name << rest;
                double minimum = 0.999;
                for (const BlendFixture& fixture : fixtures)
                    if (fixture.name == name) minimum = fixture.minimum;
                EXPECT_GE(std::stod(share), minimum) << name << " at " << dpi << " dpi";
                ++compared;
            }
            // Catches fixtures for which the script printed no line.
            EXPECT_EQ(compared, static_cast<int32_t>(fixtures.size()));
        }
    }

    // Members are destroyed from last to first: the page goes before the colour conversions, and
    // both go before the scratch directory that holds the page's file.
    ovtest::ScratchDir fScratch;
    ScopedDeviceColors fColors;
    gprtest::OpenedPage fPage;
    int fCount = 0;
};

}  // namespace blendtest
