/*
 * Checks what each colour space reports about itself, who owns the profile of an ICC-based space,
 * and how calibrated spaces reach Lab. The first two groups need no colour engine. The last
 * converts through the installed converter factory, which is process-wide, so it starts colour
 * management and installs an engine before its first conversion and stops it at the end.
 */
#include "GCColorSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GFileInStream.h"
#include "GICCProfileReader.h"
#include "GPathName.h"

namespace {

const char kGCCSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGCCSCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

// White points as X, Y, Z with Y scaled to 1. D50 is the white of the ICC connection space, so
// colours in a space with the D65 white need an adaptation on their way to Lab.
const double kGCCSD50[3] = {0.9642, 1.0, 0.8249};
const double kGCCSD65[3] = {0.9505, 1.0, 1.089};
const double kGCCSBlack[3] = {0, 0, 0};

// Takes the address of the first element, so the space must report at least one range. The result
// holds a minimum and a maximum for each component in turn.
std::vector<double> GCCSRanges(const GCColorSpace& space) {
    GTable<double> ranges;
    space.GetRanges(ranges);
    return std::vector<double>(&ranges[0], &ranges[0] + ranges.Count());
}

TEST(GCColorSpaceTest, ModelsCountsAndRanges) {
    const double labRanges[6] = {0, 100, -50, 60, -70, 80};
    const double gamma[3] = {2.2, 2.2, 2.2};
    const double matrix[9] = {0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505};
    struct Row {
        std::unique_ptr<GCColorSpace> space;
        int32_t model;
        int32_t family;
        std::vector<double> ranges;
    };
    Row rows[] = {
        {std::make_unique<GCDeviceGray>(), 2, 2, {0, 1}},
        {std::make_unique<GCDeviceRGB>(), 3, 3, {0, 1, 0, 1, 0, 1}},
        {std::make_unique<GCDeviceCMYK>(), 4, 4, {0, 1, 0, 1, 0, 1, 0, 1}},
        {std::make_unique<GCCalGray>(kGCCSD65, kGCCSBlack, 2.2), 6, 2, {0, 1}},
        {std::make_unique<GCCalRGB>(kGCCSD65, kGCCSBlack, gamma, matrix), 7, 3, {0, 1, 0, 1, 0, 1}},
        {std::make_unique<GCLab>(kGCCSD50, kGCCSBlack, labRanges), 8, 8, {0, 100, -50, 60, -70, 80}},
        {std::make_unique<GCXYZ>(), 15, 15, {0, 2, 0, 2, 0, 2}},
        {std::make_unique<GCICCBasedLab>(new GICCProfileReader(nullptr, false)), 13, 8, {0, 100, -128, 127, -128, 127}},
        {std::make_unique<GCICCBasedGray>(static_cast<GInStream*>(nullptr)), 10, 2, {0, 1}},
    };
    // The model tells the kind of space and the family tells its components, so a calibrated RGB
    // is model 7 of family 3. The two ICC-based rows have a null stream and must still answer,
    // since their ranges do not depend on a readable profile. A clone has to repeat both model and
    // ranges.
    for (const Row& row : rows) {
        EXPECT_EQ(row.space->GetModel(), row.model);
        EXPECT_EQ(row.space->GetFamily(), row.family) << row.model;
        EXPECT_EQ(GCCSRanges(*row.space), row.ranges) << row.model;
        EXPECT_EQ(row.space->IsDevice(), row.model <= 4) << row.model;
        std::unique_ptr<GCColorSpace> copy(row.space->Clone());
        EXPECT_EQ(copy->GetModel(), row.model);
        EXPECT_EQ(GCCSRanges(*copy), row.ranges) << row.model;
    }
}

TEST(GCColorSpaceTest, ICCBasedSpacesOwnTheirProfilesAndCopyThem) {
    if (!std::filesystem::exists(kGCCSCMYK)) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    GCICCBasedCMYK cmyk(new GFileInStream(GPathName(kGCCSCMYK)));
    ASSERT_NE(cmyk.GetProfile(), nullptr);
    EXPECT_EQ(cmyk.GetProfile()->GetColorSpaceKind(), 4);
    EXPECT_EQ(cmyk.GetComponentCount(), 4);
    std::unique_ptr<GCColorSpace> copy(cmyk.Clone());
    ASSERT_NE(copy->GetProfile(), nullptr);
    // The copy has a reader of its own, so the original and the copy can be destroyed in either
    // order; that the two hold the same profile is decided by their bytes.
    EXPECT_NE(copy->GetProfile(), cmyk.GetProfile());
    EXPECT_TRUE(copy->GetProfile()->IsSameProfile(*cmyk.GetProfile()));
}

// Lab values of a colour of a space the engine describes itself.
std::vector<double> GCCSToLab(const GCColorSpace& space, std::vector<double> values) {
    std::unique_ptr<GCLab> lab(GCLab::MakeD50());
    // The description holds plain pointers to both spaces, so they must live until the conversion
    // is done. No profile is given on either side.
    GCConversionDescription d;
    d.source.space = &space;
    d.target = lab.get();
    GTable<double> in;
    in.AppendRange(values.data(), static_cast<int32_t>(values.size()));
    GTable<double> out;
    EXPECT_TRUE(GCConverterFactory::Installed()->MakeManagedConverter(d)->Convert(in, {}, nullptr, nullptr, out));
    return std::vector<double>(&out[0], &out[0] + out.Count());
}

TEST(GCColorSpaceTest, CalibratedWhitesAreAdaptedToD50) {
    GCColorManagement::Start();
    GCConverterFactory::Install(1);
    // A linear gray of the D50 white: L* = 116 * 0.5^(1/3) - 16.
    GCCalGray linear(kGCCSD50, kGCCSBlack, 1.0);
    const std::vector<double> half = GCCSToLab(linear, {0.5});
    // The cube root of 0.5 is about 0.7937, so the expected L* is about 76.07.
    EXPECT_NEAR(half[0], 116 * std::cbrt(0.5) - 16, 0.1);
    EXPECT_NEAR(half[1], 0, 0.1);
    // The white of a D65 space is the white of the connection space.
    const double gamma[3] = {2.2, 2.2, 2.2};
    const double matrix[9] = {0.4124, 0.2126, 0.0193, 0.3576, 0.7152, 0.1192, 0.1805, 0.0722, 0.9505};
    GCCalRGB rgb(kGCCSD65, kGCCSBlack, gamma, matrix);
    // The matrix columns add up to 0.9505, 1 and 1.089, the D65 white itself. Measured against D50
    // without adaptation, that colour would have a* near -2.4 and b* near -19.4, far outside the
    // tolerance of 0.3.
    const std::vector<double> white = GCCSToLab(rgb, {1, 1, 1});
    EXPECT_NEAR(white[0], 100, 0.1);
    EXPECT_NEAR(white[1], 0, 0.3);
    EXPECT_NEAR(white[2], 0, 0.3);
    const std::vector<double> black = GCCSToLab(rgb, {0, 0, 0});
    EXPECT_NEAR(black[0], 0, 0.1);
    GCColorManagement::Stop();
}

}  // namespace
