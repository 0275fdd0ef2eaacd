#pragma once
// Helpers for the DCT filter tests: test images, PNM files, running the JPEG
// command-line tools and Debian's Python imaging library as independent
// encoders and decoders, a fixture that round-trips images through the JPEG
// tools, and small source streams that misbehave on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "GBuffer.h"
#include "GDCTDecode.h"
#include "GException.h"
#include "GInStream.h"
#include "OvTestSupport.h"

#define REQUIRE_JPEG_TOOLS()                                                                 \
    if (!dcttest::HaveJPEGTools())                                                           \
    GTEST_SKIP() << "cjpeg, djpeg or jpegtran missing (Debian package libjpeg-turbo-progs)"

namespace dcttest {

using filtertest::Bytes;

// Debian's interpreter sees the Debian packages even where another python3
// comes first on the search path.
inline std::string Python() { return filtertest::HaveTool(filtertest::kPython) ? filtertest::kPython : "python3"; }

inline bool HavePillow() {
    static const int have = filtertest::RunTool({Python(), "-c", "import PIL.Image"}) == 0 ? 1 : 0;
    return have != 0;
}

inline bool HaveJPEGTools() {
    return filtertest::HaveTool("cjpeg") && filtertest::HaveTool("djpeg") && filtertest::HaveTool("jpegtran");
}

struct Image {
    int width = 0;
    int height = 0;
    int components = 0;
    Bytes samples;  // interleaved, top row first
};

// A smooth pattern with some noise, different in each component, so that
// every frequency band of the JPEG data carries something.
inline Image MakeImage(int width, int height, int components, uint32_t seed = 1, int noise = 24) {
    Image image{width, height, components, Bytes(static_cast<size_t>(width) * height * components)};
    uint32_t state = seed;
    size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < components; ++c) {
                state = state * 1664525u + 1013904223u;
                const int jitter = static_cast<int>((state >> 24) % static_cast<uint32_t>(noise + 1)) - noise / 2;
                const int across = width > 1 ? x * 150 / (width - 1) : 0;
                int v = 30 + (c % 2 == 0 ? across : 150 - across) +
                        (height > 1 ? y * 60 / (height - 1) : 0) + 8 * c + jitter;
                v = std::min(255, std::max(0, v));
                image.samples[i++] = static_cast<uint8_t>(v);
            }
        }
    }
    return image;
}

// PGM for one component, PPM for three.
inline void WritePNM(const std::string& path, const Image& image) {
    std::ostringstream header;
    header << (image.components == 1 ? "P5" : "P6") << "\n" << image.width << " " << image.height
           << "\n255\n";
    const std::string h = header.str();
    Bytes bytes(h.begin(), h.end());
    bytes.insert(bytes.end(), image.samples.begin(), image.samples.end());
    filtertest::WriteFile(path, bytes);
}

// Reads a binary PGM or PPM with maximum value 255; components 0 on failure.
inline Image ReadPNM(const std::string& path) {
    const Bytes bytes = filtertest::ReadFile(path);
    Image image;
    size_t pos = 0;
    auto skipSpace = [&] {
        while (pos < bytes.size() && (std::isspace(bytes[pos]) || bytes[pos] == '#')) {
            if (bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n') ++pos;
            } else {
                ++pos;
            }
        }
    };
    auto number = [&] {
        skipSpace();
        int v = 0;
        while (pos < bytes.size() && std::isdigit(bytes[pos])) v = v * 10 + (bytes[pos++] - '0');
        return v;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return image;
    const int components = bytes[1] == '5' ? 1 : 3;
    pos = 2;
    const int width = number();
    const int height = number();
    const int maxval = number();
    ++pos;  // the single whitespace byte before the samples
    const size_t size = static_cast<size_t>(width) * height * components;
    if (maxval != 255 || bytes.size() < pos + size) return image;
    image.width = width;
    image.height = height;
    image.components = components;
    image.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                         bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return image;
}

// Decodes a JPEG file with djpeg (its default, accurate integer DCT and
// fancy upsampling, as the filter uses); components 0 on failure.
inline Image DecodeWithDjpeg(const std::string& jpeg, const std::string& scratchFile) {
    // Status 2: the data was damaged or truncated, and decoded all the same.
    const int status = filtertest::RunTool({"djpeg", "-pnm", jpeg}, {"", scratchFile});
    if (status != 0 && status != 2) return Image();
    return ReadPNM(scratchFile);
}

// The samples as the Python imaging library decodes them, in its raw form for
// `mode` ("CMYK" gives the inverted samples of Adobe CMYK files, "YCbCr" the
// untransformed samples of a YCbCr file); empty on failure.
inline Bytes DecodeWithPillow(const std::string& jpeg, const std::string& mode,
                              const std::string& scratchFile) {
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "im.draft(sys.argv[2], im.size)\n"
        "assert im.mode == sys.argv[2], im.mode\n"
        "open(sys.argv[3], 'wb').write(im.tobytes())\n";
    if (filtertest::RunTool({Python(), "-c", script, jpeg, mode, scratchFile}) != 0) return Bytes();
    return filtertest::ReadFile(scratchFile);
}

// Encodes four-component samples as an Adobe CMYK JPEG with the Python
// imaging library (which stores them inverted, as Adobe files do).
inline bool EncodeCMYKWithPillow(const Image& image, const std::string& rawFile,
                                 const std::string& jpeg, int quality) {
    filtertest::WriteFile(rawFile, image.samples);
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "w, h, q = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])\n"
        "im = Image.frombytes('CMYK', (w, h), open(sys.argv[1], 'rb').read())\n"
        "im.save(sys.argv[2], 'JPEG', quality=q, subsampling=0)\n";
    return filtertest::RunTool({Python(), "-c", script, rawFile, jpeg, std::to_string(image.width),
                                std::to_string(image.height), std::to_string(quality)}) == 0;
}

// Reads a stream to its end in Reads of at most `max` bytes.
inline Bytes ReadDCTOutput(GInStream& stream, int32_t max = 1 << 20) { return filtertest::ReadToEnd(stream, max); }

// The JPEG segment that starts at `offset` (at its 0xFF) removed.
inline Bytes RemoveSegment(const Bytes& jpeg, size_t offset) {
    const size_t length = (static_cast<size_t>(jpeg[offset + 2]) << 8) | jpeg[offset + 3];
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(offset));
    out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(offset + 2 + length), jpeg.end());
    return out;
}

