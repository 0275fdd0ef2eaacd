// The information visitors a run gets after the profile's own visitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "GException.h"
#include "GODocument.h"
#include "GOVActor.h"
#include "GOVDeclaredVisitor.h"
#include "GOVScope.h"
#include "GOVTable.h"
#include "GPathName.h"
#include "GRangeSet.h"
#include "GUTF8Encoding.h"
#include "GmInformationBuilder.h"
#include "GmInterpreterTestSupport.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordedTestSupport.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace {

using gmitest::Settings;

// Pins which information visitors are built for a profile, in which order, and what they record in
// a run. The first tests compare the text dump of the built table with lines written by hand, so
// numbering and order count as much as the visitors themselves. The later ones run the table over
// corpus files into a report database of their own and read the records back by message number and
// action identity. The result flag of the build is checked apart from the table, since a profile
// can get its visitors and still be answered with false.
class GmInformationBuilderTest : public gmitest::InterpreterTest {
protected:
    // Builds into a table of its own and returns its dump; the build's answer goes to result. The
    // default pages match the range written in kGmInformHead, so a caller that passes other pages
    // can't compare with that text.
    std::string Inform(GmProfile* profile, bool& result, const char* pages = "1-3,7") {
        GRangeSet range;
        range.Parse(pages);
        GOVTable table;
        result = GmBuildInformationVisitors(table, profile, range);
        return GmDumpRunTable(table);
    }
};

// The three entries that open every table here, whatever the profile. Lines that follow them are
// therefore numbered from 4.
const char* const kGmInformHead =
    "1 GOVSelectOperator 1215 (1) level=1 signoff=0\n"
    "2 GOVInformPages 1213 (1-3,7) level=2 signoff=0\n"
    "3 GOVInformFilterFormatCompr 1208 () level=2 signoff=0\n";

TEST_F(GmInformationBuilderTest, FixedEntriesWithoutAProfileAndForVersion1) {
    bool result = false;
    // Without a profile the retouch visitor follows the head directly, as number 4, and the build
    // still answers true.
    EXPECT_EQ(Inform(nullptr, result), std::string(kGmInformHead) + "4 GOVInformColorRetouch 1211 () level=2 signoff=0\n");
    EXPECT_TRUE(result);

    const std::string all = std::string(kGmInformHead) +
                            "4 GOVInformFonts 1209 () level=2 signoff=0\n"
                            "5 GOVInformColors 1207 () level=2 signoff=0\n"
                            "6 GOVInformImages 1210 () level=2 signoff=0\n"
                            "7 GOVInformOPI 1212 () level=2 signoff=0\n"
                            "8 GOVInformPageBoxes 4331 () level=2 signoff=0\n"
                            "9 GOVInformOutputIntent 4333 () level=2 signoff=0\n"
                            "10 GOVInformColorRetouch 1211 () level=2 signoff=0\n";
    // Version 1, and any other version but 2, gets every visitor whatever
    // its settings say.
    for (int32_t major : {1, 3}) {
        // Set back to false so that the true expected below must come from this build and not from
        // the one before.
        result = false;
        // Setting 2002 is "0", yet the fonts line is still expected: outside version 2 the
        // settings are not consulted.
        EXPECT_EQ(Inform(&Profile({{2002, "0"}}, major, 0), result), all) << major;
        EXPECT_TRUE(result);
    }
}

