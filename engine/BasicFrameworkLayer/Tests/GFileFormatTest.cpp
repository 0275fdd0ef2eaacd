// Format detection: real files that Debian packages ship or that Debian's
// own tools write, each checked against what file(1) says of it, and made-up
// data for the edges of every test and for hostile input.
#include "GFileFormat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using filetest::ReadText;
using filetest::WriteText;
using strtest::PathOf;

namespace fs = std::filesystem;

using Kinds = std::set<int32_t>;

std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    pclose(pipe);
    return out;
}

bool HaveTool(const std::string& name) { return !RunCommand("command -v " + name + " 2>/dev/null").empty(); }

std::string Quote(const std::string& path) {
    std::string out = "'";
    for (char c : path) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What file(1) says of the file: its description alone.
std::string FileSays(const std::string& path) {
    std::string out = RunCommand("file -b " + Quote(path) + " 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The first few files of a folder with the extension, in name order.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension, size_t most) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == extension && IsFile(it->path().string())) out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    if (out.size() > most) out.resize(most);
    return out;
}

Kinds KindsOfFile(const std::string& path) {
    Kinds kinds;
    for (int32_t kind = kFileFormatUndefined; kind <= kFileFormatFontMetrics + 1; ++kind) {
        if (GFileFormat::TestFile(PathOf(path), kind)) kinds.insert(kind);
    }
    return kinds;
}

Kinds KindsOf(GInStream& stream) {
    Kinds kinds;
    for (int32_t kind = kFileFormatUndefined; kind <= kFileFormatFontMetrics + 1; ++kind) {
        if (GFileFormat::Test(stream, kind)) kinds.insert(kind);
    }
    return kinds;
}

Kinds KindsOf(const std::string& bytes) {
    const GBuffer buffer(bytes.data(), int32_t(bytes.size()));
    GMemoryInStream stream(buffer);
    return KindsOf(stream);
}

std::string Show(const Kinds& kinds) {
    std::string out = "{";
    for (int32_t k : kinds) out += " " + std::to_string(k);
    return out + " }";
}

std::string Big16(uint32_t v) { return {char(v >> 8), char(v)}; }
std::string Big32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Little32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A table directory with the tags, each table four bytes after it; one
// tag may be given an offset past the end.
std::string Sfnt(const std::string& version, const std::vector<std::string>& tags, const std::string& farTag = "") {
    std::string out = version + Big16(uint32_t(tags.size())) + std::string(6, '\0');
    const uint32_t data = uint32_t(12 + 16 * tags.size());
    for (size_t i = 0; i < tags.size(); ++i) {
        const uint32_t offset = tags[i] == farTag ? 0x7FFFFFF0u : data + 4 * uint32_t(i);
        out += tags[i] + Big32(0) + Big32(offset) + Big32(4);
    }
    return out + std::string(4 * tags.size(), '\x11');
}

const std::vector<std::string> kCommonTables = {"cmap", "head", "hhea", "hmtx", "maxp", "post"};

std::vector<std::string> With(std::vector<std::string> tags, const std::vector<std::string>& more) {
    tags.insert(tags.end(), more.begin(), more.end());
    return tags;
}

// Real files: the detection must find exactly the expected kinds, and
// file(1), where it is installed, must name the same kind.
class GFileFormatFilesTest : public ::testing::Test {
protected:
    static bool HaveFileTool() {
        static const bool have = HaveTool("file");
        return have;
    }

    static void Check(const std::string& path, const std::string& fileSays, const Kinds& expected) {
        SCOPED_TRACE(path);
        const std::string said = HaveFileTool() ? FileSays(path) : "(file(1) is not installed)";
        if (HaveFileTool()) {
            EXPECT_NE(said.find(fileSays), std::string::npos) << "file(1) says: " << said;
        }
        EXPECT_EQ(Show(KindsOfFile(path)), Show(expected)) << "file(1) says: " << said;
    }

    // Checks the files; false when there were none.
    static bool CheckAll(const std::vector<std::string>& paths, const std::string& fileSays, const Kinds& expected) {
        for (const std::string& path : paths) Check(path, fileSays, expected);
        return !paths.empty();
    }

    // Runs a Debian tool in the scratch folder; false when it is missing.
    bool Make(const std::string& tool, const std::string& command) {
        if (!HaveTool(tool)) return false;
        return std::system(("cd " + Quote(fScratch.Path()) + " && (" + command + ") >/dev/null 2>&1").c_str()) == 0;
    }

    // A small image for the image writers.
    std::string MakePPM() {
        std::string ppm = "P6\n16 8\n255\n";
        for (int i = 0; i < 16 * 8; ++i) ppm += {char(i * 2), char(255 - i), char(i * 7)};
        WriteText(fScratch.File("image.ppm"), ppm);
        return fScratch.File("image.ppm");
    }

    bool MakeWithPIL(const std::string& names) {
        return Make("/usr/bin/python3", "/usr/bin/python3 -c \"from PIL import Image\nim = Image.new('RGB', (8, 8), (200, 30, 40))\nfor n in '" +
                                            names + "'.split(): im.save(n)\"");
    }

    ovtest::ScratchDir fScratch;
};

TEST_F(GFileFormatFilesTest, PDFFilesOfTheCorpus) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no PDF corpus";
    const std::vector<std::string> files = FilesIn(corpus, ".pdf", 100000);
    ASSERT_FALSE(files.empty());
    for (size_t i = 0; i < files.size() && i < 5; ++i) Check(files[i], "PDF document", {kFileFormatPDF});
    if (!HaveFileTool()) return;
    std::string command = "file -b";
    for (const std::string& f : files) command += " " + Quote(f);
    std::istringstream said(RunCommand(command));
    int32_t pdf = 0;
    for (const std::string& f : files) {
        std::string line;
        std::getline(said, line);
        // file(1) looks for the header at the start only; detection finds it
        // in the first 4096 bytes, so it may accept more, never fewer.
        if (line.find("PDF document") != std::string::npos) {
            ++pdf;
            EXPECT_TRUE(GFileFormat::TestFile(PathOf(f), kFileFormatPDF)) << f << ": " << line;
        }
    }
    EXPECT_GT(pdf, int32_t(files.size()) / 2);
}

TEST_F(GFileFormatFilesTest, PostScriptFromGroff) {
    if (!Make("groff", "echo Ostrix | groff -Tps > page.ps")) {
        GTEST_SKIP() << "groff is not installed (package groff-base)";
    }
    Check(fScratch.File("page.ps"), "PostScript document", {kFileFormatPostScript});
}

TEST_F(GFileFormatFilesTest, EncapsulatedPostScript) {
    bool any = CheckAll(FilesIn("/usr/share/tcltk/tk8.6/images", ".eps", 2), "type EPS",
                        {kFileFormatPostScript, kFileFormatEPS});
    if (MakeWithPIL("image.eps")) {
        Check(fScratch.File("image.eps"), "type EPS", {kFileFormatPostScript, kFileFormatEPS});
        // The same in a DOS EPS binary file, whose PostScript section lies
        // after a header of 30 bytes.
        const std::string ps = ReadText(fScratch.File("image.eps"));
        const std::string dos = "\xC5\xD0\xD3\xC6" + Little32(30) + Little32(uint32_t(ps.size())) +
                                std::string(16, '\0') + "\xFF\xFF" + ps;
        WriteText(fScratch.File("dos.eps"), dos);
        Check(fScratch.File("dos.eps"), "DOS EPS Binary File", {kFileFormatPostScript, kFileFormatEPS});
        any = true;
    }
    if (!any) GTEST_SKIP() << "no EPS sample (packages python3-pil, libtk8.6)";
}

TEST_F(GFileFormatFilesTest, JPEGInAllItsForms) {
    const std::string ppm = MakePPM();
    if (!Make("cjpeg", "cjpeg -outfile image.jpg image.ppm")) {
        GTEST_SKIP() << "cjpeg is not installed (package libjpeg-turbo-progs)";
    }
    const std::string jfif = ReadText(fScratch.File("image.jpg"));
    ASSERT_GT(jfif.size(), 20u);
    ASSERT_EQ(jfif.substr(0, 4), "\xFF\xD8\xFF\xE0");
    Check(fScratch.File("image.jpg"), "JFIF standard", {kFileFormatJPEG});

    // The APP0 segment replaced by an Exif APP1 segment.
    const size_t app0 = 4 + ((uint8_t(jfif[4]) << 8) | uint8_t(jfif[5]));
    const std::string exifBody = std::string("Exif\0\0II*\0", 10) + Little32(8) + std::string(2, '\0') + Little32(0);
    const std::string exif = "\xFF\xD8\xFF\xE1" + Big16(uint32_t(2 + exifBody.size())) + exifBody + jfif.substr(app0);
    WriteText(fScratch.File("exif.jpg"), exif);
    Check(fScratch.File("exif.jpg"), "Exif standard", {kFileFormatJPEG});

    // No application segment at all: the tables come first.
    const std::string plain = "\xFF\xD8" + jfif.substr(app0);
    ASSERT_EQ(plain.substr(0, 4), "\xFF\xD8\xFF\xDB");
    WriteText(fScratch.File("plain.jpg"), plain);
    Check(fScratch.File("plain.jpg"), "JPEG image data", {kFileFormatJPEG});

    // Fill bytes before the first marker.
    WriteText(fScratch.File("filled.jpg"), "\xFF\xD8\xFF\xFF" + jfif.substr(2));
    Check(fScratch.File("filled.jpg"), "JPEG image data", {kFileFormatJPEG});

    // The decoder of the same library takes every form as an image.
    for (const char* name : {"exif.jpg", "plain.jpg", "filled.jpg"}) {
        EXPECT_TRUE(Make("djpeg", std::string("djpeg -outfile decoded.ppm ") + name)) << name;
    }

    CheckAll(FilesIn("/usr/share/doc/nodejs", ".jpg", 2), "JPEG image data", {kFileFormatJPEG});
}

TEST_F(GFileFormatFilesTest, TIFFInBothByteOrders) {
    MakePPM();
    if (!Make("ppm2tiff", "ppm2tiff image.ppm little.tif") || !Make("tiffcp", "tiffcp -B little.tif big.tif")) {
        GTEST_SKIP() << "ppm2tiff or tiffcp is not installed (package libtiff-tools)";
    }
    Check(fScratch.File("little.tif"), "TIFF image data, little-endian", {kFileFormatTIFF});
    Check(fScratch.File("big.tif"), "TIFF image data, big-endian", {kFileFormatTIFF});
}

TEST_F(GFileFormatFilesTest, PNGGIFAndBitmap) {
    if (!MakeWithPIL("image.png image.gif image.bmp")) GTEST_SKIP() << "python3-pil is not installed";
    // No test stands for PNG.
    Check(fScratch.File("image.png"), "PNG image data", {});
    Check(fScratch.File("image.gif"), "GIF image data", {kFileFormatGIF});
    Check(fScratch.File("image.bmp"), "PC bitmap", {kFileFormatBitmap});
    CheckAll(FilesIn("/usr/share/doc/libxslt1-dev/html", ".gif", 2), "GIF image data", {kFileFormatGIF});
    // A bitmap counts only when the size in its header is its length; the
    // bitmaps of these documents are one byte longer than they say.
    for (const std::string& path : FilesIn("/usr/share/doc/fp-compiler/3.2.2/palmos", ".bmp", 2)) {
        const std::string bytes = ReadText(path);
        ASSERT_GE(bytes.size(), 6u);
        const bool exact = bytes.substr(2, 4) == Little32(uint32_t(bytes.size()));
        Check(path, "PC bitmap", exact ? Kinds{kFileFormatBitmap} : Kinds{});
    }
}

// Files that Debian packages ship, a few of each kind: each is a kind of
// its own, skipped with the package to install when its files are absent.
struct ShippedFiles {
    const char* name;
    const char* folder;
    // A file name, or an extension (with its dot) for the first few files
    // of the folder that have it.
    const char* leafOrExtension;
    const char* fileSays;
    Kinds kinds;
    const char* package;
};

const ShippedFiles kShippedFiles[] = {
    {"PostScriptProlog", "/usr/share/groff/current/font/devps", "prologue", "PostScript document",
     {kFileFormatPostScript}, "groff-base"},
    {"ICCProfiles", "/usr/share/color/icc/ghostscript", ".icc", "color profile", {kFileFormatICCProfile},
     "libgs10-common"},
    {"TrueType", "/usr/share/fonts/truetype/dejavu", ".ttf", "TrueType Font data", {kFileFormatTrueType},
     "fonts-dejavu-core"},
    {"OpenType", "/usr/share/fonts/opentype/urw-base35", ".otf", "OpenType font data", {kFileFormatOpenTypeCFF},
     "fonts-urw-base35"},
    {"Type1PFB", "/usr/share/fonts/X11/Type1", ".pfb", "PostScript Type 1 font program data",
     {kFileFormatPostScript, kFileFormatWinType1}, "fonts-urw-base35"},
    {"Type1PFA", "/usr/share/fonts/type1/urw-base35", ".t1", "PostScript Type 1 font text",
     {kFileFormatPostScript, kFileFormatPSType1}, "fonts-urw-base35"},
    // (Its other ".pfa" files are PostScript that derives a font from another.)
    {"Type1PFAOfGroff", "/usr/share/groff/current/font/devps", "freeeuro.pfa", "PostScript Type 1 font text",
     {kFileFormatPostScript, kFileFormatPSType1}, "groff-base"},
    {"FontMetrics", "/usr/share/fonts/type1/urw-base35", ".afm", "font metrics", {kFileFormatFontMetrics},
     "fonts-urw-base35"},
    // No test stands for PNG: it must be taken for none of the kinds.
    {"PNG", "/usr/share/doc/libpng-dev/examples", ".png", "PNG image data", {}, "libpng-dev"},
};

void PrintTo(const ShippedFiles& kind, std::ostream* out) { *out << kind.name; }

class GFileFormatShippedTest : public GFileFormatFilesTest, public ::testing::WithParamInterface<ShippedFiles> {};

TEST_P(GFileFormatShippedTest, AgreesWithFile) {
    const ShippedFiles& kind = GetParam();
    const std::string folder = kind.folder;
    const std::string leaf = kind.leafOrExtension;
    std::vector<std::string> files;
    if (leaf[0] == '.') {
        files = FilesIn(folder, leaf, 20);
    } else if (IsFile(folder + "/" + leaf)) {
        files.push_back(folder + "/" + leaf);
    }
    if (files.empty()) {
        GTEST_SKIP() << "no " << kind.name << " sample in " << folder << " (package " << kind.package << ")";
    }
    CheckAll(files, kind.fileSays, kind.kinds);
}

INSTANTIATE_TEST_SUITE_P(Debian, GFileFormatShippedTest, ::testing::ValuesIn(kShippedFiles),
                         [](const ::testing::TestParamInfo<ShippedFiles>& info) {
                             return std::string(info.param.name);
                         });

// The edges of each test, on data made up for it.
TEST(GFileFormatTest, TextSignaturesInTheFirst4096Bytes) {
    EXPECT_EQ(KindsOf(std::string(2000, ' ') + "%PDF-1.4\n"), Kinds{kFileFormatPDF});
    EXPECT_EQ(KindsOf(std::string(4091, ' ') + "%PDF-1.4\n"), Kinds{kFileFormatPDF});
    EXPECT_EQ(KindsOf(std::string(4092, ' ') + "%PDF-1.4\n"), Kinds{});
    EXPECT_EQ(KindsOf(std::string(5000, ' ') + "%PDF-1.4\n"), Kinds{});
    EXPECT_EQ(KindsOf("%!PS-Adobe-3.0\n"), Kinds{kFileFormatPostScript});
    EXPECT_EQ(KindsOf("%!PS\n"), Kinds{});
    EXPECT_EQ(KindsOf("StartFontMetrics 4.1\n"), Kinds{kFileFormatFontMetrics});

    // CMaps: the resource name after the header.
    EXPECT_EQ(KindsOf("%!PS-Adobe-3.0 Resource-CMap\n%%DocumentNeededResources: ProcSet (CIDInit)\n"),
              (Kinds{kFileFormatPostScript, kFileFormatCMap}));
    EXPECT_EQ(KindsOf("% Resource-CMap\n%!PS-Adobe-3.0\n"), Kinds{kFileFormatPostScript});

    // EPS: "EPSF" on the header line only.
    EXPECT_EQ(KindsOf("%!PS-Adobe-3.0 EPSF-3.0\r\n%%BoundingBox: 0 0 1 1\n"),
              (Kinds{kFileFormatPostScript, kFileFormatEPS}));
    EXPECT_EQ(KindsOf("%!PS-Adobe-3.0\n%%Title: EPSF\n"), Kinds{kFileFormatPostScript});
    EXPECT_EQ(KindsOf("EPSF %!PS-Adobe-3.0\n"), Kinds{kFileFormatPostScript});
}

TEST(GFileFormatTest, Type1Fonts) {
    const std::string font = "%!PS-AdobeFont-1.0: Sample 001.000\n/FontName /Sample def\n";
    EXPECT_EQ(KindsOf(font), (Kinds{kFileFormatPostScript, kFileFormatPSType1}));
    const std::string pfb = std::string("\x80\x01", 2) + Little32(uint32_t(font.size())) + font;
    EXPECT_EQ(KindsOf(pfb), (Kinds{kFileFormatPostScript, kFileFormatWinType1}));
    EXPECT_EQ(KindsOf("%!FontType1-1.0: Sample\n"), Kinds{kFileFormatPSType1});
    // Multiple master fonts.
    EXPECT_EQ(KindsOf("%!FontType1-1.0: Sample\n/BlendDesignPositions [[0][1]] def\n"),
              (Kinds{kFileFormatMMType1, kFileFormatPSType1}));
    // The place holder in the Windows font registry is no font.
    const std::string holder = std::string("\x80\x01", 2) + Little32(200) + font +
                               "%This file serves as a place holder in the Windows font registry\n";
    EXPECT_EQ(KindsOf(holder), Kinds{kFileFormatPostScript});
}

TEST(GFileFormatTest, BinarySignatures) {
    struct Case {
        std::string bytes;
        Kinds kinds;
    };
    const Case cases[] = {
        // JPEG: the start of image and of the next marker (JFIF, Exif,
        // Adobe, tables, fill bytes), or the older FF D9 FF E0.
        {"\xFF\xD8\xFF\xE0" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD8\xFF\xE1" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD8\xFF\xEE" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD8\xFF\xDB" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD8\xFF\xFF" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD8\xFF\xE0", {kFileFormatJPEG}},
        {"\xFF\xD9\xFF\xE0" + std::string(20, '\0'), {kFileFormatJPEG}},
        {"\xFF\xD9\xFF\xE1" + std::string(20, '\0'), {}},
        {"\xFF\xD8\xFE\xE0" + std::string(20, '\0'), {}},
        {"\xFF\xD8\xFF", {}},
        {"\xD8\xFF\xE0" + std::string(20, '\0'), {}},
        {"GIF87a" + std::string(10, '\0'), {kFileFormatGIF}},
        {"GIF89a" + std::string(10, '\0'), {kFileFormatGIF}},
        {"GIF88a" + std::string(10, '\0'), {}},
        {"GIF8", {}},
        {std::string("II*\0", 4) + std::string(10, '\0'), {kFileFormatTIFF}},
        {std::string("MM\0*", 4) + std::string(10, '\0'), {kFileFormatTIFF}},
        {std::string("MM*\0", 4) + std::string(10, '\0'), {}},
        // Bitmaps: the size field must be the exact length.
        {"BM" + Little32(20) + std::string(14, '\0'), {kFileFormatBitmap}},
        {"BM" + Little32(21) + std::string(14, '\0'), {}},
        {"BM" + Little32(19) + std::string(14, '\0'), {}},
        {"BM" + Little32(5).substr(0, 3), {}},
        // ICC profiles: the size field is the exact length, 127 bytes at least.
        {Big32(128) + std::string(124, '\0'), {kFileFormatICCProfile}},
        {Big32(127) + std::string(123, '\0'), {kFileFormatICCProfile}},
        {Big32(129) + std::string(124, '\0'), {}},
        {Big32(127) + std::string(124, '\0'), {}},
        {Big32(126) + std::string(122, '\0'), {}},
        {Big32(0xFFFFFFFFu) + std::string(200, '\0'), {}},
    };
    for (const Case& c : cases) {
        std::string hex;
        for (size_t i = 0; i < c.bytes.size() && i < 6; ++i) hex += std::to_string(uint8_t(c.bytes[i])) + " ";
        EXPECT_EQ(Show(KindsOf(c.bytes)), Show(c.kinds)) << hex << "(" << c.bytes.size() << " bytes)";
    }
}

TEST(GFileFormatTest, OpenTypeAndTrueTypeDirectories) {
    const std::string v1("\0\1\0\0", 4);
    EXPECT_EQ(KindsOf(Sfnt("OTTO", With(kCommonTables, {"CFF ", "name"}))), Kinds{kFileFormatOpenTypeCFF});
    // Eight tables at least.
    EXPECT_EQ(KindsOf(Sfnt("OTTO", With(kCommonTables, {"CFF "}))), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt(v1, With(kCommonTables, {"glyf", "loca"}))), Kinds{kFileFormatTrueType});
    // Both kinds of outlines.
    EXPECT_EQ(KindsOf(Sfnt("OTTO", With(kCommonTables, {"CFF ", "glyf", "loca"}))),
              Kinds{kFileFormatOpenTypeCFFTrueType});
    EXPECT_EQ(KindsOf(Sfnt(v1, With(kCommonTables, {"CFF ", "glyf", "loca"}))), Kinds{kFileFormatOpenTypeCFFTrueType});
    // A missing table, one too few tables, a table past the end of the file.
    EXPECT_EQ(KindsOf(Sfnt("OTTO", With(kCommonTables, {"glyf", "loca"}))), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt(v1, With(kCommonTables, {"glyf"}))), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt(v1, {"cmap", "head", "hhea", "hmtx", "maxp", "glyf", "loca"})), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt(v1, With(kCommonTables, {"glyf", "loca"}), "glyf")), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt(v1, With(kCommonTables, {"glyf", "loca"}), "head")), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt("true", With(kCommonTables, {"glyf", "loca"}))), Kinds{});
    // A directory that claims more tables than the data holds.
    std::string claims = Sfnt(v1, With(kCommonTables, {"glyf", "loca"}));
    claims[4] = char(0xFF);
    claims[5] = char(0xFF);
    EXPECT_EQ(KindsOf(claims), Kinds{});
    EXPECT_EQ(KindsOf(claims.substr(0, 13)), Kinds{});
}

