// The report generator base over report databases built in memory: items
// from records, limits and notices, counts, order and summary texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GName.h"
#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GRangeSet.h"
#include "GString.h"
#include "GrAnyObjectID.h"
#include "GrRDBHolder.h"
#include "GrRecord.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrReportGenerator.h"
#include "GrReportItem.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrWarningLevel.h"
#include "ReportItemLimiter.h"
#include "ReportStringTable.h"

#include <map>

namespace {

using grtest::U8;

// Sorts in WriteReport, as every report generator does, with the
// comparator it is given.
class GRGTGenerator : public GrReportGenerator {
public:
    using GrReportGenerator::CollectRecords;
    using GrReportGenerator::GrReportGenerator;
    using GrReportGenerator::SortItems;

    void WriteReport() override {
        ++writes;
        SortItems(comparator);
    }

    Comparator comparator = nullptr;
    int writes = 0;
};

class GrReportGeneratorTest : public grtest::LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        RegisterReportStrings();
        fUser = new GPrefMemoryModule;
        GPrefModule::Register(GPrefModule::kUserModule, fUser, true);
        fDatabase = Holder().GetMain(true);
    }
    void TearDown() override {
        fHolderOwner.reset();
        GPrefModule::Unregister(GPrefModule::kUserModule);
        LayerTest::TearDown();
    }

    // A configuration of the category and level whose message is `text`.
    GrRecordConfiguration* Configuration(int32_t category, int32_t level, const char* text = "Finding") {
        GrRecordConfiguration* configuration = fDatabase->GetConfigurationStore().CreateConfiguration(level, false);
        configuration->GetContext()->SetText(GBuffer("enUS"), GString(text));
        configuration->GetConstants()->SetOwnedValue(
            GName("Category"), GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        return configuration;
    }
    // `count` configurations of the kind, one database-level hit each.
    void AddItems(int32_t category, int32_t level, int32_t count) {
        for (int32_t i = 0; i < count; ++i) LogHits(fDatabase->AddRecord(Configuration(category, level)), i, 1);
    }
    // A record object with an "Instances" value and, when given, a "Name".
    static GrRecordObject Hit(int32_t index, const char* name = nullptr) {
        GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(index)));
        object.SetValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(index)));
        if (name) object.SetValue(GName("Name"), GAutoPtr<GrValue>(new GrValueString(GString(name))));
        return object;
    }
    GrRDBHolder& Holder() { return *fHolderOwner; }
    static std::string Summary(const GrReportGenerator& generator) {
        GString text;
        generator.AppendSummaryText(text);
        return U8(text);
    }
    static std::string Text(GrReportItem* item) {
        GString text;
        item->GetText(text);
        return U8(text);
    }

    std::unique_ptr<GrRDBHolder> fHolderOwner{new GrRDBHolder()};
    GrReportDatabase* fDatabase = nullptr;
    GPrefMemoryModule* fUser = nullptr;
};


// 1,500 errors at the default limit: 1,000 error items and the notice,
// which is an error too and comes after them; 1,001 errors are counted.
TEST_F(GrReportGeneratorTest, DefaultLimitKeepsAThousandErrorsAndTheNoticeLast) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 1500);
    GRGTGenerator generator(&Holder());
    generator.Run();
    EXPECT_EQ(generator.writes, 1);
    ASSERT_EQ(generator.GetItemCount(), 1001);
    EXPECT_EQ(generator.GetCounts().errors, 1001);
    for (int32_t i = 0; i < 1000; ++i) EXPECT_FALSE(GrReportGenerator::IsOverflowItem(*generator.GetItem(i))) << i;
    GrReportItem* notice = generator.GetItem(1000);
    ASSERT_TRUE(GrReportGenerator::IsOverflowItem(*notice));
    EXPECT_EQ(notice->GetCategory(), GrReportCategory::kCheck);
    EXPECT_EQ(ReportItemLevel(*notice), GrWarningLevel::kEnforce);
    EXPECT_EQ(Text(notice).rfind("Too many errors. Reported list is incomplete.", 0), 0u) << Text(notice);
    EXPECT_EQ(notice->GetActionID(), -1);
    EXPECT_FALSE(generator.IsPassed());
    EXPECT_EQ(Summary(generator), "1001 errors");
}

