// What a request for a whole standard builds: the frame of the compliance
// builders (contexts, the final version-key fix, one shared flag per run),
// the family builders of the file's structure and identification as
// run-table dumps written from the settings by hand, and the single PDF/X
// checks of category 1028.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GOPDFXSupport.h"
#include "GOVDeclaredVisitor.h"
#include "GOVMessageTables.h"
#include "GOVRegistry.h"
#include "GOVTable.h"
#include "GOVisitorBase.h"
#include "GmComplianceBuilders.h"
#include "GmInterpreterTestSupport.h"
#include "GmVisitorList.h"

namespace {

using gmitest::kAnd;
using gmitest::kNot;
using gmitest::kSelectAll;
using gmitest::Lines;
using gmitest::Settings;

// The dump of a list, numbered as a table dump.
std::string GmComplianceDump(const GmVisitorList& list) {
    // Numbers start at 1, as in the texts that Lines and Numbered make, so a list dump can be
    // compared with them directly. An empty list gives an empty string, which is what the tests
    // expect from a builder that adds nothing.
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) out += std::to_string(i + 1) + " " + GmDumpVisitor(*list.At(i)) + "\n";
    return out;
}

// The lines of a dump, without their numbers.
std::vector<std::string> GmComplianceLines(const std::string& dump) {
    // Cuts each line after its first blank, so "12 GOVCheckPS 1189 ()" becomes "GOVCheckPS 1189
    // ()" and lines can be compared without knowing their place in the table. A last line without
    // a line break is kept too: the search then finds no end, substr stops at the end of the text,
    // and start is set to the size to leave the loop.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = dump.find('\n', start);
        const std::string line = dump.substr(start, end - start);
        lines.push_back(line.substr(line.find(' ') + 1));
        start = end == std::string::npos ? dump.size() : end + 1;
    }
    return lines;
}

// Tests work at two depths. RunFamily calls a single family builder and shows its two lists apart;
// Build, from the base class, turns a whole profile into one run table, where contexts, resets and
// the final version-key fix appear as well.
class GmComplianceBuilderTest : public gmitest::InterpreterTest {
protected:
    // One family builder over fresh lists: the check and fix list dumps.
    struct Family {
        // Dumps and not the lists themselves: the lists are locals of RunFamily and are gone when
        // the result is read.
        std::string checks, fixes;
        // False when the builder met a setting whose value it does not know. It may still have
        // built visitors with a fallback value, so the dumps have to be checked as well.
        bool recognised;
    };
    // Runs the builder on empty lists and returns what it appended. What `version` means depends
    // on the builder: a PDF/X code (0 to 5) for the PDF/X families, a level (0 to 4) for most
    // PDF/A ones, so 4 is PDF/X-4 in one and PDF/A-2u in the other. The defaults for level and
    // sign-off are the ones GmCheck and GmFix write into the expected lines.
    Family RunFamily(void (*family)(const GmCompliance::Arguments&), const Settings& settings, bool fixesAllowed,
                     int32_t version, int32_t level = 2, bool signOff = false) {
        GmProfile& profile = Profile(settings);
        GmVisitorList checks, fixes;
        // Stands for the standard's run. LinkNew gives it a fresh flag before the builder sees it,
        // so that the checks have something to join; each call gets its own flag and no run can
        // affect another.
        GOPDFXSupport::GOPartialPDFXCheck cell;
        cell.LinkNew();
        // The values go in by position, so the order must follow the struct: both lists, the
        // profile, whether fixes are allowed, a further switch that is on throughout these tests,
        // the report level, the sign-off, the version and the flag. The builder fills the local
        // lists through it, which is why they must outlive the call.
        const GmCompliance::Arguments arguments{checks, fixes, profile, fixesAllowed, true, level, signOff, version,
                                                cell};
        // The recognised flag belongs to GmProfileBuild and not to one run. Without this reset an
        // unknown value met in an earlier run would still show here and make a good row fail.
        GmProfileBuild::SetFullyRecognised(true);
        family(arguments);
        // Every check of the family shares the run's flag; no fix does.
        for (const GmVisitorList* list : {&checks, &fixes})
            for (int32_t i = 0; i < list->Count(); ++i) {
                GOVisitorBase* visitor = list->At(i);
                auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(visitor);
                const bool check = visitor->GetFamily() == GOVisitorBase::kFamilyCheck;
                // The comparison works in both directions: a check without the flag fails, and so
                // does a selection or a fix that has one. The version-key fix of the metadata
                // families therefore has to be unlinked here, unlike the one in the final list of
                // a full run, which shares the flag.
                EXPECT_EQ(check, partial && partial->IsLinked()) << GmDumpVisitor(*visitor);
                if (check && partial) {
                    // Being linked does not yet prove which flag a check is linked to. Equal link
                    // counts tie it to the flag of this run; they are compared after the builder
                    // has returned, when no more visitors join and the count has settled.
                    EXPECT_EQ(partial->GetLinkCount(), cell.GetLinkCount());
                }
            }
        // The recognised flag is read right here, before another run can set it again.
        return {GmComplianceDump(checks), GmComplianceDump(fixes), GmProfileBuild::IsFullyRecognised()};
    }
};

// The endings match what RunFamily passes by default, level 2 and no sign-off. GmFix writes the
// same ending and differs only in telling the reader which kind of line is expected. Lines with
// another level or a sign-off, such as the final version-key fix of a full run with level 1, are
// written out in the tests.
std::string GmCheck(const std::string& visitor) { return visitor + " level=2 signoff=0"; }
std::string GmFix(const std::string& visitor) { return visitor + " level=2 signoff=0"; }
// Returns a reference that stays valid to the end of the program: a set does not move its elements
// when others are added, and the same text asked for twice yields the element already there. The
// set is created on the first call, so the function can also be used while constants such as
// kGmInvisible are being initialised.
const std::string& GmSel(const std::string& visitor) {
    static std::set<std::string> kept;
    return *kept.insert(gmitest::Selected(visitor)).first;
}

// Searches the engine's message tables one after the other and returns the first text with that
// number. An unknown number gives an empty string, which cannot equal an expected context text, so
// a missing message shows as a failure.
std::string EngineMessage(int32_t id) {
    const GOVMessageTable* tables = GOVMessageTables::GetTables();
    for (int32_t t = 0; t < GOVMessageTables::kTableCount; ++t)
        for (int32_t i = 0; i < tables[t].count; ++i)
            if (tables[t].items[i].id == id) return tables[t].items[i].text;
    return {};
}

TEST_F(GmComplianceBuilderTest, ContextsOfEveryStandard) {
    // The six PDF/X numbers are not in one run: codes 0 to 3 have 4309996 to 4309999, then codes 4
    // and 5 go on at 4310260. The five PDF/A levels follow directly, so level 3 is 4310262 + 3 =
    // 4310265. The numbers are written out so that a shift in the mapping shows.
    const int32_t pdfx[] = {4309996, 4309997, 4309998, 4309999, 4310260, 4310261};
    for (int32_t code = 0; code < 6; ++code) EXPECT_EQ(GmCompliance::PDFXContextMessage(code), pdfx[code]);
    for (int32_t level = 0; level < 5; ++level) EXPECT_EQ(GmCompliance::PDFAContextMessage(level), 4310262 + level);
    // 0 means that there is no context. Codes 6 and 7 matter here, because the PDF/A builders pass
    // them to visitors shared with PDF/X; they must not be taken for a PDF/X standard.
    for (int32_t outside : {-1, 6, 7, 9}) EXPECT_EQ(GmCompliance::PDFXContextMessage(outside), 0);
    for (int32_t outside : {-1, 5, 7}) EXPECT_EQ(GmCompliance::PDFAContextMessage(outside), 0);

    // The context is what the report shows above each hit of the standard,
    // so its text must name that standard.
    const char* pdfxNames[] = {"PDF/X-1a:2001", "PDF/X-3:2002", "PDF/X-1a:2003", "PDF/X-3:2003", "PDF/X-4", "PDF/X-4p"};
    for (int32_t code = 0; code < 6; ++code)
        EXPECT_EQ(EngineMessage(pdfx[code]), std::string(pdfxNames[code]) + " : %Context%") << code;
    const char* pdfaNames[] = {"PDF/A-1a", "PDF/A-1b", "PDF/A-2a", "PDF/A-2b", "PDF/A-2u"};
    for (int32_t level = 0; level < 5; ++level)
        EXPECT_EQ(EngineMessage(GmCompliance::PDFAContextMessage(level)), std::string(pdfaNames[level]) + " : %Context%")
            << level;
}

// The program excludes what an annotation outside the mask paints: the annotation selection
// negated, and the content that comes from an annotation's appearance. Its first kAnd joins these
// two; the second joins the outcome with whatever was selected before, so the program only makes
// sense after another selection. The masks differ by single bits: code 0 lacks 32768 (TrapNet),
// code 1 has it, and codes 2 to 5 lack both it and 131072 (PrinterMark).
TEST_F(GmComplianceBuilderTest, AnnotationExclusionPrograms) {
    // The masks in decimal: 0x4FFF7FFF, 0x4FFFFFFF, 0x4FFD7FFF.
    const struct {
        int32_t code;
        const char* mask;
    } rows[] = {{0, "1342144511"}, {1, "1342177279"}, {2, "1342013439"}, {3, "1342013439"},
                {4, "1342013439"}, {5, "1342013439"}};
    for (const auto& row : rows) {
        GmVisitorList list;
        GmCompliance::AppendAnnotationExclusion(list, row.code);
        EXPECT_EQ(GmComplianceDump(list),
                  Lines({GmSel(std::string("GOVSelectAnnotation 2062 (") + row.mask + ")"), kNot,
                         GmSel("GOVSelectAnnotAppearanceContentsFromAnnot 4754 (1)"), kAnd, kAnd}))
            << row.code;
    }
    // A code outside the table must add nothing at all. A program cut short would leave a kAnd or
    // kNot without its operands in the caller's list.
    for (int32_t outside : {-1, 6, 7, 9}) {
        GmVisitorList list;
        GmCompliance::AppendAnnotationExclusion(list, outside);
        EXPECT_TRUE(list.IsEmpty());
    }
}

// The encryption check is the same for each code; only the access rule depends on it. Code 7, the
// PDF/A-2 one, gets 11, the two PDF/X-4 codes get 13, and the remaining codes, 6 for PDF/A-1 among
// them, get no access check.
TEST_F(GmComplianceBuilderTest, EncryptionFamilyAndAccessRules) {
    const std::string encryption = GmCheck("GOVCheckDocEncryption 2089 (0, \"\", 1)");
    const struct {
        int32_t code;
        std::string checks;
    } rows[] = {
        // DocMDP without digest entries, and UR3.
        {7, Lines({kSelectAll, encryption, GmCheck("GOVCheckAccessControl 4388 (11)")})},
        // UR and UR3.
        {4, Lines({kSelectAll, encryption, GmCheck("GOVCheckAccessControl 4388 (13)")})},
        {5, Lines({kSelectAll, encryption, GmCheck("GOVCheckAccessControl 4388 (13)")})},
        {0, Lines({kSelectAll, encryption})},
        {3, Lines({kSelectAll, encryption})},
        {6, Lines({kSelectAll, encryption})},
    };
    for (const auto& row : rows) {
        // Fixes are allowed here, so the empty fix list below shows that this family has none to
        // offer, not that they were switched off.
        const Family family = RunFamily(GmCompliance::BuildEncryption, {}, true, row.code);
        EXPECT_EQ(family.checks, row.checks) << row.code;
        EXPECT_EQ(family.fixes, "");
    }
}

