#pragma once
// The common part of the JPX filters: the whole result (the decoded samples,
// the encoded file) is made at the first Read, in a temporary file of the
// engine's private temporary folder, and delivered from there; the file is
// removed when the filter goes.
#include <cstdint>

#include "GFileInStream.h"
#include "GFilterInStream.h"
#include "GSmartPtr.h"

class GBuffer;
class GJPXImageInfo;

class GJPXFilter : public GFilterInStream {
public:
    // Not supported: null.
    GInStream* Clone() override;
    // Makes the result at the first call; 0 for a max of 0 or less.
    int32_t Read(GBuffer& out, int32_t max) override;
    // Back to the first byte of the result, without making it again; nothing
    // before the first Read.
    void Rewind() override;

protected:
    using File = GFileInStream::File;

    // The rows of interleaved samples of an image: one byte per sample up to
    // 8 bits, two bytes above.
    struct RowLayout {
        int32_t components;
        uint32_t width;
        uint32_t height;
        int32_t sampleBytes;
        uint64_t runBytes;  // the samples of one component
        uint64_t rowBytes;  // the samples of all components
    };

    explicit GJPXFilter(GInStream& source);
    explicit GJPXFilter(GInStream* source);

    // Makes the whole result; returns a new stream that delivers it.
    virtual GInStream* MakeResult() = 0;

    // The layout of the info's rows. Raises GSimpleException `error` when
    // the info describes no image (no component, width or height) or one
    // whose samples go beyond 16 bits or whose rows cannot be held.
    static RowLayout CheckedLayout(const GJPXImageInfo& info, int32_t error);
    // A new, empty file of a unique name in the engine's private temporary
    // folder, made with O_EXCL and mode 0600; removed when the last stream
    // over it lets it go. GSimpleException 2460 when there is no such folder.
    static GSmartPtr<File> MakeTemporaryFile(const char* nameTemplate);
    // Once the file is written: its readers take its size anew.
    static void RefreshSize(File& file);

private:
    GSmartPtr<GInStream> fResult;  // null until made
};
