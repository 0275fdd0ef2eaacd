/*
 * Tests how SetupReadICCProfile and ReadICCProfile put an embedded colour profile together from
 * the APP2 markers of a JPEG file. External programs supply files with real profiles, and MakeJPEG
 * writes a tiny picture with whatever markers a case lists, well formed or not. ReadProfile
 * decodes the header, takes the profile and returns it as an optional byte vector. libjpeg errors
 * come back by longjmp, so the raw encode and decode functions work on plain pointers while their
 * wrappers own the vectors. Tests whose tools or profiles are not installed are skipped.
 */
#include "JPEGICCProfile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "OvTestSupport.h"

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kAPP1 = JPEG_APP0 + 1;
constexpr int kAPP2 = JPEG_APP0 + 2;
// A marker's 16-bit length counts its own two bytes, which leaves 65533. The 12-byte identifier,
// the piece number and the count take 14 more, so a piece holds up to 65519 profile bytes.
constexpr size_t kMaxPiece = 65533 - 14;  // the most a marker's data can carry after the header

const char* const kProfileDir = "/usr/share/color/icc/ghostscript/";

// A file that cannot be opened gives an empty vector and no error; several tests use that to skip.
Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so a tool started afterwards finds the whole file.
void WriteFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Runs a program with an argument vector (no shell), output discarded; true
// when it exits with status 0.
bool ToolSucceeds(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // posix_spawn wants non-const pointers. These point into args, which outlives the call, and
    // the list has to end with a null.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be a path to the program. It
    // returns an error number, and on failure there is no child to wait for.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // Waiting also reaps the child. A tool ended by a signal fails WIFEXITED and counts as
    // unsuccessful.
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Debian's ImageMagick, called by its own path so that nothing else named
// "convert" on the search path stands in for it. Empty when not installed.
std::string ImageMagick() {
    for (const char* path : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return "";
}

const char* const kSystemPython = "/usr/bin/python3";

bool PillowAvailable() {
    // The static keeps the answer, so Python is started for this at most once per run, and not at
    // all when the interpreter is absent.
    static const bool have =
        access(kSystemPython, X_OK) == 0 && ToolSucceeds({kSystemPython, "-c", "import PIL.Image"});
    return have;
}

// --- JPEG files with chosen markers, and reading them back -----------------

struct QuietErrors {
    jpeg_error_mgr library;  // first: libjpeg's err pointer is cast back
    std::jmp_buf recovery;
};

// libjpeg's default handler ends the process. This one returns to the setjmp point instead, where
// the value 1 tells the jump from the first pass.
void JumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<QuietErrors*>(cinfo->err)->recovery, 1); }
void Silent(j_common_ptr) {}

void InitErrors(QuietErrors& errors) {
    // jpeg_std_error fills in the whole table, so the two replacements have to come after it.
    jpeg_std_error(&errors.library);
    errors.library.error_exit = JumpBack;
    errors.library.output_message = Silent;
}

struct Marker {
    int code;
    Bytes data;
};

