/*
 * Findings passed to Write reach an InfoGenerator, which turns them into database records and then
 * lets the base generator write the report. Write saves the report document, checks it with qpdf
 * where that tool exists, and returns the path, from which Lines makes text that tests can compare
 * line by line. The fixture owns the database holder, the checked document and the open report. A
 * generator only borrows the holder and lives within a single Write call.
 */
#pragma once
// A PDF report over information items made by the test: each finding is
// one record of its own configuration with the values the information
// visitors record, on a chosen page; the saved report is read back by
// pdftotext.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GADocSaveParams.h"
#include "GAutoPtr.h"
#include "GName.h"
#include "GODocument.h"
#include "GPathName.h"
#include "GrAnyObjectID.h"
#include "GrPDFReportGenerator.h"
#include "GrPDFReportTestSupport.h"
#include "GrRecordObject.h"
#include "GrValue.h"
#include "GrValueNumber.h"
#include "OvTestSupport.h"

namespace grtest {

// Keys are literals: names keep the text they were made from.
struct InfoRecord {
    // Handed to CollectRecords as it is; information that belongs to no single page is given as -1
    // by the tests.
    int32_t page;
    // Shared, so that a finding can be copied freely; WriteReport clones each value, and the
    // record gets one of its own.
    std::vector<std::pair<const char*, std::shared_ptr<GrValue>>> values;
};

struct InfoFinding {
    int32_t category;
    std::vector<InfoRecord> records;
};

// Label/value pairs as "label | value"; markers lose their lead.
inline std::vector<std::string> RowTexts(const GTable<GString>& rows) {
    std::vector<std::string> out;
    // Stepping by two with i + 1 in the bound drops a label that has no value: of five entries,
    // 0/1 and 2/3 become rows and 4 is left out.
    for (int32_t i = 0; i + 1 < rows.Count(); i += 2) {
        std::string label = U8(rows[i]);
        // A marker such as "\t#heading" loses its tab and hash and reads "heading".
        if (label.compare(0, 2, "\t#") == 0) label = label.substr(2);
        out.push_back(label + " | " + U8(rows[i + 1]));
    }
    return out;
}

class InfoGenerator : public GrPDFReportGenerator {
public:
    InfoGenerator(GrRDBHolder* holder, const GADoc& checked, const GADoc& report, const GPathName& layout,
                  const std::vector<InfoFinding>& findings)
        : GrPDFReportGenerator(holder, checked, report, layout), fFindings(findings), fHolder(holder) {}

protected:
    void WriteReport() override {
        GrReportDatabase* database = fHolder->GetMain(true);
        // Counts on across the findings, so no two records share an object ID: findings with two
        // records and one record get 1, 2 and 3.
        int32_t index = 0;
        for (const InfoFinding& finding : fFindings) {
            GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(1, false);
            configuration->GetContext()->SetText(GBuffer("enUS"), GString("Information"));
            configuration->GetConstants()->SetOwnedValue(
                GName("Category"),
                GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(finding.category)))));
            for (const InfoRecord& record : finding.records) {
                GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(++index)));
                object.SetValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(index)));
                for (const auto& value : record.values)
                    object.SetValue(GName(value.first), value.second->Clone());
                // The table holds the address of a local object, so both are made anew for each
                // record and end with the pass.
                GTable<GrRecordObject*> objects;
                objects.Append(&object);
                CollectRecords(configuration, objects, record.page, GRectBase<double>());
            }
        }
        // Called last, so that the base class writes its chapters with the records already
        // collected.
        GrPDFReportGenerator::WriteReport();
    }

private:
    std::vector<InfoFinding> fFindings;
    // Borrowed from the fixture, which must outlive the generator.
    GrRDBHolder* fHolder;
};

class InfoChapterTest : public PDFReportTest {
protected:
    void SetUp() override {
        PDFReportTest::SetUp();
        fReport.Open();
        fChecked.reset(MakeDocument(2));
    }
    void TearDown() override {
        // Both documents go before the base TearDown, which shuts down the report layer they were
        // made under.
        if (fReport.IsValid()) fReport.Close();
        fReport = GADoc();
        fChecked.reset();
        PDFReportTest::TearDown();
    }

    std::string Write(const std::vector<InfoFinding>& findings, const std::string& layout = std::string()) {
        const std::string layoutPath = layout.empty() ? WriteLayout("layout.prefs") : layout;
        const std::string path = fDir.File("report.pdf");
        {
            // The inner block ends the generator before the report is saved.
            InfoGenerator generator(fHolder.get(), fChecked->GetGADoc(), fReport, GPathName(layoutPath.c_str()),
                                    findings);
            generator.SetReportPath(GPathName(path.c_str()));
            generator.Run();
        }
        fReport.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        if (ovtest::HaveTool("qpdf")) {
            std::string out;
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, out), 0) << out;
        }
        return path;
    }

    // The report's text with runs of blanks made one blank, line by line.
    static std::vector<std::string> Lines(const std::string& path) {
        std::string out;
        ovtest::RunToolCapture({"pdftotext", "-layout", path, "-"}, out);
        std::vector<std::string> lines;
        std::string line;
        bool blank = false;
        // The added newline flushes a last line that has none. A form feed, which pdftotext puts
        // between pages, ends a line as well. "  Creation   Date " comes out as "Creation Date",
        // and lines of blanks alone are dropped.
        for (char c : out + "\n") {
            if (c == '\n' || c == '\f') {
                while (!line.empty() && line.back() == ' ') line.pop_back();
                if (!line.empty()) lines.push_back(line);
                line.clear();
                blank = false;
            } else if (c == ' ') {
                if (!line.empty() && !blank) line += ' ';
                blank = true;
            } else {
                line += c;
                blank = false;
            }
        }
        return lines;
    }
    static bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
        for (const std::string& line : lines)
            if (line == wanted) return true;
        return false;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    GADoc fReport;
    std::unique_ptr<GODocument> fChecked;
};

}  // namespace grtest
