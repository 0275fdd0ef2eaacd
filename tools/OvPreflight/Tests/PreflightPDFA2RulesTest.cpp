// The shipped PDF/A profiles over twins of the PDF/A-2 rules: for each rule
// a file that keeps it passes and files that break it fail with the message
// of the check that judges the rule. The twins are made by
// OvPDFA2RuleFixtures.py from the conforming pages of OvPDFAFixtures.py;
// those that claim PDF/A-1b show the rules where PDF/A-1 differs. One run of
// the tool per profile over all its files, each file's verdict as its JSON
// listing gives it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "PreflightPDFARuns.h"

namespace {

struct PfRuleCase {
    const char* stem;
    // The check that reports the broken rule; 0 for a file that passes.
    int32_t check;
};

// Under PDF/A-2b.
const PfRuleCase kPfRules2b[] = {
    // Fonts: glyphs present and not .notdef, widths, symbolic encodings.
    {"pass-font-shown", 0},
    {"fail-font-unknown-code", 4407},
    {"fail-font-widths", 4507},
    {"fail-font-symbolic-encoding", 4603},
    // Optional content: named, unique configurations without AS, whose
    // Order lists every group of the file.
    {"pass-oc", 0},
    {"fail-oc-noname", 3244},
    {"fail-oc-config-noname", 3244},
    {"fail-oc-samename", 3244},
    {"fail-oc-as", 3244},
    {"fail-oc-order", 3244},
    {"fail-oc-unlisted", 3244},
    // Embedded files: F and UF, and a PDF/A-1 or PDF/A-2 file inside.
    {"pass-ef", 0},
    {"pass-ef-1b-inside", 0},
    {"fail-ef-no-uf", 4753},
    {"fail-ef-no-f", 4753},
    {"fail-ef-text", 4791},
    {"fail-ef-plain-pdf", 4791},
    // Device colours under the output intent or a default space, also as a
    // group's blending space and in images; ICC components; blend modes;
    // transparent pages without an intent.
    {"pass-rgb", 0},
    {"fail-cmyk-under-rgb", 3202},
    {"pass-cmyk-default", 0},
    {"pass-gray-under-cmyk", 0},
    {"pass-group-rgb", 0},
    {"fail-group-cmyk", 3202},
    {"fail-form-group-cmyk", 3202},
    {"pass-image-cmyk-default", 0},
    {"fail-image-cmyk-under-rgb", 3202},
    {"pass-icc-n", 0},
    {"fail-icc-n", 4792},
    {"pass-blend-multiply", 0},
    {"fail-blend-unknown", 4391},
    {"pass-alpha-no-intent-group-cs", 0},
    {"pass-opaque-no-intent-no-group", 0},
    {"fail-alpha-no-intent-no-group", 4793},
    {"fail-alpha-no-intent-group-no-cs", 4793},
    // Annotations: the allowed types, their flags (a Popup may have none),
    // their appearances' colours under the intent.
    {"pass-annot-text", 0},
    {"fail-annot-appearance-cmyk", 3202},
    {"pass-annot-file", 0},
    {"pass-annot-popup-no-f", 0},
    {"fail-annot-sound", 2022},
    {"fail-annot-screen", 2022},
    {"fail-annot-3d", 2022},
    {"fail-annot-unknown", 2022},
    {"fail-annot-no-f", 4605},
    {"fail-annot-noprint", 4605},
    {"fail-annot-hidden", 4605},
    {"fail-annot-toggle", 4605},
    {"fail-annot-noview", 4605},
    // Forms: widgets and fields without actions, NeedAppearances not true.
    {"pass-widget", 0},
    {"pass-need-appearances-false", 0},
    {"fail-widget-a", 4607},
    {"fail-widget-aa", 4607},
    {"fail-need-appearances", 4608},
    // Trigger events and actions.
    {"fail-catalog-aa", 4607},
    {"fail-page-aa", 4607},
    {"pass-link-uri", 0},
    {"pass-action-named-next", 0},
    {"pass-action-gotoe", 0},
    {"fail-action-launch", 3211},
    {"fail-action-sound", 3211},
    {"fail-action-movie", 3211},
    {"fail-action-resetform", 3211},
    {"fail-action-importdata", 3211},
    {"fail-action-hide", 3211},
    {"fail-action-setocgstate", 3211},
    {"fail-action-rendition", 3211},
    {"fail-action-trans", 3211},
    {"fail-action-goto3dview", 3211},
    {"fail-action-named-other", 3211},
    {"fail-action-javascript", 3203},
};

// Under PDF/A-1b, where its rules differ (no optional content, embedded
// files, transparency or file attachments) and where they agree.
const PfRuleCase kPfRules1b[] = {
    {"pass-link-uri-1b", 0}, {"fail-oc-1b", 3244},          {"fail-ef-1b", 4600},
    {"fail-group-rgb-1b", 3004}, {"fail-annot-file-1b", 2022}, {"fail-annot-appearance-cmyk-1b", 3202},
};

class PreflightPDFA2RulesTest : public preflightpdfa::RunTest {
protected:
    // One run of the tool over the cases' files under the profile: each
    // file's verdict, and the check that judges its broken rule among its
    // errors (none for a file that passes).
    void Judge(const char* profile, const PfRuleCase* cases, size_t count) {
        SCOPED_TRACE(profile);
        std::vector<std::string> files;
        for (size_t i = 0; i < count; ++i) files.push_back(In(std::string(cases[i].stem) + ".pdf"));
        int status = -1;
        const auto verdicts = RunProfile(profile, files, &status);
        bool failing = false;
        for (size_t i = 0; i < count; ++i) {
            const PfRuleCase& c = cases[i];
            SCOPED_TRACE(c.stem);
            failing = failing || c.check != 0;
            const preflightpdfa::Verdict& verdict = verdicts.at(c.stem);
            ASSERT_NE(verdict.status, 2);
            EXPECT_EQ(verdict.status, c.check ? 1 : 0) << verdict.Messages();
            std::set<int32_t> errors;
            for (const preflightpdfa::Item& item : verdict.errors) errors.insert(item.check);
            if (c.check)
                EXPECT_EQ(errors.count(c.check), 1u) << verdict.Messages();
            else
                EXPECT_TRUE(errors.empty()) << verdict.Messages();
        }
        EXPECT_EQ(status, failing ? 1 : 0);
    }
};

TEST_F(PreflightPDFA2RulesTest, EachRuleFailsItsBreachAndPassesItsKeeper) {
    if (!HavePikepdf()) GTEST_SKIP() << "needs python3 with pikepdf and reportlab";
    std::string made;
    // Every file the script wrote is a case of one profile.
    std::set<std::string> written;
    for (const std::string& path : MakeFixtures("OvPDFA2RuleFixtures.py", made))
        written.insert(path.substr(path.rfind('/') + 1));
    ASSERT_FALSE(written.empty()) << made;
    std::set<std::string> listed;
    for (const PfRuleCase& c : kPfRules2b) listed.insert(std::string(c.stem) + ".pdf");
    for (const PfRuleCase& c : kPfRules1b) listed.insert(std::string(c.stem) + ".pdf");
    EXPECT_EQ(written, listed);
    Judge("PDF/A-2b", kPfRules2b, sizeof kPfRules2b / sizeof kPfRules2b[0]);
    Judge("PDF/A-1b", kPfRules1b, sizeof kPfRules1b / sizeof kPfRules1b[0]);
}

}  // namespace
