#pragma once
// Reads section files back with the independent tools: iconv turns each
// UTF-16LE file into UTF-8 and a Python reader splits the rows into cells
// with the composition's escape rules. A line of cells comes back as
// "|cell|cell|", a line without cells as it stands, a row whose cells do not
// parse as "BROKEN:" and its text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "OvJson.h"
#include "OvTestSupport.h"

namespace gosectionfile {

typedef std::vector<std::string> Lines;

inline bool HaveReaderTools() { return ovtest::HaveTool("iconv") && ovtest::HaveTool("python3"); }

// The lines of each file, in the order of `files`; empty vectors (and a
// test failure) when a tool fails.
inline std::vector<Lines> ReadSectionFiles(const std::vector<std::string>& files, const ovtest::ScratchDir& scratch) {
    std::vector<std::string> args = {"python3",
                                     ovtest::SourceFile("engine/ReportGenerator/Tests/TextReport/section_cells.py")};
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string utf8 = scratch.File("utf8_" + std::to_string(i));
        ovtest::ToolStreams streams;
        streams.output = utf8;
        EXPECT_EQ(ovtest::RunTool({"iconv", "-f", "UTF-16LE", "-t", "UTF-8", files[i]}, streams), 0) << files[i];
        args.push_back(utf8);
    }
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture(args, output), 0);
    std::vector<Lines> out(files.size());
    const ovtest::Json json = ovtest::ParseJson(output);
    for (size_t i = 0; i < files.size(); ++i) {
        const ovtest::Json& lines = json.At(args[i + 2]);
        for (const ovtest::Json& line : lines.items) {
            if (line.kind == ovtest::Json::kString) {
                out[i].push_back(line.text);
            } else if (line.kind == ovtest::Json::kArray) {
                std::string text = "|";
                for (const ovtest::Json& cell : line.items) text += cell.text + "|";
                out[i].push_back(text);
            } else {
                out[i].push_back("BROKEN:" + line.At("broken").text);
            }
        }
    }
    return out;
}

inline Lines ReadSectionFile(const std::string& file, const ovtest::ScratchDir& scratch) {
    return ReadSectionFiles({file}, scratch)[0];
}

}  // namespace gosectionfile
