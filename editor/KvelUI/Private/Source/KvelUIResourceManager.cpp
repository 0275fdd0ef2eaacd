/*
 * Turns PNG resources into pictures and keeps them in one map, so a name and group are normally
 * decoded once. GetImage looks in the map first, then finds the file, decodes it and stores the
 * result. Decoding runs in two guarded steps: the header fixes the size and the pixel format, then
 * the rows are read into a buffer sized from it. The map owns its pictures, and callers of
 * GetImage get plain pointers into it.
 */
#include "KvelUIResourceManager.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "KvelUILocalizedTexts.h"

namespace KvelUI {

namespace {

// One decode. libpng's errors jump back to the setjmp of the step running;
// the steps are plain functions over this record and hold nothing with a
// destructor, so no C++ frame is jumped over.
struct PngRead {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_uint_32 width = 0, height = 0;
    png_bytep* rows = nullptr;

    PngRead() = default;
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;
    ~PngRead() {
        // libpng takes a null info pointer here, which covers a failure between creating the two
        // structures.
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }

    // libpng needs its error handler not to return. The jump makes the running step's setjmp yield
    // 1, and that step then returns false.
    static void Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void Warning(png_structp, png_const_charp) {}

    // The header, and the transformations to 8-bit RGBA.
    static bool Header(PngRead* self) {
        // Each step sets its own jump target, because the one set by an earlier step is dead once
        // that function has returned.
        if (setjmp(png_jmpbuf(self->png))) return false;
        png_set_user_limits(self->png, 65535, 65535);
        png_set_chunk_malloc_max(self->png, 8u << 20);
        png_init_io(self->png, self->file);
        png_read_info(self->png, self->info);
        self->width = png_get_image_width(self->png, self->info);
        self->height = png_get_image_height(self->png, self->info);
        const int type = png_get_color_type(self->png, self->info);
        // The transformations are chosen from the file's own type and depth, so that each format
        // ends as four 8-bit channels.
        if (png_get_bit_depth(self->png, self->info) == 16) png_set_scale_16(self->png);
        if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(self->png);
        if ((type & PNG_COLOR_MASK_COLOR) == 0) {
            if (png_get_bit_depth(self->png, self->info) < 8) png_set_expand_gray_1_2_4_to_8(self->png);
            png_set_gray_to_rgb(self->png);
        }
        // Transparency given by a tRNS chunk becomes a real alpha channel. A picture without any
        // alpha gets an opaque 0xff after its blue byte.
        if (png_get_valid(self->png, self->info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(self->png);
        else if ((type & PNG_COLOR_MASK_ALPHA) == 0) png_set_filler(self->png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(self->png);
        png_read_update_info(self->png, self->info);
        // The buffer in DecodePng counts on exactly four bytes a pixel, so any other row size is
        // refused before rows are read.
        return png_get_rowbytes(self->png, self->info) == size_t(self->width) * 4;
    }
    static bool Rows(PngRead* self) {
        if (setjmp(png_jmpbuf(self->png))) return false;
        png_read_image(self->png, self->rows);
        png_read_end(self->png, nullptr);
        return true;
    }
};

std::string ImageKey(const std::string& name, const char* group) { return ResourceName(name, group); }

}  // namespace

KvelUIResourceManager& KvelUIResourceManager::Instance() {
    static KvelUIResourceManager manager;
    return manager;
}

KvelUIResourceManager::~KvelUIResourceManager() = default;

KvelUIDrawingImage* KvelUIResourceManager::DecodePng(const KvelSys::FileSpec& spec) {
    PngRead read;
    read.file = std::fopen(spec.GetFullPathUtf8(), "rb");
    if (!read.file) return nullptr;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngRead::Error, PngRead::Warning);
    if (read.png) read.info = png_create_info_struct(read.png);
    if (!read.png || !read.info || !PngRead::Header(&read)) return nullptr;
    // Tested before the pixel buffer is allocated. The limit is on the area, not on the sides:
    // 65535 × 256 passes, 65535 × 257 does not.
    if (read.width == 0 || read.height == 0 || uint64_t(read.width) * read.height > kMaxPixels) return nullptr;
    const size_t rowBytes = size_t(read.width) * 4;
    std::vector<uint8_t> pixels(rowBytes * read.height);
    std::vector<png_bytep> rows(read.height);
    // The row pointers lead into one block without gaps, which lets the loop below and SetPixels
    // treat it as a single array.
    for (png_uint_32 y = 0; y < read.height; ++y) rows[y] = pixels.data() + size_t(y) * rowBytes;
    read.rows = rows.data();
    if (!PngRead::Rows(&read)) return nullptr;
    // RGBA to alpha first.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Alpha is saved first because the shift overwrites its byte, and the bytes move from the
        // back: 10 20 30 40 becomes 40 10 20 30.
        const uint8_t alpha = pixels[i + 3];
        pixels[i + 3] = pixels[i + 2];
        pixels[i + 2] = pixels[i + 1];
        pixels[i + 1] = pixels[i];
        pixels[i] = alpha;
    }
    auto image = std::make_unique<KvelUIDrawingImage>();
    if (!image->SetPixels(pixels.data(), pixels.size(), KvelUIDrawingImage::kARGB, read.width, read.height))
        return nullptr;
    // The caller owns the picture.
    return image.release();
}

bool KvelUIResourceManager::HasImage(const std::string& name, const char* group) {
    // Nothing is decoded or counted here, so GetImage can still return null for a file that exists
    // but is not a readable PNG.
    if (fCache.count(ImageKey(name, group))) return true;
    return ImageFileExists(name, group);
}

KvelUIDrawingImage* KvelUIResourceManager::GetImage(const std::string& name, const char* group) {
    const std::string key = ImageKey(name, group);
    auto cached = fCache.find(key);
    if (cached != fCache.end()) {
        ++cached->second.uses;
        return cached->second.image.get();
    }
    KvelSys::FileSpec file;
    if (!FindImageFile(name, group, file)) return nullptr;
    KvelUIDrawingImage* image = DecodePng(file);
    if (!image) return nullptr;
    // The entry is made only after a successful decode. A failure leaves nothing in the map, and
    // the next request tries the file again.
    Entry& entry = fCache[key];
    entry.image.reset(image);
    entry.uses = 1;
    return image;
}

void KvelUIResourceManager::AddImage(KvelUIDrawingImage* image, const std::string& name, const char* group) {
    if (!image) return;
    Entry& entry = fCache[ImageKey(name, group)];
    // Resetting to the pointer already held would delete the picture and keep its address. A
    // different picture replaces and deletes the old one, so earlier pointers to that one end
    // here.
    if (entry.image.get() != image) entry.image.reset(image);
    entry.uses = 1;
}

int32_t KvelUIResourceManager::GetUseCount(const std::string& name, const char* group) const {
    auto found = fCache.find(ImageKey(name, group));
    return found == fCache.end() ? 0 : found->second.uses;
}

}  // namespace KvelUI
