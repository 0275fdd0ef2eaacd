/*
 * Compresses raw sample rows into a JPEG stream on demand. Read opens the compressor on first use,
 * then feeds it one source row at a time and, after the last row, finishes it. Compressed bytes
 * take two hops: the library fills fWork, and the destination hooks append it to fOutput while a
 * step is still running. Read moves fOutput into the caller's buffer after each step. Library
 * failures jump back to the error manager's Call and become exceptions only once the library's
 * frames are gone.
 */
#include "GDCTEncode.h"

#include <type_traits>

#include "GDCTErrorManager.h"
#include "GException.h"

namespace {

// The block that the library writes compressed bytes into.
constexpr int32_t kWorkSize = 1024;

}  // namespace

struct GDCTEncodeDestinationManager : public GFastAllocatable {
    explicit GDCTEncodeDestinationManager(GDCTEncode* encoder) : fLibrary(), fEncoder(encoder) {
        fLibrary.init_destination = InitDestination;
        fLibrary.empty_output_buffer = EmptyOutputBuffer;
        fLibrary.term_destination = TermDestination;
    }

    static GDCTEncodeDestinationManager* Of(j_compress_ptr cinfo) {
        return reinterpret_cast<GDCTEncodeDestinationManager*>(cinfo->dest);
    }

    static void InitDestination(j_compress_ptr cinfo) {
        // Abandon jumps, so it runs here, after StartOutput has returned and its catch handler has
        // been left.
        if (!Of(cinfo)->fEncoder->StartOutput())
            GDCTErrorManager::Abandon(reinterpret_cast<j_common_ptr>(cinfo));
    }

    // The library calls this when the block is full, so all kWorkSize bytes are taken without
    // consulting free_in_buffer. TRUE tells it that the block is free again and coding can go on.
    static boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
        if (!Of(cinfo)->fEncoder->FlushOutput(kWorkSize))
            GDCTErrorManager::Abandon(reinterpret_cast<j_common_ptr>(cinfo));
        return TRUE;
    }

    static void TermDestination(j_compress_ptr cinfo) {
        // The last block is usually only partly filled: with 1,000 bytes still free, 1024 - 1000 =
        // 24 bytes are flushed.
        const int32_t used = kWorkSize - static_cast<int32_t>(cinfo->dest->free_in_buffer);
        if (!Of(cinfo)->fEncoder->FlushOutput(used))
            GDCTErrorManager::Abandon(reinterpret_cast<j_common_ptr>(cinfo));
    }

    jpeg_destination_mgr fLibrary;  // first: libjpeg's dest pointer is cast back to the manager
    GDCTEncode* fEncoder;           // its work and output buffers
};

static_assert(std::is_standard_layout<GDCTEncodeDestinationManager>::value,
              "the destination manager must start with libjpeg's record");

namespace {

// The steps run under a recovery point: libjpeg calls only, nothing with a
// destructor.

void CreateCompressStep(void* arg) {
    j_compress_ptr cinfo = static_cast<j_compress_ptr>(arg);
    jpeg_CreateCompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
}

struct SetupStep {
    j_compress_ptr cinfo;
    int quality;
};

void SetUpStep(void* arg) {
    SetupStep* step = static_cast<SetupStep*>(arg);
    // The defaults depend on in_color_space and input_components, which Open has set by now. They
    // also install standard quantization tables, so the quality must be applied after them and
    // before compression starts.
    jpeg_set_defaults(step->cinfo);
    jpeg_set_quality(step->cinfo, step->quality, TRUE);
    jpeg_start_compress(step->cinfo, TRUE);
}

struct CompressRowStep {
    j_compress_ptr cinfo;
    JSAMPROW row;
};

void WriteRowStep(void* arg) {
    CompressRowStep* step = static_cast<CompressRowStep*>(arg);
    jpeg_write_scanlines(step->cinfo, &step->row, 1);
}

void FinishCompressStep(void* arg) {
    jpeg_finish_compress(static_cast<j_compress_ptr>(arg));
}

int32_t ClampedQuality(int32_t quality) { return quality < 0 ? 0 : quality > 95 ? 95 : quality; }

}  // namespace

GDCTEncode::GDCTEncode(GInStream& source, int32_t width, int32_t height, int32_t components,
                       int32_t colorTransform, int32_t quality)
    : GFilterInStream(source),
      fWidth(width),
      fHeight(height),
      fComponents(components),
      fColorTransform(colorTransform),
      fQuality(ClampedQuality(quality)) {}

GDCTEncode::GDCTEncode(GInStream* source, int32_t width, int32_t height, int32_t components,
                       int32_t colorTransform, int32_t quality)
    : GFilterInStream(source),
      fWidth(width),
      fHeight(height),
      fComponents(components),
      fColorTransform(colorTransform),
      fQuality(ClampedQuality(quality)) {}

