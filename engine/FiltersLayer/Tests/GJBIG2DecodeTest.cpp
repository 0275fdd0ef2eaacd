#include "GJBIG2Decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CCITTFaxTestSupport.h"
#include "FilterTestSupport.h"
#include "GException.h"
#include "GJBIG2StreamInput.h"
#include "GMemoryInStream.h"
#include "OvTestSupport.h"

// Most JBIG2 data of these tests are written here, segment by segment, from
// bitmaps the tests know: the generic regions carry MMR data made by the
// engine's Group 4 coder (or by libtiff's, through tiffcp), the symbols and
// text regions are Huffman-coded with the standard tables. The JBIG2 images
// of the corpus come from other encoders and cover the arithmetic-coded
// regions, refinement, halftones and stripes; their dictionaries are also
// moved into globals. The jbig2dec tool decodes the same data for
// comparison: the filter must deliver its page, inverted.

namespace {

using faxtest::Bitmap;
using filtertest::Bytes;

const char* const kTool = "jbig2dec";

// ---------------------------------------------------------------------------
// Bitmaps

// The bitmap with `part` combined into it by OR at (x, y), clipped.
void Paste(Bitmap& page, const Bitmap& part, int32_t x, int32_t y) {
    for (int32_t py = 0; py < part.height; ++py)
        for (int32_t px = 0; px < part.width; ++px)
            if (part.Get(px, py) && x + px >= 0 && x + px < page.width && y + py >= 0 && y + py < page.height)
                page.Set(x + px, y + py, true);
}

// What the filter delivers for a page: every byte inverted, so black is 0
// and the bits past the last column are 1.
Bytes FilterBytes(const Bitmap& page) {
    Bytes out = page.bits;
    for (uint8_t& b : out) b = static_cast<uint8_t>(~b);
    return out;
}

// A bitmap from rows of '#' (black) and '.' (white).
Bitmap Picture(const std::vector<std::string>& rows) {
    Bitmap b = faxtest::Blank(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < b.height; ++y)
        for (int32_t x = 0; x < b.width; ++x) b.Set(x, y, rows[y][x] == '#');
    return b;
}

// ---------------------------------------------------------------------------
// Bits and segments

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}
void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Bits, most significant first.
class BitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1);
    }
    void Code(const char* bits) {
        for (; *bits; ++bits) Bit(*bits == '1');
    }
    void Align() {
        while (fBits) Bit(0);
    }
    void Bytes_(const Bytes& bytes) {
        Align();
        Append(fBytes, bytes);
    }
    Bytes Take() {
        Align();
        return fBytes;
    }

private:
    void Bit(bool b) {
        if (fBits == 0) fBytes.push_back(0);
        if (b) fBytes.back() = static_cast<uint8_t>(fBytes.back() | (0x80 >> fBits));
        fBits = (fBits + 1) % 8;
    }
    Bytes fBytes;
    int fBits = 0;
};

enum SegmentType : uint8_t {
    kSymbolDictionary = 0,
    kImmediateTextRegion = 6,
    kPatternDictionary = 16,
    kImmediateHalftoneRegion = 22,
    kImmediateGenericRegion = 38,
    kPageInformation = 48,
    kEndOfPage = 49,
    kEndOfFile = 51,
    kTables = 53,
};

struct Segment {
    uint32_t number;
    uint8_t type;
    uint32_t page;  // 0 for the globals
    Bytes data;
    std::vector<uint32_t> referred = {};
};

// Segment headers and data, as embedded data hold them.
Bytes Segments(const std::vector<Segment>& segments) {
    Bytes b;
    for (const Segment& s : segments) {
        Put32(b, s.number);
        b.push_back(s.type);  // one byte of page association
        b.push_back(static_cast<uint8_t>(s.referred.size() << 5));
        for (uint32_t r : s.referred) b.push_back(static_cast<uint8_t>(r));
        b.push_back(static_cast<uint8_t>(s.page));
        Put32(b, static_cast<uint32_t>(s.data.size()));
        Append(b, s.data);
    }
    return b;
}

// A stand-alone file: the file header (sequential, one page), the segments.
Bytes File(const std::vector<Segment>& segments) {
    Bytes b = {0x97, 0x4A, 0x42, 0x32, 0x0D, 0x0A, 0x1A, 0x0A, 0x01};
    Put32(b, 1);
    Append(b, Segments(segments));
    return b;
}

Bytes PageInformation(uint32_t width, uint32_t height, uint8_t flags = 0) {
    Bytes b;
    Put32(b, width);
    Put32(b, height);
    Put32(b, 0);
    Put32(b, 0);
    b.push_back(flags);
    Put16(b, 0);  // not striped
    return b;
}

Bytes RegionInformation(uint32_t width, uint32_t height, uint32_t x, uint32_t y) {
    Bytes b;
    Put32(b, width);
    Put32(b, height);
    Put32(b, x);
    Put32(b, y);
    b.push_back(0);  // combined by OR
    return b;
}

// The bitmap as MMR data made by the engine's Group 4 coder (1 for black,
// ended by EOFB).
Bytes MMR(const Bitmap& bitmap) {
    faxtest::Params p;
    p.k = -1;
    p.columns = bitmap.width;
    p.rows = bitmap.height;
    p.blackIs1 = true;
    p.endOfBlock = true;
    return faxtest::Encode(faxtest::Samples(bitmap, true, false), p);
}

// The bitmap as Group 4 data made by libtiff's coder (through tiffcp), all
// rows in one strip; empty, with a failure, when it cannot.
Bytes LibtiffMMR(const Bitmap& bitmap) {
    ovtest::ScratchDir dir;
    const std::string in = dir.File("in.tif"), out = dir.File("out.tif");
    filtertest::WriteFile(in,
                          faxtest::MakeBilevelTiff(bitmap.width, bitmap.height, faxtest::kTiffNone, 0, bitmap.bits));
    const int rc = filtertest::RunTool(
        {filtertest::kTiffcp, "-c", "g4", "-r", std::to_string(bitmap.height), in, out}, {"", dir.File("log"), true});
    EXPECT_EQ(rc, 0) << filtertest::ReadFile<std::string>(dir.File("log"));
    if (rc != 0) return {};
    const faxtest::TiffStrip strip = faxtest::ReadTiffStrip(filtertest::ReadFile(out));
    EXPECT_EQ(strip.compression, faxtest::kTiffGroup4);
    return strip.data;
}

using MMRCoder = Bytes (*)(const Bitmap&);

// A generic region holding `region` at (x, y), MMR-coded.
Bytes GenericMMRRegion(const Bitmap& region, uint32_t x, uint32_t y, MMRCoder coder = MMR) {
    Bytes b = RegionInformation(region.width, region.height, x, y);
    b.push_back(0x01);  // MMR
    Append(b, coder(region));
    return b;
}

// A pattern dictionary of square patterns, MMR-coded.
Bytes PatternDictionary(const std::vector<Bitmap>& patterns, MMRCoder coder = MMR) {
    const int32_t side = patterns[0].width;
    Bytes b = {0x01, static_cast<uint8_t>(side), static_cast<uint8_t>(side)};  // MMR, pattern size
    Put32(b, static_cast<uint32_t>(patterns.size() - 1));
    Bitmap collective = faxtest::Blank(side * static_cast<int32_t>(patterns.size()), side);
    for (size_t i = 0; i < patterns.size(); ++i) Paste(collective, patterns[i], side * static_cast<int32_t>(i), 0);
    Append(b, coder(collective));
    return b;
}

