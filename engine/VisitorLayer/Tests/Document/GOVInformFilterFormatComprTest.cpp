// The filter information: the kinds of filter a file's streams use, in kind
// order, whether its stream data is ASCII, and whether any stream is
// filtered (ASCII filters count), with the metadata packets left out; and
// its rows of the file information.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "GAVGetFilterFormatCompr.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVInformFilterFormatCompr.h"
#include "GANumber.h"
#include "GAName.h"
#include "GOVRegistry.h"

namespace {

// Builds small PDF files from object strings, runs the filter visitor over each of them and
// compares the three fields of its record, joined into one string. The helpers encode a stream's
// text with the filters a row names, so that the stored bytes match the Filter entry. Run then
// writes the file, opens it, lets the visitor fill a report database and reads the record back.
// Two further tests go without such a run: one asks for the kind of single filter names, the other
// hands hand-made records to the report writer and compares the recorded lines.
class GOVInformFilterFormatComprTest : public govdoctest::DocumentTest {
protected:
    // The one record of the visitor's run over the file of the page and the
    // streams: "FilterTypes DataFormat IsCompressed".
    std::string Run(const std::string& content, const std::vector<std::string>& more, std::string catalogExtra = "") {
        // Object numbers follow the position in this vector, starting at 1: the content stream is
        // object 4 and `more` begins at 5. The references in the rows, such as /Metadata 5 0 R,
        // depend on that order.
        std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>",
                                           govfixture::kPagesObject,
                                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
                                           content};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("filters.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        GODocument document{GPathName(path.c_str())};
        GrReportDatabase database;
        // The scope makes the database current before the visitor runs. It is declared after the
        // database, so it ends before the database is destroyed.
        GrReportDatabaseScope current(&database);
        GOVTable table;
        govinform::RunOverFile(document, table, {new GOVInformFilterFormatCompr()});
        const std::vector<govinform::Entry> entries =
            govinform::EntriesOf(database, GOVInformFilterFormatCompr::kIdentity, GOVInformFilterFormatCompr::kMessage);
        // Any other number of records comes back as a text that equals no expected value, so the
        // comparison fails and shows the count.
        if (entries.size() != 1) return "entries: " + std::to_string(entries.size());
        govinform::Entry entry = entries[0];
        return entry["FilterTypes"] + " " + entry["DataFormat"] + " " + entry["IsCompressed"];
    }
    ovtest::ScratchDir fScratch;
};

enum GOVIFFFilter { kGOVIFFHex, kGOVIFF85, kGOVIFFFlate };

// Encodes data with one filter. Both ASCII forms end with their end-of-data mark, > or ~>, which
// the decoders look for.
std::string GOVIFFEncode(GOVIFFFilter filter, const std::string& data) {
    std::string out;
    if (filter == kGOVIFFFlate) {
        // compressBound gives the worst-case length. compress overwrites size with the length it
        // used, and the second resize cuts the buffer to it; without that, unused zero bytes would
        // follow the Flate data.
        uLongf size = compressBound(data.size());
        out.resize(size);
        compress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size());
        out.resize(size);
    } else if (filter == kGOVIFFHex) {
        static const char* const kDigits = "0123456789ABCDEF";
        // The high four bits come first, so the byte 0x6D becomes 6D. The unsigned loop variable
        // keeps bytes above 0x7F from giving a negative index.
        for (unsigned char c : data) out += std::string(1, kDigits[c >> 4]) + kDigits[c & 15];
        out += ">";
    } else {
        for (size_t i = 0; i < data.size(); i += 4) {
            const size_t n = std::min<size_t>(4, data.size() - i);
            // Four bytes form one big-endian number. Bytes missing from the last group count as
            // zero, as ASCII85 requires.
            uint32_t word = 0;
            for (size_t k = 0; k < 4; ++k)
                word = word << 8 | (k < n ? static_cast<unsigned char>(data[i + k]) : 0);
            char group[5];
            // Division yields the lowest digit first, so the group is filled from its end.
            for (int k = 4; k >= 0; --k, word /= 85) group[k] = static_cast<char>('!' + word % 85);
            // A group of n bytes is written as n + 1 characters. A lone x is padded to 0x78000000,
            // whose digits start with 38 and 48, and the two characters GQ are written.
            out.append(group, n + 1);
        }
        out += "~>";
    }
    return out;
}

// A stream of the text, written with the filters (given in decoding order).
std::string GOVIFFStream(const std::string& text, const std::vector<GOVIFFFilter>& filters,
                         const std::string& dict = "") {
    // Indexed by GOVIFFFilter, so the names must stay in the order of the enum.
    static const char* const kNames[] = {"ASCIIHexDecode", "ASCII85Decode", "FlateDecode"};
    std::string data = text;
    std::string names;
    // Encoding runs backwards through the decoding order. For ASCII85 over Flate the text is
    // deflated first and the result is then put into ASCII85, so a reader undoes ASCII85 first.
    for (auto filter = filters.rbegin(); filter != filters.rend(); ++filter) data = GOVIFFEncode(*filter, data);
    for (GOVIFFFilter filter : filters) names += std::string(" /") + kNames[filter];
    return govfixture::Stream(dict + (filters.empty() ? "" : " /Filter [" + names + " ]"), data);
}

}  // namespace

