#include "GDCTDecode.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "GDCTErrorManager.h"
#include "GException.h"

std::atomic<bool> gDCTDataComplete(true);

namespace {

// Compressed bytes asked of the source at each refill.
constexpr int32_t kInputChunk = 1024;

// Progressive and multi-scan images are held whole as coefficients until the
// last scan is read. The library refuses an image whose coefficients exceed
// this budget (it has no backing store to fall back on), so that a small file
// declaring huge dimensions cannot make it allocate without bound.
constexpr long kCoefficientMemoryLimit = 2L * 1024 * 1024 * 1024;

// Below the budget, coefficients are also bounded by the data that is to fill
// them. Every block of every component costs at least one bit of coded data
// (its DC code in the first scan that covers it), so complete data of N bytes
// fills at most 8 N blocks of 128 bytes each: 1,024 bytes of coefficients per
// byte of data. Twice that is allowed, beyond a floor (about 32 million
// samples) that needs no look at the data at all. Only data that could not
// fill the image (a header of a few hundred bytes declaring gigapixels) meets
// the bound; real files stay well away from it.
constexpr int64_t kCoefficientFloor = int64_t(64) << 20;
constexpr int64_t kCoefficientBytesPerDataByte = 2048;
// The pieces of data read ahead to measure it.
constexpr int32_t kLookAheadChunk = 65536;

// Each scan of a progressive image revisits every coefficient block of its
// components. A valid progression sends each coefficient of each component
// in at most 14 steps (first pass and refinements down to bit 0), so it
// never needs more scans than this per component; a file that repeats scans
// beyond that would keep the decoder busy for no image.
constexpr int kMaxScansPerComponent = 64 * 14;

const uint8_t kEndOfImage[2] = {0xFF, 0xD9};

}  // namespace

struct GDCTDecodeSourceManager : public GFastAllocatable {
    explicit GDCTDecodeSourceManager(GDCTDecode* decoder)
        : fLibrary(), fDecoder(decoder), fProgress() {
        fLibrary.init_source = InitSource;
        fLibrary.fill_input_buffer = FillInputBuffer;
        fLibrary.skip_input_data = SkipInputData;
        fLibrary.resync_to_restart = jpeg_resync_to_restart;
        fLibrary.term_source = TermSource;
        fLibrary.next_input_byte = nullptr;
        fLibrary.bytes_in_buffer = 0;
        fProgress.progress_monitor = CheckProgress;
    }

    static GDCTDecodeSourceManager* Of(j_decompress_ptr cinfo) {
        return reinterpret_cast<GDCTDecodeSourceManager*>(cinfo->src);
    }

    static void InitSource(j_decompress_ptr) {}
    static void TermSource(j_decompress_ptr) {}

    static boolean FillInputBuffer(j_decompress_ptr cinfo) {
        if (!Of(cinfo)->fDecoder->FillInput()) GDCTErrorManager::Abandon(reinterpret_cast<j_common_ptr>(cinfo));
        return TRUE;
    }

    static void SkipInputData(j_decompress_ptr cinfo, long n) {
        if (n <= 0) return;
        jpeg_source_mgr* src = cinfo->src;
        while (n > static_cast<long>(src->bytes_in_buffer)) {
            n -= static_cast<long>(src->bytes_in_buffer);
            FillInputBuffer(cinfo);
        }
        src->next_input_byte += n;
        src->bytes_in_buffer -= static_cast<size_t>(n);
    }

    static void CheckProgress(j_common_ptr cinfo) {
        const j_decompress_ptr decompressor = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (decompressor->input_scan_number > decompressor->num_components * kMaxScansPerComponent)
            GDCTErrorManager::Abandon(cinfo);
    }

    jpeg_source_mgr fLibrary;  // first: libjpeg's src pointer is cast back to the manager
    GDCTDecode* fDecoder;      // its source stream and input buffer
    jpeg_progress_mgr fProgress;
};

static_assert(std::is_standard_layout<GDCTDecodeSourceManager>::value,
              "the source manager must start with libjpeg's record");