// An immediate halftone region: a grid of columns x rows cells `side`
// pixels apart (the grid vector (side, 0); 0 piles them all up), each cell
// showing the pattern its gray value (0 to 3) selects. The values are
// stored as two MMR-coded bit planes of their Gray code, the upper first.
Bytes HalftoneRegion(uint32_t width, uint32_t height, uint32_t x, uint32_t y, int32_t columns, int32_t rows,
                     const std::vector<uint8_t>& gray, int32_t side, MMRCoder coder = MMR) {
    Bytes b = RegionInformation(width, height, x, y);
    b.push_back(0x01);  // MMR, combined by OR
    Put32(b, static_cast<uint32_t>(columns));
    Put32(b, static_cast<uint32_t>(rows));
    Put32(b, 0);
    Put32(b, 0);
    Put16(b, static_cast<uint32_t>(side * 256));
    Put16(b, 0);
    for (int plane = 1; plane >= 0; --plane) {
        Bitmap bits = faxtest::Blank(columns, rows);
        for (int32_t i = 0; i < static_cast<int32_t>(gray.size()); ++i)
            bits.Set(i % columns, i / columns, ((gray[i] ^ (gray[i] >> 1)) >> plane) & 1);
        Append(b, coder(bits));
    }
    return b;
}

// ---------------------------------------------------------------------------
// Standard Huffman tables, for the few values the tests code

// Table B.1: 0 to 15, 16 to 271.
void PutB1(BitWriter& w, uint32_t v) {
    if (v < 16) {
        w.Code("0");
        w.Put(v, 4);
    } else {
        ASSERT_LT(v, 272u);
        w.Code("10");
        w.Put(v - 16, 8);
    }
}

// Table B.2: 0, 1, 2, 3 to 10, 11 to 74; OOB.
void PutB2(BitWriter& w, int32_t v) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 75);
    if (v == 0) w.Code("0");
    else if (v == 1) w.Code("10");
    else if (v == 2) w.Code("110");
    else if (v <= 10) w.Code("1110"), w.Put(v - 3, 3);
    else w.Code("11110"), w.Put(v - 11, 6);
}
void PutB2OOB(BitWriter& w) { w.Code("111111"); }

// Table B.4: 1, 2, 3, 4 to 11, 12 to 75.
void PutB4(BitWriter& w, int32_t v) {
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 76);
    if (v == 1) w.Code("0");
    else if (v == 2) w.Code("10");
    else if (v == 3) w.Code("110");
    else if (v <= 11) w.Code("1110"), w.Put(v - 4, 3);
    else w.Code("11110"), w.Put(v - 12, 6);
}

// Table B.6: 0 to 127, 128 to 255.
void PutB6(BitWriter& w, int32_t v) {
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 256);
    if (v < 128) w.Code("00"), w.Put(v, 7);
    else w.Code("010"), w.Put(v - 128, 7);
}

// Table B.8: 0 to 1; OOB.
void PutB8(BitWriter& w, int32_t v) {
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 1);
    w.Code("00");
    w.Put(v, 1);
}
void PutB8OOB(BitWriter& w) { w.Code("01"); }

// Table B.11: 1, 2 to 3.
void PutB11(BitWriter& w, int32_t v) {
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    if (v == 1) w.Code("0");
    else w.Code("10"), w.Put(v - 2, 1);
}

// ---------------------------------------------------------------------------
// Symbols and text

// A symbol dictionary exporting its symbols, Huffman-coded, each height
// class stored as one uncompressed collective bitmap. The symbols come in
// order of height, and within a height in order of width.
Bytes SymbolDictionary(const std::vector<Bitmap>& symbols) {
    Bytes b;
    Put16(b, 0x0001);  // Huffman, tables B.4, B.2, B.1, B.1
    Put32(b, static_cast<uint32_t>(symbols.size()));
    Put32(b, static_cast<uint32_t>(symbols.size()));
    BitWriter w;
    int32_t height = 0;
    for (size_t first = 0; first < symbols.size();) {
        size_t end = first;
        while (end < symbols.size() && symbols[end].height == symbols[first].height) ++end;
        PutB4(w, symbols[first].height - height);
        height = symbols[first].height;
        int32_t width = 0, total = 0;
        for (size_t i = first; i < end; ++i) {
            PutB2(w, symbols[i].width - width);
            width = symbols[i].width;
            total += width;
        }
        PutB2OOB(w);
        PutB1(w, 0);  // stored uncompressed
        Bitmap collective = faxtest::Blank(total, height);
        int32_t x = 0;
        for (size_t i = first; i < end; ++i) {
            Paste(collective, symbols[i], x, 0);
            x += symbols[i].width;
        }
        w.Bytes_(collective.bits);
        first = end;
    }
    PutB1(w, 0);  // none not exported,
    PutB1(w, static_cast<uint32_t>(symbols.size()));  // then all exported
    Append(b, w.Take());
    return b;
}

// A symbol placed with its top left corner at (s, t) of the region.
struct Instance {
    int32_t symbol, s, t;
};

// An immediate text region of the symbols of the referred dictionary (at
// most three), Huffman-coded with the tables B.6, B.8 and B.11, the symbols
// placed by their top left corners. Each strip starts one to three rows
// below the one before, the first at row 0 to 2; within a strip the symbols
// follow one another at most one column apart.
Bytes TextRegion(uint32_t width, uint32_t height, uint32_t x, uint32_t y, const std::vector<Bitmap>& symbols,
                 const std::vector<std::vector<Instance>>& strips) {
    Bytes b = RegionInformation(width, height, x, y);
    Put16(b, 0x0011);  // Huffman, reference corner top left
    Put16(b, 0x0000);  // tables B.6, B.8, B.11
    uint32_t instances = 0;
    for (const auto& strip : strips) instances += static_cast<uint32_t>(strip.size());
    Put32(b, instances);
    BitWriter w;
    // The symbol ID code lengths, run codes 1 and 2 (lengths 1 and 2) coded
    // as 0 and 1: codes 0, 10, 11 for the three symbols.
    const std::vector<std::vector<int>> lengths = {{}, {1}, {1, 1}, {1, 2, 2}};
    const std::vector<std::string> codes =
        symbols.size() == 3 ? std::vector<std::string>{"0", "10", "11"} : std::vector<std::string>{"0", "1"};
    for (int rc = 0; rc < 35; ++rc) w.Put(rc == 1 || rc == 2 ? 1 : 0, 4);
    for (int length : lengths.at(symbols.size())) w.Code(length == 1 ? "0" : "1");
    w.Align();
    PutB11(w, 1);  // strip T starts at -1
    int32_t stripT = -1, firstS = 0;
    for (const auto& strip : strips) {
        PutB11(w, strip[0].t - stripT);
        stripT = strip[0].t;
        int32_t curS = 0;
        for (size_t i = 0; i < strip.size(); ++i) {
            const Instance& in = strip[i];
            EXPECT_EQ(in.t, stripT);
            if (i == 0) {
                PutB6(w, in.s - firstS);
                firstS = in.s;
            } else {
                PutB8(w, in.s - curS);
            }
            w.Code(codes.at(in.symbol).c_str());
            curS = in.s + symbols[in.symbol].width - 1;
        }
        PutB8OOB(w);
    }
    Append(b, w.Take());
    return b;
}