// The builder is part of each row because both standards are tested with one table, and the same
// number means something else in each: 4 is PDF/X-4 for the first builder and PDF/A-2u for the
// second. Each also has its own keys for the scaling fix, 37231 and 37232 against 40250 and 40251,
// and must not react to the other's.
TEST_F(GmComplianceBuilderTest, DocumentStructureFamilies) {
    const std::string separated = GmCheck("GOVCheckSeparatedPage 3205 ()");
    const std::string flags = GmCheck("GOVCheckDocumentFlags 1161 (1, 1)");
    const std::string streams = GmCheck("GOVCheckComprObjStreams 3242 (0)");
    const std::string scaling = GmCheck("GOVCheckScalingFactor 3306 ()");
    // Object streams have a check and a fix that go together: a version that allows them gets
    // neither. The fix needs no setting of its own; it appears as soon as fixes are allowed and
    // the version forbids the streams.
    const std::string removeStreams = GmFix("GOVRemoveComprObjStreams 3243 ()");
    const std::string tagged = GmCheck("GOVCheckTaggedStructure 4795 ()");
    const struct {
        void (*family)(const GmCompliance::Arguments&);
        Settings settings;
        bool fixesAllowed;
        int32_t version;
        std::string checks, fixes;
    } rows[] = {
        // PDF/X-1a:2001, the scaling fix with an unknown "how": removal.
        {GmCompliance::BuildPDFXDocumentStructure, {{37231, "1"}, {37232, "5"}}, true, 0,
         Lines({kSelectAll, separated, flags, streams, scaling}),
         Lines({kSelectAll, removeStreams, GmFix("GOVRemoveScalingFactor 3307 (0)")})},
        // The X-4 versions stop after the document flags.
        {GmCompliance::BuildPDFXDocumentStructure, {{37231, "1"}}, true, 4, Lines({kSelectAll, separated, flags}),
         Lines({kSelectAll})},
        {GmCompliance::BuildPDFXDocumentStructure, {}, false, 5, Lines({kSelectAll, separated, flags}),
         Lines({kSelectAll})},
        // A code outside the table is no X-4 version.
        {GmCompliance::BuildPDFXDocumentStructure, {}, false, 9, Lines({kSelectAll, separated, flags, streams, scaling}),
         Lines({kSelectAll})},
        // PDF/A-2b applies the factor with 40251 = 0; the PDF/X keys are not
        // read. PDF/A-2 allows object streams: neither their check nor their
        // removal.
        {GmCompliance::BuildPDFADocumentStructure, {{40250, "1"}, {40251, "0"}, {37231, "0"}}, true, 3,
         Lines({kSelectAll, separated, flags, scaling}),
         Lines({kSelectAll, GmFix("GOVRemoveScalingFactor 3309 (1)")})},
        {GmCompliance::BuildPDFADocumentStructure, {{37231, "1"}}, true, 4,
         Lines({kSelectAll, separated, flags, scaling}), Lines({kSelectAll})},
        // PDF/A-1b forbids them.
        {GmCompliance::BuildPDFADocumentStructure, {{37231, "1"}}, true, 1,
         Lines({kSelectAll, separated, flags, streams, scaling}), Lines({kSelectAll, removeStreams})},
        // Without fixes the fix list gets its "Select all" only. PDF/A-1a
        // asks for the logical structure and the natural language.
        {GmCompliance::BuildPDFADocumentStructure, {{40250, "1"}}, false, 0,
         Lines({kSelectAll, separated, flags, streams, scaling, tagged, GmCheck("GOVCheckStructureTypes 4796 (0)"),
                GmCheck("GOVCheckNaturalLanguage 4797 (0)")}),
         Lines({kSelectAll})},
        // So does PDF/A-2a; PDF/A-2u does not.
        {GmCompliance::BuildPDFADocumentStructure, {}, false, 2,
         Lines({kSelectAll, separated, flags, scaling, tagged, GmCheck("GOVCheckStructureTypes 4796 (2)"),
                GmCheck("GOVCheckNaturalLanguage 4797 (2)")}),
         Lines({kSelectAll})},
        {GmCompliance::BuildPDFADocumentStructure, {}, false, 4, Lines({kSelectAll, separated, flags, scaling}),
         Lines({kSelectAll})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        const Family family = RunFamily(row.family, row.settings, row.fixesAllowed, row.version);
        EXPECT_EQ(family.checks, row.checks);
        EXPECT_EQ(family.fixes, row.fixes);
        // This holds for the first row too: its 37232 = 5 is no known way to treat the scaling
        // factor, but the builder falls back to removing it and still counts the setting as
        // recognised.
        EXPECT_TRUE(family.recognised);
    }
}

// The expected lines hold the order as well as the set of checks. The PDF/X-4 name checks come
// right after the select-all, while those of PDF/A-2 stand between the header-garbage and the
// trailing-garbage check. The PostScript fix needs its own selection of object types in front, and
// without fixes that selection must disappear as well.
TEST_F(GmComplianceBuilderTest, FileSyntaxFamilies) {
    const std::string ps = GmCheck("GOVCheckPS 1189 ()");
    const std::string unknown = GmCheck("GOVCheckUnknown 3208 ()");
    const std::string header = GmCheck("GOVCheckHeaderGarbage 4514 ()");
    const std::string high = GmCheck("GOVCheckHighASCIIBytesInHeader 4610 ()");
    const std::string trailing = GmCheck("GOVCheckTrailingGarbage 4727 ()");
    // One check class serves several rules, told apart by the number. PDF/X-4 gets rules 0 and 1,
    // PDF/A-2 gets 0, 1 and 2.
    auto names = [](int32_t rule) { return GmCheck("GOVCheckNameEncoding 4395 (" + std::to_string(rule) + ")"); };
    const std::string removePS = Lines({GmSel("GOVSelectType 1225 ([15, 30])"), GmFix("GOVRemovePSX 1041 ()")});
    const struct {
        void (*family)(const GmCompliance::Arguments&);
        bool fixesAllowed;
        int32_t version;
        std::string checks, fixes;
    } rows[] = {
        {GmCompliance::BuildPDFXFileSyntax, true, 0, Lines({kSelectAll, ps, unknown, header}), removePS},
        {GmCompliance::BuildPDFXFileSyntax, false, 4, Lines({kSelectAll, names(0), names(1), ps, unknown, header}), ""},
        {GmCompliance::BuildPDFXFileSyntax, false, 9, Lines({kSelectAll, ps, unknown, header}), ""},
        // PDF/A-1b: no name-encoding checks; no "Select all" before the
        // first check.
        {GmCompliance::BuildPDFAFileSyntax, true, 1,
         Lines({high, ps, unknown, header, trailing, GmCheck("GOVCheckPDFAFileStructure 4728 (1)")}), removePS},
        // PDF/A-2b: three, after the header-garbage check.
        {GmCompliance::BuildPDFAFileSyntax, false, 3,
         Lines({high, ps, unknown, header, names(0), names(1), names(2), trailing,
                GmCheck("GOVCheckPDFAFileStructure 4728 (3)")}),
         ""},
        // A level outside 0 to 4 counts as PDF/A-1 and keeps its value.
        {GmCompliance::BuildPDFAFileSyntax, false, 7,
         Lines({high, ps, unknown, header, trailing, GmCheck("GOVCheckPDFAFileStructure 4728 (7)")}), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.version);
        const Family family = RunFamily(row.family, {}, row.fixesAllowed, row.version);
        EXPECT_EQ(family.checks, row.checks);
        EXPECT_EQ(family.fixes, row.fixes);
    }
}

// In the Trapped check and selection the last number tells where the key is read: 2 for the older
// versions, 1 for PDF/X-4 and 4p. It follows the version and not the setting: version 5 with 37219
// = 2 still gives (1, 1). The setting decides only what the fix writes, 2 becoming 2 and 1
// becoming 3.
TEST_F(GmComplianceBuilderTest, TrappedKeyAndPageBoxLayoutFamilies) {
    const struct {
        Settings settings;
        bool fixesAllowed;
        int32_t version;
        std::string checks, fixes;
        bool recognised;
    } rows[] = {
        {{{37218, "1"}, {37219, "2"}}, true, 3, Lines({GmCheck("GOVCheckTrappedFlag 3125 (1, 2)")}),
         Lines({GmSel("GOVSelectByTrappedFlag 3109 (1, 2)"), GmFix("GOVChangeTrappedFlag 2049 (2, 0)")}), true},
        // "False" for the X-4 versions, read from the XMP metadata.
        {{{37218, "1"}, {37219, "1"}}, true, 4, Lines({GmCheck("GOVCheckTrappedFlag 3125 (1, 1)")}),
         Lines({GmSel("GOVSelectByTrappedFlag 3109 (1, 1)"), GmFix("GOVChangeTrappedFlag 2049 (3, 0)")}), true},
        // An unknown value: no fix, the check all the same.
        {{{37218, "1"}, {37219, "7"}}, true, 0, Lines({GmCheck("GOVCheckTrappedFlag 3125 (1, 2)")}), "", false},
        {{{37218, "1"}, {37219, "2"}}, false, 5, Lines({GmCheck("GOVCheckTrappedFlag 3125 (1, 1)")}), "", true},
    };
    for (const auto& row : rows) {
        const Family family = RunFamily(GmCompliance::BuildTrappedKey, row.settings, row.fixesAllowed, row.version);
        EXPECT_EQ(family.checks, row.checks);
        EXPECT_EQ(family.fixes, row.fixes);
        // In the last row fixes are off and the flag stays true. The unknown value 7 in the row
        // before it clears the flag and drops the fix with its selection, while the check is still
        // built.
        EXPECT_EQ(family.recognised, row.recognised);
    }
    // The four numbers are passed also when 0; the flag is off.
    const Family layout = RunFamily(GmCompliance::BuildPageBoxLayout,
                                    {{37241, "0"}, {37242, "1.500000"}, {37244, "2.000000"}, {37245, "0.250000"}},
                                    true, 2);
    // The version is the second number in both visitors, here 2. In the fix it is followed by the
    // flag 37241 and by 37242 to 37245 in order: 1.5, 0, 2 and 0.25. 37243 is not set and must
    // appear as 0, or the later values would move up one place. Trailing zeros of the stored texts
    // are gone.
    EXPECT_EQ(layout.checks, Lines({kSelectAll, GmCheck("GOVCheckPageBoxLayout 3172 (779, 2)")}));
    EXPECT_EQ(layout.fixes, Lines({kSelectAll, GmFix("GOVChangePageBoxLayout 3178 (779, 2, 0, 1.5, 0, 2, 0.25)")}));
    // A version outside the table is passed on as it is, and numbers that are not set are 0.
    const Family flagged = RunFamily(GmCompliance::BuildPageBoxLayout, {{37241, "1"}}, true, 9);
    EXPECT_EQ(flagged.fixes, Lines({kSelectAll, GmFix("GOVChangePageBoxLayout 3178 (779, 9, 1, 0, 0, 0, 0)")}));
    const Family checkOnly = RunFamily(GmCompliance::BuildPageBoxLayout, {{37241, "1"}}, false, 0);
    EXPECT_EQ(checkOnly.checks, Lines({kSelectAll, GmCheck("GOVCheckPageBoxLayout 3172 (779, 0)")}));
    // With fixes off this list stays empty, without the lone select-all that the
    // document-structure builders leave behind.
    EXPECT_EQ(checkOnly.fixes, "");
}

// The expected fix list is put together from groups, each a selection followed by its fix, so that
// a case shows only which groups it has and in what order. The order is part of what is tested.
TEST_F(GmComplianceBuilderTest, PDFXMetadataFamily) {
    using Group = std::vector<std::string>;
    const Group dates = {kSelectAll, GmFix("GOVChangeDocumentDates 3111 ()")};
    const Group ids = {kSelectAll, GmFix("GOVChangeDocumentID 4330 ()")};
    // readFrom says where the document information comes from: 2 for the older versions, 1 for the
    // PDF/X-4 ones, which use the XMP metadata. The title selection and the info check must agree
    // on it; otherwise the fix would work on other documents than the check reports.
    auto title = [](int32_t readFrom) {
        return Group{GmSel("GOVSelectByDocInfo 3100 (1, 3, \"\", 0, " + std::to_string(readFrom) + ")"),
                     GmFix("GOVChangeDocumentInfo 2048 (1, 0, \"Untitled\")")};
    };
    auto info = [](int32_t readFrom) {
        return GmCheck("GOVCheckInfoString 1159 (1, 3, 0, \"\", " + std::to_string(readFrom) + ")");
    };
    auto keyFix = [](int32_t code) {
        return Group{kSelectAll, GmFix("GOVChangePDFXVersionKey 3168 (" + std::to_string(code) + ")")};
    };
    auto keyCheck = [](int32_t code) { return GmCheck("GOVCheckPDFXVersionKey 3167 (" + std::to_string(code) + ")"); };
    const std::string documentID = GmCheck("GOVCheckDocumentID 4316 ()");
    // 37220 asks for the title fix with the text in 37221, 37233 for the PDF-version fix and 39202
    // for the XMP identifier fix. All are set for each code, so a fix that is absent from a case
    // was left out because of the version and not for want of a setting.
    const Settings titled{{37220, "1"}, {37221, "Untitled"}, {37233, "1"}, {39202, "1"}};
    // PDF/X-1a:2001 with the version and title fixes.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFXMetadata, titled, true, 0);
        EXPECT_EQ(family.fixes, gmitest::Numbered({{GmSel("GOVSelectByPDFVersion 3206 (7, 6)"),
                                                    GmFix("GOVChangePDFVersion 3207 (1, 3)")},
                                                   dates, title(2), keyFix(0), ids}));
        EXPECT_EQ(family.checks, Lines({kSelectAll, GmCheck("GOVCheckPDFVersion 1120 (7, 2)"),
                                        GmCheck("GOVCheckDocumentDates 3110 (2)"), info(2), keyCheck(0), documentID}));
    }
    // PDF/X-3:2002: no PDF-version check; a code outside the table alike,
    // its version-key visitors get the code.
    for (int32_t code : {1, 9}) {
        // 37233 is set here too, yet neither the PDF-version fix nor its check may appear. Code 9
        // behaves as code 1 does and shows up only in the arguments of the version-key visitors.
        SCOPED_TRACE(code);
        const Family family = RunFamily(GmCompliance::BuildPDFXMetadata, titled, true, code);
        EXPECT_EQ(family.fixes, gmitest::Numbered({dates, title(2), keyFix(code), ids}));
        EXPECT_EQ(family.checks, Lines({kSelectAll, GmCheck("GOVCheckDocumentDates 3110 (2)"), info(2), keyCheck(code),
                                        documentID}));
    }
    // PDF/X-4: the XMP checks first; info and dates read the XMP metadata;
    // the dates fix has no select program of its own.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFXMetadata, titled, true, 4);
        EXPECT_EQ(family.fixes,
                  gmitest::Numbered({{GmSel("GOVSelectPDFX4XMPPrefixes 4413 ()"), GmFix("GOVChangePDFX4XMPPrefixes 4412 ()"),
                                      GmSel("GOVSelectXMPFileIdentifiers 4410 ()"),
                                      GmFix("GOVChangeXMPFileIdentifiers 4409 ()"), GmFix("GOVChangeDocumentDates 3111 ()")},
                                     title(1),
                                     {GmSel("GOVSelectMetadataConsistent 4380 (0, 0, 0)"),
                                      GmFix("GOVChangeMetadataConsistent 4382 ()")},
                                     keyFix(4), ids}));
        EXPECT_EQ(family.checks,
                  Lines({kSelectAll, GmCheck("GOVCheckMetadataFilter 4384 ()"), GmCheck("GOVCheckMetadataWellFormed 4402 ()"),
                         GmCheck("GOVCheckMetadataType 4746 ()"), GmCheck("GOVCheckPDFX4XMPPrefixes 4411 ()"),
                         GmCheck("GOVCheckDeprecatedXMPAttr 4387 ()"), GmCheck("GOVCheckXMPFileIdentifiers 4386 ()"),
                         info(1), GmCheck("GOVCheckDocumentDates 3110 (1)"), GmCheck("GOVCheckMetadataDate 4398 ()"),
                         GmCheck("GOVCheckMetadataConsistent 4381 (0, 0, 0)"), keyCheck(4), documentID}));
    }
    // 39202 off: no identifier fix; fixes off: checks only.
    {
        // The name fragment covers the selection and the fix alike, so neither may be left behind
        // without the other. Only the fix list is searched, since the identifier check belongs to
        // PDF/X-4 whatever 39202 says.
        const Family family = RunFamily(GmCompliance::BuildPDFXMetadata, {}, true, 5);
        EXPECT_EQ(family.fixes.find("XMPFileIdentifiers"), std::string::npos);
        const Family checksOnly = RunFamily(GmCompliance::BuildPDFXMetadata, titled, false, 0);
        EXPECT_EQ(checksOnly.fixes, "");
        EXPECT_EQ(checksOnly.checks, Lines({kSelectAll, GmCheck("GOVCheckPDFVersion 1120 (7, 2)"),
                                            GmCheck("GOVCheckDocumentDates 3110 (2)"), info(2), keyCheck(0), documentID}));
    }
}

