// Every corpus file opened and saved in full through the document model,
// with nothing changed: qpdf finds the saved file as clean as the original,
// and where the original has XMP, exiftool reads the same properties from
// both, but for the dates a save brings up to date and the entries it
// brings into agreement with the Info dictionary. Each file is opened and
// saved once; exiftool reads every original and every saved file in one
// run.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GException.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

// A value of exiftool's JSON as one text: lists and structures with their
// items in order.
std::string SaveCorpusValue(const ovtest::Json& value) {
    switch (value.kind) {
        case ovtest::Json::kNull: return "null";
        case ovtest::Json::kBool: return value.boolean ? "true" : "false";
        case ovtest::Json::kNumber:
        case ovtest::Json::kString: return value.text;
        case ovtest::Json::kArray: {
            std::string out = "[";
            for (const ovtest::Json& item : value.items) out += SaveCorpusValue(item) + "|";
            return out + "]";
        }
        case ovtest::Json::kObject: {
            std::string out = "{";
            for (const auto& member : value.members) out += member.first + "=" + SaveCorpusValue(member.second) + "|";
            return out + "}";
        }
    }
    return std::string();
}

// qpdf --check's verdict: 0 clean, 3 warnings, 2 errors; ranked so that a
// larger rank is worse.
int SaveCorpusRank(int status) {
    switch (status) {
        case 0: return 0;
        case 3: return 1;
        default: return 2;
    }
}

using SaveCorpusProperties = std::map<std::string, std::string>;

}  // namespace

class GODocumentSaveCorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
};

// A PDF/A file whose packet has no "x:xmpmeta" element around its RDF keeps
// its identification through a plain save.
TEST_F(GODocumentSaveCorpusTest, APDFAIdentificationWithoutTheMetaElementSurvivesASave) {
    const std::string file = ovtest::CorpusDir() + "/issue15910.pdf";
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs the corpus and exiftool";
    ovtest::ScratchDir scratch;
    const std::string target = scratch.File("saved.pdf");
    {
        GODocument document{GPathName(file.c_str())};
        document.Save(GADocSaveParams(0, GPathName(target.c_str()), 0, 0));
    }
    std::string before, after;
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP-pdfaid:all", file}, before), 0);
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-XMP-pdfaid:all", target}, after), 0);
    EXPECT_NE(before.find("Conformance"), std::string::npos) << before;
    EXPECT_EQ(after, before);
}

TEST_F(GODocumentSaveCorpusTest, PlainSavesKeepQpdfsVerdictAndTheXMPProperties) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    const std::string qpdf = ovtest::FindTool("qpdf");
    const std::string exiftool = ovtest::FindTool("exiftool");
    if (qpdf.empty() || exiftool.empty()) GTEST_SKIP() << "needs qpdf and exiftool";
    ovtest::ScratchDir scratch;
    // The original and its saved copy, for every file that was saved.
    std::vector<std::pair<std::string, std::string>> saved;
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& file = files[k];
        const std::string target = scratch.File("saved" + std::to_string(k) + ".pdf");
        try {
            GODocument document{GPathName(GString(file.c_str(), GUTF8Encoding::Instance()))};
            document.Save(GADocSaveParams(0, GPathName(GString(target.c_str(), GUTF8Encoding::Instance())), 0, 0));
        } catch (const GException& e) {
            // A file qpdf cannot read either need not open here.
            std::string output;
            if (ovtest::RunToolCapture({qpdf, "--check", file}, output) != 2)
                ADD_FAILURE() << file << ": open and save end in " << e.GetID();
            continue;
        }
        saved.emplace_back(file, target);
        // The original is checked only when the saved file is not clean.
        std::string before, after;
        const int copy = ovtest::RunToolCapture({qpdf, "--check", target}, after);
        if (copy == 0) continue;
        const int original = ovtest::RunToolCapture({qpdf, "--check", file}, before);
        EXPECT_LE(SaveCorpusRank(copy), SaveCorpusRank(original))
            << file << ": qpdf --check " << original << " before, " << copy << " after the save:\n"
            << after;
    }
    ASSERT_FALSE(saved.empty());

    // One exiftool run over both sides.
    std::vector<std::string> args = {exiftool, "-j", "-G1", "-XMP:all"};
    for (const auto& pair : saved) {
        args.push_back(pair.first);
        args.push_back(pair.second);
    }
    std::string json;
    ovtest::RunToolCapture(args, json);
    std::map<std::string, SaveCorpusProperties> properties;
    for (const ovtest::Json& entry : ovtest::ParseJson(json).items) {
        const ovtest::Json* source = entry.Find("SourceFile");
        if (!source) continue;
        SaveCorpusProperties& own = properties[source->text];
        for (const auto& member : entry.members) {
            if (member.first == "SourceFile") continue;
            own[member.first] = SaveCorpusValue(member.second);
        }
    }
    // A save brings the dates up to the moment of saving, and the packet
    // names the toolkit that wrote it.
    const std::set<std::string> dated = {"XMP-xmp:MetadataDate", "XMP-xmp:ModifyDate", "XMP-x:XMPToolkit"};
    // The entries the document keeps in step with the Info dictionary: a
    // save brings them into agreement with it (the newer side wins, an entry
    // only one side has goes to the other), so they may change or appear,
    // but never go.
    const std::set<std::string> agreed = {
        "XMP-dc:Title",      "XMP-dc:Creator",  "XMP-dc:Description", "XMP-dc:Subject", "XMP-pdf:Keywords",
        "XMP-pdf:Producer",  "XMP-pdf:Trapped", "XMP-pdf:Copyright",  "XMP-xmp:CreateDate",
        "XMP-xmp:CreatorTool"};
    // The toolkit reads a "uuid:" name of the packet's descriptions as the
    // document's instance identifier and writes it as that property.
    const std::string about = "XMP-rdf:About";
    const std::string instance = "XMP-xmpMM:InstanceID";
    int withXMP = 0;
    for (const auto& pair : saved) {
        const SaveCorpusProperties& before = properties[pair.first];
        if (before.empty()) continue;
        ++withXMP;
        const SaveCorpusProperties& after = properties[pair.second];
        const auto named = before.find(about);
        const std::string name = named == before.end() ? std::string() : named->second;
        std::string differences;
        for (const auto& property : before) {
            if (dated.count(property.first) != 0) continue;
            const auto found = after.find(property.first);
            if (property.first == about) {
                const auto id = after.find(instance);
                if (id == after.end() || id->second != property.second)
                    differences += "\n  lost " + property.first + " = " + property.second;
            } else if (found == after.end()) {
                differences += "\n  lost " + property.first + " = " + property.second;
            } else if (found->second != property.second && agreed.count(property.first) == 0 &&
                       !(property.first == instance && found->second == name)) {
                differences += "\n  " + property.first + ": " + property.second + " -> " + found->second;
            }
        }
        for (const auto& property : after) {
            if (dated.count(property.first) != 0 || agreed.count(property.first) != 0 ||
                before.count(property.first) != 0)
                continue;
            if (property.first == instance && property.second == name) continue;
            differences += "\n  new " + property.first + " = " + property.second;
        }
        EXPECT_EQ(differences, "") << pair.first;
    }
    std::printf("%zu of %zu files saved, %d with XMP compared\n", saved.size(), files.size(), withXMP);
    EXPECT_GT(withXMP, 0);
}