// An 8 x 8 grey picture carrying the markers in the given order. The frame
// below the recovery point holds nothing with a destructor.
bool EncodeRaw(const std::vector<Marker>& markers, unsigned char** out, unsigned long* outSize) {
    static const JSAMPLE row[8] = {0, 32, 64, 96, 128, 160, 192, 224};
    jpeg_compress_struct cinfo;
    QuietErrors errors;
    InitErrors(errors);
    cinfo.err = &errors.library;
    // The recovery point has to be set before the first libjpeg call that can fail, as jumping to
    // an unfilled buffer is undefined.
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline. They
    // are written in list order, so a case can place its pieces out of sequence.
    for (size_t i = 0; i < markers.size(); ++i) {
        jpeg_write_marker(&cinfo, markers[i].code, markers[i].data.data(),
                          static_cast<unsigned int>(markers[i].data.size()));
    }
    JSAMPROW rows[1] = {const_cast<JSAMPLE*>(row)};
    while (cinfo.next_scanline < cinfo.image_height) jpeg_write_scanlines(&cinfo, rows, 1);
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

Bytes MakeJPEG(const std::vector<Marker>& markers) {
    // Given a null buffer, jpeg_mem_dest allocates one with malloc, so it is released with free,
    // which also accepts null. A failed encode marks the test as failed and returns an empty
    // vector.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = EncodeRaw(markers, &out, &size);
    Bytes jpeg;
    if (ok && out != nullptr) jpeg.assign(out, out + size);
    std::free(out);
    EXPECT_TRUE(ok) << "the test picture could not be written";
    return jpeg;
}

// How the markers are kept before the header is read.
enum class Keep {
    kICC,          // SetupReadICCProfile
    kNothing,      // no marker kept at all
    kICCAndAPP1,   // SetupReadICCProfile, and APP1 markers too
    // The limit covers all of a marker's data, so the 14 header bytes leave room for 86 profile
    // bytes.
    kFirst100,     // APP2 markers cut after 100 bytes by the caller's own limit
};

// Reads the header, then the profile. The frame below the recovery point
// holds nothing with a destructor.
bool DecodeRaw(const Bytes& jpeg, Keep keep, JOCTET** profile, uint32_t* length, bool* found) {
    jpeg_decompress_struct cinfo;
    QuietErrors errors;
    InitErrors(errors);
    cinfo.err = &errors.library;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    // libjpeg discards APP2 markers unless told to save them, so this has to come before
    // jpeg_read_header.
    switch (keep) {
        case Keep::kICC:
            SetupReadICCProfile(&cinfo);
            break;
        case Keep::kNothing:
            break;
        case Keep::kICCAndAPP1:
            SetupReadICCProfile(&cinfo);
            jpeg_save_markers(&cinfo, kAPP1, 0xFFFF);
            break;
        case Keep::kFirst100:
            jpeg_save_markers(&cinfo, kAPP2, 100);
            break;
    }
    jpeg_read_header(&cinfo, TRUE);
    *found = ReadICCProfile(&cinfo, profile, length);
    // The saved markers are freed with cinfo, so the profile must be read before this. Its buffer
    // is separate and stays valid for the caller to free.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// The profile read from the file, or nothing. Checks that a failure leaves a
// null profile and length 0 behind, whatever the outputs held before.
std::optional<Bytes> ReadProfile(const Bytes& jpeg, Keep keep = Keep::kICC) {
    // Starting from a non-null pointer and a non-zero length shows whether the reader clears its
    // outputs itself.
    static JOCTET stale = 0;
    JOCTET* profile = &stale;
    uint32_t length = 12345;
    bool found = false;
    EXPECT_TRUE(DecodeRaw(jpeg, keep, &profile, &length, &found)) << "libjpeg could not read the header";
    if (!found) {
        EXPECT_EQ(profile, nullptr);
        EXPECT_EQ(length, 0u);
        return std::nullopt;
    }
    EXPECT_NE(profile, nullptr);
    Bytes result(profile, profile + length);
    std::free(profile);
    return result;
}

// --- Profiles and their pieces ---------------------------------------------

Bytes Pattern(size_t n, uint8_t seed) {
    Bytes v(n);
    // The same size and seed give the same bytes on every run, so a failure can be repeated. Other
    // seeds start from other states, which makes swapped or foreign pieces visible.
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        v[i] = static_cast<uint8_t>(state >> 24);
    }
    return v;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The length is passed in because it can include the closing zero: "ICC_PROFILE" has 11 characters
// and 12 bytes. Number and count keep only their low byte, so 255 is the largest that survives.
Bytes Header(const char* identifier, size_t identifierBytes, int number, int count) {
    Bytes h(reinterpret_cast<const uint8_t*>(identifier), reinterpret_cast<const uint8_t*>(identifier) + identifierBytes);
    h.push_back(static_cast<uint8_t>(number));
    h.push_back(static_cast<uint8_t>(count));
    return h;
}

// Nothing is checked here, so that cases can build sets such as piece 3 of 2 or a count of 0.
Marker Piece(int number, int count, const Bytes& bytes, int code = kAPP2) {
    return {code, Join({Header("ICC_PROFILE", 12, number, count), bytes})};
}

// The profile over as many APP2 markers as it needs, in order.
std::vector<Marker> Split(const Bytes& profile, size_t pieceSize = kMaxPiece) {
    // Rounds up: 187,484 bytes give (187,484 + 65,518) / 65,519 = 3 pieces, the last with 56,446
    // bytes. An empty profile gives no markers. The count must stay within 255 to fit its header
    // byte.
    const size_t count = (profile.size() + pieceSize - 1) / pieceSize;
    std::vector<Marker> markers;
    for (size_t i = 0; i < count; ++i) {
        const size_t start = i * pieceSize;
        const size_t end = std::min(profile.size(), start + pieceSize);
        markers.push_back(Piece(static_cast<int>(i + 1), static_cast<int>(count),
                                Bytes(profile.begin() + start, profile.begin() + end)));
    }
    return markers;
}

// A real profile grown past `size` bytes by a tail of filler, its header's
// size field set to match, so that it needs several markers.
Bytes PaddedProfile(const std::string& path, size_t size) {
    Bytes profile = ReadFileBytes(path);
    if (profile.empty()) return profile;
    // The subtraction is unsigned, so size must not be below the file's own length. The result
    // then has exactly size bytes.
    const Bytes filler = Pattern(size - profile.size(), 7);
    profile.insert(profile.end(), filler.begin(), filler.end());
    const uint32_t n = static_cast<uint32_t>(profile.size());
    // The highest byte comes first: 200,000 is 0x00030D40 and is stored as 00 03 0D 40.
    profile[0] = static_cast<uint8_t>(n >> 24);
    profile[1] = static_cast<uint8_t>(n >> 16);
    profile[2] = static_cast<uint8_t>(n >> 8);
    profile[3] = static_cast<uint8_t>(n);
    return profile;
}

// --- Files written by independent tools ------------------------------------

TEST(JPEGICCProfile, ReadsProfilesThatImageMagickEmbeds) {
    const std::string convert = ImageMagick();
    if (convert.empty()) GTEST_SKIP() << "ImageMagick not installed (package imagemagick)";
    struct Case {
        const char* profile;
        const char* colorspace;
        size_t markers;
    };
    const Case cases[] = {
        {"srgb.icc", "sRGB", 1},
        {"default_cmyk.icc", "CMYK", 3},  // 187,484 bytes: three markers
    };
    ovtest::ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        const std::string path = std::string(kProfileDir) + c.profile;
        if (!FileExists(path)) GTEST_SKIP() << path << " missing (package libgs10-common)";
        const Bytes profile = ReadFileBytes(path);
        // Confirms the installed profile still needs the listed number of markers; a smaller CMYK
        // file would otherwise leave the joining of pieces untested here.
        ASSERT_EQ((profile.size() + kMaxPiece - 1) / kMaxPiece, c.markers);
        const std::string jpeg = dir.File(std::string(c.profile) + ".jpg");
        ASSERT_TRUE(ToolSucceeds({convert, "-size", "16x16", "gradient:red-blue", "-colorspace", c.colorspace,
                                  "-profile", path, jpeg}));
        const std::optional<Bytes> read = ReadProfile(ReadFileBytes(jpeg));
        ASSERT_TRUE(read.has_value());
        // Comparing inside EXPECT_TRUE makes a mismatch print two sizes and not the contents of
        // both vectors.
        EXPECT_TRUE(*read == profile) << "read " << read->size() << " bytes of " << profile.size();
    }
}

TEST(JPEGICCProfile, ReadsAProfileThatPillowSplitsOverFourMarkers) {
    if (!PillowAvailable()) GTEST_SKIP() << "Python imaging library not installed (package python3-pil)";
    // Three full markers hold 3 * 65,519 = 196,557 bytes, so 200,000 bytes need a fourth for the
    // last 3,443.
    const Bytes profile = PaddedProfile(std::string(kProfileDir) + "srgb.icc", 200000);
    if (profile.empty()) GTEST_SKIP() << "srgb.icc missing (package libgs10-common)";
    ovtest::ScratchDir dir;
    WriteFileBytes(dir.File("in.icc"), profile);
    ASSERT_TRUE(ToolSucceeds({kSystemPython, "-c",
                          "import sys\n"
                          "from PIL import Image\n"
                          "p = open(sys.argv[1], 'rb').read()\n"
                          "Image.new('RGB', (16, 16), (200, 100, 50)).save(sys.argv[2], 'JPEG', icc_profile=p)\n",
                          dir.File("in.icc"), dir.File("out.jpg")}));
    const std::optional<Bytes> read = ReadProfile(ReadFileBytes(dir.File("out.jpg")));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == profile) << "read " << read->size() << " bytes of " << profile.size();
}