// `code` is what the XMP schema check gets, 6 for PDF/A-1 and 7 for PDF/A-2, while the version-key
// visitors get the level itself. Level 7 shows the difference: it is treated as PDF/A-1, so code
// 6, but its version key stays 7. `last` is the one check that depends on the level; null means
// there is none.
TEST_F(GmComplianceBuilderTest, PDFAMetadataFamily) {
    const struct {
        int32_t level, code;
        const char* last;
    } rows[] = {{1, 6, "GOVCheckMetadataFilter 4384 ()"},
                // PDF/A-2 fixes no prefixes of predefined schemas: no
                // PDF/X-4 prefix check.
                {4, 7, nullptr},
                {7, 6, "GOVCheckMetadataFilter 4384 ()"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        const std::string level = std::to_string(row.level);
        // 37220 is the PDF/X title switch. It is set on purpose: the expected fixes hold no title
        // fix, so the PDF/A builder must ignore it.
        const Family family = RunFamily(GmCompliance::BuildPDFAMetadata, {{37220, "1"}}, true, row.level);
        std::vector<std::string> checks = {
            GmCheck("GOVCheckMetadataPresent 4734 ()"), GmCheck("GOVCheckMetadataWellFormed 4402 ()"),
            GmCheck("GOVCheckMetadataType 4746 ()"), GmCheck("GOVCheckDeprecatedXMPAttr 4387 ()"),
            GmCheck("GOVCheckMetadataConsistent 4381 (0, 0, 0)"),
            GmCheck("GOVCheckPDFAXMPSchemas 4613 (" + std::to_string(row.code) + ")"),
            GmCheck("GOVCheckFontMetadata 4752 ()")};
        if (row.last) checks.push_back(GmCheck(row.last));
        checks.push_back(GmCheck("GOVCheckPDFAVersionKey 4750 (" + level + ")"));
        checks.push_back(GmCheck("GOVCheckDocumentID 4316 ()"));
        EXPECT_EQ(family.checks, gmitest::Numbered({checks}));
        // The selections are not one for each fix: the last select-all serves both the document
        // identifier and the XMP schemas. An added selection in between would change the table
        // even if the effect were the same.
        EXPECT_EQ(family.fixes,
                  Lines({GmSel("GOVSelectMetadataConsistent 4380 (0, 0, 0)"), GmFix("GOVChangeMetadataConsistent 4382 ()"),
                         kSelectAll, GmFix("GOVChangeFontMetadata 4751 ()"), kSelectAll,
                         GmFix("GOVChangePDFAVersionKey 4749 (" + level + ")"), kSelectAll,
                         GmFix("GOVChangeDocumentID 4330 ()"), GmFix("GOVChangePDFAXMPSchemas 4741 ()")}));
    }
    // With fixes not allowed, this family leaves no selection behind either.
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFAMetadata, {}, false, 3).fixes, "");
}

// Where the lines of a dump start with the text.
std::vector<size_t> GmComplianceFind(const std::vector<std::string>& lines, const std::string& start) {
    // The indexes come back in rising order, so the tests can use the first, second and third hit
    // as the fix, check and final list. A line shorter than the searched text does not match.
    // Because a run-table dump has one line for each visitor, an index found here is also the
    // visitor's place in the table.
    std::vector<size_t> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, start.size(), start) == 0) found.push_back(i);
    return found;
}

// Resets in a full run have level 1, unlike the level 2 of the checks; the ending is therefore
// part of the text.
const char* const kGmComplianceReset = "GOVResetReportContext 4327 () level=1 signoff=0";

// 1028 and 37000 together switch the PDF/X builder on, 39000 holds the version code and 37200
// allows fixes. Code 4 gives context 4310260. The frame must be the same with and without fixes:
// all three lists are opened and closed even when nothing stands between.
TEST_F(GmComplianceBuilderTest, PDFXFrameOpensAndClosesTheThreeLists) {
    for (const bool fixes : {true, false}) {
        SCOPED_TRACE(fixes);
        const std::vector<std::string> lines = GmComplianceLines(
            Build(&Profile({{1028, "1"}, {37000, "1"}, {39000, "4"}, {37200, fixes ? "1" : "0"}})));
        const auto contexts = GmComplianceFind(lines, "GOVSetReportContext 4326 (4310260)");
        const auto resets = GmComplianceFind(lines, "GOVResetReportContext 4327 ()");
        ASSERT_EQ(contexts.size(), 3u);
        ASSERT_EQ(resets.size(), 3u);
        // Fix list, check list, final list, each from its context to its
        // reset.
        EXPECT_EQ(contexts[0], 0u);
        // Each context directly follows the reset before it, so no visitor runs outside a context
        // and no hit is reported without the name of its standard. Together with the first line
        // and the last line this covers the whole table.
        EXPECT_EQ(contexts[1], resets[0] + 1);
        EXPECT_EQ(contexts[2], resets[1] + 1);
        EXPECT_EQ(resets[2], lines.size() - 1);
        // What lies between the third context and the closing reset. The version key is changed
        // only here, after the checks have run, because the flag they share has to be settled by
        // then.
        const std::vector<std::string> final(lines.begin() + contexts[2] + 1, lines.end() - 1);
        if (fixes)
            EXPECT_EQ(final, std::vector<std::string>({kSelectAll, "GOVChangePDFXVersionKey 3168 (4) level=1 signoff=0"}));
        else
            EXPECT_TRUE(final.empty());
    }
    // 39000 = 9: no context, three resets, the family builders with 9.
    const std::vector<std::string> lines =
        GmComplianceLines(Build(&Profile({{1028, "1"}, {37000, "1"}, {39000, "9"}, {37200, "1"}})));
    // With no contexts to measure from, the lists can only be recognised by their three resets. A
    // reset without a context before it is expected here.
    EXPECT_TRUE(GmComplianceFind(lines, "GOVSetReportContext").empty());
    EXPECT_EQ(GmComplianceFind(lines, "GOVResetReportContext 4327 ()").size(), 3u);
    EXPECT_EQ(GmComplianceFind(lines, "GOVCheckPDFXVersionKey 3167 (9)").size(), 1u);
    // The comparison below steps back three lines from the end, which needs at least three lines
    // to be there.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              std::vector<std::string>(
                  {kSelectAll, "GOVChangePDFXVersionKey 3168 (9) level=1 signoff=0", kGmComplianceReset}));
    // Either switch off: nothing of the standard.
    EXPECT_EQ(Build(&Profile({{1028, "1"}, {39000, "4"}})), "");
    EXPECT_EQ(Build(&Profile({{37000, "1"}, {39000, "4"}})), "");
}