// Limits by kind, from the preferences and set afterwards: a limit of 0
// leaves the notice alone, a negative one keeps everything, and kinds
// without a notice lose their extra items silently.
TEST_F(GrReportGeneratorTest, LimitsByKind) {
    fUser->Set(GBuffer("WayholdReport"), GBuffer("MaxNumReportItems"), GString("2"));
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 3);
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kCaution, 4);
    AddItems(GrReportCategory::kFix, GrWarningLevel::kDefault, 5);
    AddItems(GrReportCategory::kColorInfo, GrWarningLevel::kDefault, 4);
    AddItems(GrReportCategory::kFailure, GrWarningLevel::kEnforce, 2);
    GRGTGenerator generator(&Holder());
    for (int32_t kind = 0; kind < ReportItemLimiter::kKindCount; ++kind)
        EXPECT_EQ(generator.GetLimiter().GetLimit(kind), 2);
    generator.GetLimiter().SetLimit(ReportItemLimiter::kErrors, 0);
    generator.GetLimiter().SetLimit(ReportItemLimiter::kWarnings, -1);
    generator.Run();

    std::multiset<std::string> kinds;
    for (int32_t i = 0; i < generator.GetItemCount(); ++i) {
        GrReportItem* item = generator.GetItem(i);
        kinds.insert(std::to_string(item->GetCategory()) + "/" + std::to_string(ReportItemLevel(*item)) +
                     (GrReportGenerator::IsOverflowItem(*item) ? " notice" : ""));
    }
    const std::multiset<std::string> expected = {"3/3 notice", "3/2", "3/2", "3/2", "3/2", "2/4", "2/4",
                                                 "2/2 notice", "5/4", "5/4", "13/3", "13/3"};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(generator.GetCounts().errors, 1);
    EXPECT_EQ(generator.GetCounts().perCategory[GrReportCategory::kColorInfo], 2);
    // A limit reached by kind -1 or an unknown kind never.
    EXPECT_FALSE(generator.GetLimiter().IsLimitReached(-1, 5000));
    EXPECT_FALSE(generator.GetLimiter().IsLimitReached(6, 5000));
}

// Without the preference every limit is 1,000; a second notice of a kind is
// never made, and kind 5 has none.
TEST_F(GrReportGeneratorTest, LimiterDefaultsAndNoticesOncePerKind) {
    ReportItemLimiter limiter(fDatabase);
    EXPECT_EQ(limiter.GetLimit(ReportItemLimiter::kFixes), 1000);
    EXPECT_TRUE(limiter.IsLimitReached(ReportItemLimiter::kFixes, 1000));
    EXPECT_FALSE(limiter.IsLimitReached(ReportItemLimiter::kFixes, 999));
    const char* const texts[] = {"Too many critical failures.", "Too many failures.", "Too many errors.",
                                 "Too many warnings.", "Too many fixes."};
    const int32_t categories[] = {13, 14, 3, 3, 2};
    const int32_t levels[] = {3, 2, 3, 2, 2};
    for (int32_t kind = 0; kind < 5; ++kind) {
        GAutoPtr<GrReportItem> notice = limiter.MakeOverflowItem(kind);
        ASSERT_NE(notice.Get(), nullptr) << kind;
        EXPECT_EQ(notice->GetCategory(), categories[kind]);
        EXPECT_EQ(ReportItemLevel(*notice), levels[kind]);
        EXPECT_EQ(ReportItemLimiter::Classify(*notice), kind);
        EXPECT_EQ(Text(notice.Get()).rfind(texts[kind], 0), 0u) << Text(notice.Get());
        EXPECT_EQ(limiter.MakeOverflowItem(kind).Get(), nullptr);
    }
    EXPECT_EQ(limiter.MakeOverflowItem(ReportItemLimiter::kOthers).Get(), nullptr);
    ReportItemLimiter withoutDatabase(nullptr);
    EXPECT_EQ(withoutDatabase.MakeOverflowItem(0).Get(), nullptr);
}

// Hits that agree on the message's one-value variable join one item; the
// newest item is offered a hit first.
TEST_F(GrReportGeneratorTest, MatchingHitsJoinOneItemNewestFirst) {
    GrRecordConfiguration* configuration =
        Configuration(GrReportCategory::kCheck, GrWarningLevel::kCaution, "Font %Name% missing");
    GTable<GrRecordObject*> objects;
    GrRecordObject a = Hit(1, "A");
    GrRecordObject b = Hit(2, "B");
    GrRecordObject b2 = Hit(3, "B");
    GrRecordObject a2 = Hit(4, "A");
    for (GrRecordObject* object : {&a, &b, &b2, &a2}) objects.Append(object);
    GRGTGenerator generator(&Holder());
    generator.CollectRecords(configuration, objects, 4, GRectBase<double>());
    generator.SortItems(nullptr);
    ASSERT_EQ(generator.GetItemCount(), 2);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < 2; ++i) {
        GrReportItem* item = generator.GetItem(i);
        EXPECT_EQ(item->GetEntryCount(), 2);
        EXPECT_EQ(item->GetEntryPage(0), 4);
        texts.push_back(Text(item));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts[0].rfind("Font A missing", 0), 0u) << texts[0];
    EXPECT_EQ(texts[1].rfind("Font B missing", 0), 0u) << texts[1];
    EXPECT_EQ(generator.GetCounts().warnings, 2);
}