// The region that TextRegion describes, as a bitmap.
Bitmap TextBitmap(int32_t width, int32_t height, const std::vector<Bitmap>& symbols,
                  const std::vector<std::vector<Instance>>& strips) {
    Bitmap region = faxtest::Blank(width, height);
    for (const auto& strip : strips)
        for (const Instance& in : strip) Paste(region, symbols[in.symbol], in.s, in.t);
    return region;
}

// ---------------------------------------------------------------------------
// Decoding

// The filter's bytes for the data (and globals), read `max` at a time.
Bytes JBIG2Decode(const Bytes& data, const Bytes* globals = nullptr, int32_t max = 1000) {
    std::unique_ptr<GMemoryInStream> globalsStream(globals ? filtertest::MemorySource(*globals) : nullptr);
    GJBIG2Decode filter(filtertest::MemorySource(data), globalsStream.get());
    return filtertest::ReadToEnd(filter, max, filtertest::ReadCheck::kContractAndFinalEnd, 64u << 20);
}

// The rows of a binary PBM file, the bits past the last column cleared.
bool ReadPBM(const Bytes& file, Bitmap& out) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < file.size()) {
            if (file[i] == '#') {
                while (i < file.size() && file[i] != '\n') ++i;
            } else if (isspace(file[i])) {
                ++i;
            } else {
                break;
            }
        }
    };
    auto number = [&](int32_t& n) {
        skipSpace();
        if (i >= file.size() || !isdigit(file[i])) return false;
        n = 0;
        while (i < file.size() && isdigit(file[i])) n = n * 10 + (file[i++] - '0');
        return true;
    };
    if (file.size() < 2 || file[0] != 'P' || file[1] != '4') return false;
    i = 2;
    int32_t width = 0, height = 0;
    if (!number(width) || !number(height)) return false;
    ++i;  // the single white space before the rows
    out = faxtest::Blank(width, height);
    if (file.size() - i < out.bits.size()) return false;
    out.bits.assign(file.begin() + static_cast<std::ptrdiff_t>(i),
                    file.begin() + static_cast<std::ptrdiff_t>(i + out.bits.size()));
    out.bits = faxtest::Samples(out, true, false);
    return true;
}

// How the jbig2dec tool takes its files.
enum class ToolInput {
    kFile,                // a stand-alone file
    kEmbedded,            // embedded data without globals
    kGlobalsAndEmbedded,  // two files: the globals, then the embedded data
};

// The page that the jbig2dec tool decodes from the files, or none when it
// makes none (with its messages in log).
std::optional<Bitmap> ToolPage(const std::vector<std::string>& files, ToolInput input, std::string* log = nullptr) {
    ovtest::ScratchDir dir;
    std::vector<std::string> args = {kTool, "-q", "-t", "pbm", "-o", dir.File("out.pbm")};
    if (input == ToolInput::kEmbedded) args.push_back("-e");
    args.insert(args.end(), files.begin(), files.end());
    const int rc = filtertest::RunTool(args, {"", dir.File("log"), true});
    if (log) *log = "exit " + std::to_string(rc) + ": " + filtertest::ReadFile<std::string>(dir.File("log"));
    Bitmap page;
    if (!ReadPBM(filtertest::ReadFile(dir.File("out.pbm")), page)) return std::nullopt;
    return page;
}

// The page that the jbig2dec tool decodes from the files; false (with a
// failure) when it makes none.
bool ToolDecode(const std::vector<std::string>& files, Bitmap& page, ToolInput input = ToolInput::kFile) {
    std::string log;
    const std::optional<Bitmap> decoded = ToolPage(files, input, &log);
    EXPECT_TRUE(decoded.has_value()) << "no page from the tool: " << log;
    if (decoded) page = *decoded;
    return decoded.has_value();
}

// Whether the filter's bytes are the expected ones; tells where they differ
// first rather than printing whole pages.
::testing::AssertionResult SamePage(const Bytes& ours, const Bytes& expected) {
    if (ours == expected) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < ours.size() && i < expected.size() && ours[i] == expected[i]) ++i;
    return ::testing::AssertionFailure() << ours.size() << " bytes, expected " << expected.size()
                                         << "; first difference at byte " << i;
}

// ---------------------------------------------------------------------------
// The JBIG2 images of the corpus

// An image: the file and the object number of its stream.
struct CorpusImage {
    std::string file;
    int32_t object;
};

std::vector<CorpusImage> CorpusImages() {
    std::vector<CorpusImage> images;
    for (const char* name :
         {"composite-or-xor-replace-halftone", "composite-or-xor-replace-text", "customat",
          "halftone-skip-grid-template1", "halftone-skip-grid-template2", "halftone-skip-grid", "halftone-template1",
          "refine-customat", "refine-lossless", "refine-refine", "refine", "stripe-initially-unknown-height",
          "stripe-last-implicit", "stripe-single-no-end-of-stripe", "stripe-single", "symbol-negative-sbdsoffset",
          "symbol-refine", "symbol-symbolrefineone", "symbol-symhuff-texthuff", "symbol-symhuffB5B3-texthuffB7B9B12",
          "symbol-symhuffrefineseveral", "symbol-textbottomlefttranspose", "symbol-textbottomright",
          "symbol-texthuffrefine", "symbol-texthuffrefinecustomposdims", "symbol-textrefine-customat",
          "symbol-texttoprighttranspose", "template1-customat", "template2", "template3-tpgdon",
          "trailing-7fff-stripped-harder"})
        images.push_back({std::string("bitmap-") + name + ".pdf", 5});
    // Scanned sheets of 2480 x 3506 pixels.
    for (const int32_t object : {103, 172, 209, 263, 298, 323, 394, 611}) images.push_back({"issue12963.pdf", object});
    images.push_back({"issue17871_bottom_right.pdf", 5});
    images.push_back({"issue17871_top_right.pdf", 5});
    // A stand-alone file, file header and all, in place of embedded data.
    images.push_back({"jbig2_file_header.pdf", 4});
    return images;
}

// Why the corpus images cannot be read here; empty when they can.
std::string CorpusMissing() {
    if (ovtest::CorpusDir().empty()) return "the corpus of PDF files is not on this machine";
    if (!filtertest::HaveTool("qpdf")) return "qpdf not found (package qpdf)";
    return std::string();
}

// The data of an image's stream as they stand in the file (qpdf extracts
// them); empty, with a failure, when they cannot be had.
Bytes CorpusStream(const CorpusImage& image) {
    ovtest::ScratchDir dir;
    const int rc = filtertest::RunTool({"qpdf", "--show-object=" + std::to_string(image.object), "--raw-stream-data",
                                        ovtest::CorpusDir() + "/" + image.file},
                                       {"", dir.File("data")});
    EXPECT_EQ(rc, 0) << "qpdf cannot extract object " << image.object << " of " << image.file;
    const Bytes data = rc == 0 ? filtertest::ReadFile(dir.File("data")) : Bytes();
    EXPECT_FALSE(data.empty()) << "no data in object " << image.object << " of " << image.file;
    return data;
}

uint32_t Get32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// A segment of embedded data: its type, where it begins and ends, and where
// its page association lies.
struct SegmentSpan {
    uint8_t type;
    size_t begin, end, page, pageSize;
};

