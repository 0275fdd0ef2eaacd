// The ICC profile reader over real installed profiles (their headers and an
// independent reading of their descriptions as oracles) and over damaged
// bytes, and the default-profile entry.
#include "GICCProfileReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GMemoryInStream.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

const char kGICCTFolder[] = "/usr/share/color/icc";

std::string GICCTPath(const char* relative) { return std::string(kGICCTFolder) + "/" + relative; }

// One missing path is enough for false, so a test that needs several profiles is skipped as a
// whole instead of failing on a machine without them.
bool GICCTHave(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        if (!std::filesystem::exists(p)) return false;
    return true;
}

// Reads four bytes as a big-endian number, the byte order of ICC files: 00 00 00 9c gives 156.
// Each byte passes through uint8_t first, since a signed char of 0x9c would widen to 0xffffff9c
// and spoil the upper bytes. The caller must make sure that at + 3 is inside the string.
uint32_t GICCTWord(const std::string& bytes, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

std::string GICCTText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// A reader over a copy of `bytes` that it owns.
struct GICCTMemory {
    explicit GICCTMemory(const std::string& bytes) : buffer(bytes.data(), static_cast<int32_t>(bytes.size())) {}
    GBuffer buffer;
};

// Reads `bytes` and answers the reader's view of them.
template <class F>
void GICCTWithReader(const std::string& bytes, F&& f) {
    // Declared before the reader so that it is destroyed after it; the stream reads from this
    // buffer for as long as the reader lives.
    GICCTMemory memory(bytes);
    GICCProfileReader reader(new GMemoryInStream(memory.buffer), true);
    f(reader);
}

// Needs 16 readable bytes, as the array size in the parameter is not enforced. The length is
// passed explicitly because a digest may contain zero bytes, which would otherwise end the string
// early.
std::string GICCTDigestHex(const uint8_t digest[16]) {
    return ovtest::HexText(std::string(reinterpret_cast<const char*>(digest), 16));
}

}  // namespace

TEST(GICCProfileReaderTest, InstalledProfilesReadAsTheirHeadersAndDescriptionsSay) {
    const std::vector<std::string> paths = {GICCTPath("Gray.icc"), GICCTPath("sRGB.icc"),
                                            GICCTPath("ghostscript/default_cmyk.icc"),
                                            GICCTPath("ghostscript/lab.icc"), GICCTPath("colord/AdobeRGB1998.icc"),
                                            GICCTPath("LCMSXYZI.ICM")};
    if (!GICCTHave(paths)) GTEST_SKIP() << "needs the installed ICC profiles";
    struct Row {
        std::string path;
        int32_t kind;
    };
    // The order matters: the script prints one description per path in this order, and the loop
    // below takes the lines back in step with the rows.
    const Row rows[] = {{paths[0], 2}, {paths[1], 3}, {paths[2], 4}, {paths[3], 8}, {paths[4], 3}, {paths[5], 15}};
    // The descriptions as an independent reader gives them.
    std::string oracle;
    // Without Python the test still runs, but then it only asks that a description can be read,
    // not what it says.
    const bool havePython = std::filesystem::exists("/usr/bin/python3");
    if (havePython) {
        std::vector<std::string> args = {"/usr/bin/python3", "-c",
                                         "import sys\nfrom PIL import ImageCms\nfor p in sys.argv[1:]:\n"
                                         "    print(ImageCms.getProfileDescription(p).strip())"};
        for (const Row& row : rows) args.push_back(row.path);
        ASSERT_EQ(ovtest::RunToolCapture(args, oracle), 0);
    }
    // A character offset into the oracle's output, not a line number. It moves past one newline
    // for each row.
    size_t line = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string bytes = ovtest::ReadFileBytes(row.path);
        GICCProfileReader reader{GPathName(row.path.c_str())};
        ASSERT_TRUE(reader.HasProfile());
        ASSERT_TRUE(reader.IsValid());
        EXPECT_EQ(reader.GetColorSpaceKind(), row.kind);
        // The ICC header holds the device class at byte 12 and the version at byte 8, so the raw
        // file serves as the oracle here. The major version is the first byte of the version
        // field.
        EXPECT_EQ(reader.GetDeviceClass(), GICCTWord(bytes, 12));
        EXPECT_EQ(reader.GetVersion(), GICCTWord(bytes, 8));
        EXPECT_EQ(reader.GetMajorVersion(), static_cast<uint8_t>(bytes[8]));
        EXPECT_TRUE(reader.HasTag(GICCProfileReader::Signature("desc")));
        EXPECT_FALSE(reader.HasTag(GICCProfileReader::Signature("zzzz")));
        EXPECT_EQ(reader.GetData().Length(), static_cast<int32_t>(bytes.size()));
        GString description;
        EXPECT_TRUE(reader.GetDescription(description));
        if (havePython) {
            const size_t end = oracle.find('\n', line);
            EXPECT_EQ(GICCTText(description), oracle.substr(line, end - line));
            line = end + 1;
        }
    }
}

