/*
 * Writes one-page PDFs as text, opens them for a rendering test and supplies colour services whose
 * arithmetic can be checked by hand. The text from OnePagePdf goes through a scratch file into
 * fDocument, which holds the document until TearDown or the next Page call. While a
 * CountingServicesScope lives, ConvertColor takes each colour to RGB and from there to the target
 * space, raising a counter that the scope's constructor sets to zero.
 */
#include "RenderedImageTestSupport.h"

#include <algorithm>
#include <fstream>

#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GprChannelTestSupport.h"
#include "GprColorConversion.h"
#include "OvTestSupport.h"

namespace renderedtest {

std::string OnePagePdf(const std::string& mediaBox, const std::string& resources, const std::string& content,
                       const std::string& pageEntries) {
    // The references 2 0 R, 3 0 R and 4 0 R rely on the bodies being numbered from 1 in list
    // order.
    return ovtest::PdfOfBodies({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox + " /Resources " + resources +
            " /Contents 4 0 R " + pageEntries + " >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
    });
}

std::string SeparationEntry(const std::string& colorant, const std::string& cmyk) {
    // With /N 1 the ink grows linearly with the tint: for "0 1 0 0", tint 0.5 gives 0 0.5 0 0.
    return "[/Separation /" + colorant + " /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [" + cmyk +
           "] /N 1 >>]";
}

namespace {

// Kept outside the services object, whose ownership passes to GprInstallColorServices.
int gConversions = 0;

// Gray, RGB and CMYK components of a device colour as RGB.
bool ToRGB(int32_t type, const GTable<double>& v, double rgb[3]) {
    switch (type) {
        case GOColorSpaceResource::kDeviceGray:
            if (v.Count() < 1) return false;
            rgb[0] = rgb[1] = rgb[2] = v[0];
            return true;
        case GOColorSpaceResource::kDeviceRGB:
            if (v.Count() < 3) return false;
            for (int k = 0; k < 3; ++k) rgb[k] = v[k];
            return true;
        case GOColorSpaceResource::kDeviceCMYK:
            if (v.Count() < 4) return false;
            // CMYK (0.5, 0, 0, 0.2) gives red 0.5 * 0.8 = 0.4, and green and blue 0.8.
            for (int k = 0; k < 3; ++k) rgb[k] = (1 - v[k]) * (1 - v[3]);
            return true;
        default: return false;
    }
}

class CountingServices : public GprColorServices {
public:
    bool ConvertColor(const GOColorSpec& color, GOColorSpaceResource* target, const GOConversionSettings&,
                      GTable<double>& out) override {
        // Counted before the checks, so a refused conversion counts too.
        ++gConversions;
        GOColorSpaceResource* space = color.GetColorSpace();
        if (!space || !target || !color.GetValue()) return false;
        GTable<double> v;
        color.GetValue()->AppendComponents(v);
        double rgb[3];
        if (!ToRGB(space->GetColorSpaceType(), v, rgb)) return false;
        out.RemoveAll();
        switch (target->GetColorSpaceType()) {
            case GOColorSpaceResource::kDeviceGray: out.Append(0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2]); return true;
            case GOColorSpaceResource::kDeviceRGB:
                for (double c : rgb) out.Append(c);
                return true;
            case GOColorSpaceResource::kDeviceCMYK: {
                // RGB (0.4, 0.8, 0.8) gives black 0.2 and cyan (1 - 0.4 - 0.2) / 0.8 = 0.5. Pure
                // black would divide by zero, so its other inks are set to 0.
                const double k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
                for (double c : rgb) out.Append(k >= 1 ? 0 : (1 - c - k) / (1 - k));
                out.Append(k);
                return true;
            }
            default: return false;
        }
    }
    std::shared_ptr<GprColorConverter> MakeConverter(GOColorSpaceResource*, GOColorSpaceResource*,
                                                     const GOConversionSettings&, int32_t) override {
        return nullptr;
    }
};

}  // namespace

CountingServicesScope::CountingServicesScope() {
    gConversions = 0;
    GprInstallColorServices(std::make_unique<CountingServices>());
}

// Installs null, not the services that were there before, so scopes must not be nested.
CountingServicesScope::~CountingServicesScope() { GprInstallColorServices(nullptr); }

int CountingServicesScope::Conversions() { return gConversions; }

void RenderedImageTest::TearDown() {
    fDocument.reset();
    rastertest::RasterTest::TearDown();
}

GSharedObject<GOPage> RenderedImageTest::Page(const std::string& pdf) {
    static ovtest::ScratchDir scratch;
    static int serial = 0;
    // A new name for each call keeps a later page from overwriting an earlier file.
    const std::string path = scratch.File("page" + std::to_string(++serial) + ".pdf");
    // Binary mode keeps /Length true to the bytes written; the temporary stream closes here,
    // before the file is opened for reading.
    std::ofstream(path, std::ios::binary) << pdf;
    fDocument = gprtest::OpenDocument(path);
    if (!fDocument) return GSharedObject<GOPage>();
    return fDocument->GetPage(0);
}

}  // namespace renderedtest
