#pragma once
// What the classic report tests share: the visitor layer and the report
// texts started around each test, section files written as the run writes
// them, and saved reports read back through qpdf (report_pdf.py), pdffonts,
// pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GOLexerTestSupport.h"
#include "GOVLayer.h"
#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GrCheckHelpLinks.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace reporttest {

inline GPathName Path(const std::string& path) { return GPathName(GString(path, GUTF8Encoding::Instance())); }
inline std::string Text(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

inline bool HaveTools() {
    for (const char* tool : {"qpdf", "python3", "pdffonts", "pdfinfo", "pdftotext"}) {
        if (!ovtest::HaveTool(tool)) return false;
    }
    return true;
}

// A section file of ASCII lines: UTF-16LE with its mark, CR LF line ends.
inline void WriteSectionFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::string& line : lines) {
        for (char c : line + "\r\n") {
            bytes += c;
            bytes += '\0';
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The cells of a row, each quoted and followed by a tab.
inline std::string Cells(const std::vector<std::string>& cells) {
    std::string row;
    for (const std::string& c : cells) row += "\"" + c + "\"\t";
    return row;
}

inline ovtest::Json Describe(const std::string& pdf) {
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture(
                  {"python3", ovtest::SourceFile("engine/ReportGenerator/Tests/ClassicReport/report_pdf.py"), pdf},
                  output),
              0);
    return ovtest::ParseJson(output);
}

inline std::string ToolOutput(const std::vector<std::string>& args) {
    std::string output;
    ovtest::RunToolCapture(args, output);
    return output;
}

// The texts drawn on a page of the description, in drawing order.
inline std::vector<std::string> Texts(const ovtest::Json& page) {
    std::vector<std::string> out;
    for (const ovtest::Json& t : page.At("texts").items) out.push_back(t.At("text").text);
    return out;
}

// The first text of the page that is `text`, or null.
inline const ovtest::Json* FindText(const ovtest::Json& page, const std::string& text) {
    for (const ovtest::Json& t : page.At("texts").items) {
        if (t.At("text").text == text) return &t;
    }
    return nullptr;
}

inline std::vector<double> Numbers(const ovtest::Json& array) {
    std::vector<double> out;
    for (const ovtest::Json& n : array.items) out.push_back(n.number);
    return out;
}

class ReportTest : public golexertest::LexerTest {
protected:
    void SetUp() override {
        LexerTest::SetUp();
        ASSERT_TRUE(GOVLayerStart());
        InitReportGlobals();
        GStringTable::SetLanguage(GString("enUS"));
        if (!HaveTools()) GTEST_SKIP() << "qpdf, python3 and poppler-utils are needed";
    }
    void TearDown() override {
        GStringTable::SetLanguage(GString("enUS"));
        ReleaseReportGlobals();
        GOVLayerStop();
        LexerTest::TearDown();
    }

    std::string File(const std::string& name) const { return fScratch.File(name); }

    ovtest::ScratchDir fScratch;
};

}  // namespace reporttest
