/*
 * Checks the factory that picks a picture reader for a file. Helpers place bytes under any name in
 * a scratch folder, so content and extension can be made to disagree, and then ask for the
 * reader's type or the text of the refusal. The cases show the order of choice: a known signature
 * decides first, and the extension counts only when the content settles nothing. Tests that need
 * the Go images or the PNG suite are skipped when the files are missing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <jpeglib.h>

#include "CreatePictureSource.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GOInitialize.h"
#include "ImageFileTestSupport.h"
#include "JpegPictureSource.h"
#include "PdfPictureSource.h"
#include "PngPictureSource.h"
#include "TiffPictureSource.h"

namespace {

using namespace KvelImg;
using namespace imgfiletest;

class CreatePictureSourceTest : public ::testing::Test {
protected:
    // The file layer is registered before GOInitialize; TearDown undoes this in reverse, putting
    // empty object layer hooks back last.
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Keeps the content of a real file while giving it a name, and so an extension, of the test's
    // choice.
    KvelSys::FileSpec Copy(const std::string& from, const std::string& name) {
        WriteFile(fFolder.File(name), ovtest::ReadFileBytes(from));
        return Spec(fFolder.File(name));
    }
    KvelSys::FileSpec Write(const std::string& name, const std::string& bytes) {
        WriteFile(fFolder.File(name), bytes);
        return Spec(fFolder.File(name));
    }
    // Widens byte by byte, which is right only for ASCII paths; the test with accented names
    // builds its spec from 16-bit text instead.
    static KvelSys::FileSpec Spec(const std::string& path) { return KvelSys::FileSpec(uni16string(path.begin(), path.end())); }
    static uni16string Creating(const KvelSys::FileSpec& spec) {
        return Refusal([&] { std::unique_ptr<PictureSource> source(CreatePictureSource(spec)); });
    }
    // Asks for the dynamic type of the reader. A null result from the factory would also give
    // false, while a refusal escapes as an exception.
    template <class T>
    static bool Makes(const KvelSys::FileSpec& spec) {
        std::unique_ptr<PictureSource> source(CreatePictureSource(spec));
        return dynamic_cast<T*>(source.get()) != nullptr;
    }

    ovtest::ScratchDir fFolder;
};

// A small JPEG whose second marker is APP1, so that it starts FF D8 FF E1.
std::string Exif() {
    const std::string jfif = ovtest::ReadFileBytes(std::string(kGoImages) + "/video-001.jpeg");
    // Makes sure the sample begins with an APP0 marker, or changing byte 3 would not give the
    // intended start.
    EXPECT_EQ(jfif.substr(0, 4), std::string("\xFF\xD8\xFF\xE0", 4));
    std::string exif = jfif;
    exif[3] = '\xE1';
    return exif;
}

TEST_F(CreatePictureSourceTest, ReadersByContentThenByExtension) {
    const std::string tiff = std::string(kGoTiffs) + "/video-001.tiff";
    const std::string png = std::string(kPngSuite) + "/basn2c08.png";
    const std::string jpeg = std::string(kGoImages) + "/video-001.jpeg";
    if (!Exists(tiff) || !Exists(png) || !Exists(jpeg)) GTEST_SKIP() << "Go test images missing";
    EXPECT_TRUE(Makes<TiffPictureSource>(Copy(tiff, "a.dat")));
    EXPECT_TRUE(Makes<JpegPictureSource>(Copy(jpeg, "b.dat")));
    // PNG is chosen by extension, in either case; the same bytes named .dat are refused on the
    // next line.
    EXPECT_TRUE(Makes<PngPictureSource>(Copy(png, "c.PNG")));
    EXPECT_EQ(Creating(Copy(png, "c.dat")), u"UNSUPPORTED FILE TYPE");
    // A JPEG that does not start FF D8 FF E0 is known by its extension only.
    EXPECT_TRUE(Makes<JpegPictureSource>(Write("exif.jpg", Exif())));
    EXPECT_TRUE(Makes<JpegPictureSource>(Write("exif.JPEG", Exif())));
    EXPECT_EQ(Creating(Write("exif.xyz", Exif())), u"UNSUPPORTED FILE TYPE");
}

TEST_F(CreatePictureSourceTest, FilesOpenByTheirUtf8Path) {
    const std::string tiff = std::string(kGoTiffs) + "/video-001.tiff";
    const std::string png = std::string(kPngSuite) + "/basn2c08.png";
    const std::string jpeg = std::string(kGoImages) + "/video-001.jpeg";
    if (!Exists(tiff) || !Exists(png) || !Exists(jpeg)) GTEST_SKIP() << "Go test images missing";
    // Accented and Japanese letters take two and three bytes in UTF-8, so a path narrowed unit by
    // unit would miss the file.
    const uni16string stem = u"\u00E9t\u00E9 \u65E5\u672C";
    const struct {
        std::string from;
        uni16string extension;
    } rows[] = {{tiff, u".tif"}, {png, u".png"}, {jpeg, u".jpg"}};
    for (const auto& row : rows) {
        const std::string folder = fFolder.Path();
        const KvelSys::FileSpec spec(uni16string(folder.begin(), folder.end()) + u"/" + stem + row.extension);
        // Written through the UTF-8 form of the same spec the factory gets, so both must name one
        // file.
        WriteFile(spec.GetFullPathUtf8(), ovtest::ReadFileBytes(row.from));
        std::unique_ptr<PictureSource> source(CreatePictureSource(spec));
        // Reading the lines proves that the reader itself reached the file, beyond the factory's
        // look at its start.
        EXPECT_GT(ReadAllLines(*source).size(), 0u);
        EXPECT_TRUE(source->GetIccProfile() == nullptr);
    }
}

TEST_F(CreatePictureSourceTest, APdfNamedPngIsOpenedAsPdf) {
    // One page drawing a gray image of 2 by 1 pixels, whose width is checked below to show the
    // image was found.
    const std::string pdf = ovtest::PdfOfBodies(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] /Contents 4 0 R /Resources << /XObject << /I 5 0 R >> >> >>",
         "<< /Length 27 >>\nstream\nq 72 0 0 72 0 0 cm /I Do Q\nendstream",
         "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 2 "
         ">>\nstream\n\x01\x02\nendstream"});
    std::unique_ptr<PictureSource> source(CreatePictureSource(Write("page.png", pdf)));
    // Must be an ASSERT, as the next line uses the pointer.
    ASSERT_TRUE(dynamic_cast<PdfPictureSource*>(source.get()));
    EXPECT_EQ(source->GetWidth(), 2);
}

TEST_F(CreatePictureSourceTest, OtherTypesMissingFilesAndFoldersAreRefused) {
    // A GIF signature is refused outright in spite of the .png name, so the PNG reader never gets
    // to give its own message.
    EXPECT_EQ(Creating(Write("g.png", "GIF89a\1\0\1\0\0\0\0;")), u"UNSUPPORTED FILE TYPE");
    EXPECT_EQ(Creating(Write("b.tif", "BM and a bitmap's bytes")), u"UNSUPPORTED FILE TYPE");
    EXPECT_EQ(Creating(Spec(fFolder.File("missing.png"))), u"UNSUPPORTED FILE TYPE");
    EXPECT_EQ(Creating(Spec(fFolder.Path())), u"UNSUPPORTED FILE TYPE");
    // A reader's own refusal passes through.
    EXPECT_EQ(Creating(Write("bad.png", "not a png")), u"UNSUPPORTED PNG");
}

}  // namespace
