// The retouch-layer information: one entry per CT or LW layer of the pages
// with the facts of its kind, an entry of its kind alone for a layer of
// another kind, nothing for other marked containers; and the layer lines
// of the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVInformColorRetouch.h"
#include "GOVInformFactsTestSupport.h"
#include "GOVRegistry.h"
#include "OvTestSupport.h"

namespace {

// The scratch directory lives as long as one test, so the PDF written there is still in place
// while the visitor runs and its entries are read back from fDatabase.
class GOVInformColorRetouchTest : public govdoctest::DocumentTest {
protected:
    ovtest::ScratchDir fScratch;
};

// Object numbers are fixed text here: contents must be a whole reference such as "6 0 R", and
// every page names object 8 as /Im1, so the image has to stay the eighth object of the file.
std::string GOVICRTPage(const char* contents, const char* parent = "2 0 R") {
    return std::string("<< /Type /Page /Parent ") + parent + " /MediaBox [0 0 200 200] /Contents " + contents +
           " /Resources << /XObject << /Im1 8 0 R >> >> >>";
}

}  // namespace

TEST_F(GOVInformColorRetouchTest, EntriesPerLayerKind) {
    // The matrix stretches the image of 2 x 2 pixels over 100 x 100 points, which is 2 * 72 / 100
    // = 1.44 pixels per inch and is expected below as 1x1. The last layer leaves out /Version and
    // is expected as version 0.
    const std::string first =
        "/SCTX_TagLayer << /Layer /Scitex_CT /Version 2 >> BDC q 100 0 0 100 0 0 cm /Im1 Do Q EMC\n"
        "/SCTX_TagLayer << /Layer /Scitex_LW /Version 1 >> BDC 0 0 10 10 re f EMC\n"
        "/SCTX_TagLayer << /Layer /Scitex_LW >> BDC 0 0 5 5 re f EMC\n";
    // A CT layer with neither version nor image still has to give an entry, with version 0,
    // dimensions 0x0, 0 bits and an empty resolution.
    const std::string second = "/SCTX_TagLayer << /Layer /Scitex_CT >> BDC 0 0 1 1 re f EMC\n";
    const std::string third =
        "/Other << /Layer /Scitex_CT >> BDC 0 0 1 1 re f EMC\n"
        "/SCTX_TagLayer << /Layer /Unknown >> BDC 0 0 1 1 re f EMC\n";
    const std::string path = fScratch.File("layers.pdf");
    // The references count the objects by their place in this list, from 1: pages 3 to 5, contents
    // 6, 7 and 9, image 8. Inserting one shifts every later number. The image data needs its
    // explicit length of 4 because its first byte is zero and would otherwise end the string.
    govfixture::WriteFile(
        path, govfixture::PdfOfObjects(
                  {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
                   GOVICRTPage("6 0 R"), GOVICRTPage("7 0 R"), GOVICRTPage("9 0 R"), govfixture::Stream("", first),
                   govfixture::Stream("", second),
                   govfixture::Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                                      "/BitsPerComponent 8",
                                      std::string("\x00\x40\x80\xff", 4)),
                   govfixture::Stream("", third)}));
    GODocument document{GPathName(path.c_str())};
    GOVTable table;
    govinform::RunOverFile(document, table, {new GOVInformColorRetouch()});

    std::vector<std::string> ct;
    for (const govinform::Entry& e : govinform::EntriesOf(fDatabase, 1211, 4309908))
        ct.push_back(e.at("LayerType") + " v" + e.at("VersionNumber") + " res=" + e.at("Resolution") + " dim=" + e.at("Dimensions") +
                     " " + e.at("ColorType") + " bits=" + e.at("BitsPerChannel"));
    // Sorting keeps the comparison independent of the order in which entries come back from the
    // database.
    std::sort(ct.begin(), ct.end());
    EXPECT_EQ(ct, (std::vector<std::string>{"#4307006 v0 res= dim=0x0 #45201 bits=0", "#4307006 v2 res=1x1 dim=2x2 #45201 bits=8"}));

    std::vector<std::string> lw;
    for (const govinform::Entry& e : govinform::EntriesOf(fDatabase, 1211, 4309909))
        lw.push_back("v" + e.at("VersionNumber") + " " + e.at("LayerSubtype") + " cmyk=" + e.at("NumberOfCMYKMixes") +
                     " spots=" + e.at("NumberOfSpotLayers") + "/" + e.at("NumberOfSpotMixes") +
                     " res=" + e.at("Resolution"));
    std::sort(lw.begin(), lw.end());
    // Each LW layer fills with the default black: one process colour.
    EXPECT_EQ(lw, (std::vector<std::string>{"v0 #4309510 cmyk=1 spots=0/0 res=", "v1 #4309509 cmyk=1 spots=0/0 res="}));

    // The layer of another kind: one entry whose only value is its layer
    // type; the other marked container: none.
    const std::vector<govinform::Entry> other = govinform::EntriesOf(fDatabase, 1211, 4309910);
    // This must stop the test on a mismatch, since the next line reads other[0].
    ASSERT_EQ(other.size(), 1u);
    // Comparing the whole entry also fails on any additional value, not just on a wrong layer
    // type.
    EXPECT_EQ(other[0], (govinform::Entry{{"LayerType", "#4307005"}}));
}