TEST(GICCProfileReaderTest, TheDigestIsTheMD5OfTheWholeProfile) {
    const std::string path = GICCTPath("Gray.icc");
    if (!GICCTHave({path}) || !std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "needs Gray.icc, python";
    std::string expected;
    // The script prints with an empty end, so the captured text is just the 32 hex digits and
    // compares equal without trimming.
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3", "-c",
                                      "import hashlib,sys\nprint(hashlib.md5(open(sys.argv[1],'rb').read())."
                                      "hexdigest(), end='')",
                                      path},
                                     expected),
              0);
    GICCProfileReader reader{GPathName(path.c_str())};
    uint8_t digest[16];
    reader.GetDigest(digest);
    EXPECT_EQ(GICCTDigestHex(digest), expected);
}

// A profile that carries its identifier, with the identifier cleared and its
// flags and rendering intent changed, computes the identifier it carried.
TEST(GICCProfileReaderTest, AMissingIdentifierIsComputedAsProfileMakersComputeIt) {
    const std::string path = GICCTPath("colord/sRGB.icc");
    if (!GICCTHave({path})) GTEST_SKIP() << "needs colord's sRGB.icc";
    const std::string bytes = ovtest::ReadFileBytes(path);
    const std::string stored = ovtest::HexText(bytes.substr(84, 16));
    // An identifier of zeros means that the profile carries none. The comparisons below would then
    // prove nothing about the computation, so the test stops here.
    ASSERT_NE(stored, std::string(32, '0'));
    uint8_t id[16];
    GICCTWithReader(bytes, [&](GICCProfileReader& reader) {
        reader.GetProfileID(id);
        EXPECT_EQ(GICCTDigestHex(id), stored);
    });
    std::string cleared = bytes;
    // Sixteen zero bytes replace sixteen bytes, so the length and the tag offsets stay as they
    // were.
    cleared.replace(84, 16, std::string(16, '\0'));
    // Bytes 44 to 47 are the flags and 64 to 67 the rendering intent, so these two lines change
    // the last byte of each field. The ICC rule takes the MD5 with both fields and the identifier
    // counted as zero, which is why the result must still equal the stored one.
    cleared[47] = 1;
    cleared[67] = 3;
    GICCTWithReader(cleared, [&](GICCProfileReader& reader) {
        reader.GetProfileID(id);
        EXPECT_EQ(GICCTDigestHex(id), stored);
    });
}

TEST(GICCProfileReaderTest, DamagedBytesAreNoProfileAndAnswerEmptyValues) {
    // A bare 128-byte header with a plausible colour space and the "acsp" mark. Even so, the
    // reader must report kind 0, so those two fields alone do not make a profile.
    std::string header(128, '\0');
    header.replace(16, 4, "CMYK");
    header.replace(36, 4, "acsp");
    std::string hugeTagCount = header + std::string("\xff\xff\xff\xff", 4) + std::string(24, '\x01');
    // 0x9c is 156, the true length: 128 for the header, 4 for the tag count and 24 for the rest.
    // With the size field right, the impossible tag count is what has to be caught. The explicit
    // length 4 keeps the leading zero bytes in the string.
    hugeTagCount.replace(0, 4, std::string("\0\0\0\x9c", 4));
    std::string real;
    if (GICCTHave({GICCTPath("sRGB.icc")})) real = ovtest::ReadFileBytes(GICCTPath("sRGB.icc"));
    struct Row {
        const char* name;
        std::string bytes;
    };
    std::vector<Row> rows = {{"empty", ""},
                             {"short", "0123456789"},
                             {"header only", header},
                             {"tag count past the end", hugeTagCount},
                             {"text", std::string(4096, 'x')}};
    if (!real.empty()) {
        rows.push_back({"truncated real profile", real.substr(0, real.size() / 2)});
        std::string sizeLies = real;
        // 0x7fffffff is the largest int32_t, far more than the bytes present, while the rest of
        // the profile stays intact.
        sizeLies.replace(0, 4, std::string("\x7f\xff\xff\xff", 4));
        rows.push_back({"size field past the end", sizeLies});
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GICCTWithReader(row.bytes, [&](GICCProfileReader& reader) {
            // HasProfile stays true for damaged and even empty input, because a stream was given;
            // IsValid is what tells whether the bytes are usable. The reader built on a null
            // stream further down answers false to both.
            EXPECT_TRUE(reader.HasProfile());
            EXPECT_FALSE(reader.IsValid());
            EXPECT_EQ(reader.GetColorSpaceKind(), 0);
            EXPECT_EQ(reader.GetDeviceClass(), 0u);
            EXPECT_EQ(reader.GetVersion(), 0u);
            EXPECT_FALSE(reader.HasTag(GICCProfileReader::Signature("desc")));
            // Starts with text so that the check below shows a failed read clearing the caller's
            // string, not merely leaving it alone.
            GString description("left over");
            EXPECT_FALSE(reader.GetDescription(description));
            EXPECT_TRUE(description.IsEmpty());
            uint8_t digest[16];
            // The array is not initialised, so the zeros expected next must be written by
            // GetDigest itself, even when there is no valid profile.
            reader.GetDigest(digest);
            EXPECT_EQ(GICCTDigestHex(digest), std::string(32, '0'));
            EXPECT_EQ(reader.GetData().Length(), 0);
        });
    }
    GICCProfileReader none(nullptr, false);
    EXPECT_FALSE(none.HasProfile());
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetColorSpaceSignature().Length(), 0);
}