// The segments of embedded data; false when their headers cannot be
// followed to the end of the data.
bool SegmentSpans(const Bytes& data, std::vector<SegmentSpan>& spans) {
    spans.clear();
    size_t at = 0;
    while (at < data.size()) {
        SegmentSpan s{};
        s.begin = at;
        if (data.size() - at < 6) return false;
        const uint32_t number = Get32(data, at);
        const uint8_t flags = data[at + 4];
        s.type = flags & 63;
        at += 5;
        size_t referred = data[at] >> 5;
        if (referred == 7) {
            if (data.size() - at < 4) return false;
            referred = Get32(data, at) & 0x1FFFFFFF;
            at += 4 + (referred + 8) / 8;
        } else {
            at += 1;
        }
        at += referred * (number <= 256 ? 1 : (number <= 65536 ? 2 : 4));
        s.page = at;
        s.pageSize = (flags & 0x40) ? 4 : 1;
        at += s.pageSize;
        if (at > data.size() || data.size() - at < 4) return false;
        const uint32_t length = Get32(data, at);
        at += 4;
        if (length > data.size() - at) return false;
        at += length;
        s.end = at;
        spans.push_back(s);
    }
    return true;
}

// Embedded data split in two: the symbol and pattern dictionaries and the
// tables (segment types 0, 16 and 53) move to globals, with page association
// 0; the other segments stay. False when there is nothing to move.
bool MoveDictionariesToGlobals(const Bytes& data, Bytes& globals, Bytes& page) {
    globals.clear();
    page.clear();
    std::vector<SegmentSpan> spans;
    if (!SegmentSpans(data, spans)) return false;
    for (const SegmentSpan& s : spans) {
        Bytes segment(data.begin() + static_cast<std::ptrdiff_t>(s.begin),
                      data.begin() + static_cast<std::ptrdiff_t>(s.end));
        if (s.type == kSymbolDictionary || s.type == kPatternDictionary || s.type == kTables) {
            std::fill_n(segment.begin() + static_cast<std::ptrdiff_t>(s.page - s.begin), s.pageSize, 0);
            Append(globals, segment);
        } else {
            Append(page, segment);
        }
    }
    return !globals.empty();
}

// ---------------------------------------------------------------------------
// Test data

// Three glyph-like symbols, two 5 rows high and one 7 rows high.
std::vector<Bitmap> Glyphs() {
    return {Picture({"####", "#..#", "####", "#..#", "#..#"}),
            Picture({".####.", "#.....", ".####.", ".....#", "#####."}),
            Picture({"###", "#.#", "#.#", "###", "..#", "..#", "###"})};
}

// Lines of glyphs: strips one to three rows apart (so some overlap) and runs
// of symbols side by side or one column apart.
std::vector<std::vector<Instance>> GlyphLines() {
    return {{{0, 2, 1}, {1, 6, 1}, {2, 12, 1}, {0, 14, 1}},
            {{2, 3, 4}, {2, 6, 4}},
            {{1, 30, 6}, {0, 36, 6}, {1, 40, 6}, {2, 46, 6}, {2, 48, 6}},
            {{0, 100, 9}},
            {{1, 101, 11}, {0, 107, 11}}};
}

// Four 4 x 4 patterns of growing darkness, shown by a 30 x 10 grid of
// cells in a halftone region, the dictionary in the globals.
std::vector<Bitmap> Screens() {
    return {Picture({"....", "....", "....", "...."}), Picture({"....", ".#..", "....", "...#"}),
            Picture({"#..#", ".##.", ".##.", "#..#"}), Picture({"####", "####", "###.", "####"})};
}
const int32_t kHalftonePageWidth = 130, kHalftonePageHeight = 50, kCells = 30, kCellRows = 10;

std::vector<uint8_t> GrayValues() {
    std::vector<uint8_t> gray;
    for (int32_t row = 0; row < kCellRows; ++row)
        for (int32_t column = 0; column < kCells; ++column) gray.push_back(static_cast<uint8_t>((row + column / 3) % 4));
    return gray;
}

Bytes HalftoneGlobals() { return Segments({{1, kPatternDictionary, 0, PatternDictionary(Screens())}}); }

std::vector<Segment> HalftonePageSegments() {
    return {{2, kPageInformation, 1, PageInformation(kHalftonePageWidth, kHalftonePageHeight)},
            {3, kImmediateHalftoneRegion, 1, HalftoneRegion(120, 40, 6, 5, kCells, kCellRows, GrayValues(), 4), {1}}};
}

Bitmap HalftonePage() {
    Bitmap page = faxtest::Blank(kHalftonePageWidth, kHalftonePageHeight);
    const std::vector<uint8_t> gray = GrayValues();
    for (int32_t i = 0; i < kCells * kCellRows; ++i) Paste(page, Screens()[gray[i]], 6 + 4 * (i % kCells), 5 + 4 * (i / kCells));
    return page;
}

struct GenericCase {
    const char* name;
    int32_t pageWidth, pageHeight;
    Bitmap region;
    int32_t x, y;
    bool endOfPage;
};

std::vector<GenericCase> GenericCases() {
    return {
        {"whole page", 333, 40, faxtest::Shapes(333, 40, 11), 0, 0, false},
        {"region inside a larger page", 200, 90, faxtest::Shapes(150, 50, 12), 17, 23, false},
        {"with end of page", 64, 64, faxtest::Noise(64, 64, 13), 0, 0, true},
        {"region past the page edge", 50, 20, faxtest::Shapes(40, 30, 14), 20, 5, true},
        {"one pixel", 1, 1, Picture({"#"}), 0, 0, false},
        {"wide runs", 2600, 6, faxtest::RunLengths(2600, 15), 0, 0, false},
    };
}

std::vector<Segment> GenericSegments(const GenericCase& c) {
    std::vector<Segment> s = {{0, kPageInformation, 1, PageInformation(c.pageWidth, c.pageHeight)},
                              {1, kImmediateGenericRegion, 1, GenericMMRRegion(c.region, c.x, c.y)}};
    if (c.endOfPage) s.push_back({2, kEndOfPage, 1, {}});
    return s;
}

Bitmap GenericPage(const GenericCase& c) {
    Bitmap page = faxtest::Blank(c.pageWidth, c.pageHeight);
    Paste(page, c.region, c.x, c.y);
    return page;
}

// A page of glyph lines in a text region, the dictionary in the globals.
const int32_t kTextPageWidth = 130, kTextPageHeight = 30;

Bytes TextGlobals() { return Segments({{1, kSymbolDictionary, 0, SymbolDictionary(Glyphs())}}); }

std::vector<Segment> TextPageSegments() {
    return {{2, kPageInformation, 1, PageInformation(kTextPageWidth, kTextPageHeight)},
            {3, kImmediateTextRegion, 1, TextRegion(120, 20, 5, 3, Glyphs(), GlyphLines()), {1}}};
}

Bitmap TextPage() {
    Bitmap page = faxtest::Blank(kTextPageWidth, kTextPageHeight);
    Paste(page, TextBitmap(120, 20, Glyphs(), GlyphLines()), 5, 3);
    return page;
}

// ---------------------------------------------------------------------------
// Pages

TEST(GJBIG2DecodeTest, GenericMMRRegionsDecodeToTheirBitmap) {
    for (const GenericCase& c : GenericCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(JBIG2Decode(Segments(GenericSegments(c))), FilterBytes(GenericPage(c)));
    }
}