TEST_F(GmInformationBuilderTest, Version2SettingsChooseTheVisitorsColoursBeforeImages) {
    // One profile of version 2 per row: its settings, its minor version, the lines expected
    // between the head and the retouch visitor, and the build's answer. A value of "-1" switches a
    // visitor on just as "1" does. The last row has minor version 16 and expects false, though all
    // its visitors are still built.
    const struct {
        Settings settings;
        int32_t minor;
        const char* chosen;
        bool result;
    } rows[] = {
        {{}, 0, "", true},
        {{{2002, "0"}, {2003, "0"}, {2004, "0"}, {2005, "0"}, {38010, "0"}, {38011, "0"}}, 0, "", true},
        {{{2003, "1"}, {2004, "1"}},
         0,
         "4 GOVInformColors 1207 () level=2 signoff=0\n"
         "5 GOVInformImages 1210 () level=2 signoff=0\n",
         true},
        {{{38011, "1"}, {2005, "-1"}},
         0,
         "4 GOVInformOPI 1212 () level=2 signoff=0\n"
         "5 GOVInformOutputIntent 4333 () level=2 signoff=0\n",
         true},
        {{{2002, "1"}, {2003, "1"}, {2004, "1"}, {2005, "1"}, {38010, "1"}, {38011, "1"}},
         16,
         "4 GOVInformFonts 1209 () level=2 signoff=0\n"
         "5 GOVInformColors 1207 () level=2 signoff=0\n"
         "6 GOVInformImages 1210 () level=2 signoff=0\n"
         "7 GOVInformOPI 1212 () level=2 signoff=0\n"
         "8 GOVInformPageBoxes 4331 () level=2 signoff=0\n"
         "9 GOVInformOutputIntent 4333 () level=2 signoff=0\n",
         false},
    };
    for (const auto& row : rows) {
        // Starts as the opposite of the expected answer, so a build that leaves it untouched fails
        // the row.
        bool result = !row.result;
        const std::string dump = Inform(&Profile(row.settings, 2, row.minor), result);
        // The retouch visitor comes last, so its number depends on the lines chosen. With two of
        // them, the head takes 1 to 3, they take 4 and 5, and the count is 4 + 2 = 6.
        const std::string count = std::to_string(4 + static_cast<int>(std::count(row.chosen, row.chosen + strlen(row.chosen), '\n')));
        EXPECT_EQ(dump, std::string(kGmInformHead) + row.chosen + count + " GOVInformColorRetouch 1211 () level=2 signoff=0\n");
        EXPECT_EQ(result, row.result);
    }
}

// The information build resets the flag that the profile's build left.
TEST_F(GmInformationBuilderTest, TheResultTellsOnlyWhetherTheProfilePassedTheGate) {
    // The flag is cleared first, so finding it set afterwards shows that the information build did
    // it. Minor version 15 still passes, while 16 in the table above does not.
    GmProfileBuild::ClearFullyRecognised();
    bool result = false;
    Inform(&Profile({}, 2, 15), result);
    EXPECT_TRUE(result);
    EXPECT_TRUE(GmProfileBuild::IsFullyRecognised());
}

TEST_F(GmInformationBuilderTest, ThePageRangeIsCopied) {
    bool result = false;
    // An open range must stay open in the dump, and a range set to all pages prints as "all".
    EXPECT_NE(Inform(nullptr, result, "2-").find("GOVInformPages 1213 (2-)"), std::string::npos);
    GRangeSet every;
    every.SetAll();
    GOVTable table;
    GmBuildInformationVisitors(table, nullptr, every);
    EXPECT_NE(GmDumpRunTable(table).find("GOVInformPages 1213 (all)"), std::string::npos);
}

// A run of the information visitors over a corpus file records the page
// count and every page's boxes; neither of their visitors fails.
TEST_F(GmInformationBuilderTest, ARunOverACorpusFileRecordsThePageFacts) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    std::unique_ptr<GODocument> document;
    for (const std::string& file : files) {
        // Looks for the first file that opens and has more than one page. Files that throw are
        // passed over. The break skips the reset below, so the document is non-null after the loop
        // only if such a file was found.
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
            if (document->GetPageCount() > 1) break;
        } catch (const GException&) {
        }
        document.reset();
    }
    ASSERT_TRUE(document) << "no corpus file of several pages opens";
    GrReportDatabase database;
    // Makes this database the current one, so that the records of the run land in it. It is
    // declared after the database and so ends before it.
    GrReportDatabaseScope current(&database);
    GRangeSet every;
    every.SetAll();
    GOVTable table;
    // A version 1 profile gets every visitor without any settings, the pages and page box visitors
    // among them.
    GmBuildInformationVisitors(table, &Profile({}, 1, 0), every);
    GOVDefaultActor actor;
    actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage));

    size_t pageRecords = 0, boxRecords = 0;
    std::vector<std::string> failedSteps;
    const GTable<GrRecordConfiguration*>& all = database.GetConfigurationStore().GetConfigurations();
    for (int32_t i = 0; i < all.Count(); ++i) {
        // A configuration without a context gets 0, which matches none of the messages below.
        const int32_t message = all[i]->GetContext() ? all[i]->GetContext()->GetStringID() : 0;
        if (message == 4309912) pageRecords += grtest::RecordsOf(database, all[i]).size();
        if (message == 4309915) boxRecords += grtest::RecordsOf(database, all[i]).size();
        // What follows is for failure records only: their titles tell which step failed.
        if (message != 4309100) continue;
        for (const grtest::RecordedValue& value : grtest::Recorded(database, all[i]))
            if (const auto* title = dynamic_cast<const GrValueString*>(value.value))
                if (value.name == "ActionTitle") failedSteps.push_back(title->GetText().ToStdString(GUTF8Encoding::Instance()));
    }
    // The page count is recorded once for the document, the boxes once for each page: a file of 5
    // pages gives 1 and 5.
    EXPECT_EQ(pageRecords, 1u);
    EXPECT_EQ(boxRecords, static_cast<size_t>(document->GetPageCount()));
    // Only these two steps must not fail here; a failure of another visitor is left to the last
    // test.
    for (const std::string& step : failedSteps) {
        EXPECT_NE(step, "Gather pages information");
        EXPECT_NE(step, "Gather page box information");
    }
}

