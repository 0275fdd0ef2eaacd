#include "GJPXDecode.h"

#include <openjpeg.h>

#include "GBuffer.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GInterleavedInStream.h"
#include "GJPXCodestreamCodec.h"
#include "GJPXParser.h"

namespace {

constexpr int32_t kJPXInvalidData = 2452;
constexpr int32_t kCannotWriteFile = 2460;
constexpr int32_t kWriteCapacity = 1 << 20;

}  // namespace

GJPXDecode::GJPXDecode(GInStream& source) : GJPXFilter(source), fParsed(false), fParseFailed(false) {}

GJPXDecode::GJPXDecode(GInStream* source) : GJPXFilter(source), fParsed(false), fParseFailed(false) {}

void GJPXDecode::Parse() {
    if (fParseFailed) throw GSimpleException(kJPXInvalidData);
    if (fParsed) return;
    try {
        GJPXParser parser(Source());
        if (!parser.IsValid()) throw GSimpleException(kJPXInvalidData);
        fInfo = parser.GetInfo();
        fCodestream = parser.GetCodestream();
    } catch (...) {
        // The source has moved on: a second parse would read other bytes.
        fParseFailed = true;
        throw;
    }
    fParsed = true;
}

GJPXImageInfoRef GJPXDecode::GetImageInfo() {
    Parse();
    return fInfo;
}

GInStream* GJPXDecode::MakeResult() {
    Parse();
    if (!fCodestream) throw GSimpleException(kJPXInvalidData);
    // Without an image header there is no image to deliver.
    const auto [components, width, height, sampleBytes, runBytes, rowBytes] = CheckedLayout(*fInfo, kJPXInvalidData);

    GSmartPtr<File> file;
    {
        GJPXCodestreamCodec::Image decoded;
        GJPXCodestreamCodec::Decode(*fCodestream, fCodestream->Length(), decoded);
        const opj_image_t* image = decoded.Get();
        // The header's image must lie within what the codestream holds.
        if (image->numcomps < static_cast<OPJ_UINT32>(components)) throw GSimpleException(kJPXInvalidData);
        for (int32_t c = 0; c < components; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            if (comp.w < width || comp.h < height || !comp.data) throw GSimpleException(kJPXInvalidData);
        }

        file = MakeTemporaryFile("jpxDecode_XXX");
        // Row after row, one run of `width` samples per component. With
        // several components the interleaving stream puts the two bytes of a
        // sample in order, so the runs hold them least significant first;
        // a single run is delivered as it is, most significant first.
        const bool leastFirst = components > 1;
        GFileOutStream fileOut(*file);
        GBufferedOutStreamDecorator out(fileOut, kWriteCapacity);
        GBuffer row;
        row.SetLength(static_cast<int32_t>(rowBytes));
        for (uint32_t y = 0; y < height; ++y) {
            uint8_t* p = row.Data();
            for (int32_t c = 0; c < components; ++c) {
                const opj_image_comp_t& comp = image->comps[c];
                const OPJ_INT32* samples = comp.data + static_cast<size_t>(y) * comp.w;
                if (sampleBytes == 1) {
                    for (uint32_t x = 0; x < width; ++x) *p++ = static_cast<uint8_t>(samples[x]);
                } else if (leastFirst) {
                    for (uint32_t x = 0; x < width; ++x) {
                        *p++ = static_cast<uint8_t>(samples[x]);
                        *p++ = static_cast<uint8_t>(samples[x] >> 8);
                    }
                } else {
                    for (uint32_t x = 0; x < width; ++x) {
                        *p++ = static_cast<uint8_t>(samples[x] >> 8);
                        *p++ = static_cast<uint8_t>(samples[x]);
                    }
                }
            }
            if (out.Write(row) != row.Length()) throw GSimpleException(kCannotWriteFile);
        }
        out.Flush();
    }
    RefreshSize(*file);

    // The interleaving stream adopts the file stream, also when it fails.
    if (components > 1)
        return new GInterleavedInStream(new GFileInStream(file), components, static_cast<int32_t>(runBytes),
                                        sampleBytes);
    return new GFileInStream(file);
}
