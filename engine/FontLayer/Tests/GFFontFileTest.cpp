/*
 * Builds font programs in memory or reads installed ones, passes them to GFFontFile::FromProgram
 * and checks the kind, the three part lengths and the bytes that come out. Damaged programs must
 * throw GFException instead. The fixture brackets each test with GFInitialize and GFTerminate, and
 * the font objects, being locals of the test body, are gone before the latter runs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GFException.h"
#include "GFFont.h"
#include "GFFontFile.h"
#include "GFInitialize.h"
#include "GFSfntTables.h"

class GFFontFileTest : public ::testing::Test {
protected:
    void SetUp() override { GFInitialize(); }
    void TearDown() override { GFTerminate(); }
};

// Font programs as font-file streams, from bytes: the forms, and hostile
// inputs that end in a font exception.
TEST_F(GFFontFileTest, ProgramsBecomeTheirStreamForms) {
    // PFB: clear text, binary, trailer segments.
    GBuffer pfb;
    // A segment is 0x80, its type and a four-byte length, low byte first, followed by the body.
    const auto segment = [&](uint8_t type, const std::string& body) {
        const uint32_t n = static_cast<uint32_t>(body.size());
        const uint8_t header[6] = {0x80, type, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        pfb.Append(header, 6);
        pfb.Append(body.data(), static_cast<int32_t>(body.size()));
    };
    segment(1, "%!PS-AdobeFont-1.0: X\ncurrentfile eexec\n");
    segment(2, std::string("\x01\x02\x03\x04", 4));
    segment(1, "0000\ncleartomark\n");
    // The end marker is two bytes with no length.
    pfb.Append("\x80\x03", 2);
    const GFFontFile fromPfb = GFFontFile::FromProgram(pfb);
    EXPECT_EQ(fromPfb.GetKind(), GFFontFile::kType1);
    EXPECT_EQ(fromPfb.GetLength1(), 40);
    EXPECT_EQ(fromPfb.GetLength2(), 4);
    EXPECT_EQ(fromPfb.GetLength3(), 17);
    // 40 + 4 + 17: the three six-byte headers and the end marker, 20 bytes in all, are dropped.
    EXPECT_EQ(fromPfb.GetData().Length(), 61);

    // PFA: the hexadecimal part becomes binary.
    const std::string pfa = "%!PS-AdobeFont-1.0: X\ncurrentfile eexec\n0102 0a\nFF\n0000000000000000\ncleartomark\n";
    const GFFontFile fromPfa = GFFontFile::FromProgram(GBuffer(pfa.c_str()));
    EXPECT_EQ(fromPfa.GetKind(), GFFontFile::kType1);
    EXPECT_EQ(fromPfa.GetLength1(), 40);
    EXPECT_EQ(fromPfa.GetLength2(), 4);
    EXPECT_EQ(fromPfa.GetData()[40], 0x01);
    EXPECT_EQ(fromPfa.GetData()[43], 0xFF);
    // The trailer's zeros are hex digits too, yet must not be decoded into the binary part. The 30
    // bytes are the newline after FF, 16 zeros with their newline, and the 12 of cleartomark.
    EXPECT_EQ(fromPfa.GetLength3(), 30);

    // The same with a binary encrypted part, as installed Type 1 files have.
    const std::string binary =
        std::string("%!PS-AdobeFont-1.0: X\ncurrentfile eexec\r\xe9\x8d\x09\xd7\r", 45) + "0000000000\rcleartomark\n";
    const GFFontFile fromBinary = GFFontFile::FromProgram(GBuffer(binary.data(), static_cast<int32_t>(binary.size())));
    EXPECT_EQ(fromBinary.GetLength1(), 40);
    // The 0x09 among the four bytes is a tab, but in binary data it counts and is kept; the
    // closing carriage return does not.
    EXPECT_EQ(fromBinary.GetLength2(), 4);
    EXPECT_EQ(fromBinary.GetData()[40], 0xe9);

    struct Hostile {
        const char* what;
        std::string bytes;
    };
    // Explicit lengths keep the zero bytes inside the literals. The directory case claims 64
    // tables in 12 bytes. The table case puts a table at offset 28, the file's very end, with
    // length 0x7fffffff, so adding the two overflows a signed 32-bit integer.
    const std::vector<Hostile> hostile = {
        {"not a font", "hello world"},
        {"directory longer than the file", std::string("OTTO\x00\x40", 6) + std::string(6, '\0')},
        {"table past the end", std::string("OTTO\x00\x01", 6) + std::string(6, '\0') + "CFF " + std::string(4, '\0') +
                                   std::string("\x00\x00\x00\x1c\x7f\xff\xff\xff", 8)},
        {"PFB segment past the end", std::string("\x80\x01\xff\xff\xff\x7f", 6) + "%!"},
        {"PFB without a binary part", std::string("\x80\x01\x02\x00\x00\x00%!\x80\x03", 10)},
        {"PFA without eexec", "%!PS-AdobeFont-1.0\n"},
        {"CFF header of a damaged program", std::string("\x01\x00\x04\x04\xff\xff\xff\xff", 8)},
    };
    for (const Hostile& h : hostile) {
        GBuffer bytes(h.bytes.data(), static_cast<int32_t>(h.bytes.size()));
        EXPECT_THROW(GFFontFile::FromProgram(bytes), GFException) << h.what;
    }
}

// Installed sfnt files: TrueType outlines stay whole, an OpenType file with
// CFF outlines gives its CFF table, which parses as a CFF program.
TEST_F(GFFontFileTest, SfntFilesGiveTheirOutlines) {
    struct Case {
        const char* path;
        int32_t kind;
    };
    for (const Case& c : {Case{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", GFFontFile::kTrueType},
                          Case{"/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf", GFFontFile::kType1C},
                          Case{"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1", GFFontFile::kType1}}) {
        std::ifstream in(c.path, std::ios::binary);
        // Skipping leaves the whole test, so a missing file also drops the cases after it.
        if (!in) GTEST_SKIP() << c.path << " is not installed";
        // The extra parentheses stop this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const GBuffer data(bytes.data(), static_cast<int32_t>(bytes.size()));
        const GFFontFile file = GFFontFile::FromProgram(data);
        EXPECT_EQ(file.GetKind(), c.kind) << c.path;
        // The program parses again from what the stream holds.
        EXPECT_FALSE(GFFont::FromBuffer(file.GetData()).IsEmpty()) << c.path;
        if (c.kind == GFFontFile::kType1) {
            // Installed Type 1 files hold their encrypted part in binary.
            EXPECT_FALSE(GFSfntTables::IsSfnt(data));
            EXPECT_EQ(file.GetData().Length(), data.Length());
            EXPECT_EQ(file.GetLength1() + file.GetLength2() + file.GetLength3(), data.Length());
            // A floor, not an exact size: it catches a split that ends the encrypted part too
            // early.
            EXPECT_GT(file.GetLength2(), 10000);
            continue;
        }
        const GFSfntTables tables(data);
        GBuffer cff;
        if (c.kind == GFFontFile::kTrueType) {
            EXPECT_EQ(file.GetData().Length(), data.Length());
            EXPECT_FALSE(tables.Get("CFF ", cff));
        } else {
            ASSERT_TRUE(tables.Get("CFF ", cff));
            EXPECT_EQ(file.GetData().Length(), cff.Length());
            // A CFF table starts with major version 1, whereas the whole OpenType file would start
            // with the "O" of OTTO.
            EXPECT_EQ(file.GetData()[0], 1);
        }
    }
}