namespace {

// The steps run under a recovery point: libjpeg calls only, nothing with a
// destructor.

void CreateStep(void* arg) {
    j_decompress_ptr cinfo = static_cast<j_decompress_ptr>(arg);
    jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
}

void ReadHeaderStep(void* arg) {
    jpeg_read_header(static_cast<j_decompress_ptr>(arg), TRUE);
}

void StartStep(void* arg) {
    jpeg_start_decompress(static_cast<j_decompress_ptr>(arg));
}

struct RowStep {
    j_decompress_ptr cinfo;
    JSAMPROW row;
    JDIMENSION rows;
};

void ReadRowStep(void* arg) {
    RowStep* step = static_cast<RowStep*>(arg);
    step->rows = jpeg_read_scanlines(step->cinfo, &step->row, 1);
}

void FinishStep(void* arg) {
    j_decompress_ptr cinfo = static_cast<j_decompress_ptr>(arg);
    if (cinfo->global_state != 0 && cinfo->output_scanline == cinfo->output_height &&
        cinfo->output_height > 0)
        jpeg_finish_decompress(cinfo);
}

// The effective transform: the parameter, or by the component count when the
// stream has none.
bool Transforms(int32_t colorTransform, int components) {
    if (colorTransform < 0) return components == 3;
    return colorTransform != 0;
}

}  // namespace

GDCTDecode::GDCTDecode(GInStream& source, int32_t colorTransform)
    : GFilterInStream(source), fColorTransform(colorTransform) {}

GDCTDecode::GDCTDecode(GInStream* source, int32_t colorTransform)
    : GFilterInStream(source), fColorTransform(colorTransform) {}

GDCTDecode::~GDCTDecode() { Release(); }

GInStream* GDCTDecode::Clone() {
    if (fFailed) return nullptr;
    std::unique_ptr<GDCTDecode> clone(NewOverSourceClone<GDCTDecode>(fColorTransform));
    if (!clone) return nullptr;
    if (fOpened) {
        // The clone of a source that this decoder has pulled from stands past
        // bytes that the library holds in its own state: start over instead.
        clone->Source().Rewind();
        clone->Skip(fDelivered);
    }
    return clone.release();
}

bool GDCTDecode::FillInput() noexcept {
    if (fAheadPosition < fAhead.Length()) {
        // The bytes read ahead come first, then the source again.
        fSourceManager->fLibrary.next_input_byte = fAhead.Data() + fAheadPosition;
        fSourceManager->fLibrary.bytes_in_buffer = static_cast<size_t>(fAhead.Length() - fAheadPosition);
        fAheadPosition = fAhead.Length();
        return true;
    }
    const bool filled = fErrorManager->RunHook([this] {
        const int32_t n = Source().Read(fInput, kInputChunk);
        if (n <= 0) {
            // The data ended before its end-of-image marker: the library
            // completes the image with its own fill-in.
            gDCTDataComplete = false;
            fInput.Assign(kEndOfImage, 2);
        }
    });
    if (!filled) return false;
    fSourceManager->fLibrary.next_input_byte = fInput.Data();
    fSourceManager->fLibrary.bytes_in_buffer = static_cast<size_t>(fInput.Length());
    return true;
}

bool GDCTDecode::CoefficientsFitData() {
    jpeg_decompress_struct* cinfo = fDecompressor;
    if (!jpeg_has_multiple_scans(cinfo)) return true;
    int64_t needed = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& c = cinfo->comp_info[i];
        const int64_t h = c.h_samp_factor > 0 ? c.h_samp_factor : 1;
        const int64_t v = c.v_samp_factor > 0 ? c.v_samp_factor : 1;
        const int64_t columns = (static_cast<int64_t>(c.width_in_blocks) + h - 1) / h * h;
        const int64_t rows = (static_cast<int64_t>(c.height_in_blocks) + v - 1) / v * v;
        needed += columns * rows * static_cast<int64_t>(sizeof(JBLOCK));
    }
    if (needed <= kCoefficientFloor) return true;
    // The data the library holds already, then as much more as the image
    // needs to be credible (at most 1 MiB for the largest image the budget
    // allows).
    int64_t data = static_cast<int64_t>(fSourceManager->fLibrary.bytes_in_buffer);
    GBuffer piece;
    while (kCoefficientFloor + data * kCoefficientBytesPerDataByte < needed) {
        piece.Clear();
        if (Source().Read(piece, kLookAheadChunk) <= 0) break;
        fAhead.Append(piece);
        data += piece.Length();
    }
    return kCoefficientFloor + data * kCoefficientBytesPerDataByte >= needed;
}

