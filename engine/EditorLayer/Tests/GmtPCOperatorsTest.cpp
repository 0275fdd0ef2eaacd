// Each setting rule of profile comparison on small pairs of profiles held in
// memory: the reference's settings, the candidate's, and what the rule
// makes of them (pass, differ or fail).
#include "GmtPCOperators.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GString.h"
#include "GmProfile.h"
#include "ProfileTestSupport.h"

namespace {

using Settings = std::map<int32_t, std::string>;
using Factory = std::function<GmtPCOperator*(const GmProfile*, const GmProfile*)>;

// Pass means that both profiles ask for the same, differ that the candidate is acceptable but not
// the same, and fail that it is looser or otherwise incompatible.
enum Outcome { kPass, kDiffer, kFail };

// One row of the table: how to build the rule, the settings on each side and the outcome. The
// sides are not interchangeable: for a minimum of 300 against 400 the rule answers differ, and
// with the values swapped it answers fail.
struct OperatorCase {
    const char* name;
    // A factory and not a finished operator, because an operator needs its two profiles and these
    // are built only when the row is run.
    Factory make;
    // Only the keys that matter are listed. A key left out is absent from the profile, and the
    // integer rule reads it as 0, just as it does the text "abc".
    Settings reference;
    Settings candidate;
    Outcome expected;
    // The minor versions matter to rules that read a different key by profile version. With 8
    // against 15, the PDF/X rule reads 37001 from the reference and 39000 from the candidate; both
    // hold 3, so the row passes. With the default 15 on both sides it reads 39000 twice, finds 1
    // against 3 and fails.
    int32_t referenceMinor = 15;
    int32_t candidateMinor = 15;
};

// Rule for one whole number. The candidate stands on the left of the comparator: with "at least"
// and a reference of 300, a candidate of 400 holds but isn't equal, so the outcome is differ; 300
// passes and 200 fails.
Factory Int(int32_t key, GComparatorBase::Operator kind) {
    // Captured by value, since the key and the comparator are parameters that are gone by the time
    // the row runs the factory.
    return [=](const GmProfile* r, const GmProfile* c) { return new GmtPCIntValue(r, c, key, kind); };
}
// Rule for one real number, compared exactly: 5 against 5.0000001 under "equal" fails. The colour
// remap rule is more lenient: there 0.5 against 0.50001 still passes and 0.5001 fails.
Factory Real(int32_t key, GComparatorBase::Operator kind) {
    return [=](const GmProfile* r, const GmProfile* c) { return new GmtPCRealValue(r, c, key, kind); };
}
// For rules that know their own keys and need only the two profiles. Such a rule may weigh several
// settings together: a reference that reports page counts which are not a multiple of 3 is met by
// a candidate with 6, since whatever isn't a multiple of 3 isn't one of 6 either. A candidate with
// 4 fails, because it would let 4 pages through.
template <class T>
Factory Fixed() {
    // The lambda returns a T pointer, which the factory type converts to the operator base, so T
    // has to derive from it.
    return [](const GmProfile* r, const GmProfile* c) { return new T(r, c); };
}
// For rules that are told one key and interpret its value themselves. For the rendering parameter,
// 2 covers both 0 and 1: a reference of 0 or 1 against 2 gives differ, while 0 against 1 and 2
// against 0 fail.
template <class T>
Factory OneKey(int32_t key) {
    return [=](const GmProfile* r, const GmProfile* c) { return new T(r, c, key); };
}
// For rules that take two keys whose meaning depends on the rule. The range takes the value key
// first and the operator key second, while the rendering intent and the page box rule take the
// flag first. Both are plain integers, so a swapped pair would compile and read the wrong
// settings.
template <class T>
Factory TwoKeys(int32_t first, int32_t second) {
    // Ranges are compared by the numbers they take in: "less than 5" against "at most 5" only adds
    // the 5, hence differ, while against "less than 4" the 4 is lost, hence fail. Operator codes
    // outside 0 to 5, such as 9, make an empty range.
    return [=](const GmProfile* r, const GmProfile* c) { return new T(r, c, first, second); };
}
// Rule over a set of check boxes, with the keys kept in the order given. The order is part of the
// test: with 26001, 26003, 26002 a box only in the candidate comes before one only in the
// reference, and the rule must go on past the first to find the second and fail.
Factory Boxes(std::vector<int32_t> keys) {
    // Shared, because the factory is copied into the table of rows and each copy must still reach
    // the same keys.
    auto table = std::make_shared<GTable<int32_t>>();
    for (int32_t key : keys) table->Append(key);
    // The table lives as long as the factory and each operator it makes
    // lives shorter.
    return [table](const GmProfile* r, const GmProfile* c) { return new GmtPCCheckBoxes(r, c, table.get()); };
}
// Joins two rules into one. The outcome is the worse of the two: 34004 set only in the reference
// gives differ, and the pass that follows for 34005, absent on both sides, must not turn it back
// into a pass.
Factory And(Factory left, Factory right) {
    // Both operators are built here, before any comparison. Skipping the right side after a fail
    // therefore happens during the comparison and not in this factory.
    return [=](const GmProfile* r, const GmProfile* c) { return new GmtPCAnd(left(r, c), right(r, c)); };
}

namespace K = GmtPCKind;

// Gives outcomes as words, so that a failed row prints "differ" and "fail" instead of two enum
// numbers.
const char* OutcomeName(Outcome outcome) {
    return outcome == kPass ? "pass" : outcome == kDiffer ? "differ" : "fail";
}

// Builds its profiles in memory from a few settings, with no profile files involved.
class GmtPCOperatorsTest : public gmtest::EngineTest {
protected:
    // Builds one side of a row. The caller owns the profile and has to keep it alive for as long
    // as an operator uses it.
    std::unique_ptr<GmProfile> Make(const Settings& settings, int32_t minor) {
        std::unique_ptr<GmProfile> profile(new GmProfile(fDoc));
        EXPECT_TRUE(profile->IsValid());
        // Numbers too are stored as text, which lets a row hold a value like "abc" for a number
        // and show how the rule reads it.
        for (const auto& setting : settings) profile->SetSettingText(setting.first, GString(setting.second.c_str()));
        // The major version is 2 throughout; only the minor one varies between rows.
        profile->SetVersion(2, minor);
        return profile;
    }

