#include "GJPXDecode.h"

#include <openjpeg.h>

#include "GBuffer.h"
#include "GBufferedOutStreamDecorator.h"
#include "GException.h"
#include "GFileInStream.h"
#include "GFileOutStream.h"
#include "GFileSystem.h"
#include "GInterleavedInStream.h"
#include "GJPXCodestreamCodec.h"
#include "GJPXParser.h"
#include "GPathName.h"
#include "GString.h"

namespace {

constexpr int32_t kInvalidData = 2452;
constexpr int32_t kCannotWriteFile = 2460;
constexpr int32_t kWriteCapacity = 1 << 20;

using File = GFileInStream::File;

// A new, empty file of a unique name in the engine's private temporary
// folder, made with O_EXCL and mode 0600; removed when the last stream over
// the returned object lets it go.
GSmartPtr<File> MakeTemporaryFile(const char* nameTemplate) {
    GPathName folder;
    GFileSystem::GetTemporaryFolder(folder);
    if (folder.GetString().IsEmpty()) throw GSimpleException(kCannotWriteFile);
    GPathName templ(folder);
    templ.AppendText(GString(nameTemplate));
    GPathName path;
    GFileSystem::MakeUniqueFileName(templ, path, nullptr, false);
    GSmartPtr<File> file;
    try {
        file = GSmartPtr<File>(new File(path, true));
    } catch (...) {
        GFileSystem::DeleteNoThrow(path);
        throw;
    }
    file->OpenOnce(GCommonFileImp::kOpenRead | GCommonFileImp::kOpenWrite);
    return file;
}

}  // namespace

GJPXDecode::GJPXDecode(GInStream& source)
    : fSource(&source), fOwnsSource(false), fParsed(false), fParseFailed(false), fDecoded(false) {}

GJPXDecode::GJPXDecode(GInStream* source)
    : fSource(source), fOwnsSource(true), fParsed(false), fParseFailed(false), fDecoded(false) {}

GJPXDecode::~GJPXDecode() {
    // The streams over the temporary file go first; the file goes with them.
    fCurrent.Release();
    fCodestream.Release();
    if (fOwnsSource) delete fSource;
}

GInStream* GJPXDecode::Clone() { return nullptr; }

void GJPXDecode::Parse() {
    if (fParseFailed) throw GSimpleException(kInvalidData);
    if (fParsed) return;
    try {
        GJPXParser parser(*fSource);
        if (!parser.IsValid()) throw GSimpleException(kInvalidData);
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

int32_t GJPXDecode::Read(GBuffer& out, int32_t max) {
    out.SetLength(0);
    if (max <= 0) return 0;
    if (!fDecoded) Decode();
    return fCurrent->Read(out, max);
}

void GJPXDecode::Rewind() {
    if (fDecoded) fCurrent->Rewind();
}

void GJPXDecode::Decode() {
    Parse();
    if (!fCodestream) throw GSimpleException(kInvalidData);
    const GJPXImageInfo& info = *fInfo;
    const int32_t components = info.GetComponentCount();
    const uint32_t width = info.GetWidth();
    const uint32_t height = info.GetHeight();
    const int32_t depth = info.GetBitDepth();
    // Without an image header there is no image to deliver; samples beyond
    // 16 bits have no form in PDF image data.
    if (components == 0 || width == 0 || height == 0 || depth > 16) throw GSimpleException(kInvalidData);
    const int32_t sampleBytes = depth > 8 ? 2 : 1;
    const uint64_t runBytes = static_cast<uint64_t>(width) * sampleBytes;
    const uint64_t rowBytes = runBytes * static_cast<uint64_t>(components);
    if (rowBytes > static_cast<uint64_t>(GBuffer::kMaxCapacity - 2)) throw GSimpleException(kInvalidData);

    GSmartPtr<File> file;
    {
        GJPXCodestreamCodec::Image decoded;
        GJPXCodestreamCodec::Decode(*fCodestream, fCodestream->Length(), decoded);
        const opj_image_t* image = decoded.Get();
        // The header's image must lie within what the codestream holds.
        if (image->numcomps < static_cast<OPJ_UINT32>(components)) throw GSimpleException(kInvalidData);
        for (int32_t c = 0; c < components; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            if (comp.w < width || comp.h < height || !comp.data) throw GSimpleException(kInvalidData);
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
    {
        ovplatform::CriticalSectionGuard guard(file->GetLock());
        file->SetCachedSize(-1);
    }

    // The interleaving stream adopts the file stream, also when it fails.
    GInStream* samples =
        components > 1
            ? static_cast<GInStream*>(new GInterleavedInStream(new GFileInStream(file), components,
                                                                static_cast<int32_t>(runBytes), sampleBytes))
            : static_cast<GInStream*>(new GFileInStream(file));
    fCurrent = GSmartPtr<GInStream>(samples);
    fDecoded = true;
}
