/*
 * Round-trips the images of a PDF corpus through the picture reader and the image writer. A script
 * lists the image objects; each one is opened as an EmbeddedPictureSource, drained to bytes,
 * wrapped as a picture with its default channel mapping and written by CreateImageXObject into a
 * scratch document. The written image is then read back in the same way and compared with the
 * first reading, by mean error for JPEG sources and byte for byte for the rest. The open corpus
 * file and the scratch document are kept while successive lines name the same file, and replaced
 * when the name changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentFilesTestSupport.h"
#include "DocumentSave.h"
#include "EmbeddedPictureSource.h"
#include "FromScratchPictureSource.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOImage.h"
#include "GOImageResource.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "ImageWriter.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"
#include "PictureData.h"
#include "Separation.h"

namespace {

using namespace KvelDoc;
using Bytes = std::vector<uint8_t>;

// Drains a fresh stream of the source into one buffer without line padding. A line is read at the
// stream's full stride, but only its packed part is kept, so padding bytes cannot upset a
// comparison: with a stride of 16 and a packed size of 15, the last byte of each line is dropped.
Bytes ReadPixels(KvelImg::PictureSource& source) {
    Bytes out;
    const std::shared_ptr<KvelImg::PictureStream> stream = source.CreateStream();
    Bytes line(static_cast<size_t>(stream->GetBytesPerLine()));
    const size_t packed = static_cast<size_t>(
        KvelImg::PackedLineSize(stream->GetBitsPerComponent(), stream->GetChannelCount(), stream->GetWidth()));
    while (stream->ReadLine(line.data(), line.data() + line.size()))
        out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(packed));
    return out;
}

// Describes the image's ColorSpace entry for failure messages. A name gives text such as
// "/DeviceRGB", an array gives its family alone, such as "[/ICCBased]", and anything else gives
// "?".
std::string SpaceText(GOImage& image) {
    GAObject space;
    GADict dict;
    image.GetImageResource()->GetStream().GetDict(dict);
    dict.Get(space, GName("ColorSpace"));
    if (space.GetType() == kGAName) {
        GBuffer bytes;
        GAName(space).GetString(bytes);
        return "/" + std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    if (space.GetType() == kGAArray) {
        GAObject first;
        GAArray(space).Get(first, 0);
        GBuffer bytes;
        GAName(first).GetString(bytes);
        return "[/" + std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length())) + "]";
    }
    return "?";
}

class ImageWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        kvelcolortest::Resources();
        // A skip raised in SetUp keeps the test body from running, so the body may use the engine
        // without asking again whether it started.
        if (!fEngine.Start()) GTEST_SKIP() << "no corpus or no engine";
    }
    document_files_test::EngineFiles fEngine;
};

// Every image XObject of the corpus, read as a picture with its alpha and
// written back, decodes to the same samples, soft mask and Decode included;
// writing it again reuses the resource.
TEST_F(ImageWriterTest, CorpusImagesSurviveAWriteAndARead) {
    if (!ovtest::HaveTool("pdfimages")) GTEST_SKIP() << "pdfimages is missing";
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelDoc/Pdf/Tests/list_corpus_image_objects.py"),
                                      ovtest::CorpusDir()},
                                     listing),
              0);
    std::istringstream lines(listing);
    std::string line, openFile;
    GADoc doc;
    std::unique_ptr<GODocument> target;
    int images = 0, written = 0, refused = 0, unreadable = 0;
    double worstLossy = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string file;
        int32_t object = 0, generation = 0;
        // A line holds a file name, an object number and a generation. The assertion is fatal, so
        // a line that does not parse ends the whole test instead of being passed over.
        ASSERT_TRUE(words >> file >> object >> generation) << line;
        SCOPED_TRACE(line);
        // Counted before the object is looked at, so objects that are not streams, and images
        // whose writing fails, make this total larger than written, refused and unreadable
        // together.
        ++images;
        if (file != openFile) {
            // doc starts as an empty handle, so there is nothing to close before the first file.
            if (doc.IsValid()) doc.Close();
            const std::string full = fEngine.Corpus(file);
            doc = GADoc(GPathName(GString(full.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
            openFile = file;
            // The old scratch document goes here with all that was written into it. The images and
            // the cache made from it are locals of the loop body, so they are gone by then.
            target.reset(new GODocument(true));
        }
        GAObject stream;
        doc.GetObject(stream, object);
        if (stream.GetType() != kGAStream) continue;
        GOImage image(new GOImageResource(stream));
        auto source = std::make_shared<KvelImg::EmbeddedPictureSource>(image, true);
        // The samples are read before IsUnreadable is asked: ReadPixels stops at the first line it
        // cannot get and does not say why, so a picture that failed on the way is sorted out only
        // afterwards.
        const Bytes before = ReadPixels(*source);
        if (source->IsUnreadable()) {
            ++unreadable;
            continue;
        }
        const KvelPaint::PicturePointer picture = KvelImg::PictureData::Create(source);
        const KvelPaint::ChannelMapping mapping = KvelPaint::MakeDefaultPictureMapping(picture);
        // The alpha channel in the picture's own numbering.
        const int32_t alpha = source->GetAlphaChannelCount() > 0 ? picture->GetColorChannelCount() : -1;
        std::string what = "model " + std::to_string(source->GetColorSpace()) + " channels " +
                           std::to_string(source->GetColorChannelCount()) + "+" +
                           std::to_string(source->GetAlphaChannelCount()) + " picture " +
                           std::to_string(picture->GetColorChannelCount()) + " bits " +
                           std::to_string(source->GetBitsPerComponent()) + " mapping";
        for (const auto& e : mapping) what += " " + std::to_string(e.value.channel);
        SCOPED_TRACE(what);
        // A new cache for each picture, so that the reuse checked at the end can only come from
        // the write made in this turn and the expected count is exactly one.
        ImageCache cache;
        std::unique_ptr<GOImage> made;
        try {
            // The alpha index is the one after the last colour channel, 4 for a picture with four
            // colour channels, and -1 when there is no alpha.
            made.reset(CreateImageXObject(picture, mapping, alpha, false, *target, cache));
        } catch (const SaveException&) {
            // Only pictures with no PDF colour space of their own.
            EXPECT_TRUE(source->GetColorSpace() == KvelImg::kPictureHsb || mapping.empty()) << SpaceText(image);
            ++refused;
            continue;
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what() << " " << SpaceText(image);
            continue;
        }
        ASSERT_TRUE(made);
        KvelImg::EmbeddedPictureSource again(*made, true);
        EXPECT_EQ(again.GetWidth(), source->GetWidth());
        EXPECT_EQ(again.GetHeight(), source->GetHeight());
        EXPECT_EQ(again.GetChannelCount(), source->GetChannelCount()) << SpaceText(*made);
        EXPECT_EQ(again.GetBitsPerComponent(), source->GetBitsPerComponent());
        EXPECT_EQ(again.GetAlphaChannelCount(), source->GetAlphaChannelCount());
        auto shared = std::make_shared<KvelImg::EmbeddedPictureSource>(*made, true);
        const Bytes after = ReadPixels(*shared);
        // Pixels from JPEG data go back through JPEG at quality 99: close
        // on average, not equal. Every other filter gives the very samples
        // back.
        ASSERT_EQ(after.size(), before.size()) << SpaceText(image) << " -> " << SpaceText(*made);
        if (source->GetCompression() == 1) {
            double total = 0;
            // The bytes are promoted to int before the subtraction, so 10 - 250 gives -240 and
            // counts as 240. The size assertion above lets one index serve both buffers.
            for (size_t i = 0; i < after.size(); ++i) total += std::abs(after[i] - before[i]);
            // An empty picture has a mean of 0; dividing zero by zero would give NaN, which fails
            // the comparison below.
            const double mean = after.empty() ? 0 : total / static_cast<double>(after.size());
            EXPECT_LE(mean, 4.0) << SpaceText(image) << " -> " << SpaceText(*made);
            worstLossy = std::max(worstLossy, mean);
        } else {
            EXPECT_TRUE(after == before) << SpaceText(image) << " -> " << SpaceText(*made);
        }
        const GAObject first = made->GetImageResource()->GetObject();
        // The same picture, mapping, target and cache once more: the result must refer to the very
        // object written before, and the cache must not grow.
        std::unique_ptr<GOImage> second(CreateImageXObject(picture, mapping, alpha, false, *target, cache));
        EXPECT_TRUE(second->GetImageResource()->GetObject().IsSameObject(first));
        EXPECT_EQ(cache.GetImageCount(), 1u);
        ++written;
    }
    if (doc.IsValid()) doc.Close();
    std::cout << "[ images ] " << written << " written of " << images << ", " << refused << " refused, " << unreadable
              << " unreadable; JPEG pictures off by " << worstLossy << " on average" << "\n";
    // Fails a run in which everything was skipped, unreadable or refused and so nothing was
    // compared.
    EXPECT_GT(written, 0);
}

}  // namespace