// The data format is judged on the stored bytes, not on the decoded ones: Flate under ASCII85
// still counts as ASCII, 4300502, while bare Flate gives 4300501. In the metadata row both packets
// would change the result if they counted, one by its high bytes and one by its filter.
TEST_F(GOVInformFilterFormatComprTest, KindsFormatAndCompressionOfTheFile) {
    const std::string text = "0 0 m 10 10 l S\n";
    // The numbers are string IDs and not a base plus the kind: Flate is kind 4 but has the ID
    // 4300513.
    const std::string zip = "(#4300513)", a85zip = "(#4300511,#4300513)";
    struct Row {
        const char* what;
        std::string content;
        std::vector<std::string> more;
        std::string catalog;
        std::string expected;
    } rows[] = {
        {"only Flate", GOVIFFStream(text, {kGOVIFFFlate}), {}, "", zip + " #4300501 true"},
        {"plain text", GOVIFFStream(text, {}), {}, "", "() #4300502 false"},
        {"ASCII85 over Flate", GOVIFFStream(text, {kGOVIFF85, kGOVIFFFlate}), {}, "",
         a85zip + " #4300502 true"},
        {"ASCIIHex alone counts as filtered", GOVIFFStream(text, {kGOVIFFHex}), {}, "",
         "(#4300510) #4300502 true"},
        {"binary metadata is left out", GOVIFFStream(text, {}),
         {govfixture::Stream("/Type /Metadata /Subtype /XML", std::string("<x>\xC3\xA9\xFF</x>", 9)) +
          "", GOVIFFStream("x", {kGOVIFFFlate}, "/Type /Metadata /Subtype /XML")},
         "/Metadata 5 0 R /Other << /Metadata 6 0 R >>", "() #4300502 false"},
        {"binary unfiltered data", govfixture::Stream("", std::string("0 0 m\xFF\n", 7)), {}, "", "() #4300501 false"},
    };
    for (const Row& row : rows) EXPECT_EQ(Run(row.content, row.more, row.catalog), row.expected) << row.what;
}

// Abbreviated names share the kind of the long name. Crypt, unknown names and objects that are no
// names give -1.
TEST_F(GOVInformFilterFormatComprTest, KindsOfNamesAndTheirOrder) {
    struct Row {
        const char* name;
        int32_t kind;
    } rows[] = {{"ASCIIHexDecode", 0}, {"AHx", 0}, {"ASCII85Decode", 1}, {"A85", 1}, {"CCITTFaxDecode", 2},
                {"CCF", 2},           {"DCTDecode", 3}, {"DCT", 3},     {"FlateDecode", 4}, {"Fl", 4},
                {"LZWDecode", 5},     {"RunLengthDecode", 6}, {"RL", 6}, {"JBIG2Decode", 7}, {"JPXDecode", 8},
                {"Crypt", -1},        {"Other", -1}};
    for (const Row& row : rows)
        EXPECT_EQ(GAVGetFilterFormatCompr::KindOf(GAName(Doc(), GBuffer(row.name), kGADirect)), row.kind) << row.name;
    EXPECT_EQ(GAVGetFilterFormatCompr::KindOf(GANumber(Doc(), 4, kGADirect)), -1);
    // With no stream seen, the collector holds no kind and its data counts as ASCII.
    GAVGetFilterFormatCompr nothing;
    EXPECT_FALSE(nothing.SeenAnyKind());
    EXPECT_TRUE(nothing.IsASCII());
}

// The rows of the file information; an older record's numeric list shows
// the words of its numbers.
TEST_F(GOVInformFilterFormatComprTest, FileInformationRows) {
    GOVInformFilterFormatCompr visitor;
    govinform::RecordingInterpreter recorder;
    govinform::InterpreterScope scope(&recorder);
    govinform::ReportEntry entry;
    // In the expected lines the string IDs appear less 4000000, so 4300511 becomes 300511. The
    // first filter is written under 302007 and the following one under 302006.
    GrValueTable kinds;
    kinds.Append(GAutoPtr<GrValue>(new GrValueStringID(4300511)));
    kinds.Append(GAutoPtr<GrValue>(new GrValueStringID(4300513)));
    entry.Put("FilterTypes", kinds);
    entry.Put("DataFormat", GrValueStringID(4300502));
    entry.Put("IsCompressed", GrValueBool(true));
    EXPECT_TRUE(visitor.WriteRecordReport(entry.Cursor()));
    EXPECT_EQ(recorder.lines, std::vector<std::string>({"fact 302007 300511", "fact 302006 300513",
                                                        "fact 302008 300502", "fact 302009 4502"}));
    // The recorder collects lines over several calls, so it is emptied before the second record.
    // That record has no FilterTypes, and the filter rows are then left out while the other two
    // stay.
    recorder.lines.clear();
    govinform::ReportEntry plain;
    plain.Put("DataFormat", GrValueStringID(4300501));
    plain.Put("IsCompressed", GrValueBool(false));
    EXPECT_TRUE(visitor.WriteRecordReport(plain.Cursor()));
    EXPECT_EQ(recorder.lines, std::vector<std::string>({"fact 302008 300501", "fact 302009 4503"}));
    // An assertion rather than an expectation, because the result is dereferenced two lines below.
    ASSERT_NE(GOVRegistry::Find(1208), nullptr);
    GString name;
    GOVRegistry::Find(1208)->GetName(name);
    EXPECT_EQ(govinform::Utf8(name), "Gather filters information");
}