// The default order across kinds, and, within one configuration, by first
// page and then text.
TEST_F(GrReportGeneratorTest, DefaultOrder) {
    struct Kind {
        int32_t category;
        int32_t level;
    };
    // Listed in the expected order; added in reverse.
    const std::vector<Kind> order = {{13, 3}, {14, 3}, {3, 3}, {14, 2}, {3, 2}, {15, 2}, {2, 4}, {9, 4},
                                     {10, 4}, {11, 4}, {4, 4},  {6, 4},  {7, 4}, {5, 4},  {16, 4}, {8, 4},
                                     {12, 4}, {1, 4},  {0, 4}};
    std::vector<GrRecordConfiguration*> configurations;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        configurations.push_back(Configuration(it->category, it->level));
        LogHits(fDatabase->AddRecord(configurations.back()), 1, 1);
    }
    GRGTGenerator generator(&Holder());
    generator.Run();
    ASSERT_EQ(generator.GetItemCount(), static_cast<int32_t>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(generator.GetItem(static_cast<int32_t>(i))->GetCategory(), order[i].category) << i;
        EXPECT_EQ(ReportItemLevel(*generator.GetItem(static_cast<int32_t>(i))), order[i].level) << i;
    }

    // One configuration, so the first pages and then the texts decide.
    GrRecordConfiguration* configuration = Configuration(GrReportCategory::kFix, 4, "Fixed %Name%");
    GrRecordObject z = Hit(1, "Z");
    GrRecordObject y = Hit(2, "Y");
    GrRecordObject x = Hit(3, "X");
    GRGTGenerator pages(&Holder());
    GTable<GrRecordObject*> one;
    one.Append(&z);
    pages.CollectRecords(configuration, one, 5, GRectBase<double>());
    GTable<GrRecordObject*> two;
    two.Append(&y);
    two.Append(&x);
    pages.CollectRecords(configuration, two, 2, GRectBase<double>());
    pages.SortItems(nullptr);
    ASSERT_EQ(pages.GetItemCount(), 3);
    EXPECT_EQ(Text(pages.GetItem(0)).rfind("Fixed X", 0), 0u);
    EXPECT_EQ(Text(pages.GetItem(1)).rfind("Fixed Y", 0), 0u);
    EXPECT_EQ(Text(pages.GetItem(2)).rfind("Fixed Z", 0), 0u);
    EXPECT_TRUE(GrReportGenerator::CompareReportItems(pages.GetItem(0), pages.GetItem(2)));
    EXPECT_FALSE(GrReportGenerator::CompareReportItems(pages.GetItem(2), pages.GetItem(0)));
}

