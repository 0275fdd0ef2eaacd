/*
 * Compares embedded image reading with outside tools over a whole folder of PDF files. A Python
 * script lists each image with its measures and dumps its samples; the test then opens the same
 * object through EmbeddedPictureSource, checks the measures and compares the bytes. Before
 * comparing, the expected bytes are brought to the form the source delivers, through the palette
 * or by complementing. Images that cannot be compared this way are counted apart, and the totals
 * at the end keep those exceptions and an empty listing from passing unseen. It needs
 * OV_CORPUS_DIR, pdfimages and qpdf, and is skipped without them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ColorTable.h"
#include "EmbeddedPictureSource.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GException.h"
#include "GOColorSpaceResource.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelImg;
using Bytes = std::vector<uint8_t>;

class EmbeddedCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// The bits that pad each row to whole bytes carry no samples: both sides
// leave them 0.
void ClearPadding(Bytes& rows, size_t rowBits) {
    if (rowBits % 8 == 0 || rowBits == 0)
        return;
    const size_t rowBytes = (rowBits + 7) / 8;
    // Keeps the used high bits of a row's last byte: a row of 10 bits takes 2 bytes, and 0xFF
    // shifted by 6 leaves 0xC0.
    const uint8_t keep = static_cast<uint8_t>(0xFF << (rowBytes * 8 - rowBits));
    // A row cut short at the end is left alone, since its last byte is not the one with the
    // padding.
    for (size_t end = rowBytes; end <= rows.size(); end += rowBytes)
        rows[end - 1] &= keep;
}

// Reads until the stream refuses a line, so a damaged image gives a shorter result rather than an
// error. Only the packed bytes of each line are kept; what GetBytesPerLine adds beyond them is
// dropped, because the dumps have no such padding.
Bytes ReadAll(PictureStream& stream) {
    Bytes out;
    Bytes line(static_cast<size_t>(stream.GetBytesPerLine()));
    const size_t packed =
        static_cast<size_t>(PackedLineSize(stream.GetBitsPerComponent(), stream.GetChannelCount(), stream.GetWidth()));
    while (stream.ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

// Every image XObject of the corpus, read through an embedded source
// without alpha: its measures agree with pdfimages, and its samples with
// qpdf's decoded stream (through the palette for Indexed images,
// complemented for inverting Decode arrays, as stored for image masks), or
// with pdfimages' output for the filters qpdf does not decode.
TEST_F(EmbeddedCorpusTest, ImagesAgreeWithQpdfAndPdfimages) {
    if (ovtest::CorpusDir().empty())
        GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    if (!ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("qpdf"))
        GTEST_SKIP() << "pdfimages or qpdf is missing";
    ovtest::ScratchDir folder;
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelImg/Tests/dump_corpus_image_samples.py"),
                                      ovtest::CorpusDir(), folder.Path()},
                                     listing),
              0);
    // Each listed image ends in exactly one of compared, notCompared and engineDiffers.
    int images = 0, measured = 0, compared = 0, agreed = 0, notCompared = 0, engineDiffers = 0;
    std::string openFile;
    GADoc doc;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string file, color, enc, mode, path;
        int32_t object = 0, width = 0, height = 0, bpc = 0;
        std::string comp;
        // The order of these fields is a contract with the script's output. A line that does not
        // parse stops the test.
        ASSERT_TRUE(words >> file >> object >> width >> height >> bpc >> comp >> color >> enc >> mode >> path) << line;
        ++images;
        // The document is reopened only when the file name changes, so a listing grouped by file
        // opens each one once.
        if (file != openFile) {
            if (doc.IsValid())
                doc.Close();
            const std::string full = ovtest::CorpusDir() + "/" + file;
            doc = GADoc(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            openFile = file;
        }
        GAObject stream;
        doc.GetObject(stream, object);
        GOImage image(new GOImageResource(stream));
        // Held by a shared_ptr because CreateStream throws for a source that has no shared owner.
        // The false asks for no alpha.
        auto source = std::make_shared<EmbeddedPictureSource>(image, false);
        const bool stencil = image.IsImageMask();
        const bool indexed = source->GetColorTable() != nullptr;
        EXPECT_EQ(source->GetWidth(), width) << line;
        EXPECT_EQ(source->GetHeight(), height) << line;
        EXPECT_EQ(image.GetBitsPerComponent(), bpc) << line;
        // An indexed source reports the depth of its expanded colours, not that of the stored
        // indices.
        EXPECT_EQ(source->GetBitsPerComponent(), indexed ? 8 : bpc) << line;
        EXPECT_EQ(indexed, color == "index") << line;
        if (!indexed && !stencil && comp != "-") {
            EXPECT_EQ(source->GetColorChannelCount(), std::stoi(comp)) << line;
        }
        if (stencil) {
            EXPECT_EQ(source->GetColorChannelCount(), 1) << line;
        }
        ++measured;
        // No samples were dumped for this image, so its measures are all that is checked.
        if (mode == "-") {
            ++notCompared;
            continue;
        }
        // One read of the whole dump: a character-by-character copy of the
        // corpus's decoded samples took most of the test's time.
        const std::string dumped = ovtest::ReadFileBytes(path);
        Bytes expected(dumped.begin(), dumped.end());
        GTable<double> decode;
        const bool ownDecode = image.GetDecode(decode);
        // True only for a non-empty array made wholly of 1 0 pairs: [1 0 1 0] qualifies, [1 0 0 1]
        // does not.
        bool inverting = ownDecode && decode.Count() > 0;
        for (int32_t i = 0; i + 1 < decode.Count(); i += 2)
            inverting = inverting && decode[i] == 1.0 && decode[i + 1] == 0.0;
        // Describes the row as stored, so for an indexed image it counts indices and not expanded
        // colours.
        const size_t rowBits = static_cast<size_t>(image.GetNumberOfComponents()) * static_cast<size_t>(bpc) *
                               static_cast<size_t>(width);
        if (mode == "raw") {
            // A decoded stream may carry bytes after its last row. They are cut off, while a
            // stream that is too short stays short.
            expected.resize(std::min(expected.size(), (rowBits + 7) / 8 * static_cast<size_t>(height)));
            if (indexed) {
                // The loop below looks up the stored indices directly, which would be wrong if
                // Decode remapped them first.
                if (ownDecode) {
                    ++notCompared;
                    continue;
                }
                const ColorTable& table = *source->GetColorTable();
                const size_t rowBytes = (rowBits + 7) / 8;
                // Starts as zeros, so rows missing from the dump stay zero.
                Bytes expanded(static_cast<size_t>(width) * static_cast<size_t>(table.GetComponents()) *
                               static_cast<size_t>(height));
                for (int32_t y = 0; y < height && (static_cast<size_t>(y) + 1) * rowBytes <= expected.size(); ++y)
                    table.Expand(expanded.data() + static_cast<size_t>(y) * static_cast<size_t>(width) *
                                                       static_cast<size_t>(table.GetComponents()),
                                 expected.data() + static_cast<size_t>(y) * rowBytes, bpc, static_cast<size_t>(width),
                                 0);
                expected.swap(expanded);
            } else if (ownDecode && !stencil) {
                // Complementing whole bytes reproduces just the 1 0 mapping, and it would flip
                // padding bits where a row ends inside a byte.
                if (!inverting || rowBits % 8 != 0) {
                    ++notCompared;
                    continue;
                }
                for (uint8_t& b : expected)
                    b = static_cast<uint8_t>(~b);
            }
        } else if (ownDecode && !(stencil && inverting)) {
            // For dumps of the other kind, an image with its own Decode is compared only if it is
            // a stencil with an inverting array.
            ++notCompared;
            continue;
        }
        Bytes got = ReadAll(*source->CreateStream());
        // Skipped for indexed images: their bytes are expanded colours, and a mask based on index
        // rows would wipe real samples.
        if (!indexed) {
            ClearPadding(got, rowBits);
            ClearPadding(expected, rowBits);
        }
        // The engine's decoders, not this reader, part from the oracles
        // here: its JBIG2 decoder refuses an embedded file header (the
        // source then reports the damage), and its DCT decoder converts a
        // JPEG whose components are named R, G and B from YCbCr.
        size_t differing = got.size() == expected.size() ? 0 : std::max(got.size(), expected.size());
        for (size_t i = 0; got.size() == expected.size() && i < got.size(); ++i)
            differing += got[i] != expected[i];
        // The exceptions are narrow: one named file must come back empty and flagged, another may
        // differ, and other JBIG2 images may differ in bytes but not in length.
        if ((file == "jbig2_file_header.pdf" && got.empty() && source->IsUnreadable()) || (file == "issue11931.pdf" && differing > 0) ||
            (enc == "jbig2" && differing > 0 && got.size() == expected.size())) {
            std::printf("engine decoder differs: %s, %zu of %zu bytes\n", file.c_str(), differing, expected.size());
            ++engineDiffers;
            continue;
        }
        ++compared;
        if (got == expected)
            ++agreed;
        else
            ADD_FAILURE() << line << ": " << got.size() << " bytes delivered, " << expected.size() << " expected";
    }
    if (doc.IsValid())
        doc.Close();
    std::printf("images %d, measured %d, compared %d, agreeing %d, not compared %d, engine decoders differ %d\n",
                images, measured, compared, agreed, notCompared, engineDiffers);
    // Caps the tolerated decoder differences, so a wider breakage cannot hide among them.
    EXPECT_LE(engineDiffers, 20);
    // Guards against a nearly empty listing, with which the final equality would hold for want of
    // images.
    EXPECT_GE(images, 250);
    EXPECT_EQ(agreed, compared);
}

}  // namespace
