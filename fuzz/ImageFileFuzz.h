#pragma once
// What the image-file reader targets share: the input written as a file,
// opened by one reader, every line of a stream read, the profile asked for
// and the damage report taken. A reader's refusal (ImageException) is the
// expected end of hostile input; an empty stream is another.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FilePictureSource.h"
#include "FuzzSupport.h"

namespace ovfuzz {

// Large enough for a real header, a palette, a profile and some pixels.
constexpr size_t kImageFileFuzzMaxBytes = 1 << 20;

template <class Reader>
void ReadImageFile(const char* name, const uint8_t* data, size_t size) {
    if (size > kImageFileFuzzMaxBytes) return;
    const std::string path = WriteScratchFile(name, data, size);
    try {
        Reader source(KvelSys::FileSpec(KvelSys::Core::uni16string(path.begin(), path.end())));
        for (int32_t i = 0; i <= source.GetChannelCount(); ++i) source.GetChannelName(i);
        std::shared_ptr<KvelImg::PictureStream> stream = source.CreateStream();
        if (stream) {
            std::vector<uint8_t> line(static_cast<size_t>(stream->GetBytesPerLine()));
            while (stream->ReadLine(line.data(), line.data() + line.size())) {
            }
        }
        source.GetIccProfile();
        source.ReportErrors([](const KvelSys::Core::Error&) {});
    } catch (const KvelImg::ImageException&) {
    }
}

}  // namespace ovfuzz