// Items of one configuration and page whose texts differ in numbers come in
// natural order: digit runs compare as the numbers they write (an image list
// of sizes, say); texts without digits keep their order.
TEST_F(GrReportGeneratorTest, NumbersInTextsSortAsNumbers) {
    GrRecordConfiguration* configuration = Configuration(GrReportCategory::kImageInfo, 4, "Image %Name%");
    const std::vector<const char*> expected = {"Image 47x101", "Image 47x0103", "Image 102x43", "Image 114x9",
                                               "Image 114x41", "Image A", "Image B"};
    std::vector<GrRecordObject> hits;
    for (size_t i = 0; i < expected.size(); ++i)
        hits.push_back(Hit(static_cast<int32_t>(i + 1), expected[expected.size() - 1 - i] + 6));
    GRGTGenerator generator(&Holder());
    GTable<GrRecordObject*> all;
    for (GrRecordObject& hit : hits) all.Append(&hit);
    generator.CollectRecords(configuration, all, 2, GRectBase<double>());
    generator.SortItems(nullptr);
    ASSERT_EQ(generator.GetItemCount(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Text(generator.GetItem(static_cast<int32_t>(i))).rfind(expected[i], 0), 0u)
            << i << " " << Text(generator.GetItem(static_cast<int32_t>(i)));
}

// Levels 5 to 9, which no order covers, mixed with the known ones in the
// categories that are compared by level: every item stays in the list once,
// and the known levels keep their order within their category.
TEST_F(GrReportGeneratorTest, UnknownLevelsSortInsideTheList) {
    const int32_t categories[] = {GrReportCategory::kCheck, GrReportCategory::kAnticipatedFailure,
                                  GrReportCategory::kFix, GrReportCategory::kSignOff};
    for (int32_t round = 0; round < 6; ++round)
        for (int32_t category : categories)
            for (int32_t level = 9; level >= 0; --level) AddItems(category, (level + round * 3) % 10, 1);
    GRGTGenerator generator(&Holder());
    generator.Run();
    ASSERT_EQ(generator.GetItemCount(), 6 * 4 * 10);
    std::set<GrReportItem*> seen;
    const int32_t rank[] = {4, 3, 1, 0, 2};
    std::map<int32_t, int32_t> lastRank;
    for (int32_t i = 0; i < generator.GetItemCount(); ++i) {
        GrReportItem* item = generator.GetItem(i);
        EXPECT_TRUE(seen.insert(item).second);
        const int32_t level = ReportItemLevel(*item);
        if (item->GetCategory() == GrReportCategory::kFix && level <= 4) {
            EXPECT_LE(lastRank[item->GetCategory()], rank[level]) << i;
            lastRank[item->GetCategory()] = rank[level];
        }
    }

    // A comparator that always answers true is no order at all.
    GRGTGenerator wild(&Holder());
    wild.comparator = [](GrReportItem*, GrReportItem*) { return true; };
    wild.Run();
    std::set<GrReportItem*> wildSeen;
    for (int32_t i = 0; i < wild.GetItemCount(); ++i) wildSeen.insert(wild.GetItem(i));
    EXPECT_EQ(wildSeen.size(), 240u);
}

// Summary texts, by the counts.
TEST_F(GrReportGeneratorTest, SummaryTexts) {
    struct Case {
        std::vector<int32_t> items;  // category * 10 + level
        const char* summary;
        bool passed;
        bool clean;
    };
    const Case cases[] = {
        {{}, "No errors or warnings", true, true},
        {{33, 33, 33, 32, 24, 24}, "3 errors, 1 warning, 2 fixes", false, false},
        {{24}, "No errors or warnings, 1 fix", true, true},
        {{32, 133, 143, 142, 142, 152}, "1 warning, 2 failures, 2 non-critical failures, 1 signoff", false, false},
        {{142, 152, 152}, "1 non-critical failure, 2 signoffs", true, true},
        {{31}, "No errors or warnings", true, true},
    };
    for (const Case& c : cases) {
        fHolderOwner.reset(new GrRDBHolder());
        fDatabase = Holder().GetMain(true);
        for (int32_t code : c.items) AddItems(code / 10, code % 10, 1);
        GRGTGenerator generator(&Holder());
        generator.Run();
        EXPECT_EQ(Summary(generator), c.summary);
        EXPECT_EQ(generator.IsPassed(), c.passed) << c.summary;
        EXPECT_EQ(generator.HasNoErrorsOrWarnings(), c.clean) << c.summary;
    }
    // A text that is there already is continued.
    fHolderOwner.reset(new GrRDBHolder());
    fDatabase = Holder().GetMain(true);
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 1);
    GRGTGenerator generator(&Holder());
    generator.Run();
    GString text("Run");
    generator.AppendSummaryText(text);
    EXPECT_EQ(U8(text), "Run, 1 error");
}

// No database: nothing is collected and the report is still written.
TEST_F(GrReportGeneratorTest, WithoutDatabaseTheReportIsStillWritten) {
    GrRDBHolder empty;
    GRGTGenerator generator(&empty);
    generator.Run();
    EXPECT_EQ(generator.writes, 1);
    EXPECT_EQ(generator.GetItemCount(), 0);
    EXPECT_EQ(Summary(generator), "No errors or warnings");
    EXPECT_TRUE(generator.IsPassed());
    EXPECT_TRUE(generator.HasNoErrorsOrWarnings());
    GRGTGenerator noHolder(nullptr);
    noHolder.Run();
    EXPECT_EQ(noHolder.writes, 1);
}