TEST(GJBIG2DecodeTest, TenByThreePageReadsAsTwoInvertedBytesPerRow) {
    const Bitmap region = Picture({"#.........", ".#######.#", "##########"});
    const Bytes data = Segments({{0, kPageInformation, 1, PageInformation(10, 3)},
                                 {1, kImmediateGenericRegion, 1, GenericMMRRegion(region, 0, 0)}});
    // Black pixels are 0 bits, white ones 1 bits; the 6 bits past the last
    // column are 1.
    EXPECT_EQ(JBIG2Decode(data), Bytes({0x7F, 0xFF, 0x80, 0xBF, 0x00, 0x3F}));
}

TEST(GJBIG2DecodeTest, TextRegionUsesTheSymbolsOfTheGlobals) {
    const Bytes globals = TextGlobals();
    EXPECT_EQ(JBIG2Decode(Segments(TextPageSegments()), &globals), FilterBytes(TextPage()));
}

TEST(GJBIG2DecodeTest, HalftoneRegionUsesThePatternsOfTheGlobals) {
    const Bytes globals = HalftoneGlobals();
    EXPECT_EQ(JBIG2Decode(Segments(HalftonePageSegments()), &globals), FilterBytes(HalftonePage()));
}

TEST(GJBIG2DecodeTest, TextRegionWithTheDictionaryInTheData) {
    std::vector<Segment> segments = {{1, kSymbolDictionary, 1, SymbolDictionary(Glyphs())}};
    for (const Segment& s : TextPageSegments()) segments.push_back(s);
    EXPECT_EQ(JBIG2Decode(Segments(segments)), FilterBytes(TextPage()));
}

// ---------------------------------------------------------------------------
// The jbig2dec tool decodes the same data to the same page

TEST(GJBIG2DecodeTest, ToolDecodesTheSamePages) {
    if (!filtertest::HaveTool(kTool)) GTEST_SKIP() << "jbig2dec not found (package jbig2dec)";
    ovtest::ScratchDir dir;
    for (const GenericCase& c : GenericCases()) {
        SCOPED_TRACE(c.name);
        std::vector<Segment> segments = GenericSegments(c);
        const Bytes embedded = Segments(segments);
        if (!c.endOfPage) segments.push_back({2, kEndOfPage, 1, {}});
        segments.push_back({3, kEndOfFile, 0, {}});
        filtertest::WriteFile(dir.File("page.jb2"), File(segments));
        Bitmap tool;
        if (!ToolDecode({dir.File("page.jb2")}, tool)) continue;
        EXPECT_EQ(tool.width, c.pageWidth);
        EXPECT_EQ(tool.height, c.pageHeight);
        EXPECT_EQ(JBIG2Decode(embedded), FilterBytes(tool));
    }
}