GDCTEncode::~GDCTEncode() {
    if (fOpened) {
        // The library object goes first, because destroying it still uses the error manager. Open
        // may have stopped between allocations, hence the null checks.
        if (fCompressor && fErrorManager) fErrorManager->Destroy(reinterpret_cast<j_common_ptr>(fCompressor));
        delete fCompressor;
        delete fErrorManager;
        delete fDestinationManager;
    }
}

GInStream* GDCTEncode::Clone() { return nullptr; }

void GDCTEncode::Rewind() {}

bool GDCTEncode::StartOutput() noexcept {
    // Allocation may throw, and an exception must not cross the library's C frames. RunHook keeps
    // it for ThrowFailure.
    if (!fErrorManager->RunHook([this] { fWork.SetLength(kWorkSize); })) return false;
    EmptyWork();
    return true;
}

bool GDCTEncode::FlushOutput(int32_t count) noexcept {
    // Copies the bytes out before EmptyWork lets the library overwrite them.
    if (!fErrorManager->RunHook([this, count] { fOutput.Append(fWork.Data(), count); })) return false;
    EmptyWork();
    return true;
}

void GDCTEncode::EmptyWork() noexcept {
    fDestinationManager->fLibrary.next_output_byte = fWork.Data();
    fDestinationManager->fLibrary.free_in_buffer = kWorkSize;
}

void GDCTEncode::CallOrFail(void (*step)(void*), void* arg) {
    if (fErrorManager->Call(step, arg)) return;
    // A jump out of the library leaves the compressor half-way, so the flag is set before throwing
    // to keep later Reads away from it. Failures inside Open are flagged by Read's handler
    // instead.
    fFailed = true;
    fErrorManager->ThrowFailure();
}

void GDCTEncode::Open() {
    fOpened = true;
    fDestinationManager = new GDCTEncodeDestinationManager(this);
    fErrorManager = new GDCTErrorManager();
    fCompressor = new jpeg_compress_struct();
    jpeg_compress_struct* cinfo = fCompressor;
    // Creation can already report errors, so err must be in place before it. Creation clears the
    // other fields, so dest and the image parameters follow it.
    cinfo->err = &fErrorManager->fLibrary;
    if (!fErrorManager->Call(CreateCompressStep, cinfo)) fErrorManager->ThrowFailure();
    cinfo->dest = &fDestinationManager->fLibrary;

    // Negative values wrap to dimensions far beyond the library's limit,
    // which it refuses.
    cinfo->image_width = static_cast<JDIMENSION>(fWidth);
    cinfo->image_height = static_cast<JDIMENSION>(fHeight);
    cinfo->input_components = fComponents;
    const bool transform = fColorTransform < 0 ? fComponents == 3 : fColorTransform != 0;
    // With JCS_UNKNOWN the library's defaults store the components unconverted.
    cinfo->in_color_space = JCS_UNKNOWN;
    if (transform && fComponents == 3) cinfo->in_color_space = JCS_RGB;
    if (transform && fComponents == 4) cinfo->in_color_space = JCS_CMYK;

    SetupStep step = {cinfo, fQuality};
    if (!fErrorManager->Call(SetUpStep, &step)) fErrorManager->ThrowFailure();
    // The library has accepted the dimensions: at most 65,500 samples of at
    // most 10 components make a row.
    fRow.Reserve(fWidth * fComponents);
}

int32_t GDCTEncode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fFailed) throw GSimpleException(2456);
    if (!fOpened) {
        try {
            Open();
        } catch (...) {
            fFailed = true;
            throw;
        }
    }
    if (max <= 0) return 0;

    // What an earlier Read produced beyond its maximum comes first.
    out.Swap(fOutput);
    fOutput.Clear();
    const int32_t rowSize = fWidth * fComponents;
    // A step may yield nothing, since the library gathers rows before coding them: 16 at a time
    // with its default YCbCr subsampling. Hence the loop runs until max is reached or the image is
    // finished.
    while (out.Length() < max) {
        if (!fFinished && fCompressor->next_scanline < fCompressor->image_height) {
            if (ReadFull(Source(), fRow, rowSize) < rowSize) throw GSimpleException(2453);
            CompressRowStep step = {fCompressor, fRow.Data()};
            CallOrFail(WriteRowStep, &step);
        } else if (!fFinished) {
            // Finishing codes what is left and flushes the last partial block through
            // TermDestination.
            CallOrFail(FinishCompressStep, fCompressor);
            fFinished = true;
        } else {
            break;
        }
        out.Append(fOutput);
        fOutput.Clear();
    }
    // Whole blocks can overshoot: with max 1000 and one flushed block of 1024, 24 bytes wait in
    // fOutput for the next Read.
    return KeepSurplus(out, max, fOutput);
}