// Where the errors lie: an error on the document and on pages 2 and 4
// (indices 1 and 3); a warning's pages do not count.
TEST_F(GrReportGeneratorTest, ErrorPlaces) {
    GrRecordConfiguration* error = Configuration(GrReportCategory::kCheck, GrWarningLevel::kEnforce);
    GrRecordConfiguration* warning = Configuration(GrReportCategory::kCheck, GrWarningLevel::kCaution);
    GRGTGenerator generator(&Holder());
    GrRecordObject a = Hit(1);
    GrRecordObject b = Hit(2);
    GrRecordObject c = Hit(3);
    GTable<GrRecordObject*> one;
    one.Append(&a);
    generator.CollectRecords(error, one, -1, GRectBase<double>());
    generator.CollectRecords(warning, one, 6, GRectBase<double>());
    GTable<GrRecordObject*> two;
    two.Append(&b);
    two.Append(&c);
    generator.CollectRecords(error, two, 1, GRectBase<double>());
    generator.CollectRecords(error, one, 3, GRectBase<double>());
    generator.SortItems(nullptr);
    const ReportItemCounts& counts = generator.GetCounts();
    EXPECT_EQ(counts.errors, 1);
    EXPECT_EQ(counts.warnings, 1);
    EXPECT_TRUE(counts.errorOnDocument);
    EXPECT_TRUE(counts.errorOnPage);
    EXPECT_EQ(U8(GString(counts.pagesWithErrors.Count())), "2");
    EXPECT_TRUE(counts.pagesWithErrors.Contains(2));
    EXPECT_TRUE(counts.pagesWithErrors.Contains(4));
    EXPECT_FALSE(counts.pagesWithErrors.Contains(7));

    ReportItemCounts copy = counts;
    EXPECT_EQ(copy.errors, 1);
    EXPECT_TRUE(copy.pagesWithErrors.Contains(4));
    copy.Reset();
    EXPECT_EQ(copy.errors, 0);
    EXPECT_FALSE(copy.errorOnDocument);
    EXPECT_EQ(copy.pagesWithErrors.Count(), 0);
    EXPECT_EQ(copy.perCategory.Count(), ReportItemCounts::kCategoryCount);
}

// The query categories by position: anticipated failures of level 3 come
// before the errors and those of level 2 after them, yet every item of a
// category is reached once, in order.
TEST_F(GrReportGeneratorTest, CategoriesIndexedByPosition) {
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kEnforce, 2);
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kCaution, 1);
    AddItems(GrReportCategory::kAnticipatedFailure, GrWarningLevel::kEnforce, 2);
    AddItems(GrReportCategory::kAnticipatedFailure, GrWarningLevel::kCaution, 2);
    AddItems(GrReportCategory::kFix, GrWarningLevel::kDefault, 1);
    AddItems(GrReportCategory::kCheck, GrWarningLevel::kIgnore, 1);
    GRGTGenerator generator(&Holder());
    generator.Run();
    EXPECT_EQ(generator.GetCategoryItem(GrReportGenerator::kQueryError, 0), nullptr);
    generator.IndexCategories();
    const int32_t expected[] = {2, 1, 1, 0, 0, 4};
    std::set<GrReportItem*> reached;
    for (int32_t category = 0; category < GrReportGenerator::kQueryCategoryCount; ++category) {
        EXPECT_EQ(generator.GetCategoryItemCount(category), expected[category]) << category;
        for (int32_t n = 0; n < expected[category]; ++n) {
            GrReportItem* item = generator.GetCategoryItem(category, n);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(GrReportGenerator::GetQueryCategory(*item), category);
            EXPECT_TRUE(reached.insert(item).second);
        }
        EXPECT_EQ(generator.GetCategoryItem(category, expected[category]), nullptr);
        EXPECT_EQ(generator.GetCategoryItem(category, -1), nullptr);
    }
    EXPECT_EQ(reached.size(), 8u);
    EXPECT_EQ(generator.GetCategoryItem(6, 0), nullptr);
    EXPECT_EQ(generator.GetCategoryItem(-1, 0), nullptr);
    // The anticipated failures are not together in the order.
    const GrReportItem* first = generator.GetCategoryItem(GrReportGenerator::kQueryAnticipatedFailure, 0);
    const GrReportItem* last = generator.GetCategoryItem(GrReportGenerator::kQueryAnticipatedFailure, 3);
    EXPECT_EQ(ReportItemLevel(*first), GrWarningLevel::kEnforce);
    EXPECT_EQ(ReportItemLevel(*last), GrWarningLevel::kCaution);
}

}  // namespace
