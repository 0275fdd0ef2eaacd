// ICC-based colour spaces made from installed profile files and from
// opened profiles: the PDF form carries the file's bytes with the profile's
// component count and ranges, and a profile of another colour model, or no
// profile, gives none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAName.h"
#include "GADict.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GICCProfileReader.h"
#include "GInStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOICCSpace.h"
#include "GOLexerTestSupport.h"
#include "GOPDFXSupport.h"
#include "GOVLayer.h"
#include "GPathName.h"
#include "OvTestSupport.h"

namespace {

// Each test here runs with the visitor layer started on top of the lexer fixture, and takes its
// document from the fixture's fDoc.
class GOPDFXSupportICCTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        // The base comes up before the layer and goes down after it. A failed start ends SetUp
        // with a fatal failure, so the test body does not run, though TearDown still does.
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
    }
    void TearDown() override {
        GOVLayerStop();
        LexerTest::TearDown();
    }
};

// Collects the whole stream in chunks of up to 65536 bytes, appending just the length that each
// read leaves in the buffer, until a read gives nothing more.
std::string GOPXICCStreamBytes(const GAStream& stream) {
    GInStream* in = stream.GetInStream(true);
    std::string out;
    GBuffer chunk;
    while (in->Read(chunk, 65536) > 0) out.append(reinterpret_cast<const char*>(chunk.Data()), chunk.Length());
    // The caller of GetInStream owns the stream it gets.
    delete in;
    return out;
}

// Flattens the Range array into low and high limits, one pair per component, so a Lab profile
// reads as 0, 100, -128, 127, -128, 127.
std::vector<double> GOPXICCRanges(const GADict& dict) {
    GAObject value;
    dict.Get(value, GName("Range"));
    std::vector<double> out;
    GAArray array(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
        GAObject element;
        array.Get(element, i);
        out.push_back(GANumber(element).GetValue());
    }
    return out;
}

}  // namespace

TEST_F(GOPDFXSupportICCTest, AProfileFileBecomesAnICCBasedSpaceOfItsModel) {
    const std::string gray = "/usr/share/color/icc/Gray.icc";
    const std::string rgb = "/usr/share/color/icc/sRGB.icc";
    const std::string cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    const std::string lab = "/usr/share/color/icc/ghostscript/lab.icc";
    const std::string xyz = "/usr/share/color/icc/LCMSXYZI.ICM";
    // One missing file skips the whole test, so no row can fail merely because a profile is not
    // installed.
    for (const std::string& p : {gray, rgb, cmyk, lab, xyz})
        if (!std::filesystem::exists(p)) GTEST_SKIP() << "needs " << p;
    ovtest::ScratchDir scratch;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a row reads it.
    std::ofstream(scratch.File("garbage.icc")) << "no profile";
    struct Row {
        std::string path;
        int32_t model;
        int32_t n;  // 0: none
        std::vector<double> ranges;
    };
    // A model that fits the profile gives the same space as kAnyColorModel: gray passes with
    // either that or 2. A CMYK file asked for as 3 and a gray one asked for as 4 give none, and
    // the XYZ profile is refused even when any model will do. Nothing writes missing.icc, so that
    // row covers a path without a file.
    const Row rows[] = {
        {gray, GOPDFXSupport::kAnyColorModel, 1, {0, 1}},
        {gray, 2, 1, {0, 1}},
        {rgb, GOPDFXSupport::kAnyColorModel, 3, {0, 1, 0, 1, 0, 1}},
        {cmyk, 4, 4, {0, 1, 0, 1, 0, 1, 0, 1}},
        {lab, 8, 3, {0, 100, -128, 127, -128, 127}},
        {cmyk, 3, 0, {}},
        {gray, 4, 0, {}},
        {xyz, GOPDFXSupport::kAnyColorModel, 0, {}},
        {scratch.File("garbage.icc"), GOPDFXSupport::kAnyColorModel, 0, {}},
        {scratch.File("missing.icc"), GOPDFXSupport::kAnyColorModel, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path + " " + std::to_string(row.model));
        GSharedObject<GOColorSpaceResource> space =
            GOPDFXSupport::ReadICCProfileFile(GPathName(row.path.c_str()), row.model);
        // Rows with n of 0 end here, as there is no space to look into.
        if (row.n == 0) {
            EXPECT_FALSE(space);
            continue;
        }
        ASSERT_TRUE(space);
        EXPECT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kICCBased);
        ASSERT_NE(dynamic_cast<GOICCSpace*>(space.Get()), nullptr);
        EXPECT_EQ(dynamic_cast<GOICCSpace*>(space.Get())->GetComponentCount(), row.n);
        // A PDF ICC-based space is an array of two elements, the family name and the profile
        // stream.
        GAArray array(space->GetObject());
        ASSERT_EQ(array.GetCount(), 2);
        GAObject family, profile;
        array.Get(family, 0);
        array.Get(profile, 1);
        EXPECT_TRUE(GAName(family).Equals("ICCBased"));
        ASSERT_EQ(profile.GetType(), kGAStream);
        const GAStream stream(profile);
        GADict dict;
        stream.GetDict(dict);
        GAObject n;
        dict.Get(n, GName("N"));
        EXPECT_EQ(GANumber(n).GetLong(), row.n);
        // The limits are whole numbers, which doubles hold exactly, so comparing them without a
        // tolerance works.
        EXPECT_EQ(GOPXICCRanges(dict), row.ranges);
        EXPECT_EQ(GOPXICCStreamBytes(stream), ovtest::ReadFileBytes(row.path));
    }
}

TEST_F(GOPDFXSupportICCTest, AnOpenedProfileBecomesASpaceOfTheGivenDocument) {
    const std::string cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::filesystem::exists(cmyk)) GTEST_SKIP() << "needs " << cmyk;
    // One reader serves both calls: with model 4 it gives a space, and with model 2 the same CMYK
    // profile is refused.
    GICCProfileReader reader{GPathName(cmyk.c_str())};
    GSharedObject<GOColorSpaceResource> space = GOPDFXSupport::CreateICCColorSpace(fDoc, reader, 4);
    ASSERT_TRUE(space);
    // The space's object must live in the document passed in, so the document implementations are
    // compared by identity.
    EXPECT_EQ(space->GetObject().GetDoc().GetDocImp(), fDoc.GetDocImp());
    EXPECT_FALSE(GOPDFXSupport::CreateICCColorSpace(fDoc, reader, 2));
    // A reader without a stream holds no profile, and even kAnyColorModel gets nothing from it.
    GICCProfileReader none(nullptr, false);
    EXPECT_FALSE(GOPDFXSupport::CreateICCColorSpace(fDoc, none, GOPDFXSupport::kAnyColorModel));
}