TEST(GFileFormatTest, MacAndCollectionFonts) {
    const std::string ttc = "ttcf" + Big32(0x00010000) + Big32(2) + Big32(20) + Big32(40) + std::string(40, '\0');
    EXPECT_EQ(KindsOf(ttc), Kinds{kFileFormatTrueTypeCollection});
    EXPECT_EQ(KindsOf(ttc.substr(0, 16)), Kinds{});
    EXPECT_EQ(KindsOf("ttcf" + Big32(0x00010000) + Big32(0x7FFFFFFF) + std::string(40, '\0')), Kinds{});

    EXPECT_EQ(KindsOf("typ1" + Big16(2) + std::string(40, '\0')), Kinds{kFileFormatType1MacSFNT});
    EXPECT_EQ(KindsOf("typ1" + Big16(0) + std::string(40, '\0')), Kinds{});
    EXPECT_EQ(KindsOf("typ1" + Big16(3) + std::string(40, '\0')), Kinds{});
    EXPECT_EQ(KindsOf("typ1" + Big16(2)), Kinds{});

    const std::vector<std::string> mac = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post"};
    EXPECT_EQ(KindsOf(Sfnt("true", mac)), Kinds{kFileFormatTrueTypeMac});
    EXPECT_EQ(KindsOf(Sfnt("true", {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "post", "kern"})), Kinds{});
    EXPECT_EQ(KindsOf(Sfnt("true", mac, "name")), Kinds{});
}