// 40202 holds the PDF/A level and 40203 allows fixes. Level 3 gives the context 4310262 + 3 =
// 4310265, once for each of the three lists. As in the PDF/X frame, the last three lines are the
// select-all, the version-key fix and the reset.
TEST_F(GmComplianceBuilderTest, PDFAFrameAndLevels) {
    const std::vector<std::string> lines =
        GmComplianceLines(Build(&Profile({{1035, "1"}, {40200, "1"}, {40202, "3"}, {40203, "1"}})));
    EXPECT_EQ(GmComplianceFind(lines, "GOVSetReportContext 4326 (4310265)").size(), 3u);
    // PDF/A-2b: the encryption family gets code 7.
    EXPECT_EQ(GmComplianceFind(lines, "GOVCheckAccessControl 4388 (11)").size(), 1u);
    EXPECT_EQ(GmComplianceFind(lines, "GOVCheckPDFAFileStructure 4728 (3)").size(), 1u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              std::vector<std::string>(
                  {kSelectAll, "GOVChangePDFAVersionKey 4749 (3) level=1 signoff=0", kGmComplianceReset}));
    // Level 7: no context, code 6 for the encryption family.
    const std::vector<std::string> outside =
        GmComplianceLines(Build(&Profile({{1035, "1"}, {40200, "1"}, {40202, "7"}})));
    EXPECT_TRUE(GmComplianceFind(outside, "GOVSetReportContext").empty());
    EXPECT_EQ(GmComplianceFind(outside, "GOVResetReportContext 4327 ()").size(), 3u);
    // Code 6 has no access rule in the encryption family, so the missing check is how the choice
    // of code shows from outside. The version-key check still carries the level 7.
    EXPECT_TRUE(GmComplianceFind(outside, "GOVCheckAccessControl").empty());
    EXPECT_EQ(GmComplianceFind(outside, "GOVCheckPDFAVersionKey 4750 (7)").size(), 1u);
    // Fixes disabled for the whole profile: no fix, no version-key fix.
    const std::vector<std::string> disabled =
        GmComplianceLines(Build(&Profile({{1035, "1"}, {40200, "1"}, {40202, "1"}, {40203, "1"}, {2000, "1"}})));
    EXPECT_TRUE(GmComplianceFind(disabled, "GOVChange").empty());
    EXPECT_TRUE(GmComplianceFind(disabled, "GOVRemove").empty());
}

// Both standards: PDF/X first in every list, each with its own flag, which
// every check of its standard and its final version-key fix share.
TEST_F(GmComplianceBuilderTest, BothStandardsEachWithItsOwnFlag) {
    // The table is kept, not just dumped, because the test goes on to work with the visitors
    // themselves: it sets a flag on one and reads it from the others.
    GOVTable table;
    GmProfileVisitorBuilder(table, &Profile({{1028, "1"}, {37000, "1"}, {39000, "1"}, {37200, "1"}, {1035, "1"},
                                             {40200, "1"}, {40202, "4"}, {40203, "1"}, {37100, "1"}, {40201, "2"}}));
    const std::vector<std::string> lines = GmComplianceLines(GmDumpRunTable(table));
    const auto pdfx = GmComplianceFind(lines, "GOVSetReportContext 4326 (4309997)");
    const auto pdfa = GmComplianceFind(lines, "GOVSetReportContext 4326 (4310266)");
    ASSERT_EQ(pdfx.size(), 3u);
    ASSERT_EQ(pdfa.size(), 3u);
    // Holds for each of the three lists, which gives the order: PDF/X fixes, PDF/A fixes, PDF/X
    // checks, PDF/A checks, then the two final lists. The range test further down relies on it.
    for (size_t i = 0; i < 3; ++i) EXPECT_LT(pdfx[i], pdfa[i]);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()),
              std::vector<std::string>({"GOVSetReportContext 4326 (4309997) level=1 signoff=0", kSelectAll,
                                        "GOVChangePDFXVersionKey 3168 (1) level=1 signoff=0", kGmComplianceReset,
                                        "GOVSetReportContext 4326 (4310266) level=1 signoff=0", kSelectAll,
                                        "GOVChangePDFAVersionKey 4749 (4) level=1 signoff=0", kGmComplianceReset}));
    // Fail the PDF/X flag through its final fix: exactly the PDF/X checks
    // see it; each standard's checks carry its own report level.
    const GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    // Counted from the end of the table: the PDF/A final list takes the last four places and the
    // PDF/X reset the fifth, so the sixth from the end is the PDF/X version-key fix. The eight
    // lines compared above make sure of this.
    auto* pdfxKey = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(visitors[visitors.Count() - 6]);
    ASSERT_TRUE(pdfxKey && pdfxKey->IsLinked());
    pdfxKey->SetFailed();
    int32_t pdfxChecks = 0, pdfaChecks = 0;
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        if (visitors[i]->GetFamily() != GOVisitorBase::kFamilyCheck) continue;
        auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(visitors[i]);
        // The cast is repeated for each check because the flag is a second base beside
        // GOVisitorBase. Stopping here keeps the next lines from using a null pointer.
        ASSERT_TRUE(partial && partial->IsLinked()) << GmDumpVisitor(*visitors[i]);
        // Between the PDF/X context and the PDF/A context of the check lists. Index 1 is the check
        // list; 0 would be the fixes and 2 the final fixes.
        const bool inPDFX = static_cast<size_t>(i) > pdfx[1] && static_cast<size_t>(i) < pdfa[1];
        // Tested both ways: the checks of PDF/X must see the failure, those of PDF/A must not. One
        // flag for both standards would let a failed PDF/X check decide the PDF/A version key.
        EXPECT_EQ(partial->HasFailed(), inPDFX) << GmDumpVisitor(*visitors[i]);
        // 37100 = 1 gives level 3; 40201 = 2 gives level 1.
        EXPECT_EQ(visitors[i]->GetLevel(), inPDFX ? 3 : 1) << GmDumpVisitor(*visitors[i]);
        (inPDFX ? pdfxChecks : pdfaChecks)++;
    }
    // The loop would also pass if it met no checks at all; the lower bounds make sure that both
    // standards were really looked at.
    EXPECT_GT(pdfxChecks, 10);
    EXPECT_GT(pdfaChecks, 10);
}

// Here the checks have keys from 31000 on and their fixes keys from 30200 on, each fix only
// together with its check. 30102 = 1 gives the trapnet check level 3, 31105 = 2 gives the
// annotation check level 1, and 100138 = 1 sets the sign-off of the separated-page check. The
// version-key fix has level 2 where 2001 is set and level 1 in the last row without it.
TEST_F(GmComplianceBuilderTest, PDFXKeysBuilder) {
    const struct {
        Settings settings;
        std::string dump;
    } rows[] = {
        // The version-key check without its fix when fixes are disabled.
        {{{1028, "1"}, {31003, "1"}, {30205, "1"}, {2000, "1"}, {39002, "2"}},
         Lines({kSelectAll, GmCheck("GOVCheckPDFXVersionKey 3167 (2)")})},
        // The PostScript fix needs its check.
        {{{1028, "1"}, {30200, "1"}}, ""},
        {{{1028, "1"}, {31013, "1"}}, Lines({kSelectAll, kSelectAll, GmCheck("GOVCheckSeparatedPage 3205 ()")})},
        // PDF/X-4 for the version key, check and fix; the fix is the user's
        // and has no flag.
        {{{1028, "1"}, {31003, "1"}, {30205, "1"}, {39002, "4"}, {2001, "1"}},
         Lines({kSelectAll, GmFix("GOVChangePDFXVersionKey 3168 (4)"), kSelectAll,
                GmCheck("GOVCheckPDFXVersionKey 3167 (4)")})},
        // Everything, with the levels and sign-off of each check key; the
        // values of 39001 and 39002 are passed unchecked.
        {{{1028, "1"}, {31000, "1"}, {30200, "1"}, {31002, "1"}, {39001, "12"}, {30102, "1"}, {31003, "1"},
          {39002, "1"}, {30205, "1"}, {31013, "1"}, {100138, "1"}, {31014, "1"}, {31018, "1"}, {31105, "2"}},
         Lines({GmSel("GOVSelectType 1225 ([15, 30])"), "GOVDefaultRemove 1021 () level=1 signoff=0", kSelectAll,
                "GOVChangePDFXVersionKey 3168 (1) level=1 signoff=0", kSelectAll, GmCheck("GOVCheckPS 1189 ()"),
                kSelectAll, kSelectAll, kSelectAll, "GOVCheckPDFXTrapnet 3170 (12) level=3 signoff=0",
                GmCheck("GOVCheckPDFXVersionKey 3167 (1)"), "GOVCheckSeparatedPage 3205 () level=2 signoff=1",
                GmCheck("GOVCheckUnknown 3208 ()"), GmSel("GOVSelectAnnotation 2062 (1342144511)"),
                "GOVCheckAnnotInArea 3210 (0) level=1 signoff=0"})},
    };
    // The dumps are compared whole, so repeated select-alls count too: a lone 31013 gives two of
    // them before its check.
    for (const auto& row : rows) EXPECT_EQ(Build(&Profile(row.settings)), row.dump);
    // Not with the compliance builder: 39001 = 7 would show.
    const std::string dump = Build(&Profile({{1028, "1"}, {37000, "1"}, {39000, "0"}, {31002, "1"}, {39001, "7"}}));
    // An empty dump would also lack "(7)", so this comes first to make the next line mean
    // something.
    EXPECT_NE(dump, "");
    EXPECT_EQ(dump.find("(7)"), std::string::npos);
    // ComplianceBuilt tells about the latest build only. The second build has no 37000, so the
    // flag has to go back to false; if it stayed on, the single checks of later profiles would be
    // left out.
    EXPECT_EQ(GmProfileBuild::ComplianceBuilt(), true);
    Build(&Profile({{1028, "1"}, {31002, "1"}}));
    EXPECT_EQ(GmProfileBuild::ComplianceBuilt(), false);
}

// A whole compliance profile at report level 1: every check is silent but
// still linked, so it still decides the version key.
TEST_F(GmComplianceBuilderTest, SilentChecksAreStillLinked) {
    GOVTable table;
    // 37100 picks the report level of the checks: unset gives 2, 1 gives 3 and 2 gives 1. Level 1
    // reports nothing, but the check must still run and fail the shared flag, or a file that
    // breaks the standard would get its version key.
    GmProfileVisitorBuilder(table, &Profile({{1028, "1"}, {37000, "1"}, {39000, "3"}, {37200, "1"}, {37100, "2"}}));
    const GTable<GOVisitorBase*>& visitors = table.GetVisitors();
    int32_t checks = 0;
    for (int32_t i = 0; i < visitors.Count(); ++i) {
        if (visitors[i]->GetFamily() != GOVisitorBase::kFamilyCheck) continue;
        ++checks;
        EXPECT_EQ(visitors[i]->GetLevel(), 1);
        auto* partial = dynamic_cast<GOPDFXSupport::GOPartialPDFXCheck*>(visitors[i]);
        ASSERT_TRUE(partial && partial->IsLinked()) << GmDumpVisitor(*visitors[i]);
    }
    EXPECT_GT(checks, 10);
}

// The annotation exclusion program as dump lines.
std::vector<std::string> GmExclusion(const char* decimalMask) {
    // The mask is given as text in decimal, the way the dump prints it. The five lines are the
    // program tested in AnnotationExclusionPrograms; the last kAnd expects a selection before
    // them, so in the expected lists they never come first.
    return {GmSel(std::string("GOVSelectAnnotation 2062 (") + decimalMask + ")"), kNot,
            GmSel("GOVSelectAnnotAppearanceContentsFromAnnot 4754 (1)"), kAnd, kAnd};
}
// Takes invisible objects out of the current selection: kNot turns the new selection round and
// kAnd joins it with the one before. It also needs a selection in front of it.
const std::vector<std::string> kGmInvisible = {GmSel("GOVSelectInvisible 4202 ()"), kNot, kAnd};