// The markers these tests write are what independent readers take for an
// embedded profile, so the hostile sets below are built on the real format.
TEST(JPEGICCProfile, IndependentToolsReadTheMarkersTheseTestsWrite) {
    const std::string convert = ImageMagick();
    if (convert.empty() && !PillowAvailable())
        GTEST_SKIP() << "neither ImageMagick (package imagemagick) nor the Python imaging library "
                        "(package python3-pil) is installed";
    const Bytes profile = ReadFileBytes(std::string(kProfileDir) + "default_cmyk.icc");
    if (profile.empty()) GTEST_SKIP() << "default_cmyk.icc missing (package libgs10-common)";
    ovtest::ScratchDir dir;
    const Bytes jpeg = MakeJPEG(Split(profile));
    WriteFileBytes(dir.File("ours.jpg"), jpeg);

    const std::optional<Bytes> read = ReadProfile(jpeg);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == profile);

    if (!convert.empty()) {
        // An output name ending in .icc makes ImageMagick write the embedded profile and no
        // picture.
        ASSERT_TRUE(ToolSucceeds({convert, dir.File("ours.jpg"), dir.File("magick.icc")}));
        EXPECT_TRUE(ReadFileBytes(dir.File("magick.icc")) == profile) << "ImageMagick read another profile";
    }
    if (PillowAvailable()) {
        // The script exits with status 3 when it finds no profile, which ToolSucceeds reports as a
        // failure.
        ASSERT_TRUE(ToolSucceeds({kSystemPython, "-c",
                              "import sys\n"
                              "from PIL import Image\n"
                              "p = Image.open(sys.argv[1]).info.get('icc_profile')\n"
                              "sys.exit(3) if p is None else open(sys.argv[2], 'wb').write(p)\n",
                              dir.File("ours.jpg"), dir.File("pillow.icc")}));
        EXPECT_TRUE(ReadFileBytes(dir.File("pillow.icc")) == profile) << "Pillow read another profile";
    }
}