TEST(GJBIG2DecodeTest, ToolDecodesTheSamePagesWithGlobals) {
    if (!filtertest::HaveTool(kTool)) GTEST_SKIP() << "jbig2dec not found (package jbig2dec)";
    ovtest::ScratchDir dir;
    struct Case {
        const char* name;
        Segment dictionary;
        std::vector<Segment> page;
    };
    const Case cases[] = {
        {"text", {1, kSymbolDictionary, 0, SymbolDictionary(Glyphs())}, TextPageSegments()},
        {"halftone", {1, kPatternDictionary, 0, PatternDictionary(Screens())}, HalftonePageSegments()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes globals = Segments({c.dictionary});
        const Bytes embedded = Segments(c.page);
        const Bytes ours = JBIG2Decode(embedded, &globals);

        // Embedded data with their globals, as a PDF stream holds them.
        filtertest::WriteFile(dir.File("globals.jb2"), globals);
        filtertest::WriteFile(dir.File("embedded.jb2"), embedded);
        Bitmap tool;
        if (ToolDecode({dir.File("globals.jb2"), dir.File("embedded.jb2")}, tool)) {
            EXPECT_EQ(ours, FilterBytes(tool));
        }

        // The same segments in a stand-alone file.
        std::vector<Segment> segments = {c.dictionary};
        segments.insert(segments.end(), c.page.begin(), c.page.end());
        segments.push_back({4, kEndOfPage, 1, {}});
        segments.push_back({5, kEndOfFile, 0, {}});
        filtertest::WriteFile(dir.File("file.jb2"), File(segments));
        if (ToolDecode({dir.File("file.jb2")}, tool)) {
            EXPECT_EQ(ours, FilterBytes(tool));
        }
    }
}

TEST(GJBIG2DecodeTest, GroupFourStripsOfLibtiffDecodeAsTheToolDecodesThem) {
    if (!filtertest::HaveTool(kTool)) GTEST_SKIP() << "jbig2dec not found (package jbig2dec)";
    if (!filtertest::HaveTool(filtertest::kTiffcp)) GTEST_SKIP() << "tiffcp not found (package libtiff-tools)";
    ovtest::ScratchDir dir;
    Bitmap tool;
    for (const GenericCase& c : GenericCases()) {
        SCOPED_TRACE(c.name);
        const Bytes data =
            Segments({{0, kPageInformation, 1, PageInformation(c.pageWidth, c.pageHeight)},
                      {1, kImmediateGenericRegion, 1, GenericMMRRegion(c.region, c.x, c.y, LibtiffMMR)}});
        const Bytes ours = JBIG2Decode(data);
        EXPECT_TRUE(SamePage(ours, FilterBytes(GenericPage(c))));
        filtertest::WriteFile(dir.File("embedded.jb2"), data);
        if (ToolDecode({dir.File("embedded.jb2")}, tool, ToolInput::kEmbedded)) {
            EXPECT_TRUE(SamePage(ours, FilterBytes(tool)));
        }
    }

    // With globals: a pattern dictionary there, used by a halftone region of
    // the page; a generic region below it.
    SCOPED_TRACE("with globals");
    const Bitmap mark = faxtest::Shapes(40, 12, 31);
    const Bytes globals = Segments({{1, kPatternDictionary, 0, PatternDictionary(Screens(), LibtiffMMR)}});
    const Bytes embedded = Segments(
        {{2, kPageInformation, 1, PageInformation(kHalftonePageWidth, kHalftonePageHeight + 20)},
         {3, kImmediateHalftoneRegion, 1,
          HalftoneRegion(120, 40, 6, 5, kCells, kCellRows, GrayValues(), 4, LibtiffMMR), {1}},
         {4, kImmediateGenericRegion, 1, GenericMMRRegion(mark, 80, kHalftonePageHeight + 5, LibtiffMMR)}});
    Bitmap page = faxtest::Blank(kHalftonePageWidth, kHalftonePageHeight + 20);
    Paste(page, HalftonePage(), 0, 0);
    Paste(page, mark, 80, kHalftonePageHeight + 5);
    const Bytes ours = JBIG2Decode(embedded, &globals);
    EXPECT_TRUE(SamePage(ours, FilterBytes(page)));
    filtertest::WriteFile(dir.File("globals.jb2"), globals);
    filtertest::WriteFile(dir.File("embedded.jb2"), embedded);
    if (ToolDecode({dir.File("globals.jb2"), dir.File("embedded.jb2")}, tool, ToolInput::kGlobalsAndEmbedded)) {
        EXPECT_TRUE(SamePage(ours, FilterBytes(tool)));
    }
}

TEST(GJBIG2DecodeTest, CorpusImagesDecodeAsTheToolDecodesThem) {
    const std::string missing = CorpusMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    if (!filtertest::HaveTool(kTool)) GTEST_SKIP() << "jbig2dec not found (package jbig2dec)";
    ovtest::ScratchDir dir;
    const std::vector<CorpusImage> images = CorpusImages();
    size_t pages = 0, split = 0;
    for (const CorpusImage& image : images) {
        SCOPED_TRACE(image.file + " object " + std::to_string(image.object));
        const Bytes data = CorpusStream(image);
        filtertest::WriteFile(dir.File("embedded.jb2"), data);
        std::string log;
        const std::optional<Bitmap> tool = ToolPage({dir.File("embedded.jb2")}, ToolInput::kEmbedded, &log);
        const Bytes ours = JBIG2Decode(data);
        if (!tool) {
            EXPECT_TRUE(ours.empty()) << "the tool decodes no page (" << log << "), the filter " << ours.size()
                                      << " bytes";
            continue;
        }
        ++pages;
        EXPECT_TRUE(SamePage(ours, FilterBytes(*tool)));

        // The same with the dictionaries in the globals.
        Bytes globals, page;
        if (!MoveDictionariesToGlobals(data, globals, page)) continue;
        SCOPED_TRACE("dictionaries in the globals");
        ++split;
        const Bytes withGlobals = JBIG2Decode(page, &globals);
        EXPECT_TRUE(SamePage(withGlobals, ours));
        filtertest::WriteFile(dir.File("globals.jb2"), globals);
        filtertest::WriteFile(dir.File("embedded.jb2"), page);
        Bitmap toolWithGlobals;
        if (ToolDecode({dir.File("globals.jb2"), dir.File("embedded.jb2")}, toolWithGlobals,
                       ToolInput::kGlobalsAndEmbedded)) {
            EXPECT_TRUE(SamePage(withGlobals, FilterBytes(toolWithGlobals)));
        }
    }
    // Only the stream that holds a whole file, header and all, is no
    // embedded data: neither the tool nor the filter finds a page in it.
    EXPECT_EQ(pages, images.size() - 1);
    // The symbol, halftone and table images have dictionaries to move.
    EXPECT_EQ(split, 20u);
}

// ---------------------------------------------------------------------------
// Reading, rewinding, cloning

TEST(GJBIG2DecodeTest, ReadGivesWhatIsLeftThenTheEnd) {
    const Bitmap region = Picture({"#.........", ".#######.#", "##########"});
    const GBuffer data = filtertest::ToBuffer(Segments({{0, kPageInformation, 1, PageInformation(10, 3)},
                                                        {1, kImmediateGenericRegion, 1, GenericMMRRegion(region, 0, 0)}}));
    GMemoryInStream source(data);
    GJBIG2Decode filter(source);  // borrowed
    GBuffer out;
    EXPECT_EQ(filter.Read(out, 0), 0);
    EXPECT_EQ(filter.Read(out, 4), 4);
    EXPECT_EQ(filtertest::ToBytes(out), Bytes({0x7F, 0xFF, 0x80, 0xBF}));
    EXPECT_EQ(filter.Read(out, 100), 2);
    EXPECT_EQ(filtertest::ToBytes(out), Bytes({0x00, 0x3F}));
    EXPECT_EQ(filter.Read(out, 100), -1);
    EXPECT_EQ(out.Length(), 0);
    EXPECT_EQ(filter.Read(out, 100), -1);
    EXPECT_EQ(filter.Clone(), nullptr);
}

TEST(GJBIG2DecodeTest, RewindDecodesThePageAgainWithoutTheGlobalsStream) {
    auto globals = std::unique_ptr<GMemoryInStream>(filtertest::MemorySource(TextGlobals()));
    GJBIG2Decode filter(filtertest::MemorySource(Segments(TextPageSegments())), globals.get());
    // The globals are read when the filter is made.
    globals.reset();
    const Bytes expected = FilterBytes(TextPage());
    GBuffer out;
    ASSERT_EQ(filter.Read(out, 100), 100);
    filter.Rewind();
    EXPECT_EQ(filtertest::ReadToEnd(filter, 77, filtertest::ReadCheck::kContractAndFinalEnd), expected);
    filter.Rewind();
    EXPECT_EQ(filtertest::ReadToEnd(filter, 4096, filtertest::ReadCheck::kContractAndFinalEnd), expected);
}

TEST(GJBIG2DecodeTest, SourceInSmallPiecesAndBytesOneByOne) {
    const GenericCase c = GenericCases()[1];
    const Bytes data = Segments(GenericSegments(c));
    GJBIG2Decode filter(new filtertest::TricklingStream(data, 7));
    EXPECT_EQ(filtertest::ReadToEnd(filter, 1, filtertest::ReadCheck::kContractAndFinalEnd),
              FilterBytes(GenericPage(c)));
}

// ---------------------------------------------------------------------------
// Malformed and hostile data

TEST(GJBIG2DecodeTest, DataWithoutAPageReadAsEmpty) {
    const Bytes cases[] = {
        {},
        {0x00, 0x00},
        Segments({{0, kEndOfPage, 1, {}}}),
        Segments({{0, kImmediateGenericRegion, 1, GenericMMRRegion(Picture({"#"}), 0, 0)}}),
        Bytes(100, 0xFF),
    };
    for (const Bytes& data : cases) {
        GJBIG2Decode filter(filtertest::MemorySource(data));
        GBuffer out;
        EXPECT_EQ(filter.Read(out, 10), -1);
    }
}

TEST(GJBIG2DecodeTest, TextRegionWithoutItsDictionaryLeavesTheBlankPage) {
    EXPECT_EQ(JBIG2Decode(Segments(TextPageSegments())),
              FilterBytes(faxtest::Blank(kTextPageWidth, kTextPageHeight)));
}

TEST(GJBIG2DecodeTest, PagesBeyondTheMemoryCapAreRefused) {
    struct Size {
        uint32_t width, height;
    };
    for (const Size size : {Size{100000, 100000}, Size{0xFFFFFFFF, 1}, Size{1u << 20, 1u << 13}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bytes data = Segments({{0, kPageInformation, 1, PageInformation(size.width, size.height)}});
        EXPECT_EQ(filtertest::RaisedID([&] { GJBIG2Decode filter(filtertest::MemorySource(data)); }), 2452);
    }
    // Sizes whose bitmap cannot even be counted are refused or yield no page.
    const Bytes data = Segments({{0, kPageInformation, 1, PageInformation(0xFFFFFFFF, 0xFFFFFFFF)}});
    size_t n = 0;
    const int32_t id = filtertest::RaisedID([&] { n = JBIG2Decode(data).size(); });
    EXPECT_TRUE(id == 2452 || (id == 0 && n == 0)) << id << " " << n;
}

TEST(GJBIG2DecodeTest, SegmentsAnnouncingMoreThanTheirDataHoldAreLeftOut) {
    // A text region announcing far more instances than its data place, and
    // a dictionary far more symbols than it holds or has: the page is
    // composed without them (here: blank), at once.
    const Bytes blank = FilterBytes(faxtest::Blank(kTextPageWidth, kTextPageHeight));
    const Bytes globals = TextGlobals();
    for (const uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 1u << 20}) {
        SCOPED_TRACE(count);
        std::vector<Segment> text = TextPageSegments();
        for (int i = 0; i < 4; ++i) text[1].data[21 + i] = static_cast<uint8_t>(count >> (24 - 8 * i));
        EXPECT_EQ(JBIG2Decode(Segments(text), &globals), blank);

        Bytes dictionary = SymbolDictionary(Glyphs());
        for (int i = 0; i < 4; ++i) dictionary[2 + i] = dictionary[6 + i] = static_cast<uint8_t>(count >> (24 - 8 * i));
        const Bytes hostileGlobals = Segments({{1, kSymbolDictionary, 0, dictionary}});
        EXPECT_EQ(JBIG2Decode(Segments(TextPageSegments()), &hostileGlobals), blank);
    }
    // A dictionary exporting more symbols than it has (three, and none of
    // other dictionaries), by one or by millions.
    for (const uint32_t exported : {4u, 1u << 24, 0xFFFFFFFFu}) {
        SCOPED_TRACE(exported);
        Bytes dictionary = SymbolDictionary(Glyphs());
        for (int i = 0; i < 4; ++i) dictionary[2 + i] = static_cast<uint8_t>(exported >> (24 - 8 * i));
        const Bytes hostileGlobals = Segments({{1, kSymbolDictionary, 0, dictionary}});
        EXPECT_EQ(JBIG2Decode(Segments(TextPageSegments()), &hostileGlobals), blank);
    }
    // What follows a left-out segment is still decoded.
    const Bitmap mark = Picture({"##", "##"});
    std::vector<Segment> text = TextPageSegments();
    for (int i = 0; i < 4; ++i) text[1].data[21 + i] = 0xFF;
    text.push_back({4, kImmediateGenericRegion, 1, GenericMMRRegion(mark, 0, 0)});
    Bitmap page = faxtest::Blank(kTextPageWidth, kTextPageHeight);
    Paste(page, mark, 0, 0);
    EXPECT_EQ(JBIG2Decode(Segments(text), &globals), FilterBytes(page));
}

TEST(GJBIG2DecodeTest, DictionariesThatKeepTheLibraryLoopingAreRefused) {
    // Arithmetic coding, 196,612 new symbols announced in 225 bytes (within
    // what the counts allow), and data on which every height class ends
    // without a symbol: the library counts the heights up to the 32-bit limit,
    // hundreds of millions of steps. The work budget refuses it, as the page
    // data or as the globals.
    const char* const kHex =
        "000003fffdff02fefefe000000040003000425d4edb986e01c227d8e19daa6c651c710188161368a7f386bfad48f6b1a"
        "d8f373efd4718e5250429fa525c96c506f6ac2a348eb614a3603dc2cba8ba19a5088d5cc65399d26a3ea81b21d74177e"
        "1520b53f36a272e0e1bfb8594103d7c307a3b4389f5e3c4e1e778af812eedce347c67d63f9e993ee94377666dd7a1291"
        "308b1dceaf835843eb154a7ba2de6352924567bb6bb8862d747c36954c42d838314c0de4a902d7c1febfbfb8f3fd5396"
        "7d098012e6b65b43cb68d2dcbe3d54d8b44fdcf757980cf281f4c7e97d6589d2da6c09f49e22d42939b27bcb7b4cdff2"
        "cc30dd8eebdfffac";
    Bytes body;
    for (const char* p = kHex; p[0] && p[1]; p += 2) {
        body.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    }
    const Bytes dictionary = Segments({{1, kSymbolDictionary, 0, body}});
    const Bytes page = Segments({{2, kPageInformation, 1, PageInformation(64, 64)}});
    EXPECT_EQ(filtertest::RaisedID([&] { JBIG2Decode(dictionary); }), 2452);
    EXPECT_EQ(filtertest::RaisedID([&] { JBIG2Decode(page, &dictionary); }), 2452);
}

TEST(GJBIG2DecodeTest, SymbolBitmapsBeyondTheDecodingBudgetAreRefusedBeforeTheyAreDecoded) {
    // One arithmetic-coded symbol in some thirty bytes: its height and width,
    // then nothing, of which the library decodes every pixel. The largest
    // took seconds; the small one is decoded (onto no page: the page is
    // blank), the others are refused at once, as the page data or as the
    // globals.
    struct Case {
        const char* what;
        const char* hex;  // adaptive pixels, symbol counts, coded data
        bool refused;
    };
    const std::vector<Case> cases = {
        {"30000 x 30000", "03fffdff02fefefe" "0000000100000001" "055f3a42053da7483fffac", true},
        {"16000 x 16000, first pixel moved", "05fffdff02fefefe" "0000000100000001" "055f469c212b51a6ff7fffac", true},
        {"1000 x 1000, first pixel moved", "05fffdff02fefefe" "0000000100000001" "09e23ce40fffac", false},
    };
    const Bytes page = Segments({{2, kPageInformation, 1, PageInformation(64, 64)}});
    const Bytes blank = FilterBytes(faxtest::Blank(64, 64));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes body = {0, 0};  // flags: arithmetic coding, template 0
        for (const char* p = c.hex; p[0] && p[1]; p += 2) {
            body.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
        }
        const Bytes dictionary = Segments({{1, kSymbolDictionary, 0, body}});
        Bytes data = dictionary;
        Append(data, page);
        if (c.refused) {
            EXPECT_EQ(filtertest::RaisedID([&] { JBIG2Decode(data); }), 2452);
            EXPECT_EQ(filtertest::RaisedID([&] { JBIG2Decode(page, &dictionary); }), 2452);
        } else {
            EXPECT_EQ(JBIG2Decode(data), blank);
            EXPECT_EQ(JBIG2Decode(page, &dictionary), blank);
        }
    }
}