TEST_F(GmComplianceBuilderTest, FontFamilies) {
    using Group = std::vector<std::string>;
    // The third argument is 0 for PDF/X and 1 for PDF/A, so the PDF/A case further down writes its
    // own line. The parent selection joined by kOr adds further objects to those whose font is not
    // embedded; the check works on the unembedded ones alone.
    const std::string embedFix = GmFix("GOVChangeEmbedFont 1034 (0, 1, 0)");
    const Group openTypeFix = {GmSel("GOVSelectOpenTypeEmbedded 3302 (1)"), GmFix("GOVChangeStripOpenType 4700 ()")};
    const std::string openTypeCheck = GmCheck("GOVCheckOpenTypeEmbedded 3301 (0)");
    const std::string missing = GmCheck("GOVCheckMissingCharacters 4324 ()");
    const std::string notEmbedded = GmSel("GOVSelectFontEmbedded 1234 (0)");
    const std::string embedded = GmSel("GOVSelectFontEmbedded 1234 (1)");
    const std::string embeddedCheck = GmCheck("GOVCheckFontEmbedded 1180 (1, 0)");
    const std::string parent = GmSel("GOVSelectParentContentObject 4747 ()");
    const std::string kOr = gmitest::kOr;
    // PDF/X-1a:2001 with fixes: nothing after the missing characters.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFXFonts, {}, true, 0);
        EXPECT_EQ(family.fixes, gmitest::Numbered({openTypeFix, {notEmbedded, parent, kOr, embedFix}}));
        EXPECT_EQ(family.checks,
                  Lines({openTypeCheck, notEmbedded, embeddedCheck, embedded, missing, kSelectAll}));
    }
    // PDF/X-4 without fixes: exclusions, no OpenType check, the X-4 checks.
    {
        const Group x4 = GmExclusion("1342013439");
        const Family family = RunFamily(GmCompliance::BuildPDFXFonts, {}, false, 4);
        EXPECT_EQ(family.fixes, "");
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({x4, {notEmbedded}, kGmInvisible, x4, {embeddedCheck, embedded}, kGmInvisible, x4,
                                     {missing, kSelectAll, GmCheck("GOVCheckInvalidCharacters 4407 (1, 1, 1, 1)"),
                                      GmCheck("GOVCheckFontWidths 4507 ()"), GmCheck("GOVCheckPDFX4TrueTypeFont 4379 ()")}}));
        // Read as a postfix program, the embedding fix works on (not embedded and not invisible)
        // or parent content, less the excluded annotations. The exclusion has to come after kOr,
        // or the parent selection would bring excluded content back. The two later fixes get an
        // exclusion of their own only before the font widths.
        const Family fixed = RunFamily(GmCompliance::BuildPDFXFonts, {}, true, 5);
        EXPECT_EQ(fixed.fixes,
                  gmitest::Numbered({{notEmbedded}, kGmInvisible, {parent, kOr}, x4, {embedFix},
                                     {kSelectAll, GmFix("GOVChangeInvalidCharacters 4766 ()")}, x4,
                                     {GmFix("GOVChangeFontWidths 4508 ()")}}));
    }
    // PDF/A-1a: OpenType, no invalid characters, encodings of the level,
    // CMaps by the stricter PDF/A-1 rule.
    const struct {
        int32_t level;
        bool a1;
    } rows[] = {{0, true}, {4, false}, {9, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        const std::string level = std::to_string(row.level);
        const Family family = RunFamily(GmCompliance::BuildPDFAFonts, {}, true, row.level);
        Group fixes;
        if (row.a1) fixes = openTypeFix;
        for (const std::string& line : {notEmbedded, parent, kOr, GmFix("GOVChangeEmbedFont 1034 (0, 1, 1)")})
            fixes.push_back(line);
        if (!row.a1) {
            fixes.push_back(kSelectAll);
            fixes.push_back(GmFix("GOVChangeInvalidCharacters 4766 ()"));
        }
        fixes.push_back(kSelectAll);
        fixes.push_back(GmFix("GOVChangeFontWidths 4508 ()"));
        EXPECT_EQ(family.fixes, gmitest::Numbered({fixes}));
        Group checks;
        if (row.a1) checks.push_back(openTypeCheck);
        // The constant is wrapped in a string because the elements of a braced list in a range
        // loop must all have one type.
        for (const std::string& line : {notEmbedded, embeddedCheck, embedded, missing, std::string(kSelectAll)})
            checks.push_back(line);
        if (!row.a1) checks.push_back(GmCheck("GOVCheckInvalidCharacters 4407 (1, 1, 1, 1)"));
        for (const std::string& line :
             {GmCheck("GOVCheckFontWidths 4507 ()"), GmCheck("GOVCheckFontEncoding 4603 (" + level + ")"),
              GmCheck(std::string("GOVCheckType0CMap 4601 (") + (row.a1 ? "2" : "1") + ")"),
              GmCheck("GOVCheckType2CIDToGIDMap 4602 ()"),
              GmCheck("GOVCheckGlyphSet 4726 ()"), GmCheck("GOVCheckFontToUnicode 4748 (" + level + ")")})
            checks.push_back(line);
        EXPECT_EQ(family.checks, gmitest::Numbered({checks}));
    }
}

// Filter masks are sums of bits: 0x20 is LZW and 0x80 is JBIG2, so 0xA0 selects both. The fix and
// the check of one run may use different masks: for PDF/A-1b the 1-bit fix selects 0xA0 while the
// check has 0x120, which leaves JBIG2 out.
TEST_F(GmComplianceBuilderTest, CompressionFamilies) {
    const std::string flate = "Flate(1, 1, 1, 8)";
    const std::string ccitt = "CCITTFax(0, 0, 0, 1728, 0, 1, 0, 0)";
    const std::string lzw = "LZW(1, 1, 8, 1, 1)";
    const std::string jpx = "JPX(0x0, 0, 0, 0, 0)";
    const std::string jbig2 = "JBIG2Decode";
    const std::string compress = GmFix("GOVCompressStreams 2100 (1, 0, 1, 1)");
    // In postfix order this is (filter in the mask and image type 1) or (type 25 or type 17 or
    // 21). The last kOr joins the two halves, so the objects of the second half are selected
    // whatever their filter.
    auto oneBitSelection = [](const char* mask) {
        return std::vector<std::string>{GmSel(std::string("GOVSelectImageByFilterType 3146 (") + mask + ")"),
                                        GmSel("GOVSelectImageType 1227 (1)"), kAnd, GmSel("GOVSelectType 1220 ([25])"),
                                        GmSel("GOVSelectType 1221 ([17, 21])"), gmitest::kOr, gmitest::kOr};
    };
    // Here the two image types are joined first and kAnd then limits both to the filter mask:
    // filter and (type 2 or type 3).
    auto colorSelection = [](const char* mask) {
        return std::vector<std::string>{GmSel(std::string("GOVSelectImageByFilterType 3146 (") + mask + ")"),
                                        GmSel("GOVSelectImageType 1227 (2)"), GmSel("GOVSelectImageType 1227 (3)"),
                                        gmitest::kOr, kAnd};
    };
    // The fix has four places for target filters. The 1-bit fix fills the third and the colour fix
    // the first two; "none" in a place leaves such images as they are. The list after "from" names
    // the filters it replaces, and that list does not change with the version, unlike the
    // selection in front of it.
    auto oneBitFix = [&](const std::string& target) {
        return GmFix("GOVChangeImageCompression 2092 (none, none, " + target + ", none, 0, 0, 1) from [" + jbig2 + ", " +
                     lzw + "]");
    };
    auto colorFix = [&](const std::string& target) {
        return GmFix("GOVChangeImageCompression 2092 (" + target + ", " + target + ", none, none, 1, 1, 0) from [" + lzw +
                     ", " + jpx + ", " + jbig2 + "]");
    };
    // The first argument is the version code as the stream-filter check gets it, where PDF/A-1 is
    // 6 and PDF/A-2 is 7. The JPEG2000 check is added for PDF/X-4 only in these cases.
    auto checks = [](const std::string& streams, const char* mask, bool jpxCheck) {
        std::vector<std::string> lines = {kSelectAll, GmCheck("GOVCheckPDFXStreamFilters 4397 (" + streams + ")"),
                                          GmCheck(std::string("GOVCheckImageFilters 2088 (") + mask + ")")};
        if (jpxCheck) lines.push_back(GmCheck("GOVCheckPDFXJPXImage 4396 ()"));
        return lines;
    };
    // PDF/X-1a:2003, 1-bit fix to ZIP: LZW and JBIG2 images.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFXCompression, {{37216, "1"}, {37217, "0"}}, true, 2);
        EXPECT_EQ(family.fixes, gmitest::Numbered({oneBitSelection("0xA0"), {oneBitFix(flate), kSelectAll, compress}}));
        EXPECT_EQ(family.checks, gmitest::Numbered({checks("2", "0x1A0", false)}));
        EXPECT_TRUE(family.recognised);
    }
    // PDF/X-4, colour fix to JPEG quality 50: LZW images only, the
    // exclusion before the fix; the JPEG2000 check.
    {
        const std::vector<std::string> x4 = GmExclusion("1342013439");
        const Family family =
            RunFamily(GmCompliance::BuildPDFXCompression, {{37213, "1"}, {37214, "0"}, {37215, "2"}}, true, 4);
        EXPECT_EQ(family.fixes, gmitest::Numbered({colorSelection("0x20"), x4,
                                                   {colorFix("DCT(-1, 0, 0, 1, 50)"), kSelectAll, compress}}));
        // The exclusion belongs between the select-all and the first check. The select-all is put
        // in here, so the first line of `rest` is skipped to keep it from appearing twice.
        std::vector<std::string> expected = {kSelectAll};
        expected.insert(expected.end(), x4.begin(), x4.end());
        const std::vector<std::string> rest = checks("4", "0x20", true);
        expected.insert(expected.end(), rest.begin() + 1, rest.end());
        EXPECT_EQ(family.checks, gmitest::Numbered({expected}));
    }
    // Unknown values: CCITT for 1-bit, empty colour targets (the fix then
    // leaves such images alone), quality 100.
    const struct {
        Settings settings;
        std::vector<std::string> fixes;
    } unknown[] = {
        {{{37216, "1"}, {37217, "4"}}, {oneBitFix(ccitt)}},
        {{{37213, "1"}, {37214, "2"}}, {colorFix("none")}},
        {{{37213, "1"}, {37214, "0"}, {37215, "9"}}, {colorFix("DCT(-1, 0, 0, 1, 100)")}},
    };
    // Only the fix is looked for, as the selection around it is covered above. The values show the
    // fallbacks: 37217 = 4 gives CCITT where 0 gave ZIP, and 37215 = 9 gives quality 100 where 2
    // gave 50. In each row the fix is built although the setting counts as not recognised.
    for (const auto& row : unknown) {
        const Family family = RunFamily(GmCompliance::BuildPDFXCompression, row.settings, true, 0);
        EXPECT_FALSE(family.recognised);
        EXPECT_NE(family.fixes.find(row.fixes[0]), std::string::npos) << family.fixes;
    }
    // PDF/A-1b: 288 and code 6, PDF/A-2a: 32 and code 7; the PDF/A keys.
    {
        // 37216 = 0 is the PDF/X switch for the same fix, set to off. The fix appears all the
        // same, so the PDF/A builder reads only 40216 and 40217.
        const Family a1 = RunFamily(GmCompliance::BuildPDFACompression, {{40216, "1"}, {40217, "1"}, {37216, "0"}}, true, 1);
        EXPECT_EQ(a1.checks, gmitest::Numbered({checks("6", "0x120", false)}));
        EXPECT_EQ(a1.fixes, gmitest::Numbered({oneBitSelection("0xA0"), {oneBitFix(ccitt), kSelectAll, compress}}));
        const Family a2 = RunFamily(GmCompliance::BuildPDFACompression, {{40213, "1"}, {40214, "1"}}, true, 2);
        EXPECT_EQ(a2.checks, gmitest::Numbered({checks("7", "0x20", false)}));
        EXPECT_EQ(a2.fixes, gmitest::Numbered({colorSelection("0x1A0"), {colorFix(flate), kSelectAll, compress}}));
    }
    // Both compression fixes are asked for, but fixes are not allowed: neither they nor the stream
    // compression, which needs no setting, may be built.
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFXCompression, {{37216, "1"}, {37213, "1"}}, false, 0).fixes, "");
}

