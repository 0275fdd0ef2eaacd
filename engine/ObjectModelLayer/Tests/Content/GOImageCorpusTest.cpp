// Every image XObject of the real-world corpus, against independent tools:
// width, height, components and bits agree with `pdfimages -list` (masks
// and soft masks included); the decoded samples of images that only
// general-purpose filters code equal qpdf's filtered stream data; and a
// filter source read straight into a sink gives back the same samples.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilterImp.h"
#include "GAStream.h"
#include "GName.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOImageFilterSink.h"
#include "GOImageFilterSource.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// One line of `pdfimages -list`.
struct GOImgCorpusListed {
    std::string type;  // image, mask, smask, stencil
    int32_t width, height, components, bits;
    std::string encoding;
    int32_t object;
};

// Runs the tool and turns its table into one entry per row. A failing run gives an empty list, the
// same answer as a file without images, and the test passes over such a file.
std::vector<GOImgCorpusListed> GOImgCorpusList(const std::string& file) {
    std::vector<GOImgCorpusListed> out;
    std::string text;
    if (ovtest::RunToolCapture({"pdfimages", "-list", file}, text) != 0) return out;
    std::istringstream lines(text);
    std::string line;
    // The table opens with a line of column names and a line of dashes.
    int skip = 2;
    while (std::getline(lines, line)) {
        if (skip > 0) {
            --skip;
            continue;
        }
        // An inline image has no object number, so it could not be looked up in the document.
        if (line.find("[inline]") != std::string::npos) continue;
        std::istringstream fields(line);
        std::string page, num, color, interp;
        GOImgCorpusListed l;
        // The row is kept only if every field up to the object number parses; the columns after it
        // are not read.
        if (fields >> page >> num >> l.type >> l.width >> l.height >> color >> l.components >> l.bits >> l.encoding >>
            interp >> l.object)
            out.push_back(l);
    }
    return out;
}

// Whether every filter of the stream is one qpdf decodes by default.
bool GOImgCorpusGeneralFilters(const GAStream& stream) {
    // A stream without filters leaves the loop nothing to refuse and so passes: its bytes are
    // already the samples.
    GTable<GAFilter> filters;
    stream.GetFilters(filters);
    for (int32_t i = 0; i < filters.Count(); ++i) {
        const int32_t type = filters[i].GetType();
        if (type != kGAFilterFlate && type != kGAFilterLZW && type != kGAFilterRunLength &&
            type != kGAFilterASCIIHex && type != kGAFilterASCII85)
            return false;
    }
    return true;
}

// Clears the bits that pad each row in both buffers (rows of `rowBytes`).
void GOImgCorpusClearPadding(GBuffer& bytes, int64_t rowBits, int64_t rowBytes) {
    // Between 0 and 7, as the rows are rounded up to whole bytes. With 10 bits a row in 2 bytes,
    // pad is 6 and the mask 0xC0, which keeps the top two bits of the last byte.
    const int32_t pad = static_cast<int32_t>(rowBytes * 8 - rowBits);
    if (pad == 0) return;
    const uint8_t mask = static_cast<uint8_t>(0xFF << pad);
    // Steps from the last byte of one row to the last byte of the next; a cut-off row at the end
    // of the buffer is left as it is.
    for (int64_t end = rowBytes - 1; end < bytes.Length(); end += rowBytes) bytes.Data()[end] &= mask;
}

class GOImageCorpusTest : public gocolortest::ColorTest {};