TEST(GFileFormatTest, ResourceForks) {
    // Data section at 256 (empty), map of 30 bytes right after it, no types.
    std::string fork = Big32(256) + Big32(256) + Big32(0) + Big32(30) + std::string(240, '\0');
    fork += std::string(24, '\0') + Big16(28) + Big16(30) + Big16(0xFFFF);
    ASSERT_EQ(fork.size(), 286u);
    EXPECT_EQ(KindsOf(fork), Kinds{kFileFormatMacResourceFork});
    // Sections that overlap, and a map past the end.
    std::string overlap = fork;
    overlap.replace(8, 4, Big32(10));
    EXPECT_EQ(KindsOf(overlap), Kinds{});
    EXPECT_EQ(KindsOf(fork.substr(0, 280)), Kinds{});
}

TEST(GFileFormatTest, DOSEPSHeaders) {
    const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n";
    const std::string head = "\xC5\xD0\xD3\xC6";
    EXPECT_EQ(KindsOf(head + Little32(40) + Little32(uint32_t(ps.size())) + std::string(28, '\0') + ps),
              (Kinds{kFileFormatPostScript, kFileFormatEPS}));
    // The section far away after a big preview.
    EXPECT_EQ(KindsOf(head + Little32(9000) + std::string(8992, '\0') + ps), Kinds{kFileFormatEPS});
    // An offset past the end, and a section that is no PostScript.
    EXPECT_EQ(KindsOf(head + Little32(0xFFFFFFF0u) + std::string(40, '\0') + ps), Kinds{kFileFormatPostScript});
    EXPECT_EQ(KindsOf(head + Little32(8) + "%!PS-Adobe-3.0\nEPSF\n"), Kinds{kFileFormatPostScript});
    // Eight bytes are no header.
    EXPECT_EQ(KindsOf(head + Little32(8)), Kinds{});
}

