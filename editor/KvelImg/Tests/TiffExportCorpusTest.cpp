/*
 * Runs real pictures from a PDF corpus through the TIFF writer and checks each result from
 * outside. A Python script lists the images, and each accepted line leads to an object in its
 * document, which is wrapped as a picture source and read once for reference samples. The same
 * source is then written to a scratch file, which tiffinfo, the TIFF reader and, for a limited
 * number of pictures, ImageMagick read in turn. The fixture sets up and takes down the object
 * layer that the document and image classes run on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EmbeddedPictureSource.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GBuffer.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "PictureTestSources.h"
#include "TiffExport.h"
#include "TiffPictureSource.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

// Joins the lines of a fresh stream without their padding: the buffer is GetBytesPerLine long, but
// only the first PackedLineSize bytes of it are kept. A stream that delivers no line gives an
// empty result, which the test treats as nothing to export.
Bytes Packed(PictureSource& source) {
    auto stream = source.CreateStream();
    const size_t packed =
        static_cast<size_t>(PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(), stream->GetWidth()));
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine())), out;
    // ReadLine returns false both at the end and when it has to give up, so a short result is not
    // marked here. The caller asks IsUnreadable afterwards.
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

class TiffExportCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelimgtest::PushResources();
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    // Installs default-constructed hooks after GOTerminate, so the layer registered in SetUp does
    // not stay in place for a test that follows.
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// Every readable image XObject of the corpus up to four megapixels, exported:
// tiffinfo reads the file, our reader gives the source's stream back, and
// ImageMagick the same samples for grey, RGB and process CMYK pictures.
TEST_F(TiffExportCorpusTest, CorpusImagesReadBackAsTheirStreams) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("tiffinfo") || !ovtest::HaveTool("/usr/bin/convert"))
        GTEST_SKIP() << "pdfimages, tiffinfo or ImageMagick missing";
    ovtest::ScratchDir folder;
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", ovtest::SourceFile("editor/KvelImg/Tests/list_corpus_image_colors.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    int exported = 0, magick = 0;
    std::string openFile;
    GADoc doc;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        // Fields are split at white space, and reading a word that is no number into `object`
        // fails the whole chain, which skips the line.
        std::istringstream words(line);
        std::string file, page, kind, color, comp;
        int32_t object = 0;
        // pdfimages lists some images without an object number.
        if (!(words >> file >> page >> kind >> color >> comp >> object) || kind != "image") continue;
        // The document stays open while consecutive lines name the same file. A listing that
        // jumped between files would still work, but would open them again at each change.
        if (file != openFile) {
            if (doc.IsValid()) doc.Close();
            const std::string full = ovtest::CorpusDir() + "/" + file;
            doc = GADoc(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            openFile = file;
        }
        // `doc` has to stay open while `stream`, `image` and `source` are in use, so it is closed
        // only when the file changes or after the loop.
        GAObject stream;
        doc.GetObject(stream, object);
        GOImage image(new GOImageResource(stream));
        auto source = std::make_shared<EmbeddedPictureSource>(image, false);
        // Widened before multiplying, since 100000 by 100000 is 10,000,000,000 and does not fit 32
        // bits. A picture of exactly 2000 by 2000 still passes.
        if (int64_t(source->GetWidth()) * source->GetHeight() > 4000000) continue;
        const Bytes samples = Packed(*source);
        // The flag is asked after the read because a decoding failure shows only while lines are
        // being delivered.
        if (source->IsUnreadable() || samples.empty()) continue;
        const std::string path = folder.File("export.tif");
        // HSB is left out because the writer either refuses it or converts it to CMYK, so its
        // samples could not be compared with the file.
        const bool convertible = source->GetColorSpace() != kPictureHsb && source->GetColorSpace() != kPictureNone;
        if (!convertible) continue;
        // The path is the same for each picture, so from the second one on this also replaces an
        // existing file. A failed export ends the test, while the comparisons below report and go
        // on.
        ASSERT_TRUE(WritePictureAsTiff(source, KvelSys::FileSpec(path), nullptr)) << line;
        ++exported;
        EXPECT_EQ(ovtest::RunTool({"tiffinfo", path}), 0) << line;
        // Our reader turns spot channels back only beside process inks; a
        // white-is-zero file of several inks keeps them as stored.
        const bool inkSpots = (source->GetColorSpace() == kPictureCmyk || source->GetColorSpace() == kPictureInks) &&
                              source->GetColorChannelCount() > 1 && source->GetChannelName(0) != u"Cyan";
        TiffPictureSource reread{KvelSys::FileSpec(path)};
        if (!inkSpots) {
            // Compared inside EXPECT_TRUE so that a mismatch prints the listing line and the
            // channel counts, not megabytes of samples.
            EXPECT_TRUE(Packed(reread) == samples) << line << " kind " << source->GetColorSpace() << " channels "
                                               << source->GetColorChannelCount() << "+" << source->GetAlphaChannelCount();
        }
        const char* format = nullptr;
        // `format` stays null for other depths, for alpha channels and for CMYK with spots, since
        // the raw layouts named here have no place for them.
        if (source->GetBitsPerComponent() == 8 && source->GetAlphaChannelCount() == 0) {
            if (source->GetColorSpace() == kPictureGray) format = "gray";
            if (source->GetColorSpace() == kPictureRgb) format = "rgb";
            if (source->GetColorSpace() == kPictureCmyk && source->GetColorChannelCount() == 4) format = "cmyk";
        }
        // ImageMagick's start-up dominates: a sample of the pictures.
        if (format && magick < 40) {
            const std::string raw = folder.File("raw");
            ASSERT_EQ(ovtest::RunTool({"/usr/bin/convert", path, "-depth", "8", std::string(format) + ":" + raw}), 0) << line;
            const std::string converted = ovtest::ReadFileBytes(raw);
            const Bytes got(converted.begin(), converted.end());
            EXPECT_EQ(got, samples) << line;
            ++magick;
        }
    }
    if (doc.IsValid()) doc.Close();
    std::printf("exported %d, compared with ImageMagick %d\n", exported, magick);
    // Guards against a run that passes because nearly all the pictures were skipped.
    EXPECT_GE(exported, 100);
}

}  // namespace
