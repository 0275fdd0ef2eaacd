// The tagged PDF/A levels as a user runs them: a well-tagged page passes
// PDF/A-1a and PDF/A-2a, its twins that each break one rule of the "a"
// levels (no MarkInfo, no structure tree, a type neither standard nor
// mapped, a role map in a circle, text without a natural language, a tag
// of the wrong form, a glyph without Unicode, for PDF/A-2a a private use
// character without ActualText) fail them with that rule's message alone,
// and every one of them passes PDF/A-1b and PDF/A-2b. One start of the
// tool per profile judges all the files of its standard.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "OvJson.h"
#include "OvTestSupport.h"
#include "PreflightWarmFontCache.h"

namespace {

// What a profile makes of a fixture: a pass, or a failure whose every error
// comes from the check and one of which says the text.
struct Verdict {
    int32_t check = 0;
    const char* says = "";
};

constexpr int32_t kTagged = 4795;
constexpr int32_t kTypes = 4796;
constexpr int32_t kLanguage = 4797;
constexpr int32_t kToUnicode = 4748;

const struct {
    const char* kind;
    Verdict a1, a2;
} kCases[] = {
    {"tagged", {}, {}},
    {"unmarked", {kTagged, "Document is not marked as tagged"}, {kTagged, "Document is not marked as tagged"}},
    {"marked-false",
     {kTagged, "MarkInfo dictionary with Marked true"},
     {kTagged, "MarkInfo dictionary with Marked true"}},
    {"no-tree", {kTagged, "Document has no structure tree"}, {kTagged, "Document has no structure tree"}},
    {"unmapped",
     {kTypes, "Structure type Chapter (structure element "},
     {kTypes, "Structure type Chapter (structure element "}},
    {"circular", {kTypes, "Role map of structure type Chapter"}, {kTypes, "Role map of structure type Chapter"}},
    // The table row groups are standard from PDF 1.5 on.
    {"rows", {kTypes, "Structure type TBody"}, {}},
    {"element-lang",
     {kLanguage, "Text of structure element P (object "},
     {kLanguage, "Text of structure element P (object "}},
    {"annot-lang", {kLanguage, "Text of annotation Link (object "}, {kLanguage, "Text of annotation Link (object "}},
    {"outline-lang",
     {kLanguage, "Text of outline item \"The page\" has no natural language"},
     {kLanguage, "Text of outline item \"The page\" has no natural language"}},
    {"bad-lang",
     {kLanguage, "Language \"en_US\" of the document catalog is not a valid language tag"},
     {kLanguage, "Language \"en_US\" of the document catalog is not a valid language tag"}},
    {"region-lang", {kLanguage, "Language \"es-419\" of the document catalog"}, {}},
    {"empty-lang", {kLanguage, "Language \"\" of structure element P"}, {}},
    {"no-unicode", {kToUnicode, "does not map to Unicode"}, {kToUnicode, "does not map to Unicode"}},
    // PDF/A-2a wants an ActualText for a private use character.
    {"private-use", {}, {kToUnicode, "does not map to Unicode"}},
    {"private-actual", {}, {}},
};

class PreflightPDFALevelATest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"home", "config", "data", "cache", "tmp", "in", "out"})
            mkdir(fScratch.File(name).c_str(), 0700);
        fEnv.emplace_back(new ovtest::ScopedEnv("HOME", fScratch.File("home")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CONFIG_HOME", fScratch.File("config")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_DATA_HOME", fScratch.File("data")));
        fEnv.emplace_back(new ovtest::ScopedEnv("XDG_CACHE_HOME", fScratch.File("cache")));
        ovtest::PreflightWarmFontCache(fScratch.File("cache"));
        fEnv.emplace_back(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
    }
    std::string In(const std::string& name) const { return fScratch.File("in/" + name); }
    std::string Out(const std::string& name) const { return fScratch.File("out/" + name); }

    ovtest::ScratchDir fScratch;
    std::vector<std::unique_ptr<ovtest::ScopedEnv>> fEnv;
};

TEST_F(PreflightPDFALevelATest, TheTaggedLevelsJudgeStructureLanguageAndUnicode) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        ovtest::RunTool({"/usr/bin/python3", "-c", "import pikepdf, reportlab"}) != 0)
        GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    std::string made;
    ASSERT_EQ(ovtest::RunToolCapture(
                  {"/usr/bin/python3", ovtest::SourceFile("tests/support/OvPDFALevelAFixtures.py"), In("")}, made),
              0)
        << made;
    const struct {
        const char* profile;
        int version;
        bool a;
    } profiles[] = {{"PDF/A-1a", 1, true}, {"PDF/A-1b", 1, false}, {"PDF/A-2a", 2, true}, {"PDF/A-2b", 2, false}};
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.profile);
        const std::string suffix = "-" + std::to_string(profile.version) + "a";
        std::vector<std::string> args = {OV_PREFLIGHT_TOOL};
        for (const auto& c : kCases) args.push_back(In(c.kind + suffix + ".pdf"));
        const std::string folder = fScratch.File("out/" + std::to_string(profile.version) + (profile.a ? "a" : "b"));
        mkdir(folder.c_str(), 0700);
        args.insert(args.end(), {"--profile", profile.profile, "--json", "--quiet", "--out", folder});
        std::string output;
        const int status = ovtest::RunToolCapture(args, output);
        bool anyFails = false;
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.kind);
            const Verdict expected = !profile.a ? Verdict{} : profile.version == 1 ? c.a1 : c.a2;
            anyFails = anyFails || expected.check != 0;
            const std::string listing = ovtest::ReadFileBytes(folder + "/" + c.kind + suffix + " items.json");
            ASSERT_FALSE(listing.empty()) << output;
            const ovtest::Json json = ovtest::ParseJson(listing);
            EXPECT_EQ(json.At("verdict").text, expected.check ? "failed" : "passed");
            bool said = false;
            for (const ovtest::Json& item : json.At("items").items) {
                if (item.At("category").text != "error") continue;
                const std::string message = item.At("message").text;
                EXPECT_EQ(static_cast<int32_t>(item.At("check").At("id").number), expected.check) << message;
                said = said || message.find(expected.says) != std::string::npos;
            }
            if (expected.check) EXPECT_TRUE(said) << expected.says;
        }
        EXPECT_EQ(status, anyFails ? 1 : 0) << output;
    }
}

}  // namespace