TEST(GJBIG2DecodeTest, HalftoneGridsPilingUpTheirPatternsAreLeftOut) {
    // 4000 x 4000 cells of 64 x 64 patterns, all at one place: hours of
    // work for a few hundred bytes. A few cells at one place are decoded.
    const std::vector<Bitmap> patterns = {faxtest::Blank(64, 64), faxtest::Shapes(64, 64, 21),
                                          faxtest::Shapes(64, 64, 22), faxtest::Shapes(64, 64, 23)};
    const Bytes globals = Segments({{1, kPatternDictionary, 0, PatternDictionary(patterns)}});
    const Bitmap mark = Picture({"##", "##"});
    for (const int32_t cells : {4000, 2}) {
        SCOPED_TRACE(cells);
        std::vector<uint8_t> gray(static_cast<size_t>(cells) * cells, 2);
        gray[0] = 1;
        const std::vector<Segment> segments = {
            {2, kPageInformation, 1, PageInformation(100, 100)},
            {3, kImmediateHalftoneRegion, 1, HalftoneRegion(64, 64, 0, 0, cells, cells, gray, 0), {1}},
            {4, kImmediateGenericRegion, 1, GenericMMRRegion(mark, 98, 98)}};
        Bitmap page = faxtest::Blank(100, 100);
        if (cells == 2) {
            Paste(page, patterns[1], 0, 0);
            Paste(page, patterns[2], 0, 0);
        }
        Paste(page, mark, 98, 98);
        EXPECT_EQ(JBIG2Decode(Segments(segments), &globals), FilterBytes(page));
    }
}

