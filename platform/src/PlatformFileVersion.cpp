// The fixed part of the version resource of a PE image (32- or 64-bit): the
// file is read directly, every offset it gives is checked against the file
// before it is followed, and the resource tree is walked on its three fixed
// levels only (type, name, language), so a damaged file ends in ENODATA.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/PlatformSystem.h"

namespace ovplatform {

namespace {

constexpr uint16_t kResourceTypeVersion = 16;
constexpr uint16_t kVersionResourceId = 1;
constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BDu;
// wLength, wValueLength, wType, the key "VS_VERSION_INFO" with its zero unit,
// padding to 32 bits; then the fixed part of 13 double words.
constexpr size_t kFixedInfoOffset = 40;
constexpr size_t kFixedInfoSize = 52;
const char16_t kVersionKey[] = u"VS_VERSION_INFO";

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Section {
    uint32_t virtualAddress;
    uint32_t rawSize;
    uint32_t rawOffset;
};

class Image {
public:
    Image(int fd, uint64_t size) : fFd(fd), fSize(size) {}

    // Reads n bytes at offset; false when they are not all in the file.
    bool Read(uint64_t offset, size_t n, std::vector<uint8_t>& out) const {
        if (offset > fSize || n > fSize - offset) return false;
        out.resize(n);
        size_t done = 0;
        while (done < n) {
            const ssize_t got = ::pread(fFd, out.data() + done, n - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<size_t>(got);
        }
        return true;
    }

    // Reads n bytes at a relative virtual address of the image.
    bool ReadAt(uint64_t rva, size_t n, std::vector<uint8_t>& out) const {
        for (const Section& s : fSections) {
            if (rva < s.virtualAddress) continue;
            const uint64_t within = rva - s.virtualAddress;
            if (within > s.rawSize || n > s.rawSize - within) continue;
            return Read(static_cast<uint64_t>(s.rawOffset) + within, n, out);
        }
        return false;
    }

    std::vector<Section> fSections;

private:
    int fFd;
    uint64_t fSize;
};

// The data field of the entry with `id` (any entry when `anyEntry`) of the
// resource directory at `directoryRva`.
bool FindEntry(const Image& image, uint64_t directoryRva, bool anyEntry, uint16_t id, uint32_t& data) {
    std::vector<uint8_t> bytes;
    if (!image.ReadAt(directoryRva, 16, bytes)) return false;
    const uint32_t named = U16(&bytes[12]);
    const uint32_t total = named + U16(&bytes[14]);
    if (total == 0) return false;
    if (anyEntry) {
        if (!image.ReadAt(directoryRva + 16, 8, bytes)) return false;
        data = U32(&bytes[4]);
        return true;
    }
    if (!image.ReadAt(directoryRva + 16, static_cast<size_t>(total) * 8, bytes)) return false;
    for (uint32_t i = named; i < total; ++i) {
        const uint32_t name = U32(&bytes[i * 8]);
        if ((name & kSubdirectoryBit) == 0 && name == id) {
            data = U32(&bytes[i * 8 + 4]);
            return true;
        }
    }
    return false;
}

bool ReadVersion(Image& image, FileVersion& version) {
    std::vector<uint8_t> bytes;
    if (!image.Read(0, 64, bytes) || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    const uint64_t header = U32(&bytes[0x3C]);
    if (!image.Read(header, 24, bytes) || std::memcmp(bytes.data(), "PE\0\0", 4) != 0) return false;
    const uint32_t sectionCount = U16(&bytes[6]);
    const uint32_t optionalSize = U16(&bytes[20]);
    std::vector<uint8_t> optional;
    if (!image.Read(header + 24, optionalSize, optional) || optionalSize < 2) return false;
    const uint16_t magic = U16(&optional[0]);
    const size_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
    if (directories == 0 || optionalSize < directories + 3 * 8) return false;
    if (U32(&optional[directories - 4]) < 3) return false;
    const uint32_t resourceRva = U32(&optional[directories + 16]);
    if (resourceRva == 0) return false;

    if (!image.Read(header + 24 + optionalSize, static_cast<size_t>(sectionCount) * 40, bytes)) return false;
    for (uint32_t i = 0; i < sectionCount; ++i) {
        const uint8_t* s = &bytes[i * 40];
        image.fSections.push_back(Section{U32(s + 12), U32(s + 16), U32(s + 20)});
    }

    uint32_t entry = 0;
    if (!FindEntry(image, resourceRva, false, kResourceTypeVersion, entry) || !(entry & kSubdirectoryBit))
        return false;
    if (!FindEntry(image, uint64_t(resourceRva) + (entry & ~kSubdirectoryBit), false, kVersionResourceId, entry) ||
        !(entry & kSubdirectoryBit))
        return false;
    if (!FindEntry(image, uint64_t(resourceRva) + (entry & ~kSubdirectoryBit), true, 0, entry) ||
        (entry & kSubdirectoryBit))
        return false;
    if (!image.ReadAt(uint64_t(resourceRva) + entry, 16, bytes)) return false;
    const uint32_t dataRva = U32(&bytes[0]);
    const uint32_t dataSize = U32(&bytes[4]);
    if (dataSize < kFixedInfoOffset + kFixedInfoSize) return false;
    if (!image.ReadAt(dataRva, kFixedInfoOffset + kFixedInfoSize, bytes)) return false;
    if (U16(&bytes[0]) < kFixedInfoOffset + kFixedInfoSize || U16(&bytes[2]) < kFixedInfoSize) return false;
    for (size_t i = 0; i < sizeof(kVersionKey) / sizeof(char16_t); ++i) {
        if (U16(&bytes[6 + 2 * i]) != kVersionKey[i]) return false;
    }
    const uint8_t* fixed = &bytes[kFixedInfoOffset];
    if (U32(fixed) != kFixedInfoSignature) return false;
    version.fileMS = U32(fixed + 8);
    version.fileLS = U32(fixed + 12);
    version.productMS = U32(fixed + 16);
    version.productLS = U32(fixed + 20);
    return true;
}

}  // namespace

int ReadFileVersion(const std::string& path, FileVersion& version) {
    version = FileVersion();
    // Without blocking, so that a FIFO or device cannot hold the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    struct stat info;
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        error = ENODATA;
    } else {
        Image image(fd, static_cast<uint64_t>(info.st_size));
        FileVersion found;
        if (ReadVersion(image, found))
            version = found;
        else
            error = ENODATA;
    }
    ::close(fd);
    return error;
}

}  // namespace ovplatform
