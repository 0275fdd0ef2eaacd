#include "JpegPictureSource.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ChannelRoutines.h"
#include "GDCTErrorManager.h"
#include "ICCProfile.h"
#include "ImageFileLimits.h"
#include "JPEGICCProfile.h"
#include "RawPictureStream.h"

namespace KvelImg {

namespace {

// One decompression of the file. libjpeg's failures jump back into the error
// manager's Call, so the steps below are plain functions over this record,
// holding nothing with a destructor; the record itself lives in the C++
// frame that owns the file and the library object.
struct JpegFile {
    GDCTErrorManager errors;
    jpeg_decompress_struct info;
    std::FILE* file = nullptr;
    bool created = false;
    bool withProfile = false;
    // The scan loop's target: the whole image, lineBytes a line.
    uint8_t* out = nullptr;
    size_t lineBytes = 0;
    bool invert = false;

    JpegFile() : info() {}
    JpegFile(const JpegFile&) = delete;
    JpegFile& operator=(const JpegFile&) = delete;
    ~JpegFile() {
        if (created) errors.Destroy(reinterpret_cast<j_common_ptr>(&info));
        errors.Forget();
        if (file) std::fclose(file);
    }

    // Opens the file and reads its header; "UNABLE TO OPEN" or "UNSUPPORTED
    // JPG".
    void Open(const KvelSys::FileSpec& spec, bool profile) {
        file = std::fopen(spec.GetFullPathUtf8(), "rb");
        if (!file) RefuseImage("UNABLE TO OPEN");
        withProfile = profile;
        Run(HeaderStep);
    }
    void Run(void (*step)(void*)) {
        if (!errors.Call(step, this)) {
            errors.Forget();
            RefuseImage("UNSUPPORTED JPG");
        }
    }

