// The OPI rows of the text report: which rows each OPI version gives, the
// conditions of the optional rows and the 8-bit colour cell placed as raw
// bytes. Rows are read back with iconv and the Python reader of the cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GOInterpreteDBtoPDFReport.h"
#include "GOLexerTestSupport.h"
#include "GOSectionFileReader.h"
#include "GOVLayer.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"
#include "XAReportRecordCursor.h"

namespace {

typedef GOInterpreteDBtoPDFReport Report;

// Puts a zero byte behind each character, which is UTF-16 with the low byte first. This holds for
// ASCII text, which is what the tests pass.
std::string GOPOTUnits(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// A record with every optional entry absent, as the OPI visitor stores it.
XAReportOPIInfo GOPOTBare(int32_t versions) {
    XAReportOPIInfo info;
    // The versions are bits: 1 stands for OPI 1.3, 2 for OPI 2.0 and 3 for both. The entries below
    // take -1 for absent because 0 is a real value for them: a tint of 0 gets a row, a tint of -1
    // does not.
    info.versions = versions;
    info.tint = -1;
    info.samplesPerPixel = -1;
    info.bitsPerSample = -1;
    info.transparency = -1;
    info.includedImageQuality = -1;
    return info;
}

// Each test has its own report, opened on a full set of section files in a scratch directory.
// Records go in through AddOPILine, and the OPI file is read once the report has closed it.
class GOInterpreteDBtoPDFReportOpiTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        // Without the reader tools the rows could not be read back, so their absence fails the
        // test here instead of showing up as missing rows.
        ASSERT_TRUE(gosectionfile::HaveReaderTools());
        fPath = fScratch.File("xchgOpiInfo");
        GTable<GPathName> paths;
        for (int32_t i = 0; i < Report::kSectionCount; ++i) {
            // The report takes one path for each section, in section order. The OPI section alone
            // gets a path the tests remember; the others are given numbered files so that the
            // table is complete.
            const std::string path = i == Report::kSectionOpi ? fPath : fScratch.File("s" + std::to_string(i));
            paths.Append(GPathName(GString(path, GUTF8Encoding::Instance())));
        }
        fReport.reset(new Report());
        fReport->OpenSectionFiles(paths, 0, nullptr);
    }
    void TearDown() override {
        // The report goes before the layer is stopped, so its destructor still runs with the layer
        // up. After a failed SetUp the pointer may be null, and the reset then does nothing.
        fReport.reset();
        GOVLayerStop();
        LexerTest::TearDown();
    }

    // The OPI rows of the records, each block ended as the visitor ends it.
    gosectionfile::Lines Rows(std::initializer_list<XAReportOPIInfo> infos) {
        int32_t page = 1;
        // Pages are numbered from 1 in the order of the records. The box appears in the Page row
        // with its fractions cut off, not rounded: 110.9 becomes 110.
        for (const XAReportOPIInfo& info : infos) {
            fReport->AddOPILine(info, 1, page++, GODBInterpreter::Box(10.5, 20.5, 110.9, 220.1));
            fReport->EndOPILine();
        }
        // The files are closed before reading, so the output is complete on disk. Rows() can
        // therefore be called just once for a report.
        fReport->CloseSectionFiles();
        const gosectionfile::Lines lines = gosectionfile::ReadSectionFile(fPath, fScratch);
        // The first four lines belong to the head of the section and not to a record, so they are
        // dropped.
        return gosectionfile::Lines(lines.begin() + 4, lines.end());
    }

    ovtest::ScratchDir fScratch;
    std::string fPath;
    std::unique_ptr<Report> fReport;
};

}  // namespace

TEST_F(GOInterpreteDBtoPDFReportOpiTest, AnOpi20ObjectWithoutOptionsGivesFourRows) {
    XAReportOPIInfo info = GOPOTBare(2);
    info.file20 = GBuffer("hires.tif");
    // On its own, a version 2.0 record labels its rows "File " and "Overprint " with a trailing
    // blank. With both versions present they are named "File (2.0)" and "Overprint (2.0)" instead.
    // The empty line at the end comes from EndOPILine.
    EXPECT_EQ(Rows({info}), (gosectionfile::Lines{"|Page|1|2147483600 1 1 10 20 110 220|", "|Type|OPI 2.0|",
                                                   "|File |hires.tif|", "|Overprint |false|", ""}));
    EXPECT_FALSE(fReport->IsSectionEmpty(Report::kSectionOpi));
}

