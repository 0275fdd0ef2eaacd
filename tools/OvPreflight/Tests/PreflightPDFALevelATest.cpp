// The tagged PDF/A levels as a user runs them: a well-tagged page passes
// PDF/A-1a and PDF/A-2a, its twins that each break one rule of the "a"
// levels (no MarkInfo, no structure tree, a type neither standard nor
// mapped, a role map in a circle, text without a natural language, a tag
// of the wrong form, a glyph without Unicode, for PDF/A-2a a private use
// character without ActualText) fail them with that rule's message alone,
// and every one of them passes PDF/A-1b and PDF/A-2b. One start of the
// tool per profile judges all the files of its standard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreflightPDFARuns.h"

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

class PreflightPDFALevelATest : public preflightpdfa::RunTest {};

TEST_F(PreflightPDFALevelATest, TheTaggedLevelsJudgeStructureLanguageAndUnicode) {
    if (!HavePikepdf()) GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    std::string made;
    ASSERT_FALSE(MakeFixtures("OvPDFALevelAFixtures.py", made).empty()) << made;
    const struct {
        const char* profile;
        int version;
        bool a;
    } profiles[] = {{"PDF/A-1a", 1, true}, {"PDF/A-1b", 1, false}, {"PDF/A-2a", 2, true}, {"PDF/A-2b", 2, false}};
    for (const auto& profile : profiles) {
        SCOPED_TRACE(profile.profile);
        const std::string suffix = "-" + std::to_string(profile.version) + "a";
        std::vector<std::string> files;
        for (const auto& c : kCases) files.push_back(In(c.kind + suffix + ".pdf"));
        int status = -1;
        const auto verdicts = RunProfile(profile.profile, files, &status);
        bool anyFails = false;
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.kind);
            const Verdict expected = !profile.a ? Verdict{} : profile.version == 1 ? c.a1 : c.a2;
            anyFails = anyFails || expected.check != 0;
            const preflightpdfa::Verdict& verdict = verdicts.at(c.kind + suffix);
            ASSERT_NE(verdict.status, 2);
            EXPECT_EQ(verdict.status, expected.check ? 1 : 0) << verdict.Messages();
            for (const preflightpdfa::Item& item : verdict.errors) EXPECT_EQ(item.check, expected.check) << item.message;
            if (expected.check) {
                EXPECT_TRUE(verdict.Says(expected.says)) << expected.says << "\n" << verdict.Messages();
            }
        }
        EXPECT_EQ(status, anyFails ? 1 : 0);
    }
}

}  // namespace
