#include "JPEGICCProfile.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kICCMarker = JPEG_APP0 + 2;
constexpr unsigned int kHeaderLength = 14;
constexpr unsigned int kIdentifierLength = 12;
constexpr char kIdentifier[kIdentifierLength] = "ICC_PROFILE";  // with its zero byte
constexpr int kMaxPieces = 255;  // the piece numbers are single bytes

bool IsICCMarker(const jpeg_marker_struct& marker) {
    return marker.marker == kICCMarker && marker.data_length >= kHeaderLength && marker.data != nullptr &&
           std::memcmp(marker.data, kIdentifier, kIdentifierLength) == 0;
}

}  // namespace

void SetupReadICCProfile(j_decompress_ptr cinfo) { jpeg_save_markers(cinfo, kICCMarker, 0xFFFF); }

bool ReadICCProfile(j_decompress_ptr cinfo, JOCTET** profile, uint32_t* length) {
    *profile = nullptr;
    *length = 0;
    if (cinfo->marker_list == nullptr) return false;

    // The marker of each piece, by its number.
    const jpeg_marker_struct* pieces[kMaxPieces + 1] = {};
    int count = 0;
    bool found = false;
    for (const jpeg_marker_struct* m = cinfo->marker_list; m != nullptr; m = m->next) {
        if (!IsICCMarker(*m)) continue;
        // A piece the library kept only in part would join into a wrong profile.
        if (m->data_length != m->original_length) return false;
        const int number = m->data[12];
        const int pieceCount = m->data[13];
        if (!found) {
            count = pieceCount;
            found = true;
        } else if (pieceCount != count) {
            return false;
        }
        if (number == 0 || number > count || pieces[number] != nullptr) return false;
        pieces[number] = m;
    }
    if (!found) return false;

    // At most 255 pieces of under 64 KB each: the sum cannot overflow, and it
    // is taken only from the data the library actually holds.
    uint64_t total = 0;
    for (int number = 1; number <= count; ++number) {
        if (pieces[number] == nullptr) return false;
        total += pieces[number]->data_length - kHeaderLength;
    }
    if (total == 0 || total > UINT32_MAX) return false;

    JOCTET* joined = static_cast<JOCTET*>(std::malloc(static_cast<size_t>(total)));
    if (joined == nullptr) return false;
    size_t offset = 0;
    for (int number = 1; number <= count; ++number) {
        const size_t pieceLength = pieces[number]->data_length - kHeaderLength;
        std::memcpy(joined + offset, pieces[number]->data + kHeaderLength, pieceLength);
        offset += pieceLength;
    }
    *profile = joined;
    *length = static_cast<uint32_t>(total);
    return true;
}