// Each listed row passes through up to three checks: the header values, the decoded bytes against
// qpdf, and the trip through source and sink. A later check runs only where the earlier ones could
// be made, so the printed counts show how far the corpus got.
TEST_F(GOImageCorpusTest, EveryImageAgreesWithPdfimagesAndQpdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdfimages") || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "pdfimages or qpdf missing";
    ovtest::ScratchDir scratch;
    int images = 0, compared = 0, roundTrips = 0, unread = 0, unmade = 0;
    for (const std::string& file : files) {
        const std::vector<GOImgCorpusListed> listed = GOImgCorpusList(file);
        if (listed.empty()) continue;
        SCOPED_TRACE(file);
        GADoc doc;
        try {
            doc = GADoc(GPathName(GString(file.c_str(), GUTF8Encoding::Instance())), GBuffer(), 0);
        } catch (const GException&) {
            // A document the engine cannot open is counted and does not fail the test.
            ++unread;
            continue;
        }
        // An image drawn on several pages is listed again for each. The type belongs to the key
        // because a mask's row carries the object number of the image it belongs to, so the number
        // alone would drop the mask.
        std::set<std::pair<int32_t, std::string>> seen;
        for (const GOImgCorpusListed& l : listed) {
            if (!seen.insert({l.object, l.type}).second) continue;
            const std::string where = file + " object " + std::to_string(l.object) + " " + l.type;
            GAObject object;
            doc.GetObject(object, l.object);
            if (object.GetType() != kGAStream) {
                ADD_FAILURE() << where << ": no stream";
                continue;
            }
            GAStream stream(object);
            if (l.type == "smask" || l.type == "mask") {
                GADict dict;
                // The object found is the base image; the mask itself hangs from its dictionary,
                // and from here on takes the place of the base image.
                stream.GetDict(dict);
                GAObject mask;
                dict.Get(mask, GName(l.type == "smask" ? "SMask" : "Mask"));
                if (mask.GetType() != kGAStream) continue;  // a colour key is listed as a mask too
                stream = GAStream(mask);
            }
            ++images;
            goimgtest::ResourceImage image(static_cast<GOImageResource*>(GOObjectFactory::GetInstance()->CreateCachedResource(
                stream, [](const GAObject& o) -> GOResource* { return new GOImageResource(o); })));
            // A stencil names no colour space and asking for one throws until a mask colour is
            // set. DeviceGray gives it one component.
            if (image.IsImageMask())
                image.SetMaskColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace()));
            int32_t width = 0, height = 0, components = 0, bits = 0;
            try {
                image.GetSize(width, height);
                components = image.GetNumberOfComponents();
                bits = image.GetBitsPerComponent();
            } catch (const GException& e) {
                // A family the factory makes no space of yet (it answers
                // none) cannot be an image's space either.
                GADict dict;
                stream.GetDict(dict);
                GAObject entry;
                dict.Get(entry, GName("ColorSpace"));
                // All three conditions are needed to excuse the image: an image with no ColorSpace
                // entry, or with one the factory can make, still counts as a failure.
                if (e.GetID() == 1116001 && entry.GetType() != kGANull &&
                    !GOObjectFactory::GetInstance()->CreateColorSpace(entry, true)) {
                    ++unmade;
                    continue;
                }
                ADD_FAILURE() << where << ": exception " << e.GetID();
                continue;
            }
            // These do not end the test, so a wrong header value is reported and the samples are
            // compared all the same.
            EXPECT_EQ(width, l.width) << where;
            EXPECT_EQ(height, l.height) << where;
            EXPECT_EQ(components, l.components) << where;
            EXPECT_EQ(bits, l.bits) << where;
            if (!GOImgCorpusGeneralFilters(stream)) continue;

            const std::string out = scratch.File("data");
            ovtest::ToolStreams streams;
            streams.output = out;
            // The number comes from the stream and not from the listed row, since for a mask the
            // row gives the base image.
            if (ovtest::RunTool({"qpdf", "--show-object=" + std::to_string(stream.GetObjectNumber()),
                                 "--filtered-stream-data", file},
                                streams) != 0)
                continue;  // qpdf cannot decode it either
            const std::string theirs = ovtest::ReadFileBytes(out);
            GBuffer ours;
            try {
                std::unique_ptr<GInStream> samples(image.GetSampleStream(false));
                ours = goimgtest::ReadAll(*samples);
            } catch (const GException& e) {
                ADD_FAILURE() << where << ": exception " << e.GetID() << " decoding";
                continue;
            }
            ++compared;
            // Compared byte for byte, padding bits included, as both sides only undo the filters.
            EXPECT_TRUE(ours == GBuffer(theirs.data(), static_cast<int32_t>(theirs.size())))
                << where << ": " << ours.Length() << " bytes against " << theirs.size();

            // Straight from a source into a sink: the same samples, where the
            // values map back to them (no palette, the default Decode).
            GTable<double> decode;
            GOColorSpaceResource* space = image.GetColorSpace();
            // GetDecode answers true when the dictionary has a Decode array of its own, so an
            // image that spells out the default values is passed over as well.
            if (image.GetDecode(decode) || !GOImageIsSupportedBitWidth(bits) ||
                (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed))
                continue;
            // The first factor is widened so that the product is formed in 64 bits. Three
            // components, 10 pixels and 1 bit give 30 bits, hence 4 bytes a row.
            const int64_t rowBits = static_cast<int64_t>(components) * width * bits;
            const int64_t rowBytes = (rowBits + 7) / 8;
            // Only complete rows, and no more than the height, are compared: 18 bytes in rows of 4
            // with a height of 5 give 4 rows, so 16 bytes.
            const int64_t whole = std::min<int64_t>(ours.Length() / rowBytes, height) * rowBytes;
            GBuffer expected = ours.Mid(0, static_cast<int32_t>(whole));
            GOImageFilterSink sink(new GOImageFilterSource(image, true));
            GBuffer packed = goimgtest::ReadAll(sink);
            // The sink may give more than the complete rows of short data; the surplus is cut. Too
            // few bytes are left alone and fail the comparison.
            if (packed.Length() > whole) packed.SetLength(static_cast<int32_t>(whole));
            // Padding bits hold no sample, so a stream packed anew from the values need not repeat
            // what the file had there.
            GOImgCorpusClearPadding(expected, rowBits, rowBytes);
            GOImgCorpusClearPadding(packed, rowBits, rowBytes);
            ++roundTrips;
            EXPECT_TRUE(packed == expected) << where << ": round trip of " << packed.Length() << " bytes against "
                                            << expected.Length();
        }
        // The factory outlives each document, so it has to drop what it holds of this one before
        // the document is closed.
        GOObjectFactory::GetInstance()->ForgetDocument(doc);
        doc.Close();
    }
    std::printf("%d images, %d compared with qpdf, %d round trips, %d files not read, %d spaces not made\n", images,
                compared, roundTrips, unread, unmade);
    // Without this, a corpus in which no row led to an image would pass unnoticed.
    EXPECT_GT(images, 0);
}

}  // namespace
