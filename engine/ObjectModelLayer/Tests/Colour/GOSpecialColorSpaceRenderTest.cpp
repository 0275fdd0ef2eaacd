// Separation and DeviceN colours against an independent renderer: a page
// fills one square per colour, mutool renders it to CMYK pixels without
// colour management, and the final colour of each fill must be the pixel's
// value within one step of 255.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GAObject.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunctionTestSupport.h"
#include "GOObjectFactory.h"
#include "GOUniformColorSpace.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

struct RenderTestSwatch {
    int space;  // object number of the colour space
    // One tint per colorant, in the order of the names in the space's array.
    std::vector<double> tints;
};

// The bytes of a one-page file of the objects; 1 is the catalog, 2 the page
// tree, 3 the page.
std::string RenderTestPdf(const std::map<int, std::string>& objects) {
    // The map is ordered by number, so the objects are written in ascending order. Each offset is
    // the length of the bytes just before the object is added, which is what the cross-reference
    // table must hold.
    std::string bytes = "%PDF-1.4\n";
    std::map<int, size_t> offsets;
    for (const auto& object : objects) {
        offsets[object.first] = bytes.size();
        bytes += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    // The highest number plus one, so the map must not be empty. The test's highest object is 24,
    // which gives a size of 25.
    const int size = objects.rbegin()->first + 1;
    const size_t xref = bytes.size();
    bytes += "xref\n0 " + std::to_string(size) + "\n";
    char line[32];
    // Each number below size needs an entry of exactly 20 bytes, including the space before the
    // newline. Numbers the map lacks, here 5 to 9 and 16 to 19, become free entries.
    for (int number = 0; number < size; ++number) {
        const auto it = offsets.find(number);
        if (it == offsets.end()) {
            bytes += number == 0 ? "0000000000 65535 f \n" : "0000000000 00000 f \n";
        } else {
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", it->second);
            bytes += line;
        }
    }
    return bytes + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

// The CMYK pixels of a PAM file, row by row; empty when it is no such file.
bool RenderTestReadPam(const std::string& bytes, int& width, int& height, std::string& pixels) {
    // The result is false for a wrong signature, a missing end of header, another depth or
    // maximum, or too few pixel bytes. The output arguments may have been changed by then.
    const size_t end = bytes.find("ENDHDR\n");
    if (bytes.compare(0, 3, "P7\n") != 0 || end == std::string::npos) return false;
    std::istringstream header(bytes.substr(3, end - 3));
    int depth = 0, maxval = 0;
    // The header is read as pairs of key and value. The last branch reads over the value of a key
    // not needed here, so that the next word read is a key again.
    for (std::string key; header >> key;) {
        if (key == "WIDTH") header >> width;
        else if (key == "HEIGHT") header >> height;
        else if (key == "DEPTH") header >> depth;
        else if (key == "MAXVAL") header >> maxval;
        else header >> key;
    }
    // 7 is the length of "ENDHDR" with its newline; the pixels start right after it.
    pixels = bytes.substr(end + 7);
    return depth == 4 && maxval == 255 && pixels.size() >= static_cast<size_t>(width) * height * 4;
}

class GOSpecialColorSpaceRenderTest : public gofntest::FunctionTest {};

TEST_F(GOSpecialColorSpaceRenderTest, FinalColoursOfSeparationsAndDeviceNMatchMutoolsPixels) {
    if (!ovtest::HaveTool("mutool")) GTEST_SKIP() << "mutool is not installed";
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    // Two samples of four 8-bit outputs make 8 bytes.
    const std::string sampled("\x00\x00\x00\x00\xff\x80\x40\x10", 8);
    const std::map<int, std::string> spaces = {
        // Exponential, calculator and sampled tint transforms.
        {10, "[/Separation /Spot#20Red /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] "
             "/C1 [0.05 0.9 0.75 0.1] /N 1 >>]"},
        {11, "[/Separation /Varnish /DeviceCMYK 20 0 R]"},
        {12, "[/Separation /Gold /DeviceCMYK 21 0 R]"},
        {13, "[/DeviceN [/Spot1 /Spot2] /DeviceCMYK 22 0 R]"},
        {14, "[/DeviceN [/Cyan /Magenta /Yellow /Black] /DeviceCMYK 23 0 R]"},
        {15, "[/DeviceN [/Orange /Green /Black] /DeviceCMYK 24 0 R << /Subtype /NChannel >>]"},
    };
    std::map<int, std::string> objects = spaces;
    // Leaves (0.3t, 0.6t, t squared, 0.1t) on the stack; a tint of 0.8 gives (0.24, 0.48, 0.64,
    // 0.08).
    objects[20] = gofntest::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]",
                                       "{ dup 0.3 mul exch dup 0.6 mul exch dup dup mul exch 0.1 mul }");
    objects[21] = gofntest::StreamBody("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1 0 1] /Size [2] "
                                       "/BitsPerSample 8",
                                       sampled);
    // For inputs a and b the stack ends as (a, b, ab, 0.2a), so (0.3, 0.7) gives (0.3, 0.7, 0.21,
    // 0.06).
    objects[22] = gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                       "{ 1 index 1 index mul 2 index 0.2 mul }");
    // The empty program leaves its four inputs as its four outputs, so the tints are the CMYK
    // values themselves.
    objects[23] = gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                       "{ }");
    // For inputs o, g and k the rolls end in (0.1o, 0.6o, 0.9g, k). The swatch (0.5, 0.2, 0.1)
    // gives (0.05, 0.3, 0.18, 0.1).
    objects[24] = gofntest::StreamBody("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                       "{ 3 1 roll 0.9 mul exch dup 0.1 mul exch 0.6 mul 4 -1 roll 4 -1 roll exch }");
    const std::vector<RenderTestSwatch> swatches = {
        {10, {0}}, {10, {0.25}}, {10, {0.5}}, {10, {1}},
        {11, {0}}, {11, {0.3}}, {11, {0.8}}, {11, {1}},
        {12, {0}}, {12, {0.5}}, {12, {0.9}}, {12, {1}},
        {13, {0, 0}}, {13, {1, 0}}, {13, {0.3, 0.7}}, {13, {1, 1}}, {13, {0.5, 0.5}},
        {14, {0.1, 0.2, 0.3, 0.4}}, {14, {1, 0, 1, 0}},
        {15, {0, 0, 0}}, {15, {0.5, 0.2, 0.1}}, {15, {1, 1, 1}},
    };
    std::string content;
    std::string resources = "<< /ColorSpace <<";
    for (const auto& space : spaces) resources += " /CS" + std::to_string(space.first) + " " +
                                                  std::to_string(space.first) + " 0 R";
    resources += " >> >>";
    for (size_t i = 0; i < swatches.size(); ++i) {
        // Swatch 5 becomes "/CS11 cs 0.300000 scn 50 0 10 10 re f": a square 10 units wide that
        // starts at 10 times the index.
        content += "/CS" + std::to_string(swatches[i].space) + " cs";
        for (double t : swatches[i].tints) content += " " + std::to_string(t);
        content += " scn " + std::to_string(10 * i) + " 0 10 10 re f\n";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(10 * swatches.size()) +
                 " 10] /Resources " + resources + " /Contents 4 0 R >>";
    objects[4] = gofntest::StreamBody("", content);

    const std::string pdf = fScratch.File("swatches.pdf");
    const std::string pam = fScratch.File("swatches.pam");
    std::ofstream(pdf, std::ios::binary) << RenderTestPdf(objects);
    // At 72 dpi one unit of the page is one pixel, so the 22 swatches make a row 220 pixels wide.
    // ICC handling, antialiasing and spot rendering are switched off, so that the pixels show the
    // plain result of the tint transforms.
    ASSERT_EQ(ovtest::RunTool({"mutool", "draw", "-q", "-N", "-A", "0", "-O", "0", "-c", "cmyk", "-r", "72", "-F",
                               "pam", "-o", pam, pdf}),
              0);
    int width = 0, height = 0;
    std::string pixels;
    ASSERT_TRUE(RenderTestReadPam(ovtest::ReadFileBytes(pam), width, height, pixels));
    ASSERT_EQ(width, static_cast<int>(10 * swatches.size()));

    fDoc = GADoc(GPathName(GString(pdf.c_str(), GUTF8Encoding::Instance())));
    fDocs.push_back(fDoc);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    for (size_t i = 0; i < swatches.size(); ++i) {
        const std::string what = "swatch " + std::to_string(i) + " of space " + std::to_string(swatches[i].space);
        GOColorSpaceResource* space = factory->CreateColorSpace(Object(swatches[i].space), false);
        ASSERT_NE(space, nullptr) << what;
        GTable<double> tints;
        for (double t : swatches[i].tints) tints.Append(t);
        GOColorNValue value(tints);
        // The conversion takes over what it is given, so it gets a clone; value itself lives on
        // the stack.
        GOColorValue* own = space->ConvertValue(value.Clone());
        ASSERT_NE(own, nullptr) << what;
        GOColorSpec* final = static_cast<GOUniformColorSpace*>(space)->ToFinalColor(*own);
        delete own;
        ASSERT_NE(final, nullptr) << what;
        ASSERT_EQ(final->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK) << what;
        GTable<double> cmyk;
        final->GetValue()->AppendComponents(cmyk);
        delete final;
        ASSERT_EQ(cmyk.Count(), 4) << what;
        // The byte offset of the pixel in the middle of the square, away from its edges: row 5,
        // column 10i + 5, four bytes per pixel. Swatch 2 gives (5 * 220 + 25) * 4 = 4500.
        const size_t at = (static_cast<size_t>(5) * width + 10 * i + 5) * 4;
        for (int c = 0; c < 4; ++c) {
            // Without the cast a byte above 127 would be negative where char is signed.
            const double pixel = static_cast<unsigned char>(pixels[at + c]) / 255.0;
            // One step of 255 leaves room for the renderer's rounding to 8 bits; the tiny addition
            // absorbs floating-point error at the limit.
            EXPECT_NEAR(cmyk[c], pixel, 1.0 / 255 + 1e-9) << what << " component " << c;
        }
    }
}

}  // namespace