// Offset of the first marker segment with the given code before the scan
// data, or std::string::npos.
inline size_t FindSegment(const Bytes& jpeg, uint8_t code) {
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
        if (jpeg[pos + 1] == code) return pos;
        if (jpeg[pos + 1] == 0xDA) break;
        pos += 2 + ((static_cast<size_t>(jpeg[pos + 2]) << 8) | jpeg[pos + 3]);
    }
    return std::string::npos;
}

// A memory source that can deliver in small pieces, count its rewinds, throw
// an engine exception once a number of bytes has been delivered, and refuse
// to be cloned.
class ProbeStream : public GInStream {
public:
    explicit ProbeStream(Bytes bytes, int32_t piece = 1 << 30)
        : fBytes(std::move(bytes)), fPiece(piece) {}

    GInStream* Clone() override {
        if (!fCloneable) return nullptr;
        ProbeStream* clone = new ProbeStream(fBytes, fPiece);
        clone->fPosition = fPosition;
        clone->fThrowAt = fThrowAt;
        clone->fThrowID = fThrowID;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        if (fThrowAt >= 0 && fPosition >= static_cast<size_t>(fThrowAt)) {
            ++fThrows;
            throw GSimpleException(fThrowID);
        }
        if (max <= 0 || fPosition >= fBytes.size()) return -1;
        size_t n = std::min<size_t>({static_cast<size_t>(max), static_cast<size_t>(fPiece), fBytes.size() - fPosition});
        if (fThrowAt >= 0) n = std::min(n, static_cast<size_t>(fThrowAt) - fPosition);
        out.Append(fBytes.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        ++fReads;
        return static_cast<int32_t>(n);
    }
    void Rewind() override {
        fPosition = 0;
        ++fRewinds;
    }

    void ThrowAt(int64_t position, int32_t id) {
        fThrowAt = position;
        fThrowID = id;
    }
    void SetCloneable(bool cloneable) { fCloneable = cloneable; }
    int Rewinds() const { return fRewinds; }
    int Reads() const { return fReads; }
    int Throws() const { return fThrows; }
    size_t Position() const { return fPosition; }

private:
    Bytes fBytes;
    int32_t fPiece;
    size_t fPosition = 0;
    int64_t fThrowAt = -1;
    int32_t fThrowID = 0;
    bool fCloneable = true;
    int fRewinds = 0;
    int fReads = 0;
    int fThrows = 0;
};

// The samples the decoder makes of a JPEG stream.
inline Bytes DecodeJPEG(const Bytes& jpeg, int32_t colorTransform, int32_t max = 1 << 20) {
    GDCTDecode decoder(new ProbeStream(jpeg), colorTransform);
    return ReadDCTOutput(decoder, max);
}

// A scratch folder and the JPEG tools' way through it.
class JPEGToolFixture : public ::testing::Test {
protected:
    // A JPEG made by cjpeg from `image` with the given options.
    Bytes Cjpeg(const Image& image, const std::vector<std::string>& options) {
        const std::string pnm = fDir.File("in.pnm");
        const std::string jpeg = fDir.File("cjpeg.jpg");
        WritePNM(pnm, image);
        std::vector<std::string> args = {"cjpeg"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"-outfile", jpeg, pnm});
        EXPECT_EQ(filtertest::RunTool(args), 0) << "cjpeg failed";
        return filtertest::ReadFile(jpeg);
    }

    // What djpeg decodes from the JPEG bytes.
    Image Djpeg(const Bytes& jpeg) {
        const std::string file = fDir.File("djpeg.jpg");
        filtertest::WriteFile(file, jpeg);
        return DecodeWithDjpeg(file, fDir.File("djpeg.pnm"));
    }

    ovtest::ScratchDir fDir;
};

}  // namespace dcttest
