// The separation and spot-colour counts, the selection by number of plates
// and the spot colour ambiguity check, run over small one-page files (qpdf
// accepts each) into the test's report database: what each records, how
// each stores its settings, and that the ambiguity check records into the
// database of the run at hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GADict.h"
#include "GODefaultExHandler.h"
#include "GOPath.h"
#include "GOVCheckNumSeparations.h"
#include "GOVCheckNumSpotColors.h"
#include "GOVCheckSpotAmbiguity.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectNumOfColorPlates.h"
#include "GOVWalkTestSupport.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrReportDatabase.h"
#include "OvTestSupport.h"

using govfixture::Stream;
using govwalktest::kCatalog;
using govwalktest::Page;

namespace {

// A Separation colorant with an alternate of the family and full-tint values.
std::string Separation(const std::string& name, const std::string& family, const std::string& values) {
    // One zero is written per blank-separated value, so /C0 gets the length of /C1, as a type 2
    // function requires: "0 0.2 1 0" holds three blanks and gives four zeros, "0" holds none and
    // gives one. The values must therefore be parted by single blanks, with none at either end,
    // and their count must fit the components of the alternate family.
    std::string zeros;
    for (size_t i = 0, n = 1 + std::count(values.begin(), values.end(), ' '); i < n; ++i) zeros += "0 ";
    // With exponent 1 and a /C0 of zeros the function is linear: tint 1 gives exactly the values,
    // tint 0.5 half of each. The name goes into the PDF as it stands, so a caller writes a blank
    // in it as #20.
    return "[/Separation /" + name + " /" + family + " << /FunctionType 2 /Domain [0 1] /C0 [" + zeros + "] /C1 [" +
           values + "] /N 1 >>]";
}

// The tint of 1 makes the alternate colour equal the full-tint values given to Separation. The
// space is a resource name and must stand in the /ColorSpace dictionary handed to Load.
std::string Fill(const std::string& space) { return "/" + space + " cs 1 scn 0 0 10 10 re f "; }

// What the selection answers for each path of a content, in walk order.
class PathVerdicts : public GOVDefault {
public:
    // The reference count is fixed at 2, so the cases that use this visitor vary the comparison
    // alone.
    explicit PathVerdicts(int32_t comparison) : fSelect(comparison, 2) {
        fStrategy.AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    // One verdict is appended per visited path, so comparing the whole vector also catches a path
    // that was skipped or visited twice. Verdicts add up over walks; a new walk needs a new
    // visitor.
    void VisitPath(GOPath* path) override { verdicts.push_back(fSelect.SelectPath(path)); }
    std::vector<bool> verdicts;

private:
    GOVSelectNumOfColorPlates fSelect;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

}  // namespace

// A test builds a one-page file with Load, hands the document to RunCheck, and compares what the
// check recorded. The tests of stored settings skip the file and work on a dictionary from Fresh.
// One document is held at a time.
class GOVColorCountsTest : public govfixture::FixtureTest {
protected:
    // The position of a body is its object number: catalog 1, pages 2, page 3, content stream 4,
    // which is why Page is given 4. The bodies in `more` start at 5, so a resource string refers
    // to the second of them as "6 0 R". A new fixed body would shift these references.
    GODocument& Load(const std::string& resources, const std::string& content,
                     const std::vector<std::string>& more = {}) {
        std::vector<std::string> bodies = {kCatalog, govfixture::kPagesObject, Page(resources, 4), Stream("", content)};
        bodies.insert(bodies.end(), more.begin(), more.end());
        const std::string path = fScratch.File("counts.pdf");
        govfixture::WriteFile(path, govfixture::PdfOfObjects(bodies));
        // The macro has to be EXPECT: an ASSERT returns without a value, which does not compile in
        // a function returning a reference. A file that qpdf rejects is reported with its content,
        // and the test goes on.
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", path}), 0) << content;
        // The reset destroys the document of the previous call, so a reference returned earlier
        // dangles after the next Load.
        fDoc.reset(new GODocument(GPathName(path.c_str())));
        return *fDoc;
    }
    // The values the check recorded (none when the document passed).
    std::vector<std::string> RunCheck(GOVisitorBase& check, GODocument& document) {
        // The preparation comes before the walk on each run, also when the check has run before;
        // the tests that run one check repeatedly depend on this order to get answers for the
        // current document only.
        check.PrepareRun();
        govdoctest::RunVisitorOverPages(check, document);
        return govdoctest::Logged(check);
    }
    // The dictionary belongs to the document of the base fixture, not to fDoc, so settings can be
    // stored without calling Load first.
    GOValueDict Fresh() { return GOValueDict{GADict(Doc(), kGADirect)}; }
    std::unique_ptr<GODocument> fDoc;
};

TEST_F(GOVColorCountsTest, SeparationsAreCountedOverTheDocument) {
    // Gold has a CMYK alternate but must count as one plate under its own name: painted together
    // with pure cyan it gives "2 [Gold,Cyan]", not the inks of its alternate.
    const std::string spaces = "/ColorSpace << /All " + Separation("All", "DeviceGray", "0") + " /None " +
                               Separation("None", "DeviceGray", "0") + " /Gold " +
                               Separation("Gold", "DeviceCMYK", "0 0.2 1 0") + " >>";
    // With comparison 2 a count equal to the reference passes and another is recorded. Each of the
    // last four flags leaves something out when it is 1: process plates, inks with zero tint, the
    // colorant All, and the listed special spots. Thus "0 0 0 1 k" counts 1 plate with `zero` set
    // and passes against 1, but 4 without it. None is not counted even with all flags at 0.
    struct Case {
        const char* content;
        int32_t comparison, reference, process, zero, all, special;
        const char* want;  // the recorded count and names, or "" for a pass
    } cases[] = {
        {"", 2, 0, 0, 1, 0, 0, ""},
        {"0 0 0 1 k 0 0 10 10 re f", 2, 1, 0, 1, 0, 0, ""},
        {"0 0 0 1 k 0 0 10 10 re f", 2, 1, 0, 0, 0, 0, "4 [Cyan,Magenta,Yellow,Black]"},
        {"1 g 0 0 10 10 re f", 2, 0, 0, 1, 0, 0, ""},
        {"1 g 0 0 10 10 re f", 2, 0, 0, 0, 0, 0, "1 [Black]"},
        {"1 0 0 rg 0 0 10 10 re f", 0, 4, 0, 1, 0, 0, "4 [Cyan,Magenta,Yellow,Black]"},
        {"1 0 0 rg 0 0 10 10 re f", 2, 0, 1, 1, 0, 0, ""},
        {"/All cs 1 scn 0 0 10 10 re f /None cs 1 scn 0 0 10 10 re f", 2, 0, 0, 1, 0, 0, "1 [All]"},
        {"/All cs 1 scn 0 0 10 10 re f /None cs 1 scn 0 0 10 10 re f", 2, 0, 0, 1, 1, 0, ""},
        {"/Gold cs 1 scn 0 0 10 10 re f 1 0 0 0 k 0 0 5 5 re f", 4, 2, 0, 1, 0, 0, "2 [Gold,Cyan]"},
        {"/Gold cs 1 scn 0 0 10 10 re f 1 0 0 0 k 0 0 5 5 re f", 2, 1, 0, 1, 0, 1, ""},
    };
    for (const Case& c : cases) {
        GODocument& document = Load(spaces, c.content);
        // Gold is on the special list in every case, but is left out only where `special` is 1:
        // the last row then counts Cyan alone and passes against 1, while the row before it still
        // names Gold.
        GOVCheckNumSeparations check(c.comparison, c.reference, c.process, c.zero, c.all, c.special,
                                     {GString("Gold")});
        const std::vector<std::string> logged = RunCheck(check, document);
        std::string got;
        // The prefixes are 20 and 16 characters long, and the compared lengths must change with
        // them. The count is put in front and the names are appended, so the result reads "1
        // [All]" whichever value was logged first. A pass logs neither and leaves the string
        // empty.
        for (const std::string& value : logged) {
            if (value.compare(0, 20, "NumberOfSeparations=") == 0) got = value.substr(20) + got;
            if (value.compare(0, 16, "SeparationNames=") == 0) got += " " + value.substr(16);
        }
        EXPECT_EQ(got, c.want) << c.content << " comparison " << c.comparison;
    }
}

TEST_F(GOVColorCountsTest, SeparationSettingsAreStoredWithTheirVersion) {
    // The special names are stored from key 6 on and closed by an empty byte string: Gold at 6,
    // Silver at 7, the terminator at 8, nothing at 9. Ignoring zero tints is the case stored as
    // version 1.
    GOVCheckNumSeparations zero(3, 2, 1, 1, 0, 1, {GString("Gold"), GString("Silver")});
    GOValueDict stored = Fresh();
    zero.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    GBuffer name;
    ASSERT_TRUE(stored.GetBytes(8, name));
    EXPECT_EQ(name.Length(), 0);
    EXPECT_FALSE(stored.Has(9));
    std::unique_ptr<GOVisitorBase> loaded(GOVRegistry::Create(GOVCheckNumSeparations::kIdentity));
    ASSERT_TRUE(loaded);
    loaded->LoadIdentity(stored);
    auto* read = dynamic_cast<GOVCheckNumSeparations*>(loaded.get());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->DescribeArguments(), "(3, 2, 1, 1, 0, 1) names=[\"Gold\", \"Silver\"]");