// --- Marker sets ------------------------------------------------------------

TEST(JPEGICCProfile, JoinsOnlyCompleteConsistentPieceSets) {
    // The pieces differ in size and content, so a wrong order or foreign bytes change the joined
    // result.
    const Bytes a = Pattern(100, 1);
    const Bytes b = Pattern(300, 2);
    const Bytes c = Pattern(50, 3);
    const Bytes foreign = Pattern(40, 4);
    Bytes shortHeader = Header("ICC_PROFILE", 12, 2, 2);  // 13 bytes: no room for a piece header
    shortHeader.pop_back();
    struct Case {
        const char* name;
        std::vector<Marker> markers;
        Keep keep;
        std::optional<Bytes> expected;
    };
    // A set is either joined whole or refused whole. Under the 100-byte limit, 86 profile bytes
    // plus the 14-byte header just fit, while 300 bytes make 314 and are cut. An empty piece is
    // accepted among filled ones, but a set of empty pieces alone is not. A stray piece after a
    // complete set still spoils it, so the reader may not stop once the set is full.
    const std::vector<Case> cases = {
        {"one piece", {Piece(1, 1, a)}, Keep::kICC, a},
        {"in order", {Piece(1, 3, a), Piece(2, 3, b), Piece(3, 3, c)}, Keep::kICC, Join({a, b, c})},
        {"out of order", {Piece(2, 2, b), Piece(1, 2, a)}, Keep::kICC, Join({a, b})},
        {"reversed", {Piece(3, 3, c), Piece(2, 3, b), Piece(1, 3, a)}, Keep::kICC, Join({a, b, c})},
        {"an empty piece among others", {Piece(1, 3, a), Piece(2, 3, {}), Piece(3, 3, c)}, Keep::kICC,
         Join({a, c})},
        {"other APP2 markers are passed over",
         {{kAPP2, Join({Header("ICC_PROFILX", 12, 1, 1), foreign})},
          {kAPP2, Join({Header("ICC_PROFILE ", 12, 1, 1), foreign})},  // no zero byte
          {kAPP2, shortHeader},
          {kAPP2, {}},
          Piece(1, 1, a)},
         Keep::kICC, a},
        {"an ICC header in APP1 is no piece", {Piece(2, 2, foreign, kAPP1), Piece(1, 1, a)}, Keep::kICCAndAPP1,
         a},
        {"pieces that fit the caller's limit", {Piece(1, 2, Bytes(a.begin(), a.begin() + 86)), Piece(2, 2, c)},
         Keep::kFirst100, Join({Bytes(a.begin(), a.begin() + 86), c})},

        {"no marker", {}, Keep::kICC, std::nullopt},
        {"only other markers",
         {{kAPP2, Join({Header("ICC_PROFILX", 12, 1, 1), foreign})}, Piece(1, 1, a, kAPP1)},
         Keep::kICCAndAPP1, std::nullopt},
        {"markers not kept", {Piece(1, 1, a)}, Keep::kNothing, std::nullopt},
        {"a piece cut by the caller's limit", {Piece(1, 2, c), Piece(2, 2, b)}, Keep::kFirst100, std::nullopt},
        {"one of three missing", {Piece(1, 3, a), Piece(3, 3, c)}, Keep::kICC, std::nullopt},
        {"the last missing", {Piece(1, 2, a)}, Keep::kICC, std::nullopt},
        {"a number twice", {Piece(1, 2, a), Piece(1, 2, b)}, Keep::kICC, std::nullopt},
        {"a number twice after a full set", {Piece(1, 2, a), Piece(2, 2, b), Piece(2, 2, c)}, Keep::kICC,
         std::nullopt},
        {"number 0", {Piece(0, 1, a), Piece(1, 1, b)}, Keep::kICC, std::nullopt},
        {"number above the count", {Piece(1, 2, a), Piece(2, 2, b), Piece(3, 2, c)}, Keep::kICC, std::nullopt},
        {"count 0", {Piece(1, 0, a)}, Keep::kICC, std::nullopt},
        {"counts disagree", {Piece(1, 2, a), Piece(2, 3, b)}, Keep::kICC, std::nullopt},
        {"counts disagree after a full set", {Piece(1, 1, a), Piece(1, 2, b)}, Keep::kICC, std::nullopt},
        {"only empty pieces", {Piece(1, 2, {}), Piece(2, 2, {})}, Keep::kICC, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<Bytes> read = ReadProfile(MakeJPEG(test.markers), test.keep);
        // Once this holds, a profile that was read has an expected one to compare with, so both
        // can be dereferenced.
        ASSERT_EQ(read.has_value(), test.expected.has_value());
        if (read) {
            EXPECT_TRUE(*read == *test.expected) << "read " << read->size() << " bytes";
        }
    }
}

TEST(JPEGICCProfile, JoinsTheLargestPieceSets) {
    // All 255 numbers that a piece can carry.
    const Bytes many = Pattern(255 * 1000, 9);
    std::optional<Bytes> read = ReadProfile(MakeJPEG(Split(many, 1000)));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == many);

    // Markers filled to the limit of their length field.
    const Bytes full = Pattern(2 * kMaxPiece, 10);
    read = ReadProfile(MakeJPEG(Split(full)));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read == full);
}

}  // namespace