TEST_F(GOVInformColorRetouchTest, LayerLinesOfTheReport) {
    GOVInformColorRetouch visitor;
    govinform::RecordingInterpreter recorder;
    // WriteRecordReport is not handed the recorder; its lines reach it through this scope. The
    // recorder is declared first so that it outlives the scope.
    govinform::InterpreterScope scope(&recorder);
    govinform::ReportEntry ct;
    ct.Put("LayerType", GrValueStringID(4307006));
    ct.Put("VersionNumber", GrValueNumber(2));
    ct.Put("Dimensions", GrValueSize(20, 30));
    ct.Put("ColorType", GrValueStringID(45203));
    ct.Put("BitsPerChannel", GrValueNumber(8));
    ct.Put("Resolution", GrValueString());
    // Page counts from 0 and is reported from 1, so 1 becomes "layer 307008 2". That line comes
    // first although the value is put last: the report, not the entry, sets the order. The empty
    // resolution gives no line.
    ct.Put("Page", GrValueNumber(1));
    EXPECT_TRUE(visitor.WriteRecordReport(ct.Cursor()));
    EXPECT_EQ(recorder.lines, (std::vector<std::string>{"layer 307008 2", "layer 307004 #307006", "layer 307021 2",
                                                        "layer 307011 20 * 30 pixels", "layer 307013 #307015",
                                                        "layer 307017 8", "end layer"}));
    // The recorder appends, so without this the CT lines would still precede those of the LW
    // entry.
    recorder.lines.clear();
    govinform::ReportEntry lw;
    lw.Put("LayerType", GrValueStringID(4307007));
    lw.Put("VersionNumber", GrValueNumber(1));
    lw.Put("Resolution", GrValueSize(300, 600));
    // A count of 0 gives no line, while the spot counts 2 and 5 do. With no Page value the 307008
    // line is missing too.
    lw.Put("NumberOfCMYKMixes", GrValueNumber(0));
    lw.Put("NumberOfSpotLayers", GrValueNumber(2));
    lw.Put("NumberOfSpotMixes", GrValueNumber(5));
    EXPECT_TRUE(visitor.WriteRecordReport(lw.Cursor()));
    EXPECT_EQ(recorder.lines,
              (std::vector<std::string>{"layer 307004 #307007", "layer 307021 1", "layer 307009 300.0 * 600.0 dpi",
                                        "layer 307019 2", "layer 307020 5", "end layer"}));
    // Stops the test before the result of the same lookup is dereferenced for its name.
    ASSERT_NE(GOVRegistry::Find(1211), nullptr);
    GString name;
    GOVRegistry::Find(1211)->GetName(name);
    EXPECT_EQ(govinform::Utf8(name), "Gather DIR2Ov information");
    // 45203 is the text the CT entry above carries as its ColorType, reported there as #307015.
    EXPECT_EQ(GOVInformColorRetouch::ColorTypeText(0x202), 45203);
    EXPECT_EQ(GOVInformColorRetouch::ColorTypeText(0x10), 45214);
    EXPECT_EQ(GOVInformColorRetouch::ColorTypeText(7), 45200);
}