TEST_F(GOInterpreteDBtoPDFReportOpiTest, BothVersionsGiveTheRowsOfEachAndAprReplacesTheType) {
    XAReportOPIInfo both = GOPOTBare(3);
    both.file13 = GBuffer("C:\\Images\\photo \"hi\".tif");
    // One element other than zero is enough to bring out an optional array row, and the whole
    // array is then printed: `cropFixed` with just its second entry set gives [0 0.5 0 0].
    both.cropRect13[2] = 100;
    both.cropRect13[3] = 50;
    both.cropFixed[1] = 0.5;
    // Eight numbers are printed as four points, so the steps of 1.25 run (0, 1.25), (2.5, 3.75)
    // and so on, which would reveal a swapped pair.
    for (int32_t i = 0; i < 8; ++i) both.position[i] = i * 1.25;
    both.colorType = 2;
    both.tint = 0;
    both.comments = GBuffer("scanned");
    both.samplesPerPixel = 8;
    both.bitsPerSample = 4;
    both.overprint13 = true;
    both.resolution[0] = 300;
    // Numbers are rounded to two decimals and lose trailing zeros: 299.999 is printed as 300, and
    // the 10.123 below as 10.12.
    both.resolution[1] = 299.999;
    both.size[0] = 640;
    both.transparency = 2;
    both.file20 = GBuffer("\\\\server\\share\\hires.tif");
    both.size20[0] = 10.123;
    both.size20[1] = 20;
    both.cropRect20[3] = 7;
    both.includedImageDimensions[1] = 3;
    both.includedImageQuality = 2;
    both.inks = 1;
    both.mainImage = GBuffer("main.tif");
    // This record shows the other side of the conditions. Its type reads "APR" instead of a
    // version, File and CropRect appear even when empty or zero, while CropFixed, Size and
    // Resolution are left out.
    XAReportOPIInfo apr = GOPOTBare(1);
    apr.automaticPictureReplacement = true;
    // A tint slightly below -1 still counts as absent, so the test for it cannot be a plain
    // comparison with -1. The transparency of 0 is a given value and prints as false.
    apr.tint = -1.0005;
    apr.transparency = 0;
    EXPECT_EQ(Rows({both, apr}),
              (gosectionfile::Lines{"|Page|1|2147483600 1 1 10 20 110 220|",
                                    "|Type|OPI 1.3/2.0|",
                                    "|File|C:\\Images\\photo \"hi\".tif|",
                                    "|CropRect|[0 0 100 50]|",
                                    "|CropFixed|[0 0.5 0 0]|",
                                    "|Position|[(0, 1.25) (2.5, 3.75) (5, 6.25) (7.5, 8.75)]|",
                                    "|ColorType|Process|",
                                    "|Tint|0|",
                                    "|Comments|scanned|",
                                    "|Image Type|[8 4]|",
                                    "|Overprint|true|",
                                    "|Resolution|[300 300]|",
                                    "|Size|[640 0]|",
                                    "|Transparency|true|",
                                    "|File (2.0)|\\\\server\\share\\hires.tif|",
                                    "|Size (2.0)|[10.12 20]|",
                                    "|CropRect (2.0)|[0 0 0 7]|",
                                    "|IncludedImageDimensions (2.0)|[0 3]|",
                                    "|IncludedImageQuality (2.0)|2|",
                                    "|Inks (2.0)|full_color|",
                                    "|Overprint (2.0)|false|",
                                    "|MainImage (2.0)|main.tif|",
                                    "",
                                    "|Page|2|2147483600 1 2 10 20 110 220|",
                                    "|Type|APR|",
                                    "|File||",
                                    "|CropRect|[0 0 0 0]|",
                                    "|Position|[(0, 0) (0, 0) (0, 0) (0, 0)]|",
                                    "|Overprint|false|",
                                    "|Transparency|false|",
                                    ""}));
}

TEST_F(GOInterpreteDBtoPDFReportOpiTest, TheColourCellIsPlacedAsRawBytesBehindItsMark) {
    // The colour cell is checked in the raw file because it holds 8-bit text amid 16-bit units,
    // which a plain conversion of the file would garble.
    XAReportOPIInfo info = GOPOTBare(1);
    info.color[3] = 1;
    info.colorName = GBuffer("Cyan");
    fReport->AddOPILine(info, 1, 1, GODBInterpreter::Box());
    XAReportOPIInfo odd = GOPOTBare(1);
    odd.color[0] = 0.25;
    odd.colorName = GBuffer("Ab");
    fReport->AddOPILine(odd, 1, 2, GODBInterpreter::Box());
    fReport->CloseSectionFiles();
    const std::string bytes = ovtest::ReadFileBytes(fPath);
    // "[0 0 0 1 Cyan]" is 14 bytes: an even length takes a zero byte.
    const std::string even = GOPOTUnits("\"Color\"\t\"") + std::string("\xFE\xFF" "014[0 0 0 1 Cyan]", 19) +
                             std::string(1, '\0') + GOPOTUnits("\"\t\r\n");
    // The cell holds the two mark bytes, three digits for the length and the text: 2 + 3 + 14 =
    // 19, so one zero byte makes it 20. The literal is split after \xFF because the digits would
    // otherwise be taken as part of the hex escape.
    EXPECT_NE(bytes.find(even), std::string::npos);
    // "[0.25 0 0 0 Ab]" is 15 bytes: with its mark and digits it fills
    // whole units as it is.
    const std::string text = "[0.25 0 0 0 Ab]";
    ASSERT_EQ(text.size(), 15u);
    // Here 2 + 3 + 15 = 20 is already even, so the closing quote follows at once and no zero byte
    // may stand before it.
    const std::string odd_cell = GOPOTUnits("\"Color\"\t\"") + "\xFE\xFF" "015" + text + GOPOTUnits("\"\t\r\n");
    EXPECT_NE(bytes.find(odd_cell), std::string::npos);
    // An odd size would mean that a cell had been left half a unit short, which would shift all
    // the 16-bit text behind it by one byte.
    EXPECT_EQ(bytes.size() % 2, 0u);
}