// A stream that hands out at most seven bytes per read and is neither a
// file nor a memory stream, so that its length is counted.
class TrickleStream : public GInStream {
public:
    explicit TrickleStream(std::string bytes, size_t position = 0) : fBytes(std::move(bytes)), fPosition(position) {}
    GInStream* Clone() override { return new TrickleStream(fBytes, fPosition); }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        if (fPosition >= fBytes.size() || max <= 0) return -1;
        const size_t n = std::min({size_t(max), size_t(7), fBytes.size() - fPosition});
        out.Append(fBytes.data() + fPosition, int32_t(n));
        fPosition += n;
        return int32_t(n);
    }
    void Rewind() override { fPosition = 0; }

private:
    std::string fBytes;
    size_t fPosition;
};

class NoCloneStream : public TrickleStream {
public:
    using TrickleStream::TrickleStream;
    GInStream* Clone() override { return nullptr; }
};

class FailingStream : public TrickleStream {
public:
    using TrickleStream::TrickleStream;
    GInStream* Clone() override { return new FailingStream(""); }
    int32_t Read(GBuffer&, int32_t) override { throw GSimpleException(2454); }
};

TEST(GFileFormatTest, StreamsOfEveryKind) {
    const std::string icc = Big32(200) + std::string(196, 'x');
    TrickleStream trickle(std::string(3000, ' ') + "%PDF-1.7\n");
    EXPECT_TRUE(GFileFormat::Test(trickle, kFileFormatPDF));
    TrickleStream profile(icc);
    EXPECT_EQ(KindsOf(profile), Kinds{kFileFormatICCProfile});

    NoCloneStream noClone("%PDF-1.7");
    EXPECT_EQ(KindsOf(noClone), Kinds{});
    FailingStream failing("%PDF-1.7");
    EXPECT_EQ(KindsOf(failing), Kinds{});
    EXPECT_EQ(KindsOf(std::string()), Kinds{});
    EXPECT_EQ(KindsOf(std::string(1, '\x80')), Kinds{});

    // The stream asked about keeps its place.
    const GBuffer data("%PDF-1.7 rest");
    GMemoryInStream memory(data);
    GBuffer out;
    ASSERT_EQ(memory.Read(out, 3), 3);
    EXPECT_TRUE(GFileFormat::Test(memory, kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::Test(memory, kFileFormatJPEG));
    ASSERT_EQ(memory.Read(out, 3), 3);
    EXPECT_EQ(GBufferToStdString(out), "F-1");
}

TEST(GFileFormatTest, OnlyExistingRegularFiles) {
    ovtest::ScratchDir scratch;
    WriteText(scratch.File("doc.pdf"), "%PDF-1.4\n");
    EXPECT_TRUE(GFileFormat::TestFile(PathOf(scratch.File("doc.pdf")), kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::TestFile(PathOf(scratch.File("missing.pdf")), kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::TestFile(PathOf(scratch.Path()), kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::TestFile(GPathName("doc.pdf"), kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::TestFile(GPathName(), kFileFormatPDF));
    // Neither a pipe nor a device is read: either could keep detection waiting.
    ASSERT_EQ(::mkfifo(scratch.File("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(GFileFormat::TestFile(PathOf(scratch.File("pipe")), kFileFormatPDF));
    EXPECT_FALSE(GFileFormat::TestFile(PathOf("/dev/zero"), kFileFormatICCProfile));
    // A file that cannot be read.
    WriteText(scratch.File("locked.pdf"), "%PDF-1.4\n");
    ::chmod(scratch.File("locked.pdf").c_str(), 0);
    if (::geteuid() != 0) {
        EXPECT_FALSE(GFileFormat::TestFile(PathOf(scratch.File("locked.pdf")), kFileFormatPDF));
    }
}

}  // namespace