// The messages under which the actions of the database recorded, per identity.
std::map<int32_t, std::set<int32_t>> GmIBTRecordedMessages(GrReportDatabase& database) {
    std::map<int32_t, std::set<int32_t>> out;
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        // A configuration counts only if records were made under it; its mere presence in the
        // database says nothing about what the run found.
        if (!configuration->GetConstants() || !configuration->GetContext() ||
            grtest::RecordsOf(database, configuration).empty())
            continue;
        const auto* action = dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (action) out[static_cast<int32_t>(action->GetValue())].insert(configuration->GetContext()->GetStringID());
    }
    return out;
}

// A run of the information visitors over real files: every visitor that is
// built records its facts and no failure; the filter record is always
// there, and images and OPI report what they found or that they found none.
TEST_F(GmInformationBuilderTest, APreflightRunRecordsTheBuiltSectionsWithoutFailures) {
    if (ovtest::CorpusDir().empty()) GTEST_SKIP() << "needs the corpus";
    constexpr int32_t kFailure = 4309100;
    for (const char* name : {"asciihexdecode.pdf", "cmykjpeg.pdf", "jbig2_file_header.pdf"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName((ovtest::CorpusDir() + "/" + name).c_str())));
        } catch (const GException&) {
            // These files are named one by one, so one that does not open is a failure, not a
            // reason to skip; the others are still run.
            ADD_FAILURE() << "cannot open";
            continue;
        }
        GRangeSet every;
        every.SetAll();
        GOVTable table;
        GmBuildInformationVisitors(table, &Profile({}, 1, 0), every);
        // Collects the information visitors proper. The family test keeps out helpers such as the
        // selection, and visitors that are only declared are left out as well.
        std::set<int32_t> built;
        for (int32_t i = 0; i < table.Count(); ++i)
            if (!dynamic_cast<GOVDeclaredVisitor*>(table.GetVisitors()[i]) &&
                table.GetVisitors()[i]->GetFamily() == GOVisitorBase::kFamilyInform)
                built.insert(table.GetVisitors()[i]->GetIdentityCode());
        for (int32_t identity : {1208, 1210, 1211, 1212}) EXPECT_TRUE(built.count(identity)) << identity;
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GOVDefaultActor actor;
        EXPECT_NO_THROW(actor.Run(document.get(), table, GOVScope(GOVScope::kEveryPage)));
        std::map<int32_t, std::set<int32_t>> recorded = GmIBTRecordedMessages(database);
        // Indexing the map gives an empty set for an identity that recorded nothing, so this line
        // rules out failures but does not prove that anything was recorded. The checks below do
        // that for 1208, 1210 and 1212.
        for (int32_t identity : built) EXPECT_FALSE(recorded[identity].count(kFailure)) << identity;
        EXPECT_EQ(recorded[1208], std::set<int32_t>{4309901});
        // Exactly one message: either the images found or the note that there are none, never
        // both.
        EXPECT_EQ(recorded[1210].size(), 1u);
        EXPECT_TRUE(recorded[1210].count(4309906) || recorded[1210].count(4309873));
        EXPECT_EQ(recorded[1212], std::set<int32_t>{4309870});
        EXPECT_FALSE(recorded[1211].count(kFailure));
    }
}

}  // namespace