void GDCTDecode::Open() {
    fOpened = true;
    fSourceManager = new GDCTDecodeSourceManager(this);
    fErrorManager = new GDCTErrorManager();
    fDecompressor = new jpeg_decompress_struct();
    jpeg_decompress_struct* cinfo = fDecompressor;
    cinfo->err = &fErrorManager->fLibrary;
    if (!fErrorManager->Call(CreateStep, cinfo)) Fail();
    cinfo->src = &fSourceManager->fLibrary;
    cinfo->progress = &fSourceManager->fProgress;
    cinfo->mem->max_memory_to_use = kCoefficientMemoryLimit;
    if (!fErrorManager->Call(ReadHeaderStep, cinfo)) Fail();

    if (!cinfo->saw_Adobe_marker) {
        J_COLOR_SPACE coded = JCS_UNKNOWN;
        J_COLOR_SPACE delivered = JCS_UNKNOWN;
        if (Transforms(fColorTransform, cinfo->num_components)) {
            if (cinfo->num_components == 3) {
                coded = JCS_YCbCr;
                delivered = JCS_RGB;
            } else if (cinfo->num_components == 4) {
                coded = JCS_YCCK;
                delivered = JCS_CMYK;
            }
        }
        cinfo->jpeg_color_space = coded;
        cinfo->out_color_space = delivered;
    }

    if (!CoefficientsFitData()) {
        Abort();
        throw GSimpleException(2456);
    }
    if (!fErrorManager->Call(StartStep, cinfo)) Fail();
    // Without scaling the library delivers the declared width and component
    // count: at most 65,500 samples of at most 10 components, so a row fits.
    const int64_t rowSize =
        static_cast<int64_t>(cinfo->output_width) * cinfo->output_components;
    if (rowSize <= 0 || rowSize > GBuffer::kMaxCapacity / 2) Fail();
    fRow.SetLength(static_cast<int32_t>(rowSize));
}

void GDCTDecode::Abort() noexcept {
    fPendingCount = 0;
    fPending = nullptr;
    if (fFailed) return;
    fFailed = true;
    if (fDecompressor && fErrorManager) {
        // A jump out of the library leaves its object half-way; destroying it
        // is all that may still be done with it. The failure being reported
        // stays recorded.
        const int code = fErrorManager->fCode;
        std::exception_ptr kept = fErrorManager->fKept;
        fErrorManager->Destroy(reinterpret_cast<j_common_ptr>(fDecompressor));
        fErrorManager->fCode = code;
        fErrorManager->fKept = kept;
    }
}

void GDCTDecode::Fail() {
    Abort();
    fErrorManager->ThrowFailure();
}

int32_t GDCTDecode::Read(GBuffer& out, int32_t max) {
    out.Clear();
    if (fFailed) throw GSimpleException(2456);
    if (!fOpened) {
        try {
            Open();
        } catch (...) {
            // Also when the engine ran out of memory between library calls:
            // a half-opened decoder must not be read from.
            Abort();
            throw;
        }
    }
    if (max <= 0) return 0;

    jpeg_decompress_struct* cinfo = fDecompressor;
    if (fPendingCount >= max) {
        out.Append(fPending, max);
        fPending += max;
        fPendingCount -= max;
        fDelivered += max;
        return max;
    }

    const int32_t rowSize = fRow.Length();
    const int64_t remaining =
        fPendingCount +
        static_cast<int64_t>(cinfo->output_height - cinfo->output_scanline) * rowSize;
    out.Reserve(static_cast<int32_t>(std::min<int64_t>(max, remaining)));
    if (fPendingCount > 0) out.Append(fPending, fPendingCount);
    fPendingCount = 0;
    fPending = nullptr;

    while (out.Length() < max && cinfo->output_scanline < cinfo->output_height) {
        RowStep step = {cinfo, fRow.Data(), 0};
        if (!fErrorManager->Call(ReadRowStep, &step)) Fail();
        if (step.rows != 1) {
            // The source never suspends, so the library always delivers a row.
            Fail();
        }
        const int32_t n = std::min(rowSize, max - out.Length());
        out.Append(fRow.Data(), n);
        fPending = fRow.Data() + n;
        fPendingCount = rowSize - n;
    }
    fDelivered += out.Length();
    return out.Length() > 0 ? out.Length() : -1;
}

void GDCTDecode::Release() noexcept {
    if (!fOpened) return;
    if (fDecompressor && fErrorManager && !fFailed) {
        // Finishing reads the data up to its end marker; a failure there or
        // on the way is of no consequence any more.
        if (!fErrorManager->Call(FinishStep, fDecompressor)) fErrorManager->Forget();
        if (!fErrorManager->Destroy(reinterpret_cast<j_common_ptr>(fDecompressor))) fErrorManager->Forget();
    }
    delete fDecompressor;
    delete fErrorManager;
    delete fSourceManager;
    fDecompressor = nullptr;
    fErrorManager = nullptr;
    fSourceManager = nullptr;
    fOpened = false;
}

void GDCTDecode::Rewind() {
    if (!fOpened) return;
    Release();
    Source().Rewind();
    fPendingCount = 0;
    fPending = nullptr;
    fInput.Clear();
    fAhead.Clear();
    fAheadPosition = 0;
    fFailed = false;
    fDelivered = 0;
}
