#include "PngPictureSource.h"

#include <png.h>

#include <cstdio>

#include "ColorTable.h"
#include "ICCProfile.h"
#include "ImageFileLimits.h"
#include "RawPictureStream.h"

namespace KvelImg {

namespace {

// One read of the file. libpng's errors jump back to the setjmp of the step
// in progress; the steps are plain functions over this record and hold
// nothing with a destructor.
struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int warnings = 0;
    // Rows of the whole image, for the read step.
    png_bytep* rows = nullptr;

    PngFile() = default;
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;
    ~PngFile() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }

    static void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void Warning(png_structp png, png_const_charp) {
        ++static_cast<PngFile*>(png_get_error_ptr(png))->warnings;
    }

    // Opens the file and reads the information before the image data;
    // "UNABLE TO OPEN" or "UNSUPPORTED PNG".
    void Open(const KvelSys::FileSpec& spec) {
        file = std::fopen(spec.GetFullPathUtf8(), "rb");
        if (!file) RefuseImage("UNABLE TO OPEN");
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Error, Warning);
        if (png) info = png_create_info_struct(png);
        if (!png || !info || !ReadInfo(this)) RefuseImage("UNSUPPORTED PNG");
    }

    static bool ReadInfo(PngFile* self) {
        if (setjmp(png_jmpbuf(self->png))) return false;
        // The header's size is checked against the picture budget; the
        // ancillary chunks that inflate (profiles, text) are held to a
        // limit of their own, so that a small file cannot claim much.
        png_set_user_limits(self->png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
        png_set_chunk_malloc_max(self->png, kChunkMemoryLimit);
        png_set_chunk_cache_max(self->png, 1000);
        png_init_io(self->png, self->file);
        png_read_info(self->png, self->info);
        return true;
    }
    // The expansions that make the rows what the source describes.
    static bool Expand(PngFile* self) {
        if (setjmp(png_jmpbuf(self->png))) return false;
        const int type = png_get_color_type(self->png, self->info);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(self->png);
        if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(self->png, self->info) < 8)
            png_set_expand_gray_1_2_4_to_8(self->png);
        if (png_get_valid(self->png, self->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(self->png);
        png_set_interlace_handling(self->png);
        png_read_update_info(self->png, self->info);
        return true;
    }
    static bool ReadRows(PngFile* self) {
        if (setjmp(png_jmpbuf(self->png))) return false;
        png_read_image(self->png, self->rows);
        png_read_end(self->png, nullptr);
        return true;
    }
};

}  // namespace

PngPictureSource::PngPictureSource(const KvelSys::FileSpec& spec) : FilePictureSource(spec) {
    PngFile png;
    png.Open(GetFileSpec());
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png.png, png.info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    fWidth = static_cast<int32_t>(width);
    fHeight = static_cast<int32_t>(height);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png.png, png.info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        // A density of 0 says nothing: the default stays.
        if (x > 0) fHorizontalResolution = x * 2.54 / 100.0;
        if (y > 0) fVerticalResolution = y * 2.54 / 100.0;
    }
    const bool transparency = png_get_valid(png.png, png.info, PNG_INFO_tRNS) != 0;
    fBitsPerComponent = depth;
    switch (type) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            fKind = kPictureGray;
            fColorChannels = 1;
            fAlphaChannels = type == PNG_COLOR_TYPE_GRAY_ALPHA || transparency ? 1 : 0;
            // libpng widens low-bit gray to 8 bits.
            if (depth < 8) fBitsPerComponent = 8;
            break;
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_RGB_ALPHA:
        case PNG_COLOR_TYPE_PALETTE:
            fKind = kPictureRgb;
            fColorChannels = 3;
            fAlphaChannels = type == PNG_COLOR_TYPE_RGB_ALPHA || transparency ? 1 : 0;
            if (type == PNG_COLOR_TYPE_PALETTE) {
                fBitsPerComponent = 8;
                png_colorp palette = nullptr;
                int entries = 0;
                if (png_get_PLTE(png.png, png.info, &palette, &entries) && entries > 0) {
                    std::vector<uint8_t> table;
                    for (int i = 0; i < entries; ++i) {
                        table.push_back(palette[i].red);
                        table.push_back(palette[i].green);
                        table.push_back(palette[i].blue);
                    }
                    fColorTable = std::make_shared<ColorTable>(table.data(), entries, 3, 8);
                }
            }
            break;
        default:
            RefuseImage("UNSUPPORTED PNG");
    }
    // The file's own rows, with their filter bytes, come out of deflate,
    // which yields at most 1032 bytes per byte it reads.
    const int64_t fileRows = CheckedProduct(fHeight, PackedLineSize(depth, png_get_channels(png.png, png.info), fWidth) + 1);
    if (!FitsPictureBudget(CheckedProduct(fHeight, PackedLineSize(fBitsPerComponent, GetChannelCount(), fWidth))) ||
        !FileCanHold(fileRows, FileSizeOf(GetFileSpec().GetFullPathUtf8()), 1032))
        RefuseImage("UNSUPPORTED PNG");
    fChannelNames = DefaultChannelNames(fKind, fColorChannels);
    fChannelNames.resize(static_cast<size_t>(fColorChannels));
    if (fAlphaChannels) fChannelNames.push_back(u"Alpha");
}

PngPictureSource::~PngPictureSource() = default;

void PngPictureSource::Decode() const {
    PngFile png;
    png.Open(GetFileSpec());
    if (!PngFile::Expand(&png)) RefuseImage("UNSUPPORTED PNG");
    const int64_t rowBytes = PackedLineSize(fBitsPerComponent, GetChannelCount(), fWidth);
    const int64_t bytes = CheckedProduct(fHeight, rowBytes);
    // Rows larger than the description would overrun the block.
    if (png_get_image_width(png.png, png.info) != static_cast<png_uint_32>(fWidth) ||
        png_get_image_height(png.png, png.info) != static_cast<png_uint_32>(fHeight) ||
        static_cast<int64_t>(png_get_rowbytes(png.png, png.info)) != rowBytes || !FitsPictureBudget(bytes))
        RefuseImage("UNSUPPORTED PNG");
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png.png, png.info, &name, &compression, &profile, &length) && profile && length > 0)
        fIccProfile = KvelColor::ICCProfile::LoadFromMemory(profile, length);
    std::vector<uint8_t> pixels(static_cast<size_t>(bytes));
    std::vector<png_bytep> rows(static_cast<size_t>(fHeight));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = pixels.data() + i * static_cast<size_t>(rowBytes);
    png.rows = rows.data();
    const bool read = PngFile::ReadRows(&png);
    if (!read || png.warnings > 0) const_cast<PngPictureSource*>(this)->SetUnreadable(true);
    fPixels.swap(pixels);
}

std::shared_ptr<PictureStream> PngPictureSource::CreateStream() {
    if (fPixels.empty()) Decode();
    return std::make_shared<RawPictureStream>(fPixels.data(), GetWidth(), GetHeight(), GetChannelCount(),
                                              GetBitsPerComponent());
}

std::shared_ptr<KvelColor::ICCProfile> PngPictureSource::GetIccProfile() const {
    if (fPixels.empty()) Decode();
    return fIccProfile;
}

uni16string PngPictureSource::GetChannelName(int32_t index) const {
    if (index >= 0 && static_cast<size_t>(index) < fChannelNames.size()) return fChannelNames[static_cast<size_t>(index)];
    return PictureSource::GetChannelName(index);
}

}  // namespace KvelImg