    // Not ignoring zero tints needs version 2, which adds a flag after the terminator. With no
    // names the terminator sits at key 6 and the flag at 7; each name would move the flag up by
    // one.
    GOVCheckNumSeparations keep(2, 0, 0, 0, 0, 0, {});
    GOValueDict kept = Fresh();
    keep.SaveIdentity(kept);
    EXPECT_EQ(govdoctest::StoredVersions(kept), std::vector<int32_t>{2});
    bool flag = true;
    ASSERT_TRUE(kept.GetBool(7, flag));
    EXPECT_FALSE(flag);
    // The same object is loaded again, so its earlier value of 1 has to be overwritten by the
    // stored flag.
    loaded->LoadIdentity(kept);
    EXPECT_EQ(read->GetIgnoreZeroTint(), 0);

    // A list that lost its terminator ends at the first key that is no
    // byte string.
    GOValueDict damaged = Fresh();
    // Gold replaces the terminator at key 6 and a number replaces the flag at key 7. Reading must
    // stop at 7 and keep the one name; the count is asserted first because the next line indexes
    // the list.
    keep.SaveIdentity(damaged);
    damaged.PutBytes(6, GBuffer("Gold"), true);
    damaged.PutLong(7, 5);
    loaded->LoadIdentity(damaged);
    ASSERT_EQ(read->GetSpecialSpot().Count(), 1);
    EXPECT_EQ(GBufferToStdString(read->GetSpecialSpot()[0]), "Gold");
}

// A colorant shared by two spaces counts once: Orange as a Separation and again in a DeviceN with
// Gold gives 2. Orange and ORANGE also count as one. "Orange#2021#20C" is the PDF spelling of
// "Orange 21 C"; it merges with "Orange 21 U" only when suffixes are ignored.
TEST_F(GOVColorCountsTest, SpotColoursCountByTheirKeyNames) {
    struct Case {
        std::vector<std::string> spaces;
        int32_t ignoreSuffixes;
        int32_t want;
    } cases[] = {
        {{Separation("Orange", "DeviceCMYK", "0 0.5 1 0"),
          "[/DeviceN [/Orange /Gold] /DeviceCMYK 6 0 R]"},
         0, 2},
        {{Separation("Orange", "DeviceCMYK", "0 0.5 1 0"), Separation("ORANGE", "DeviceRGB", "1 0.5 0")}, 0, 1},
        {{Separation("Orange#2021#20C", "DeviceCMYK", "0 0.5 1 0"),
          Separation("Orange#2021#20U", "DeviceCMYK", "0 0.5 1 0")},
         1, 1},
        {{Separation("Orange#2021#20C", "DeviceCMYK", "0 0.5 1 0"),
          Separation("Orange#2021#20U", "DeviceCMYK", "0 0.5 1 0")},
         0, 2},
    };
    for (const Case& c : cases) {
        const std::string resources = "/ColorSpace << /A " + c.spaces[0] + " /B " + c.spaces[1] + " >>";
        GODocument& document =
            Load(resources, Fill("A") + Fill("B"),
                 {"<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [0 0 0 1] /N 1 >>",
                  Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{pop pop 0 0 0 0}")});
        GOVCheckNumSpotColors check(0, c.ignoreSuffixes);
        RunCheck(check, document);
        EXPECT_EQ(govdoctest::LoggedValues(check, "ActualNumberOfSpotColors"),
                  std::vector<std::string>{std::to_string(c.want)})
            << resources;
        // The recorded number and the collection it comes from are compared separately, so a
        // difference between the two shows up.
        EXPECT_EQ(check.GetCollection().GetNameCount(), c.want) << resources;
    }
}

// The suffix setting is written, as version 2, only when it is on; version 1 has no key 2. Loading
// the version 1 dictionary last, into an object that has just read a 1, shows that the missing key
// resets the setting to 0.
TEST_F(GOVColorCountsTest, SpotCountSettingsAreStoredWithTheirVersion) {
    GOVCheckNumSpotColors plain(3, 0);
    GOValueDict stored = Fresh();
    plain.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(2));
    GOVCheckNumSpotColors suffixes(3, 1);
    GOValueDict withSuffixes = Fresh();
    suffixes.SaveIdentity(withSuffixes);
    EXPECT_EQ(govdoctest::StoredVersions(withSuffixes), std::vector<int32_t>{2});
    GOVCheckNumSpotColors read(0, 0);
    read.LoadIdentity(withSuffixes);
    EXPECT_EQ(read.DescribeArguments(), "(3, 1)");
    read.LoadIdentity(stored);
    EXPECT_EQ(read.DescribeArguments(), "(3, 0)");
}

// The three fills use 3, 2 and 0 plates, since an ink with zero tint does not count. The reference
// is the left operand of the comparison: kLess asks whether 2 < count, which holds for 3 only, and
// kGreater whether 2 > count, which holds for 0 only. Codes 7 to 9 select nothing.
TEST_F(GOVColorCountsTest, TheSelectionComparesThePlatesOfEachObject) {
    GODocument& document = Load("", "1 1 1 0 k 0 0 10 10 re f 1 1 0 0 k 0 0 10 10 re f 0 0 0 0 k 0 0 10 10 re f");
    struct Case {
        int32_t comparison;
        std::vector<bool> want;
    } cases[] = {
        {GComparatorBase::kLess, {true, false, false}},          // more than 2
        {GComparatorBase::kGreater, {false, false, true}},       // less than 2
        {GComparatorBase::kLessOrEqual, {true, true, false}},    // at least 2
        {GComparatorBase::kEqual, {false, true, false}},
        {7, {false, false, false}},
        {8, {false, false, false}},
        {9, {false, false, false}},
    };
    for (const Case& c : cases) {
        PathVerdicts verdicts(c.comparison);
        govwalktest::Walk(document, *document.GetPage(0), verdicts);
        EXPECT_EQ(verdicts.verdicts, c.want) << c.comparison;
    }
    GOVSelectNumOfColorPlates select(GComparatorBase::kLess, 2);
    GString description;
    select.GetDescription(description);
    EXPECT_EQ(govdoctest::UTF8(description), "Select if number of color plates is more than 2");
    EXPECT_EQ(select.GetIdentityCode(), 1226);
}

TEST_F(GOVColorCountsTest, SpotAmbiguityReportsNamesAndSharedAlternates) {
    struct Case {
        std::vector<std::string> spaces;
        int32_t ignoreSuffixes;
        const char* differingOne;
        const char* differingSeveral;
        const char* shared;
    } cases[] = {
        {{Separation("Orange", "DeviceCMYK", "0 0.5 1 0"), Separation("Orange", "DeviceRGB", "1 0.5 0")}, 0,
         "[Orange]", "", ""},
        {{Separation("Orange", "DeviceCMYK", "0 0.5 1 0"), Separation("ORANGE", "DeviceRGB", "1 0.5 0")}, 0, "",
         "[Orange, ORANGE]", ""},
        {{Separation("Orange#2021#20C", "DeviceCMYK", "0 0.5 1 0"),
          Separation("Orange#2021#20U", "DeviceCMYK", "0 0.4 1 0")},
         1, "", "[Orange 21 C, Orange 21 U]", ""},
        {{Separation("Orange#2021#20C", "DeviceCMYK", "0 0.5 1 0"),
          Separation("Orange#2021#20U", "DeviceCMYK", "0 0.4 1 0")},
         0, "", "", ""},
        {{Separation("Orange", "DeviceCMYK", "0 0.5 1 0"), Separation("Orange", "DeviceRGB", "1 0.5 0"),
          Separation("Orange", "DeviceCMYK", "0 0.6 1 0")},
         0, "[Orange]", "", ""},
        {{Separation("Gold", "DeviceCMYK", "0 0.5 1 0"), Separation("Yellow#20Gold", "DeviceCMYK", "0 0.5005 1 0"),
          Separation("Brass", "DeviceCMYK", "0 0.5 1 0")},
         0, "", "", "[Gold,Yellow Gold,Brass]"},
        {{Separation("Gold", "DeviceCMYK", "0 0.5 1 0"), Separation("Yellow#20Gold", "DeviceCMYK", "0 0.502 1 0")},
         0, "", "", ""},
        {{Separation("None", "DeviceCMYK", "0 0.5 1 0"), Separation("Gold", "DeviceCMYK", "0 0.5 1 0")}, 0, "", "",
         ""},
    };
    for (const Case& c : cases) {
        std::string resources = "/ColorSpace <<", content;
        // The spaces are named S0, S1 and so on and painted in that order, which is also the order
        // of the names in the expected lists.
        for (size_t i = 0; i < c.spaces.size(); ++i) {
            resources += " /S" + std::to_string(i) + " " + c.spaces[i];
            content += Fill("S" + std::to_string(i));
        }
        GODocument& document = Load(resources + " >>", content);
        GOVCheckSpotAmbiguity check(c.ignoreSuffixes);
        RunCheck(check, document);
        // Each message has its own configuration, which picks out its hits. Only the first value
        // is returned, and an empty string stands for no hit.
        auto values = [&](int32_t message) {
            std::vector<std::string> out = govdoctest::LoggedValues(check, "SpotColorName", check.GetConfigurationOf(message));
            return out.empty() ? std::string() : out[0];
        };
        // All three messages are checked in every case, so a hit filed under the wrong one fails
        // twice: once where it is missing and once where it appears.
        EXPECT_EQ(values(4300507), c.differingOne) << resources;
        EXPECT_EQ(values(4300556), c.differingSeveral) << resources;
        EXPECT_EQ(values(4300508), c.shared) << resources;
    }
}

TEST_F(GOVColorCountsTest, SpotAmbiguityRecordsIntoTheDatabaseOfEachRun) {
    GODocument& document = Load("/ColorSpace << /A " + Separation("Orange", "DeviceCMYK", "0 0.5 1 0") + " /B " +
                                    Separation("Orange", "DeviceRGB", "1 0.5 0") + " >>",
                                Fill("A") + Fill("B"));
    GOVCheckSpotAmbiguity check(0);
    RunCheck(check, document);
    EXPECT_EQ(govdoctest::LoggedValues(check, "SpotColorName", check.GetConfigurationOf(4300507)),
              std::vector<std::string>{"[Orange]"});
    // The database is declared ahead of the scope that points to it, so it is destroyed after the
    // scope has ended.
    GrReportDatabase second;
    {
        GrReportDatabaseScope scope(&second);
        // The same check, run again: its hit goes to the new database.
        RunCheck(check, document);
        // The whole list is compared, so a hit recorded twice in the new database would fail as
        // well as a missing one.
        EXPECT_EQ(govdoctest::LoggedValues(check, "SpotColorName", check.GetConfigurationOf(4300507)),
                  std::vector<std::string>{"[Orange]"});
    }
}

TEST_F(GOVColorCountsTest, SpotAmbiguityGivesEachRunItsOwnAnswer) {
    GOVCheckSpotAmbiguity check(0);
    auto answers = [&]() {
        std::vector<std::string> out;
        for (int32_t message : {4300507, 4300508}) {
            const std::vector<std::string> values =
                govdoctest::LoggedValues(check, "SpotColorName", check.GetConfigurationOf(message));
            out.push_back(values.empty() ? std::string() : values[0]);
        }
        return out;
    };
    // A and B share a name but not an alternate, C and D share an alternate but not a name. Orange
    // uses 0.5 where Gold and Brass use 0.4, which keeps it out of the shared list.
    const std::string spots = "/ColorSpace << /A " + Separation("Orange", "DeviceCMYK", "0 0.5 1 0") + " /B " +
                              Separation("Orange", "DeviceRGB", "1 0.5 0") + " /C " +
                              Separation("Gold", "DeviceCMYK", "0 0.4 1 0") + " /D " +
                              Separation("Brass", "DeviceCMYK", "0 0.4 1 0") + " >>";
    const std::vector<std::string> want = {"[Orange]", "[Gold,Brass]"};
    RunCheck(check, Load(spots, Fill("A") + Fill("B") + Fill("C") + Fill("D")));
    EXPECT_EQ(answers(), want);
    // The first run went to the test's own database; these two are the second and third, hence run
    // + 2 in the message. Each gets a fresh database, while the check object stays the same.
    for (int run = 0; run < 2; ++run) {
        GrReportDatabase next;
        GrReportDatabaseScope scope(&next);
        RunCheck(check, Load(spots, Fill("A") + Fill("B") + Fill("C") + Fill("D")));
        EXPECT_EQ(answers(), want) << "run " << run + 2;
    }
    // A document without spots after them: nothing of theirs is left over.
    GrReportDatabase last;
    GrReportDatabaseScope scope(&last);
    RunCheck(check, Load("", "0 0 0 1 k 0 0 10 10 re f"));
    EXPECT_EQ(answers(), (std::vector<std::string>{"", ""}));
}

TEST_F(GOVColorCountsTest, SpotCountCountsEachRunAlone) {
    const std::string spots = "/ColorSpace << /A " + Separation("Orange", "DeviceCMYK", "0 0.5 1 0") + " /B " +
                              Separation("Gold", "DeviceCMYK", "0 0.4 1 0") + " >>";
    // One check serves all three runs. If names were carried over, the middle run, which paints
    // only Orange, would report 2 instead of 1.
    GOVCheckNumSpotColors check(0, 0);
    // Both spots, then only the first, then both again.
    for (const std::string& content : {Fill("A") + Fill("B"), Fill("A"), Fill("A") + Fill("B")}) {
        GrReportDatabase database;
        GrReportDatabaseScope scope(&database);
        RunCheck(check, Load(spots, content));
        const int32_t want = content == Fill("A") ? 1 : 2;
        EXPECT_EQ(govdoctest::LoggedValues(check, "ActualNumberOfSpotColors"),
                  std::vector<std::string>{std::to_string(want)})
            << content;
        EXPECT_EQ(check.GetCollection().GetNameCount(), want);
    }
}

// With both requirements on, version 1 is stored without keys 1 and 2. Switching both off leaves
// the check with nothing to do, so it is not ready, yet its settings can still be stored, as
// version 3.
TEST_F(GOVColorCountsTest, SpotAmbiguitySettingsValidateAndStore) {
    GOVCheckSpotAmbiguity check(0);
    GOValueDict stored = Fresh();
    check.SaveIdentity(stored);
    EXPECT_EQ(govdoctest::StoredVersions(stored), std::vector<int32_t>{1});
    EXPECT_FALSE(stored.Has(1));
    EXPECT_FALSE(stored.Has(2));

    check.SetParameter(GBuffer("AlternateColorValuesMustBeIdentical"), GValue(false));
    check.SetParameter(GBuffer("SpotColorNameMustBeIdentical"), GValue(false));
    check.ApplyParameters();
    GString message;
    EXPECT_FALSE(check.IsReady(message));
    EXPECT_EQ(govdoctest::UTF8(message), "Line %1: No check selected.");
    GOValueDict off = Fresh();
    check.SaveIdentity(off);
    EXPECT_EQ(govdoctest::StoredVersions(off), std::vector<int32_t>{3});
    // The reader starts with suffixes ignored, so the load must actively clear that setting.
    // Reading the version 1 dictionary afterwards must turn both requirements back on, although it
    // holds no keys for them.
    GOVCheckSpotAmbiguity read(1);
    read.LoadIdentity(off);
    EXPECT_FALSE(read.GetAlternatesMustBeIdentical());
    EXPECT_FALSE(read.GetNamesMustBeIdentical());
    EXPECT_FALSE(read.GetIgnoreSuffixes());
    read.LoadIdentity(stored);
    EXPECT_TRUE(read.GetAlternatesMustBeIdentical());
    EXPECT_TRUE(read.GetNamesMustBeIdentical());
}

TEST_F(GOVColorCountsTest, EveryIdentityHasItsPrototype) {
    govdoctest::ExpectPrototype(1145, "Check number of spot colors", 0x1000);
    govdoctest::ExpectPrototype(1146, "Check for spot color ambiguity", 0x1000);
    govdoctest::ExpectPrototype(3159, "Check number of separations", 0x1000);
    govdoctest::ExpectPrototype(1226, "Select by number of color plates", 0x1000);
    // These six identities share one title, so only the number tells their prototypes apart.
    for (int32_t identity : {1135, 1139, 1140, 1144, 1240, 2078})
        govdoctest::ExpectPrototype(identity, "Check color type", 0x1000);
}