TEST(GICCProfileReaderTest, AFileEntryTellsWhetherItNamesAUsableProfile) {
    ovtest::ScratchDir scratch;
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the rows below are read.
        std::ofstream(scratch.File("garbage.icc")) << "not a profile";
    }
    struct Row {
        std::string path;
        bool empty;
        bool usable;
    };
    std::vector<Row> rows = {{"", true, false},
                             {scratch.File("missing.icc"), false, false},
                             {scratch.File("garbage.icc"), false, false},
                             {scratch.Path(), false, false}};
    if (GICCTHave({GICCTPath("ghostscript/default_cmyk.icc")}))
        rows.push_back({GICCTPath("ghostscript/default_cmyk.icc"), false, true});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const ICCProfileFileInfo info{GPathName(row.path.c_str())};
        EXPECT_EQ(info.IsEmpty(), row.empty);
        EXPECT_EQ(info.IsUsable(), row.usable);
    }
}

namespace {

TEST(GICCProfileReaderTest, SameProfilesByHeaderThenBytes) {
    const std::string srgb = "/usr/share/color/icc/sRGB.icc";
    const std::string cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    if (!std::filesystem::exists(srgb) || !std::filesystem::exists(cmyk)) GTEST_SKIP() << "needs the profiles";
    GICCProfileReader a{GPathName(srgb.c_str())};
    // A second reader over the same file, so that equality has to come from the content and not
    // from being the same object.
    GICCProfileReader b{GPathName(srgb.c_str())};
    GICCProfileReader c{GPathName(cmyk.c_str())};
    GICCProfileReader none(nullptr, false);
    EXPECT_TRUE(a.IsSameProfile(a));
    EXPECT_TRUE(a.IsSameProfile(b));
    EXPECT_FALSE(a.IsSameProfile(c));
    // A reader without a profile matches no real one, whichever side of the comparison it is on.
    EXPECT_FALSE(a.IsSameProfile(none));
    EXPECT_FALSE(none.IsSameProfile(a));
    EXPECT_EQ(a.GetHeaderHash(), b.GetHeaderHash());
    EXPECT_NE(a.GetHeaderHash(), c.GetHeaderHash());
    EXPECT_EQ(none.GetHeaderHash(), 0u);
    // The same header over other bytes is another profile.
    std::string bytes = ovtest::ReadFileBytes(srgb);
    // Flipping the lowest bit always changes the byte and keeps the length. The last byte lies
    // beyond the 128-byte header, so the header hashes still agree and only a comparison of the
    // bytes can tell the two apart. Equal hashes therefore do not prove equal profiles.
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 1);
    const GBuffer changed(bytes.data(), static_cast<int32_t>(bytes.size()));
    GICCProfileReader d(new GMemoryInStream(changed), true);
    EXPECT_EQ(d.GetHeaderHash(), a.GetHeaderHash());
    EXPECT_FALSE(a.IsSameProfile(d));
    EXPECT_NE(a.GetEngineProfile(), nullptr);
    EXPECT_EQ(none.GetEngineProfile(), nullptr);
}

}  // namespace