// The two numbers of the file-specification check are the rule and the variant: PDF/X-3:2002 gets
// rules 0 and 1 in variant 2, PDF/X-4p both in variant 1, and PDF/A-1 only rule 0 in variant 0.
// The OPI check is expected for PDF/X-3:2002 and PDF/A-1a; the OPI fix comes whenever fixes are
// allowed, also where there is no such check.
TEST_F(GmComplianceBuilderTest, ExternalContentFamilies) {
    const std::string opiFix = GmFix("GOVChangeRemoveOPI 2075 ()");
    const std::string streamsFix = GmFix("GOVChangeRemoveExternalStreams 4320 ()");
    const std::string opiSelection = GmSel("GOVSelectObjectsWithOPI 2087 ()");
    const std::string streams = GmCheck("GOVCheckExternalStreams 4319 ()");
    const std::string references = GmCheck("GOVCheckReferenceXObjects 4389 ()");
    auto specs = [](int32_t rule, int32_t variant) {
        return GmCheck("GOVCheckFileSpecs 4403 (" + std::to_string(rule) + ", " + std::to_string(variant) + ")");
    };
    const std::string opiCheck = GmCheck("GOVCheckOPIType 1190 (0)");
    // PDF/X-3:2002 without fixes.
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFXExternalContent, {}, false, 1).checks,
              Lines({kSelectAll, opiCheck, streams, specs(0, 2), specs(1, 2)}));
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFXExternalContent, {}, false, 1).fixes, "");
    // PDF/X-1a:2001 with fixes: no OPI check, no file specifications.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFXExternalContent, {}, true, 0);
        EXPECT_EQ(family.checks, Lines({kSelectAll, streams}));
        EXPECT_EQ(family.fixes, Lines({opiSelection, opiFix, kSelectAll, streamsFix}));
    }
    // PDF/X-4p: the exclusions, reference XObjects, file specifications (x, 1).
    {
        const std::vector<std::string> x4 = GmExclusion("1342013439");
        const Family family = RunFamily(GmCompliance::BuildPDFXExternalContent, {}, true, 5);
        EXPECT_EQ(family.checks, gmitest::Numbered({{kSelectAll}, x4, {streams, references, specs(0, 1), specs(1, 1)}}));
        EXPECT_EQ(family.fixes, gmitest::Numbered({{opiSelection}, x4, {opiFix, kSelectAll}, x4, {streamsFix}}));
    }
    // PDF/A-1a: the embedded-files name tree; PDF/A-2b: file-specification
    // keys. The fix list's "Select all" comes also without fixes.
    {
        const Family a1 = RunFamily(GmCompliance::BuildPDFAExternalContent, {}, false, 0);
        EXPECT_EQ(a1.checks, Lines({kSelectAll, opiCheck, streams, references, specs(0, 0),
                                    GmCheck("GOVCheckNameTree 4600 (\"EmbeddedFiles\")")}));
        EXPECT_EQ(a1.fixes, Lines({kSelectAll}));
        const Family a2 = RunFamily(GmCompliance::BuildPDFAExternalContent, {}, true, 3);
        EXPECT_EQ(a2.checks, Lines({kSelectAll, streams, references, GmCheck("GOVCheckFileSpecKeys 4753 ()"),
                                    GmCheck("GOVCheckEmbeddedPDFA 4791 ()")}));
        // Unlike in the PDF/X lists, the select-all stands at the front and is not repeated before
        // the external-streams fix, which follows the OPI fix directly.
        EXPECT_EQ(a2.fixes, Lines({kSelectAll, opiSelection, opiFix, streamsFix}));
    }
}

// 37240 asks for applying the transfer functions, which brings their removal along; 37239 asks for
// the removal alone. 37246 asks for the transparency fix and 40254 is its PDF/A key. Versions that
// allow transparency ignore them: PDF/X-4 and PDF/A-2b have the key set below and must get neither
// the check nor the fix.
TEST_F(GmComplianceBuilderTest, RenderingFamilies) {
    using Group = std::vector<std::string>;
    const std::string phase = GmCheck("GOVCheckHalftonePhase 3162 ()");
    const std::string halftone = GmCheck("GOVCheckPDFXHalftone 4313 ()");
    const std::string intent = GmCheck("GOVCheckRenderingIntent 1154 (5241856, \"\", 6973)");
    const std::string blend = GmCheck("GOVCheckBlendModes 4391 ()");
    const std::string transparency = GmCheck("GOVCheckTransparency 3004 (0, 0, 0)");
    const std::string interpolate = GmCheck("GOVCheckImageInterpolate 4732 (0)");
    // The order matters: the functions are applied to the colours first and removed afterwards.
    // The other way round there would be nothing left to apply.
    const Group transfer = {GmFix("GOVChangeApplyTR 3185 (50176)"), GmFix("GOVChangeRemoveTR 1022 (0)")};
    const std::string removePhase = GmFix("GOVChangeRemoveHTP 3189 ()");
    const std::string extGState = GmSel("GOVSelectExtGState 2091 ()");
    const std::string removeHalftone = GmFix("GOVChangeRemoveHT 1025 (0)");
    // PDF/X-3:2003 with every fix asked for.
    {
        const Family family =
            RunFamily(GmCompliance::BuildPDFXRendering, {{37240, "1"}, {37246, "1"}}, true, 3);
        EXPECT_EQ(family.checks, Lines({kSelectAll, GmCheck("GOVCheckTransfer 4329 (3)"), phase, halftone, transparency}));
        EXPECT_EQ(family.fixes,
                  gmitest::Numbered({{kSelectAll}, transfer,
                                     {removePhase, extGState, removeHalftone,
                                      GmSel("GOVSelectTransparency 3143 (0, 0, 0)"),
                                      GmFix("GOVChangeRemoveTrans 3133 (0, 0, 0)")}}));
    }
    // PDF/X-4: the exclusions, non-default transfer functions, intents and
    // blend modes, no transparency; removing alone without applying.
    {
        const Group x4 = GmExclusion("1342013439");
        const Family family =
            RunFamily(GmCompliance::BuildPDFXRendering, {{37239, "1"}, {37246, "1"}}, true, 4);
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{kSelectAll}, x4, {GmCheck("GOVCheckTransfer 4415 (4)"), phase, halftone, intent, blend}}));
        EXPECT_EQ(family.fixes, gmitest::Numbered({{kSelectAll}, x4, {GmFix("GOVChangeRemoveTR 1022 (0)"), removePhase,
                                                                      extGState},
                                                   x4, {removeHalftone}}));
    }
    // PDF/A-1b: no halftone visitors, transfer functions other than TR2
    // Default, the intent, transparency and interpolation checks.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFARendering, {{40254, "1"}, {37246, "0"}}, false, 1);
        // The PDF/A check list starts with the check itself, without the select-all that opens the
        // PDF/X one.
        EXPECT_EQ(family.checks, Lines({GmCheck("GOVCheckTransfer 4415 (4)"), intent, transparency, interpolate}));
        EXPECT_EQ(family.fixes, "");
        const Family fixed = RunFamily(GmCompliance::BuildPDFARendering, {{40254, "1"}, {40253, "1"}}, true, 0);
        EXPECT_EQ(fixed.fixes, gmitest::Numbered({{kSelectAll}, transfer,
                                                  {GmSel("GOVSelectTransparency 3143 (0, 0, 0)"),
                                                   GmFix("GOVChangeRemoveTrans 3133 (0, 0, 0)")}}));
    }
    // PDF/A-2b: non-default transfer functions, the halftone visitors of
    // PDF/A-2's halftones, blend modes and the blending space of transparent
    // pages, no transparency check.
    {
        const Family family = RunFamily(GmCompliance::BuildPDFARendering, {{40254, "1"}}, true, 3);
        EXPECT_EQ(family.checks, Lines({GmCheck("GOVCheckTransfer 4415 (4)"), phase,
                                        GmCheck("GOVCheckPDFXHalftone 4313 (2)"), intent, blend,
                                        GmCheck("GOVCheckTransparentPageBlendCS 4793 ()"), interpolate}));
        // PDF/A-2 passes a 2 to the halftone check and to the graphics-state selection; the two
        // must match so that the fix takes away what the check finds. The PDF/X cases use both
        // without that number's place being the same, so the lines are written out here.
        EXPECT_EQ(family.fixes, Lines({kSelectAll, removePhase, GmSel("GOVSelectExtGState 2091 (2)"), removeHalftone}));
    }
}

TEST_F(GmComplianceBuilderTest, PDFXInteractiveFamily) {
    using Group = std::vector<std::string>;
    // Both selections are joined before the fix, so only annotations of the given kind that also
    // lie in the region are moved. The region is passed as the dump prints it: "usePrintableArea"
    // for annotations in general, "use=4" for PrinterMark.
    auto moveOut = [](const char* mask, const char* region) {
        return Group{GmSel(std::string("GOVSelectAnnotation 2062 (") + mask + ")"),
                     GmSel(std::string("GOVSelectInRegion 2004 (4, 1, 1, 1) ") + region), kAnd,
                     GmFix("GOVMoveObjectsInOutBox 3177 (4, 0, 1) UsePrintingArea")};
    };
    const Group actions = {kSelectAll, GmFix("GOVChangeRemoveActions 3212 ()"),
                           GmFix("GOVChangeRemoveJavascript 3204 ()")};
    const Group alternates = {GmSel("GOVSelectImageAlternates 3209 (1)"), GmFix("GOVChangeRemoveAlternates 3134 (0)")};
    const Group actionChecks = {GmCheck("GOVCheckActions 3211 ([12])"), GmCheck("GOVCheckJavascript 3203 ()")};
    // PDF/X-1a:2001: every annotation but TrapNet, no PrinterMark program,
    // no viewer preferences, layers flattened.
    {
        // 37223 with its value in 37227 is a viewer preference. PDF/X-1a:2001 has no such fix, so
        // the two settings must leave no trace in the lists.
        const Family family = RunFamily(GmCompliance::BuildPDFXInteractive, {{37223, "1"}, {37227, "1"}}, true, 0);
        EXPECT_EQ(family.fixes, gmitest::Numbered({moveOut("1342144511", "usePrintableArea"), actions, alternates,
                                                   {kSelectAll, GmFix("GOVChangeOCFlatten 4364 (2)")}}));
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{GmSel("GOVSelectAnnotation 2062 (1342144511)"),
                                      GmCheck("GOVCheckAnnotInArea 3210 (0)"), kSelectAll,
                                      GmCheck("GOVCheckPDFXTrapnet 3170 (0)")},
                                     actionChecks,
                                     {GmCheck("GOVCheckImageAlternates 3127 (1)"),
                                      GmCheck("GOVCheckOptionalContent 3244 (1)")}}));
    }
    // PDF/X-3:2002 without fixes.
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFXInteractive, {}, false, 1).checks,
              gmitest::Numbered({{GmSel("GOVSelectAnnotation 2062 (1342144511)"),
                                  GmCheck("GOVCheckAnnotInArea 3210 (0)"), kSelectAll,
                                  GmCheck("GOVCheckPDFXTrapnet 3170 (1)")},
                                 actionChecks,
                                 {GmCheck("GOVCheckImageAlternates 3127 (1)"),
                                  GmCheck("GOVCheckOptionalContent 3244 (1)")}}));
    // PDF/X-3:2003: PrinterMark annotations moved out of the art or trim
    // box; one viewer preference (ViewClip, 1); a choice of 5 is unknown.
    {
        // The four viewer preferences have their switches in 37223 to 37226 and their values four
        // keys higher. Here the second is 1 and the third has the unknown value 5, which gives
        // (-1, 1, -1, -1): -1 leaves a preference alone, and an unknown value is treated like one
        // that is off.
        const Family family = RunFamily(GmCompliance::BuildPDFXInteractive,
                                        {{37224, "1"}, {37228, "1"}, {37225, "1"}, {37229, "5"}}, true, 3);
        EXPECT_FALSE(family.recognised);
        EXPECT_EQ(family.fixes,
                  gmitest::Numbered({moveOut("1342013439", "usePrintableArea"), moveOut("131072", "use=4"), actions,
                                     {GmFix("GOVChangeViewerPreferences 4318 (-1, 1, -1, -1)")}, alternates,
                                     {kSelectAll, GmFix("GOVChangeOCFlatten 4364 (2)")}}));
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{GmSel("GOVSelectAnnotation 2062 (131072)"), GmCheck("GOVCheckAnnotInArea 4322 (1)"),
                                      GmSel("GOVSelectAnnotation 2062 (1342013439)"),
                                      GmCheck("GOVCheckAnnotInArea 3210 (0)"), kSelectAll,
                                      GmCheck("GOVCheckPDFXTrapnet 3170 (3)")},
                                     actionChecks,
                                     {GmCheck("GOVCheckViewerPreferences 4317 ()"), GmCheck("GOVCheckImageAlternates 3127 (1)"),
                                      GmCheck("GOVCheckOptionalContent 3244 (1)")}}));
        // All four switches off: the check, no fix.
        const Family none = RunFamily(GmCompliance::BuildPDFXInteractive, {}, true, 2);
        // A fix with four times -1 would change nothing, so it is not built at all, while the
        // check does not depend on the switches.
        EXPECT_EQ(none.fixes.find("GOVChangeViewerPreferences"), std::string::npos);
        EXPECT_NE(none.checks.find("GOVCheckViewerPreferences"), std::string::npos);
    }
    // PDF/X-4p: no viewer preferences, the X-4 checks, layers by rule 120.
    {
        // 37224 and 37228 are set as in the case before, but this version ignores them. The
        // PrinterMark program appears in both cases and needs no setting.
        const Family family = RunFamily(GmCompliance::BuildPDFXInteractive, {{37224, "1"}, {37228, "1"}}, true, 5);
        EXPECT_EQ(family.fixes, gmitest::Numbered({moveOut("1342013439", "usePrintableArea"), moveOut("131072", "use=4"),
                                                   actions, alternates,
                                                   {kSelectAll, GmFix("GOVChangeOptionalContent 4763 (15)")}}));
        // Only the last four lines are compared: they are the ones in which this version differs
        // from the earlier ones.
        const std::vector<std::string> lines = GmComplianceLines(family.checks);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  Group({GmCheck("GOVCheckAltPresentations 4392 ()"), GmCheck("GOVCheckXFAForm 4394 (0)"),
                         GmCheck("GOVCheckImageAlternates 3127 (1)"), GmCheck("GOVCheckOptionalContent 3244 (120)")}));
        EXPECT_EQ(family.checks.find("GOVCheckViewerPreferences"), std::string::npos);
    }
}