TEST(GJBIG2DecodeTest, TruncatedDataGiveThePageOrNothing) {
    const Bytes globals = TextGlobals();
    const GenericCase c = GenericCases()[1];
    struct Case {
        Bytes data;
        const Bytes* globals;
        size_t pageBytes;
    };
    const Case cases[] = {{Segments(GenericSegments(c)), nullptr, GenericPage(c).bits.size()},
                          {Segments(TextPageSegments()), &globals, TextPage().bits.size()}};
    for (const Case& k : cases) {
        for (size_t length = 0; length < k.data.size(); ++length) {
            SCOPED_TRACE(length);
            const Bytes cut(k.data.begin(), k.data.begin() + static_cast<std::ptrdiff_t>(length));
            const size_t n = JBIG2Decode(cut, k.globals).size();
            // The page information segment takes the first 30 bytes.
            EXPECT_EQ(n, length < 30 ? 0 : k.pageBytes);
        }
    }
}

TEST(GJBIG2DecodeTest, DamagedDataEndInAPageNothingOrTheEngineException) {
    const Bytes globals = TextGlobals();
    const Bytes sources[] = {Segments(GenericSegments(GenericCases()[1])), Segments(TextPageSegments()), globals};
    std::mt19937 rng(77);
    for (int round = 0; round < 300; ++round) {
        const int which = round % 3;
        Bytes data = sources[which];
        // The page information (first 30 bytes of the page data) stays, so
        // that the pages stay small.
        const size_t from = which == 2 ? 0 : 30;
        for (int i = 0, flips = 1 + static_cast<int>(rng() % 4); i < flips; ++i)
            data[from + rng() % (data.size() - from)] ^= static_cast<uint8_t>(1 + rng() % 255);
        SCOPED_TRACE(round);
        const Bytes& page = which == 2 ? sources[1] : data;
        const Bytes* g = which == 0 ? nullptr : (which == 1 ? &globals : &data);
        const int32_t id = filtertest::RaisedID([&] { JBIG2Decode(page, g, 1 << 16); });
        EXPECT_TRUE(id == 0 || id == 2452) << id;
    }
}

TEST(GJBIG2DecodeTest, DamagedCorpusImagesEndInAPageNothingOrTheEngineException) {
    const std::string missing = CorpusMissing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    // One image of each kind of region, coding and page layout.
    const char* const files[] = {
        "bitmap-template3-tpgdon.pdf",
        "bitmap-refine-refine.pdf",
        "bitmap-symbol-textrefine-customat.pdf",
        "bitmap-symbol-texthuffrefinecustomposdims.pdf",
        "bitmap-halftone-skip-grid-template1.pdf",
        "bitmap-stripe-initially-unknown-height.pdf",
        "bitmap-composite-or-xor-replace-text.pdf",
    };
    std::mt19937 rng(95);
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const Bytes data = CorpusStream({file, 5});
        if (data.size() <= 30) continue;
        Bytes globals, page;
        const bool split = MoveDictionariesToGlobals(data, globals, page);
        auto check = [](const Bytes& d, const Bytes* g) {
            const int32_t id = filtertest::RaisedID([&] { JBIG2Decode(d, g, 1 << 16); });
            EXPECT_TRUE(id == 0 || id == 2452) << id;
        };
        for (size_t length = 0; length < data.size(); length += 7) {
            SCOPED_TRACE(length);
            check(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length)), nullptr);
        }
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(round);
            // The page information (the first 30 bytes) stays, so that the
            // pages stay small; the globals are damaged in every other round.
            const bool inGlobals = split && round % 2;
            Bytes damaged = inGlobals ? globals : data;
            const size_t from = inGlobals ? 0 : 30;
            for (int i = 0, flips = 1 + static_cast<int>(rng() % 4); i < flips; ++i)
                damaged[from + rng() % (damaged.size() - from)] ^= static_cast<uint8_t>(1 + rng() % 255);
            if (inGlobals) check(page, &damaged);
            else check(damaged, nullptr);
        }
    }
}

TEST(GJBIG2DecodeTest, ErrorsOfTheSourcePassThrough) {
    // Delivers its bytes once; throws after a rewind.
    class FailingOnRewind : public GInStream {
    public:
        explicit FailingOnRewind(Bytes bytes) : fSource(filtertest::MemorySource(bytes)) {}
        GInStream* Clone() override { return nullptr; }
        int32_t Read(GBuffer& out, int32_t max) override {
            if (fRewound) throw GSimpleException(2453);
            return fSource->Read(out, max);
        }
        void Rewind() override {
            fRewound = true;
            fSource->Rewind();
        }

    private:
        std::unique_ptr<GMemoryInStream> fSource;
        bool fRewound = false;
    };
    // The filter rewinds its source before decoding.
    EXPECT_EQ(filtertest::RaisedID([] { GJBIG2Decode filter(new FailingOnRewind(Bytes(10, 0))); }), 2453);

    const Bytes data = Segments(GenericSegments(GenericCases()[0]));
    const GBuffer buffer = filtertest::ToBuffer(data);
    GMemoryInStream source(buffer);
    FailingOnRewind globals(Bytes{});
    EXPECT_EQ(filtertest::RaisedID([&] { GJBIG2Decode filter(source, &globals); }), 2453);

    // A source that fails at the rewind after a good first decoding.
    class FailingLater : public filtertest::TricklingStream {
    public:
        using TricklingStream::TricklingStream;
        void Rewind() override {
            if (++fRewinds > 1) throw GSimpleException(2453);
            TricklingStream::Rewind();
        }

    private:
        int fRewinds = 0;
    };
    GJBIG2Decode filter(new FailingLater(data, 1000));
    GBuffer out;
    EXPECT_GT(filter.Read(out, 10), 0);
    EXPECT_EQ(filtertest::RaisedID([&] { filter.Rewind(); }), 2453);
    EXPECT_EQ(filter.Read(out, 10), -1);
}

// ---------------------------------------------------------------------------
// The input over an engine stream

TEST(GJBIG2StreamInputTest, DeliversTheSourceInBlocksAndStartsAgain) {
    const std::string text = filtertest::RandomBytes(10000, 5);
    const Bytes bytes(text.begin(), text.end());
    filtertest::TricklingStream source(bytes, 1 << 20);
    GJBIG2StreamInput input(&source);
    EXPECT_EQ(input.Query(), -1);
    for (int pass = 0; pass < 2; ++pass) {
        Bytes got;
        for (int32_t b = input.GetByte(); b >= 0; b = input.GetByte()) got.push_back(static_cast<uint8_t>(b));
        EXPECT_EQ(got, bytes);
        EXPECT_EQ(input.GetByte(), -1);
        EXPECT_EQ(input.Reset(), 0);
    }
    // Blocks of 4,096 bytes: three reads that deliver bytes per pass (the
    // source does not count the reads that find the end).
    EXPECT_EQ(source.Reads(), 6);
    EXPECT_EQ(input.GetByte(), bytes[0]);
    EXPECT_EQ(input.Query(), -1);
}

TEST(GJBIG2StreamInputTest, OwnedSourceGoesWithTheInput) {
    auto* input = new GJBIG2StreamInput(filtertest::MemorySource({1, 2}), true);
    EXPECT_EQ(input->GetByte(), 1);
    delete input;  // the leak checker sees the source go
}

}  // namespace