    static void HeaderStep(void* arg) {
        auto* self = static_cast<JpegFile*>(arg);
        self->info.err = &self->errors.fLibrary;
        jpeg_CreateDecompress(&self->info, JPEG_LIB_VERSION, sizeof self->info);
        self->created = true;
        // Coefficient buffers of progressive files count against the budget.
        self->info.mem->max_memory_to_use = static_cast<long>(PictureMemoryBudget());
        jpeg_stdio_src(&self->info, self->file);
        if (self->withProfile) SetupReadICCProfile(&self->info);
        jpeg_read_header(&self->info, TRUE);
    }
    static void StartStep(void* arg) { jpeg_start_decompress(&static_cast<JpegFile*>(arg)->info); }
    static void ScanStep(void* arg) {
        auto* self = static_cast<JpegFile*>(arg);
        j_decompress_ptr info = &self->info;
        // Lines are decoded in place: each output line is exactly a line of
        // the pixels.
        while (info->output_scanline < info->output_height) {
            JSAMPROW row = self->out + static_cast<size_t>(info->output_scanline) * self->lineBytes;
            if (jpeg_read_scanlines(info, &row, 1) != 1) break;
            if (self->invert) InvertColorSamples(row, 32, 0, info->output_width);
        }
    }
    static void FinishStep(void* arg) { jpeg_finish_decompress(&static_cast<JpegFile*>(arg)->info); }
};

PictureColorSpace KindOf(J_COLOR_SPACE space) {
    switch (space) {
        case JCS_GRAYSCALE:
            return kPictureGray;
        case JCS_RGB:
            return kPictureRgb;
        case JCS_CMYK:
            return kPictureCmyk;
        default:
            RefuseImage("UNSUPPORTED JPG");
    }
}

int32_t ChannelsOf(PictureColorSpace kind) { return kind == kPictureGray ? 1 : kind == kPictureRgb ? 3 : 4; }

// The whole decoded image: refused before anything is allocated when it
// would not fit the budget, or when the file is too small to hold it: every
// 8 x 8 block of the first component costs at least one bit, so a file
// holds at most 512 pixels a byte (1024 allowed).
size_t ImageBytes(uint32_t width, uint32_t height, PictureColorSpace kind, int64_t fileSize) {
    const int64_t bytes = CheckedProduct(width, height, ChannelsOf(kind));
    if (!FitsPictureBudget(bytes) || !FileCanHold(CheckedProduct(width, height), fileSize, 1024))
        RefuseImage("UNSUPPORTED JPG");
    return static_cast<size_t>(bytes);
}

// A density of 0 or an unknown unit says nothing: the default stays.
double Resolution(int unit, unsigned density, double fallback) {
    if (density == 0) return fallback;
    if (unit == 1) return density;
    if (unit == 2) return density * 2.54;
    return fallback;
}

}  // namespace

JpegPictureSource::JpegPictureSource(const KvelSys::FileSpec& spec) : FilePictureSource(spec) {
    JpegFile jpeg;
    jpeg.Open(GetFileSpec(), false);
    fWidth = jpeg.info.image_width;
    fHeight = jpeg.info.image_height;
    const double fallback = PictureSource::GetHorizontalResolution();
    fHorizontalResolution = Resolution(jpeg.info.density_unit, jpeg.info.X_density, fallback);
    fVerticalResolution = Resolution(jpeg.info.density_unit, jpeg.info.Y_density, fallback);
    fKind = KindOf(jpeg.info.out_color_space);
    ImageBytes(fWidth, fHeight, fKind, FileSizeOf(GetFileSpec().GetFullPathUtf8()));
    fChannelNames = DefaultChannelNames(fKind, ChannelsOf(fKind));
}

JpegPictureSource::~JpegPictureSource() = default;

void JpegPictureSource::Decode() const {
    JpegFile jpeg;
    jpeg.Open(GetFileSpec(), true);
    JOCTET* profile = nullptr;
    uint32_t profileLength = 0;
    if (ReadICCProfile(&jpeg.info, &profile, &profileLength)) {
        fIccProfile = KvelColor::ICCProfile::LoadFromMemory(profile, profileLength);
        std::free(profile);
    }
    if (KindOf(jpeg.info.out_color_space) != fKind || jpeg.info.image_width != fWidth ||
        jpeg.info.image_height != fHeight)
        RefuseImage("UNSUPPORTED JPG");
    const size_t bytes = ImageBytes(fWidth, fHeight, fKind, FileSizeOf(GetFileSpec().GetFullPathUtf8()));
    jpeg.Run(JpegFile::StartStep);
    if (jpeg.info.output_width != fWidth || jpeg.info.output_height != fHeight ||
        jpeg.info.output_components != ChannelsOf(fKind))
        RefuseImage("UNSUPPORTED JPG");
    std::vector<uint8_t> pixels(bytes);
    jpeg.out = pixels.data();
    jpeg.lineBytes = static_cast<size_t>(fWidth) * static_cast<size_t>(ChannelsOf(fKind));
    jpeg.invert = fKind == kPictureCmyk;
    // A failure part-way leaves no pixels, so the next request decodes again.
    jpeg.Run(JpegFile::ScanStep);
    if (jpeg.info.output_scanline != jpeg.info.output_height) RefuseImage("UNSUPPORTED JPG");
    jpeg.Run(JpegFile::FinishStep);
    if (jpeg.errors.fLibrary.num_warnings > 0) const_cast<JpegPictureSource*>(this)->SetUnreadable(true);
    fPixels.swap(pixels);
}

std::shared_ptr<PictureStream> JpegPictureSource::CreateStream() {
    if (fPixels.empty()) Decode();
    return std::make_shared<RawPictureStream>(fPixels.data(), GetWidth(), GetHeight(), GetChannelCount(),
                                              GetBitsPerComponent());
}

std::shared_ptr<KvelColor::ICCProfile> JpegPictureSource::GetIccProfile() const {
    if (fPixels.empty()) Decode();
    return fIccProfile;
}

uni16string JpegPictureSource::GetChannelName(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < fChannelNames.size()) return fChannelNames[static_cast<size_t>(index)];
    return PictureSource::GetChannelName(index);
}

}  // namespace KvelImg