TEST_F(GmComplianceBuilderTest, PDFAInteractiveFamily) {
    using Group = std::vector<std::string>;
    // The mask lacks only the bit 16384, the Popup annotations: 1342177279 - 16384 = 1342160895.
    // Joined with the page selection it lets the checks that follow see pages as well as
    // annotations.
    const Group popupOrPages = {GmSel("GOVSelectAnnotation 2062 (1342160895)"), GmSel("GOVSelectPages 1231 (3)"),
                                gmitest::kOr};
    // Print set on every annotation but Popup; the other flags and the
    // appearances with the pages selected too.
    auto flags = [popupOrPages](bool a2) {
        Group lines = {GmSel("GOVSelectAnnotation 2062 (1342160895)"), GmCheck("GOVCheckAnnotFlags 4605 (4, 1)")};
        lines.insert(lines.end(), popupOrPages.begin(), popupOrPages.end());
        for (const char* flag : {"2", "1", "32"})
            lines.push_back(GmCheck(std::string("GOVCheckAnnotFlags 4605 (") + flag + ", 0)"));
        if (a2) lines.push_back(GmCheck("GOVCheckAnnotFlags 4605 (256, 0)"));
        lines.push_back(GmCheck("GOVCheckAppearances 4608 ()"));
        // Widgets alone must have an appearance in PDF/A-1, every annotation
        // but Popup and Link in PDF/A-2.
        lines.push_back(GmCheck(a2 ? "GOVCheckAppearancePresent 4780 (1)" : "GOVCheckAppearancePresent 4780 (0)"));
        lines.push_back(kSelectAll);
        return lines;
    };
    // The JavaScript fix gets its own "Select all".
    const Group actionFixes = {kSelectAll, GmFix("GOVChangeRemoveActions 3212 ()"), kSelectAll,
                               GmFix("GOVChangeRemoveJavascript 3204 ()")};
    const Group alternates = {GmSel("GOVSelectImageAlternates 3209 (1)"), GmFix("GOVChangeRemoveAlternates 3134 (0)")};
    // PDF/A-1b.
    {
        // In PDF/A-1 the action check stands twice, first for the annotations and then, after
        // kNot, for the rest, before a select-all opens the selection again. PDF/A-2 has it once,
        // with 12 and 22 added to the list.
        const Family family = RunFamily(GmCompliance::BuildPDFAInteractive, {}, true, 1);
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{GmCheck("GOVCheckAnnotationType 2022 (-516084)")}, flags(false),
                                     {GmSel("GOVSelectAnnotation 2062 (-1)"),
                                      // Hide (8) is no allowed type.
                                      GmCheck("GOVCheckActions 3211 ([1, 2, 4, 5, 9, 14, 15, 16, 17])"), kNot,
                                      GmCheck("GOVCheckActions 3211 ([1, 2, 4, 5, 9, 14, 15, 16, 17])"), kSelectAll,
                                      GmCheck("GOVCheckAdditionalActions 4607 ()"), GmCheck("GOVCheckJavascript 3203 ()"),
                                      GmCheck("GOVCheckImageAlternates 3127 (0)"),
                                      GmCheck("GOVCheckOptionalContent 3244 (3)")}}));
        EXPECT_EQ(family.fixes,
                  gmitest::Numbered({actionFixes, alternates, {kSelectAll, GmFix("GOVChangeOCFlatten 4364 (2)")}}));
    }
    // PDF/A-2u.
    {
        // Layers are treated as in PDF/X-4: PDF/A-2 corrects the optional content and checks it by
        // rule 120, where PDF/A-1 flattens it and uses rule 3.
        const Family family = RunFamily(GmCompliance::BuildPDFAInteractive, {}, true, 4);
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{GmCheck("GOVCheckAnnotationType 2022 (-12582900)")}, flags(true),
                                     {GmCheck("GOVCheckActions 3211 ([1, 2, 4, 5, 9, 14, 15, 16, 17, 12, 22])"),
                                      GmCheck("GOVCheckAdditionalActions 4607 (1)"),
                                      GmCheck("GOVCheckJavascript 3203 ()"), GmCheck("GOVCheckAltPresentations 4392 ()"),
                                      GmCheck("GOVCheckXFAForm 4394 (1)"), GmCheck("GOVCheckSubPageNavigation 4393 ()"),
                                      GmCheck("GOVCheckImageAlternates 3127 (0)"),
                                      GmCheck("GOVCheckOptionalContent 3244 (120)")}}));
        EXPECT_EQ(family.fixes, gmitest::Numbered({actionFixes, alternates,
                                                   {kSelectAll, GmFix("GOVChangeOptionalContent 4763 (15)")}}));
    }
    EXPECT_EQ(RunFamily(GmCompliance::BuildPDFAInteractive, {}, false, 2).fixes, "");
}

// The output-intent check of a standard's version code, with no expected
// characterization or profile.
std::string GmComplianceIntentCheck(int32_t code) {
    // The code is 0 to 5 for PDF/X, 6 for PDF/A-1 and 7 for PDF/A-2, not the PDF/A level. The
    // empty texts and "none" are the same for each version, so the check does not depend on the
    // settings of the output-intent fix.
    return GmCheck("GOVCheckPDFXOutputIntent 3174 (" + std::to_string(code) + ", 0, 0, \"\", \"\", \"\", none)");
}

// The cases differ mainly in which groups a version gets, so the groups are named once and put
// together for each case. The 16-bit check, for one, is expected for PDF/X-1a, PDF/X-3 and PDF/A-1
// but not for PDF/X-4p and PDF/A-2.
TEST_F(GmComplianceBuilderTest, ColorFamilies) {
    using Group = std::vector<std::string>;
    // Writes a remap rule as the dump shows it. Only the source kind, the source colour space and
    // the target kind vary; the target space is 3 in each rule, the DeviceCMYK that this
    // conversion leads to.
    auto rule = [](int32_t source, int32_t space, int32_t target) {
        return "source=" + std::to_string(source) + " space=" + std::to_string(space) +
               " range=3001 rangeICC=1 target=" + std::to_string(target) +
               " targetSpace=3 color=none none=1 all=1 process=1";
    };
    const Group x1a = GmExclusion("1342144511");
    const Group deviceN = {GmCheck("GOVCheckDeviceNColorants 4370 ()"), GmCheck("GOVCheckDeviceNProcessCS 4371 ()"),
                           GmCheck("GOVCheckSolidities 4375 ()"), GmCheck("GOVCheckSpotEquivalence 4377 ()"),
                           GmCheck("GOVCheckPrintingOrder 4383 ()"), GmCheck("GOVCheckDeviceNAttr 4400 (2, 32)")};
    const std::string nChannel = GmCheck("GOVCheckNChannel 4337 ()");
    const std::string removeNChannel = GmFix("GOVChangeRemoveNChannel 3303 (4)");
    const Group colorTypes = {GmCheck("GOVCheckColorType 2078 (2, 0, 1, 1)"), GmCheck("GOVCheckColorType 2078 (2, 7, 1, 1)"),
                              GmCheck("GOVCheckColorType 2078 (2, 8, 1, 1)"), GmCheck("GOVCheckColorType 2078 (2, 9, 1, 1)"),
                              GmCheck("GOVCheckColorType 2078 (2, 10, 1, 1)"), GmCheck("GOVCheckSpotAltSpace 3157 ()")};
    // Three rounds, one for each pair of colour-space places: the first puts 6, 4 in places one
    // and two with mode (1, 0, 0), the second in three and four with (0, 1, 0), the third in five
    // and six with (1, 1, 0). Each starts from the output intent's colour space. Only the third
    // also asks for image type 4. An empty exclusion, as PDF/A-2 needs, adds no lines.
    auto overprint = [](const Group& exclusion) {
        Group lines;
        const char* spaces[] = {"6, 4, -1, -1, -1, -1", "-1, -1, 6, 4, -1, -1", "-1, -1, -1, -1, 6, 4"};
        const char* modes[] = {"1, 0, 0", "0, 1, 0", "1, 1, 0"};
        for (int i = 0; i < 3; ++i) {
            lines.push_back(GmSel("GOVSelectByOutputIntentCS 4404 (4)"));
            lines.push_back(GmSel(std::string("GOVSelectByColorSpace 2104 (") + spaces[i] + ")"));
            lines.push_back(kAnd);
            if (i == 2) {
                lines.push_back(GmSel("GOVSelectImageType 1227 (4)"));
                lines.push_back(kAnd);
            }
            lines.insert(lines.end(), exclusion.begin(), exclusion.end());
            lines.push_back(GmCheck(std::string("GOVCheckOverprintMode 4401 (") + modes[i] + ")"));
        }
        return lines;
    };
    const Group bits = {GmCheck("GOVCheckBitsPerChannel 3240 (16)")};
    const Group deviceColors = {GmFix("GOVChangePDFX3DeviceColors 4325 (none, none, none, 0)")};
    // PDF/X-1a:2001, only CalRGB and CalGray to DeviceCMYK: the maker's
    // table after "Select all" and the exclusion; colour types, no default
    // colour check.
    {
        // The rules come out in the order 5, 4, 2 of the source colour spaces, and their numbering
        // is part of the line. If an earlier rule can claim a colour first, the order decides
        // which conversion it gets, so it is fixed here.
        const Family family = RunFamily(GmCompliance::BuildPDFXColor, {{37235, "1"}}, true, 0);
        EXPECT_EQ(family.fixes,
                  gmitest::Numbered({{kSelectAll}, x1a, {removeNChannel, kSelectAll}, x1a,
                                     {kSelectAll, GmFix("GOVChangeColorRemap 2069 (2) rules: [1 " + rule(1000, 5, 2002) +
                                                        "] [2 " + rule(1000, 4, 2002) + "] [3 " + rule(1004, 2, 2000) +
                                                        "]")}}));
        EXPECT_EQ(family.checks, gmitest::Numbered({{kSelectAll}, x1a, {GmComplianceIntentCheck(0), nChannel}, colorTypes,
                                                    {kSelectAll}, x1a, bits}));
    }
    // PDF/X-1a:2003 with no conversion asked for: no remap fix; the spot
    // alternates converted.
    {
        // The lists are only searched: the rest of this version's fixes is covered by the case
        // before. A remap table without rules would do nothing, so it must not be built.
        const Family family = RunFamily(GmCompliance::BuildPDFXColor, {{37238, "1"}}, true, 2);
        EXPECT_EQ(family.fixes.find("GOVChangeColorRemap"), std::string::npos);
        EXPECT_NE(family.fixes.find("GOVChangeConvertAltToCMYK 3186 (1)"), std::string::npos);
    }
    // PDF/X-3:2002: default colours and ICC version 2, no overprint mode.
    {
        const Group x3 = GmExclusion("1342177279");
        const Family family = RunFamily(GmCompliance::BuildPDFXColor, {}, false, 1);
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{kSelectAll}, x3,
                                     {GmComplianceIntentCheck(1), nChannel, GmCheck("GOVCheckDefaultColors 3202 (1)"),
                                      GmCheck("GOVCheckICCProfileVersion 4328 (2, -1, -1)"), kSelectAll},
                                     x3, bits}));
        EXPECT_EQ(family.fixes, "");
    }
    // PDF/X-4p: DeviceN checks, overprint mode and ICC difference, no bits
    // per channel; the device-colour fix under the exclusion.
    {
        const Group x4 = GmExclusion("1342013439");
        const Family family = RunFamily(GmCompliance::BuildPDFXColor, {}, true, 5);
        // The exclusion stands between the selection by output intent and the check, so that the
        // selection is narrowed before the check uses it.
        Group oi = {GmSel("GOVSelectByOutputIntentCS 4404 (4)")};
        oi.insert(oi.end(), x4.begin(), x4.end());
        oi.push_back(GmCheck("GOVCheckICCDiffOutputIntent 4405 (1, 1)"));
        EXPECT_EQ(family.checks,
                  gmitest::Numbered({{kSelectAll}, x4, {GmComplianceIntentCheck(5)}, deviceN,
                                     {GmCheck("GOVCheckDefaultColors 3202 (5)"),
                                      GmCheck("GOVCheckICCProfileVersion 4328 (4, -1, -1)")},
                                     overprint(x4), oi}));
        EXPECT_EQ(family.fixes, gmitest::Numbered({{kSelectAll}, x4, deviceColors}));
    }
    // PDF/A-1a: NChannel check and fix, no DeviceN or overprint checks, the
    // ICC difference and bits per channel; PDF/A-2b: DeviceN and overprint
    // without exclusions, and 16 bits per channel allowed.
    {
        // Level 0 reaches the visitors as code 6 and level 3 as code 7. The ICC version is limited
        // to 4 for both, as for PDF/X-4p, where PDF/X-3:2002 has 2.
        const Family a1 = RunFamily(GmCompliance::BuildPDFAColor, {}, true, 0);
        EXPECT_EQ(a1.fixes, Lines({kSelectAll, removeNChannel, kSelectAll, deviceColors[0]}));
        EXPECT_EQ(a1.checks, Lines({GmComplianceIntentCheck(6), nChannel, GmCheck("GOVCheckDefaultColors 3202 (6)"),
                                    GmCheck("GOVCheckICCProfileVersion 4328 (4, -1, -1)"),
                                    GmSel("GOVSelectByOutputIntentCS 4404 (4)"),
                                    GmCheck("GOVCheckICCDiffOutputIntent 4405 (1, 1)"), kSelectAll, bits[0]}));
        const Family a2 = RunFamily(GmCompliance::BuildPDFAColor, {}, true, 3);
        EXPECT_EQ(a2.fixes, Lines({kSelectAll, deviceColors[0]}));
        EXPECT_EQ(a2.checks,
                  gmitest::Numbered({{GmComplianceIntentCheck(7)}, deviceN,
                                     {GmCheck("GOVCheckDefaultColors 3202 (7)"),
                                      GmCheck("GOVCheckICCProfileVersion 4328 (4, -1, -1)"),
                                      GmCheck("GOVCheckICCComponents 4792 ()")},
                                     overprint({}),
                                     {GmSel("GOVSelectByOutputIntentCS 4404 (4)"),
                                      GmCheck("GOVCheckICCDiffOutputIntent 4405 (1, 1)")}}));
    }
}

