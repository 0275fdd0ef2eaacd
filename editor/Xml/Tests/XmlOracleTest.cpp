// Random documents read, written and checked by xmllint: what the writer
// writes is valid XML that reads back the same, and what xmllint calls not
// well formed the reader refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "OvTestSupport.h"
#include "XmlReaders.h"
#include "XmlStreams.h"

namespace {

// The count goes to the generator script and also bounds the loop, so the script has to write
// src_0.xml up to src_299.xml.
constexpr int kDocuments = 300;

std::unique_ptr<Xml::Document> ReadFile(const std::string& path, std::string& error) {
    // The extra parentheses keep this from being parsed as the declaration of a function.
    Xml::ZRNFileSpecInStream in((KvelSys::FileSpec(path)));
    Xml::DocumentReader reader;
    if (!reader.parse(in)) {
        error = reader.errorText();
        return nullptr;
    }
    // Ownership leaves with the document, as the reader ends with this function.
    return reader.takeDocument();
}

std::string Written(Xml::Document& document) {
    Xml::StringOutStream out;
    document.write(out);
    return out.str();
}

}  // namespace

TEST(XmlOracleTest, RandomDocumentsAgainstXmllint) {
    // A missing tool fails the test, so the comparison cannot drop out unnoticed.
    if (!ovtest::HaveTool("xmllint")) GTEST_FAIL() << "xmllint (libxml2-utils) is not installed";
    ovtest::ScratchDir dir;
    ASSERT_EQ(ovtest::RunTool({"/usr/bin/python3", ovtest::SourceFile("editor/Xml/Tests/xml_oracle.py"), dir.Path(),
                               std::to_string(kDocuments), "244"}),
              0);
    std::vector<std::string> written;
    for (int n = 0; n < kDocuments; ++n) {
        const std::string source = dir.File("src_" + std::to_string(n) + ".xml");
        std::string error;
        std::unique_ptr<Xml::Document> document = ReadFile(source, error);
        ASSERT_NE(document, nullptr) << source << ": " << error;
        const std::string out = dir.File("out_" + std::to_string(n) + ".xml");
        {
            // The inner block ends the stream, and with it the file, before the file is read again
            // below.
            Xml::ZRNFileSpecOutStream stream((KvelSys::FileSpec(out)));
            ASSERT_TRUE(stream.isOpen());
            document->write(stream);
        }
        std::unique_ptr<Xml::Document> again = ReadFile(out, error);
        ASSERT_NE(again, nullptr) << out << ": " << error;
        EXPECT_EQ(Written(*again), Written(*document)) << source;
        // The file must hold the same bytes as the string stream, so both output streams have to
        // agree.
        EXPECT_EQ(ovtest::ReadFileBytes(out), Written(*document));
        written.push_back(out);
    }
    // One run checks all the files, each against the DTD it carries.
    std::vector<std::string> lint{"xmllint", "--noout", "--valid"};
    lint.insert(lint.end(), written.begin(), written.end());
    std::string said;
    EXPECT_EQ(ovtest::RunToolCapture(lint, said), 0) << said;

    std::ifstream list(dir.File("not_well_formed.txt"));
    std::string bad;
    int refused = 0;
    while (std::getline(list, bad)) {
        if (bad.empty()) continue;
        std::string error;
        EXPECT_EQ(ReadFile(bad, error), nullptr) << bad;
        ++refused;
    }
    // Without this count an empty or absent list would pass, because the loop above would check
    // nothing. More than 150 refusals are needed.
    EXPECT_GT(refused, kDocuments / 2);
}
