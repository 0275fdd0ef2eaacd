#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GDCTErrorManager.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A baseline gray JPEG of a ramp, made by libjpeg in memory.
Bytes EncodeGrayRamp(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &data, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<unsigned char>(x * 7);
    while (info.next_scanline < info.image_height) {
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(data, data + size);
    jpeg_destroy_compress(&info);
    std::free(data);
    return out;
}

struct ManagedDecode {
    jpeg_decompress_struct info;
    const Bytes* bytes;
    unsigned char row[64];
};

void ManagedDecodeSteps(void* arg) {
    auto* d = static_cast<ManagedDecode*>(arg);
    jpeg_mem_src(&d->info, d->bytes->data(), static_cast<unsigned long>(d->bytes->size()));
    jpeg_read_header(&d->info, TRUE);
    jpeg_start_decompress(&d->info);
    while (d->info.output_scanline < d->info.output_height) {
        JSAMPROW pointer = d->row;
        jpeg_read_scanlines(&d->info, &pointer, 1);
    }
    jpeg_finish_decompress(&d->info);
}

// The number of warnings a decode of the bytes leaves in the manager.
long JpegWarningsOf(const Bytes& bytes) {
    GDCTErrorManager manager;
    ManagedDecode decode{};
    decode.bytes = &bytes;
    decode.info.err = &manager.fLibrary;
    jpeg_create_decompress(&decode.info);
    EXPECT_TRUE(manager.Call(ManagedDecodeSteps, &decode));
    EXPECT_TRUE(manager.Destroy(reinterpret_cast<j_common_ptr>(&decode.info)));
    return manager.fLibrary.num_warnings;
}

TEST(GDCTErrorManagerTest, AWholeFileDecodesWithoutWarnings) { EXPECT_EQ(JpegWarningsOf(EncodeGrayRamp(64, 64)), 0); }

TEST(GDCTErrorManagerTest, DataCutShortIsDecodedAndCountedAsAWarning) {
    Bytes bytes = EncodeGrayRamp(64, 64);
    bytes.resize(bytes.size() / 2);
    EXPECT_GT(JpegWarningsOf(bytes), 0);
}

}  // namespace