// The output-intent fix of both standards and their device-colour fix over
// the profiles stored in the settings, loaded through temporary files that
// are gone afterwards.
TEST_F(GmComplianceBuilderTest, OutputIntentAndDeviceColourFixes) {
    const std::string cmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
    const std::string gray = "/usr/share/color/icc/Gray.icc";
    // The test needs real profiles, since the builder has to load them and the dump shows their
    // names; without them it is skipped and not failed.
    for (const std::string& file : {cmyk, gray})
        if (!std::ifstream(file)) GTEST_SKIP() << "needs the installed ICC profiles";
    // Reads the file as raw bytes. The stream-buffer iterators skip no white space, and binary
    // mode keeps line breaks as they are, so the profile reaches the settings unchanged.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The dump names a loaded profile by its description. Seeing the name in a fix therefore shows
    // that the stored bytes were read back as a profile, while "none" shows that the place stayed
    // empty.
    const std::string cmykName = "\"Artifex CMYK SWOP Profile\"";
    const std::string grayName = "\"Gray\"";
    // The texts for both standards go into each row. A PDF/A row must show those that start with
    // "A-", a PDF/X row the others, and a row that expects empty texts shows that they were left
    // out although they were there.
    const Settings texts = {{37204, "ID"}, {37205, "REG"}, {37206, "COND"},
                            {40207, "A-ID"}, {40208, "A-REG"}, {40209, "A-COND"}};
    const struct {
        bool pdfa;
        int32_t version;
        bool fixesAllowed;
        Settings settings;
        std::map<int32_t, std::string> files;
        std::vector<std::string> fixes;  // the fix list without its selection programs
    } rows[] = {
        // Characterization and profile.
        {false, 1, true, {{37201, "1"}, {37203, "1"}, {37202, "CMYK"}}, {{37202, cmyk}},
         {"GOVSelectPDFXOutputIntent 3175 (1, 0, 0, \"\", \"\", \"\", none)",
          "GOVChangePDFXOutputIntent 3173 (1, 1, 1, \"ID\", \"REG\", \"COND\", 0, " + cmykName + ")",
          "GOVChangeRemoveNChannel 3303 (4)", "GOVChangePDFX3DeviceColors 4325 (none, none, none, 0)"}},
        // The characterization alone: the intent written without profile,
        // the stored profile not even read.
        {false, 0, true, {{37201, "1"}, {37202, "CMYK"}}, {{37202, cmyk}},
         {"GOVSelectPDFXOutputIntent 3175 (0, 0, 0, \"\", \"\", \"\", none)",
          "GOVChangePDFXOutputIntent 3173 (0, 1, 1, \"ID\", \"REG\", \"COND\", 0, none)",
          "GOVChangeRemoveNChannel 3303 (4)"}},
        // PDF/X-4p gets no output-intent fix.
        {false, 5, true, {{37201, "1"}, {37203, "1"}, {37202, "CMYK"}}, {{37202, cmyk}},
         {"GOVChangePDFX3DeviceColors 4325 (none, none, none, 0)"}},
        // Fixes not allowed: no fix, whatever the switches.
        {false, 1, false, {{37201, "1"}, {37203, "1"}, {37202, "CMYK"}, {37207, "1"}, {37247, "G"}},
         {{37202, cmyk}, {37247, gray}}, {}},
        // Device colours: only the slots whose switch is on.
        {false, 3, true, {{37207, "1"}, {37247, "G"}, {37248, "C"}, {37209, "1"}, {37249, "C"}},
         {{37247, gray}, {37248, cmyk}, {37249, cmyk}},
         {"GOVChangeRemoveNChannel 3303 (4)", "GOVChangePDFX3DeviceColors 4325 (" + grayName + ", none, " + cmykName + ", 0)"}},
        // PDF/A, only "where missing": empty texts, the profile still loaded.
        {true, 1, true, {{40218, "1"}, {40205, "CMYK"}}, {{40205, cmyk}},
         {"GOVSelectPDFXOutputIntent 3175 (6, 0, 0, \"\", \"\", \"\", none)",
          "GOVChangePDFXOutputIntent 3173 (6, 1, 1, \"\", \"\", \"\", 1, " + cmykName + ")",
          "GOVChangeRemoveNChannel 3303 (4)", "GOVChangePDFX3DeviceColors 4325 (none, none, none, 0)"}},
        {true, 3, true, {{40204, "1"}, {40205, "CMYK"}, {40212, "1"}, {40302, "C"}}, {{40205, cmyk}, {40302, cmyk}},
         {"GOVSelectPDFXOutputIntent 3175 (7, 0, 0, \"\", \"\", \"\", none)",
          "GOVChangePDFXOutputIntent 3173 (7, 1, 1, \"A-ID\", \"A-REG\", \"A-COND\", 0, " + cmykName + ")",
          "GOVChangePDFX3DeviceColors 4325 (none, none, " + cmykName + ", 0)"}},
        // PDF/A with no stored profile: no output intent without its
        // profile is written; the check still reports.
        {true, 3, true, {{40204, "1"}, {40218, "1"}}, {}, {"GOVChangePDFX3DeviceColors 4325 (none, none, none, 0)"}},
    };
    int32_t n = 0;
    for (const auto& row : rows) {
        Settings settings = row.settings;
        // insert keeps keys that are already there, so a row could override one of the shared
        // texts.
        settings.insert(texts.begin(), texts.end());
        GmProfile& profile = Profile(settings);
        // The profile bytes are attached to the same key that holds the row's short text, and this
        // must happen before the builder runs, since that is when it looks for them.
        for (const auto& file : row.files) gmitest::AttachData(profile, file.first, bytes(file.second));
        GmVisitorList checks, fixes;
        GOPDFXSupport::GOPartialPDFXCheck cell;
        cell.LinkNew();
        const GmCompliance::Arguments arguments{checks,   fixes, profile,     row.fixesAllowed, true, 2, false,
                                                row.version, cell};
        (row.pdfa ? GmCompliance::BuildPDFAColor : GmCompliance::BuildPDFXColor)(arguments);
        std::vector<std::string> built;
        // Keeps the fixes and the output-intent selection and drops operators, select-alls and
        // exclusions, which ColorFamilies compares. The level ending is cut off too, so that the
        // rows stay short.
        for (const std::string& line : GmComplianceLines(GmComplianceDump(fixes))) {
            if (line.rfind("GOVChange", 0) == 0 || line.rfind("GOVSelectPDFX", 0) == 0)
                built.push_back(line.substr(0, line.find(" level=")));
        }
        EXPECT_EQ(built, row.fixes) << n;
        // The check gets the PDF/X code as it is, but for PDF/A the kind made from the level: 1
        // becomes 6 and 3 becomes 7. It must be there in each row, also where no fix could be
        // built.
        const std::string code = std::to_string(row.pdfa ? GOPDFXSupport::PDFAKindOfLevel(row.version) : row.version);
        EXPECT_NE(GmComplianceDump(checks).find("GOVCheckPDFXOutputIntent 3174 (" + code + ", 0, 0"), std::string::npos)
            << n;
        ++n;
    }
    // Looked at after all rows, so files left by a single one of them would show. The two prefixes
    // belong to the PDF/X and the PDF/A profiles.
    EXPECT_TRUE(TempFiles("pdfxProfile_").empty());
    EXPECT_TRUE(TempFiles("pdfaProfile_").empty());
}

// The checks and the selection of external content that the standards'
// builders use are made from their identities, and run.
TEST_F(GmComplianceBuilderTest, ExternalContentPrototypesAreRegistered) {
    // These numbers are the identities that the expected dumps above show. Each must yield a
    // visitor of its own class, not a GOVDeclaredVisitor, that reports the same identity. 4754 and
    // 2087 are selections, the others checks; RunFamily relies on the family to decide which
    // visitors must share the flag.
    for (int32_t identity : {4754, 4319, 4403, 4753, 4791, 1190, 2087}) {
        // The created visitor belongs to the caller; the unique_ptr deletes it at the end of each
        // round, also when an assertion leaves the test early.
        std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(identity));
        ASSERT_TRUE(made) << identity;
        EXPECT_EQ(dynamic_cast<const GOVDeclaredVisitor*>(made.get()), nullptr) << identity;
        EXPECT_EQ(made->GetIdentityCode(), identity);
        EXPECT_EQ(made->GetFamily(), identity == 4754 || identity == 2087 ? GOVisitorBase::kFamilySelect
                                                                          : GOVisitorBase::kFamilyCheck);
    }
}

}  // namespace