    // Runs one row: builds both profiles and the rule, compares once and checks the outcome as
    // well as how the return value and the two flags fit together.
    void Expect(const OperatorCase& row) {
        // Both profiles are declared before the operator, so they are destroyed after it and the
        // plain pointers given to the rule stay valid throughout.
        const std::unique_ptr<GmProfile> r = Make(row.reference, row.referenceMinor);
        const std::unique_ptr<GmProfile> c = Make(row.candidate, row.candidateMinor);
        // The reference goes first and the candidate second, the order each factory takes. The
        // factory returns a new operator, which is owned here.
        std::unique_ptr<GmtPCOperator> op(row.make(r.get(), c.get()));
        // Both flags start raised, as a rule is expected to lower them and not to set them: a pass
        // is recognised by the identical flag still being up.
        bool compatible = true, identical = true;
        // The return value says whether the comparison is over because the candidate has failed,
        // not whether the profiles match.
        const bool ended = op->Compare(compatible, identical);
        // The return value is looked at first, because the identical flag is down for both differ
        // and fail and can't tell them apart.
        const Outcome got = ended ? kFail : identical ? kPass : kDiffer;
        // One side is made a std::string so that the texts are compared and not the addresses of
        // two literals.
        EXPECT_EQ(OutcomeName(got), std::string(OutcomeName(row.expected))) << row.name;
        // A true result always means both flags are down; false never
        // clears `compatible`.
        EXPECT_EQ(ended, !compatible) << row.name;
        // Checked only after a fail. Without one, the identical flag may be up or down, and that
        // is the difference between pass and differ.
        if (ended) { EXPECT_FALSE(identical) << row.name; }
    }
};

// A single test for the whole table. Rows are independent of each other, and the row's name in
// each message tells which one went wrong.
TEST_F(GmtPCOperatorsTest, EveryRuleOnSmallPairs) {
    // Most rules have rows in both directions, since a rule that merely noticed a difference would
    // get one of them wrong. An ignore option shows it: on in the reference and off in the
    // candidate is differ, because the candidate ignores less, while the opposite fails. A new
    // rule needs at least such a pair, and its limits where it has any: an image rotation
    // tolerance of 45 counts as switched off, so 30 against 45 is differ although 20 against 10
    // fails.
    const std::vector<OperatorCase> rows = {
        // Values under a comparator, candidate on the left.
        {"int >= equal", Int(25001, K::kGreaterOrEqual), {{25001, "300"}}, {{25001, "300"}}, kPass},
        {"int >= higher", Int(25001, K::kGreaterOrEqual), {{25001, "300"}}, {{25001, "400"}}, kDiffer},
        {"int >= lower", Int(25001, K::kGreaterOrEqual), {{25001, "300"}}, {{25001, "200"}}, kFail},
        {"int <= lower", Int(23006, K::kLessOrEqual), {{23006, "50"}}, {{23006, "20"}}, kDiffer},
        {"int = other", Int(3009, K::kEqual), {{3009, "1"}}, {{3009, "0"}}, kFail},
        {"int absent and non-numeric read as 0", Int(3009, K::kEqual), {}, {{3009, "abc"}}, kPass},
        {"real exact", Real(7004, K::kEqual), {{7004, "5"}}, {{7004, "5.0000001"}}, kFail},
        {"real >= higher", Real(22001, K::kGreaterOrEqual), {{22001, "5"}}, {{22001, "6.5"}}, kDiffer},
        {"text equal", OneKey<GmtPCStringValue>(15001), {{15001, "Gold"}}, {{15001, "Gold"}}, kPass},
        {"text other", OneKey<GmtPCStringValue>(15001), {{15001, "Gold"}}, {{15001, "gold"}}, kFail},
        // Ranges: value key 8006, operator key 8005.
        {"range < 5 against <= 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "0"}, {8006, "5"}},
         {{8005, "1"}, {8006, "5"}}, kDiffer},
        {"range < 5 against < 4", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "0"}, {8006, "5"}},
         {{8005, "0"}, {8006, "4"}}, kFail},
        {"range != 5 against != 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "3"}, {8006, "5"}},
         {{8005, "3"}, {8006, "5"}}, kPass},
        {"range = 5 against <= 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "2"}, {8006, "5"}},
         {{8005, "1"}, {8006, "5"}}, kDiffer},
        {"range = 5 against != 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "2"}, {8006, "5"}},
         {{8005, "3"}, {8006, "5"}}, kFail},
        {"range != 5 against = 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "3"}, {8006, "5"}},
         {{8005, "2"}, {8006, "5"}}, kFail},
        {"range > 5 against >= 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "4"}, {8006, "5"}},
         {{8005, "5"}, {8006, "5"}}, kDiffer},
        {"range empty against empty", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "9"}}, {{8005, "7"}}, kPass},
        {"range empty against = 5", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "9"}}, {{8005, "2"}, {8006, "5"}},
         kDiffer},
        {"range = 5 against empty", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "2"}, {8006, "5"}}, {{8005, "9"}},
         kFail},
        {"range at the 32-bit limits", TwoKeys<GmtPCRange>(8006, 8005), {{8005, "4"}, {8006, "2147483647"}},
         {{8005, "0"}, {8006, "-2147483648"}}, kPass},
        // Acrobat versions: an index of 6 or more, or negative, is the value 0.
        {"acrobat index 6 and -1", Fixed<GmtPCAcrobatVersions>(), {{3002, "2"}, {3003, "6"}},
         {{3002, "2"}, {3003, "-1"}}, kPass},
        {"acrobat index 6 against index 2", Fixed<GmtPCAcrobatVersions>(), {{3002, "2"}, {3003, "6"}},
         {{3002, "2"}, {3003, "2"}}, kFail},
        {"acrobat or widens the candidate", Fixed<GmtPCAcrobatVersions>(), {{3002, "2"}, {3003, "1"}},
         {{3002, "2"}, {3003, "1"}, {3004, "1"}, {3005, "2"}, {3006, "2"}}, kDiffer},
        {"acrobat or in the reference only", Fixed<GmtPCAcrobatVersions>(),
         {{3002, "2"}, {3003, "1"}, {3004, "1"}, {3005, "2"}, {3006, "2"}}, {{3002, "2"}, {3003, "1"}}, kFail},
        // Check boxes: a box the reference has and the candidate lacks fails,
        // whatever came before it.
        {"boxes both, candidate only, reference only", Boxes({26001, 26003, 26002}),
         {{26001, "1"}, {26002, "1"}}, {{26001, "1"}, {26003, "1"}}, kFail},
        {"boxes reference only first", Boxes({26002, 26003, 26001}), {{26001, "1"}, {26002, "1"}},
         {{26001, "1"}, {26003, "1"}}, kFail},
        {"boxes candidate only", Boxes({26001, 26003}), {{26001, "1"}}, {{26001, "1"}, {26003, "1"}}, kDiffer},
        // OPI.
        {"opi 1.3 against 1.3", Fixed<GmtPCOPIType>(), {{27002, "0"}}, {{27002, "0"}}, kPass},
        {"opi 1.3 against 2.0", Fixed<GmtPCOPIType>(), {{27002, "0"}}, {{27002, "1"}}, kFail},
        {"opi 2.0 against both", Fixed<GmtPCOPIType>(), {{27002, "1"}}, {{27002, "2"}}, kFail},
        {"opi both against 1.3", Fixed<GmtPCOPIType>(), {{27002, "2"}}, {{27002, "0"}}, kDiffer},
        {"opi other reference", Fixed<GmtPCOPIType>(), {{27002, "7"}}, {{27002, "1"}}, kPass},
        // Rendering parameters.
        {"rendpar 0 against 2", OneKey<GmtPCRendPar>(16001), {{16001, "0"}}, {{16001, "2"}}, kDiffer},
        {"rendpar 0 against 1", OneKey<GmtPCRendPar>(16001), {{16001, "0"}}, {{16001, "1"}}, kFail},
        {"rendpar 1 against 2", OneKey<GmtPCRendPar>(16001), {{16001, "1"}}, {{16001, "2"}}, kDiffer},
        {"rendpar 2 against 0", OneKey<GmtPCRendPar>(16001), {{16001, "2"}}, {{16001, "0"}}, kFail},
        // Negation: flag on is "is not".
        {"intent is not against is", TwoKeys<GmtPCRendInt>(16009, 16010), {{16009, "1"}, {16010, "2"}},
         {{16010, "2"}}, kFail},
        {"intent is not same", TwoKeys<GmtPCRendInt>(16009, 16010), {{16009, "1"}, {16010, "2"}},
         {{16009, "1"}, {16010, "2"}}, kPass},
        {"intent is not other", TwoKeys<GmtPCRendInt>(16009, 16010), {{16009, "1"}, {16010, "2"}},
         {{16009, "1"}, {16010, "3"}}, kFail},
        {"intent is against is not other", TwoKeys<GmtPCRendInt>(16009, 16010), {{16010, "2"}},
         {{16009, "1"}, {16010, "3"}}, kDiffer},
        {"intent is against is not same", TwoKeys<GmtPCRendInt>(16009, 16010), {{16010, "2"}},
         {{16009, "1"}, {16010, "2"}}, kFail},
        {"intent is other", TwoKeys<GmtPCRendInt>(16009, 16010), {{16010, "2"}}, {{16010, "1"}}, kFail},
        {"vendor is X against is not Y", Fixed<GmtPCFontVendor>(), {{18007, "Acme"}},
         {{18006, "1"}, {18007, "Beta"}}, kDiffer},
        {"vendor is X against is not X", Fixed<GmtPCFontVendor>(), {{18007, "Acme"}},
         {{18006, "1"}, {18007, "Acme"}}, kFail},
        // Page boxes.
        {"boxes restricted against not", TwoKeys<GmtPCPageBoxes>(12001, 12002), {{12001, "1"}, {12002, "2"}}, {},
         kDiffer},
        {"boxes restricted other box", TwoKeys<GmtPCPageBoxes>(12001, 12002), {{12001, "1"}, {12002, "2"}},
         {{12001, "1"}, {12002, "3"}}, kFail},
        {"boxes not against restricted", TwoKeys<GmtPCPageBoxes>(12001, 12002), {},
         {{12001, "1"}, {12002, "3"}}, kFail},
        {"boxes off ignores the value", TwoKeys<GmtPCPageBoxes>(12001, 12002), {{12002, "1"}}, {{12002, "4"}},
         kPass},
        // Ignore options.
        {"ignore on against off", OneKey<GmtPCIgnoreCheck>(35000), {{35000, "1"}}, {}, kDiffer},
        {"ignore off against on", OneKey<GmtPCIgnoreCheck>(35000), {}, {{35000, "1"}}, kFail},
        {"double byte same", Fixed<GmtPCDoubleByte>(), {{34008, "1"}}, {{34008, "1"}}, kPass},
        {"double byte candidate 2", Fixed<GmtPCDoubleByte>(), {{34008, "1"}}, {{34008, "2"}}, kDiffer},
        {"double byte other", Fixed<GmtPCDoubleByte>(), {{34008, "2"}}, {{34008, "0"}}, kFail},
        // PDF/X versions by each profile's own version.
        {"pdfx old key against new key", TwoKeys<GmtPCPDFXVersion>(37001, 39000), {{37001, "3"}, {39000, "1"}},
         {{37001, "1"}, {39000, "3"}}, kPass, 8, 15},
        {"pdfx new keys differ", TwoKeys<GmtPCPDFXVersion>(37001, 39000), {{37001, "3"}, {39000, "1"}},
         {{37001, "3"}, {39000, "3"}}, kFail},
        // Security.
        {"security Acrobat 5 against any", Fixed<GmtPCSecurityType>(), {{5003, "1"}}, {{5004, "1"}}, kDiffer},
        {"security none against off", Fixed<GmtPCSecurityType>(), {{5001, "1"}}, {{5004, "1"}}, kFail},
        {"security any against Acrobat 5", Fixed<GmtPCSecurityType>(), {{5004, "1"}}, {{5003, "1"}}, kFail},
        {"security any and more", Fixed<GmtPCSecurityType>(), {{5004, "1"}}, {{5004, "1"}, {5003, "1"}}, kPass},
        {"security Acrobat 6 against Acrobat 6 and 7", Fixed<GmtPCSecurityType>(), {{34000, "1"}},
         {{34000, "1"}, {34001, "1"}}, kDiffer},
        // Page box layout.
        {"layout kind differs", Fixed<GmtPCPageBoxLayout>(), {{6001, "1"}}, {{6001, "2"}}, kFail},
        {"layout off", Fixed<GmtPCPageBoxLayout>(), {{6002, "3"}}, {{6002, "1"}}, kPass},
        {"layout wider", Fixed<GmtPCPageBoxLayout>(), {{6001, "1"}, {6002, "3"}, {6003, "3"}},
         {{6001, "1"}, {6002, "4"}, {6003, "3"}}, kDiffer},
        {"layout narrower", Fixed<GmtPCPageBoxLayout>(), {{6001, "1"}, {6002, "3"}, {6003, "3"}},
         {{6001, "1"}, {6002, "2"}, {6003, "5"}}, kFail},
        // Page counts.
        {"pages not a multiple of 4 against odd", Fixed<GmtPCNumberOfPages>(), {{8004, "2"}, {8008, "4"}},
         {{8004, "1"}, {8007, "0"}}, kDiffer},
        {"pages not a multiple of 2 against odd", Fixed<GmtPCNumberOfPages>(), {{8004, "2"}, {8008, "2"}},
         {{8004, "1"}, {8007, "0"}}, kPass},
        {"pages not a multiple of 3 against 6", Fixed<GmtPCNumberOfPages>(), {{8004, "2"}, {8008, "3"}},
         {{8004, "2"}, {8008, "6"}}, kDiffer},
        {"pages not a multiple of 3 against 4", Fixed<GmtPCNumberOfPages>(), {{8004, "2"}, {8008, "3"}},
         {{8004, "2"}, {8008, "4"}}, kFail},
        {"pages divisor 0 against 3", Fixed<GmtPCNumberOfPages>(), {{8004, "2"}, {8008, "0"}},
         {{8004, "2"}, {8008, "3"}}, kFail},
        {"pages odd against not a multiple of 2", Fixed<GmtPCNumberOfPages>(), {{8004, "1"}, {8007, "0"}},
         {{8004, "2"}, {8008, "2"}}, kPass},
        {"pages odd against even", Fixed<GmtPCNumberOfPages>(), {{8004, "1"}, {8007, "0"}},
         {{8004, "1"}, {8007, "1"}}, kFail},
        {"pages comparison against odd", Fixed<GmtPCNumberOfPages>(), {{8005, "4"}, {8006, "10"}},
         {{8004, "1"}}, kFail},
        {"pages comparison ranges", Fixed<GmtPCNumberOfPages>(), {{8005, "4"}, {8006, "10"}},
         {{8005, "4"}, {8006, "8"}}, kDiffer},
        // Safe type zone.
        {"type zone wider margins", Fixed<GmtPCTypeZone>(),
         {{8013, "1"}, {8014, "10"}, {8015, "10"}, {8016, "10"}, {8017, "10"}},
         {{8013, "1"}, {8014, "12"}, {8015, "10"}, {8016, "10"}, {8017, "10"}}, kDiffer},
        {"type zone narrower margin", Fixed<GmtPCTypeZone>(),
         {{8013, "1"}, {8014, "10"}, {8015, "10"}, {8016, "10"}, {8017, "10"}},
         {{8013, "1"}, {8014, "8"}, {8015, "12"}, {8016, "10"}, {8017, "10"}}, kFail},
        {"type zone mirror differs", Fixed<GmtPCTypeZone>(), {{8013, "1"}, {8018, "1"}}, {{8013, "1"}}, kFail},
        {"type zone margins in the candidate only", Fixed<GmtPCTypeZone>(), {}, {{8013, "1"}, {8014, "2"}},
         kDiffer},
        {"type zone box differs", Fixed<GmtPCTypeZone>(), {{8012, "1"}}, {{8012, "2"}}, kFail},
        {"type zone text only in the reference", Fixed<GmtPCTypeZone>(), {{8019, "1"}}, {}, kDiffer},
        // Close to the page edge.
        {"page edge same", Fixed<GmtPCCloseToPageEdge>(), {{38020, "1"}, {38021, "3"}}, {{38020, "1"}, {38021, "3"}},
         kPass},
        {"page edge second set wider", Fixed<GmtPCCloseToPageEdge>(), {{38027, "3"}}, {{38027, "4"}}, kDiffer},
        {"page edge second mirror differs", Fixed<GmtPCCloseToPageEdge>(), {{38031, "1"}}, {}, kFail},
        {"page edge first set narrower", Fixed<GmtPCCloseToPageEdge>(), {{38022, "3"}}, {{38022, "2"}}, kFail},
        // Colour remap: reals within the engine's tolerance are equal.
        {"remap within tolerance", Fixed<GmtPCColorRemap>(), {{14002, "1"}, {14003, "0.5"}, {14004, "0.25"}},
         {{14002, "1"}, {14003, "0.50001"}, {14004, "0.25"}}, kPass},
        {"remap beyond tolerance", Fixed<GmtPCColorRemap>(), {{14002, "1"}, {14003, "0.5"}},
         {{14002, "1"}, {14003, "0.5001"}}, kFail},
        {"remap reference colour missing", Fixed<GmtPCColorRemap>(),
         {{14002, "1"}, {14003, "0.5"}, {14009, "1"}, {14010, "1"}}, {{14002, "1"}, {14003, "0.5"}}, kDiffer},
        {"remap names differ", Fixed<GmtPCColorRemap>(), {{14002, "1"}, {14007, "1"}, {14008, "Gold"}},
         {{14002, "1"}, {14007, "1"}, {14008, "Silver"}}, kFail},
        {"remap images only in the candidate", Fixed<GmtPCColorRemap>(), {}, {{14037, "1"}}, kDiffer},
        {"remap black differs", Fixed<GmtPCColorRemap>(), {{14001, "1"}}, {}, kFail},
        // Font embedding.
        {"embedding standard fonts ignored only in the reference", Fixed<GmtPCFontEmbed>(), {{21002, "1"}}, {},
         kDiffer},
        {"embedding emulated fonts ignored only in the candidate", Fixed<GmtPCFontEmbed>(), {}, {{21003, "1"}},
         kFail},
        // Separations.
        {"separations same count", Fixed<GmtPCSeparations>(), {{12008, "4"}, {12009, "4"}},
         {{12008, "4"}, {12009, "4"}}, kPass},
        {"separations process colours counted differently", Fixed<GmtPCSeparations>(), {{12010, "1"}}, {}, kFail},
        {"separations more names ignored", Fixed<GmtPCSeparations>(),
         {{12008, "4"}, {12009, "4"}, {12012, "1"}, {12013, "Gold"}, {12018, "Silver"}},
         {{12008, "4"}, {12009, "4"}, {12012, "1"}, {12013, "Gold"}}, kDiffer},
        {"separations names not ignored by the reference", Fixed<GmtPCSeparations>(),
         {{12008, "4"}, {12009, "4"}, {12012, "1"}, {12013, "Gold"}},
         {{12008, "4"}, {12009, "4"}, {12012, "1"}, {12013, "Gold"}, {12018, "Silver"}}, kFail},
        {"separations at most, names in the candidate only", Fixed<GmtPCSeparations>(),
         {{12008, "1"}, {12009, "4"}}, {{12008, "1"}, {12009, "4"}, {12012, "1"}, {12013, "Gold"}}, kDiffer},
        // Image rotation: a tolerance of 45 or more is not active.
        {"rotation active against tolerance 45", Fixed<GmtPCImageRot>(), {{24001, "1"}, {24002, "30"}},
         {{24001, "1"}, {24002, "45"}}, kDiffer},
        {"rotation tolerance 45 against active", Fixed<GmtPCImageRot>(), {{24001, "1"}, {24002, "45"}},
         {{24001, "1"}, {24002, "30"}}, kFail},
        {"rotation larger tolerance", Fixed<GmtPCImageRot>(), {{24001, "1"}, {24002, "10"}},
         {{24001, "1"}, {24002, "20"}}, kDiffer},
        {"rotation smaller tolerance", Fixed<GmtPCImageRot>(), {{24001, "1"}, {24002, "20"}},
         {{24001, "1"}, {24002, "10"}}, kFail},
        {"scaling smaller difference", Fixed<GmtPCImageScale>(), {{24006, "1"}, {24007, "10"}},
         {{24006, "1"}, {24007, "5"}}, kDiffer},
        {"scaling in the candidate only", Fixed<GmtPCImageScale>(), {}, {{24006, "1"}, {24007, "5"}}, kFail},
        // Output intent.
        {"intent same condition", Fixed<GmtPCPDFXOutputIntent>(), {{31008, "1"}, {31009, "1"}},
         {{31008, "1"}, {31009, "1"}}, kPass},
        {"intent condition only in the candidate", Fixed<GmtPCPDFXOutputIntent>(), {}, {{31008, "1"}}, kDiffer},
        {"intent condition names differ", Fixed<GmtPCPDFXOutputIntent>(),
         {{31008, "1"}, {31009, "2"}, {35004, "FOGRA39"}}, {{31008, "1"}, {31009, "2"}, {35004, "GRACoL"}}, kFail},
        {"intent profile dropped", Fixed<GmtPCPDFXOutputIntent>(), {{31006, "1"}}, {}, kFail},
        // Document information lists.
        {"info contains, candidate wider", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4002, "Acme"}},
         {{4002, "Acme, Beta"}}, kDiffer},
        {"info contains, same", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4002, "Acme, Beta"}},
         {{4002, " Beta ,Acme"}}, kPass},
        {"info contains, other", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4002, "Acme"}}, {{4002, "Beta"}}, kFail},
        {"info contains, empty only in the reference", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4002, "Acme,"}},
         {{4002, "Acme"}}, kFail},
        {"info doesn't contain, candidate narrower", TwoKeys<GmtPCDocInfo>(4001, 4002),
         {{4001, "1"}, {4002, "Acme, Beta"}}, {{4001, "1"}, {4002, "Acme"}}, kDiffer},
        {"info doesn't contain, candidate other", TwoKeys<GmtPCDocInfo>(4001, 4002),
         {{4001, "1"}, {4002, "Acme"}}, {{4001, "1"}, {4002, "Beta"}}, kFail},
        {"info doesn't contain against contains", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4001, "1"}}, {}, kFail},
        {"info contains against doesn't contain nothing", TwoKeys<GmtPCDocInfo>(4001, 4002), {{4002, "Acme"}},
         {{4001, "1"}}, kDiffer},
        // ICC tagging.
        {"icc any against target", OneKey<GmtPCICCColor>(13001), {{13001, "0"}}, {{13001, "1"}}, kDiffer},
        {"icc target against any", OneKey<GmtPCICCColor>(13001), {{13001, "1"}}, {{13001, "0"}}, kFail},
        {"icc target profiles differ", OneKey<GmtPCICCColor>(13001), {{13001, "1"}, {9303, "A"}},
         {{13001, "1"}, {9303, "B"}}, kFail},
        // Ink coverage.
        {"ink lower limit", Fixed<GmtPCProcessInkProblem>(), {{11005, "300"}}, {{11005, "280"}}, kDiffer},
        {"ink higher limit", Fixed<GmtPCProcessInkProblem>(), {{11005, "300"}}, {{11005, "320"}}, kFail},
        {"ink check kind differs", Fixed<GmtPCProcessInkProblem>(), {{40101, "1"}}, {}, kFail},
        {"ink full check object size", Fixed<GmtPCProcessInkProblem>(), {{40101, "1"}, {40102, "2"}},
         {{40101, "1"}, {40102, "3"}}, kDiffer},
        {"ink images only in the candidate", Fixed<GmtPCProcessInkProblem>(), {}, {{36000, "1"}}, kDiffer},
        {"ink images dropped", Fixed<GmtPCProcessInkProblem>(), {{36000, "1"}}, {}, kFail},
        // And: the right side is not looked at after a fail.
        {"and differ then pass", And(OneKey<GmtPCIgnoreCheck>(34004), OneKey<GmtPCIgnoreCheck>(34005)),
         {{34004, "1"}}, {}, kDiffer},
        {"and fail stops", And(OneKey<GmtPCIgnoreCheck>(34004), Int(34005, K::kEqual)), {}, {{34004, "1"}}, kFail},
    };
    // Fresh profiles are made for each row, so no setting carries over to the next. A wrong row
    // doesn't stop the loop.
    for (const OperatorCase& row : rows) Expect(row);
}

}  // namespace
