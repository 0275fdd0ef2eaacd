// The inform steps that say when they found nothing: one value-less record
// under the nothing-found message when a document ends without a find, none
// once something was found or with logging off; and how an inform step
// records a fact: only under keys its message names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GOVDocumentTestSupport.h"
#include "GOVInformLogWhenRun.h"
#include "GrRecordContext.h"
#include "GrRecordedTestSupport.h"

using govdoctest::RunVisitorOverPages;

namespace {

constexpr int32_t kGOVILWRNothing = 4394997;
constexpr int32_t kGOVILWRFacts = 4394998;

// Finds a page when told to, and records its width under "Width" and its
// height under "Height" (a key its message may lack).
class GOVILWRStep : public GOVInformLogWhenRun {
public:
    GOVILWRStep() { SetIdentityNumber(4999); }
    GOVisitorBase* Clone() const override { return new GOVILWRStep(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    int32_t GetCategory() const override { return 5; }
    int32_t GetNothingFoundMessage() const override { return kGOVILWRNothing; }
    void SetUpMessages() override { SetMessageID(kGOVILWRFacts); }
    void InformBeginPage(GOPage* page) override {
        if (!find) return;
        SetFound();
        const GOPage::Rect box = page->GetBox(GOPage::kMediaBox, false);
        ++made;
        if (!BeginFacts()) return;
        LogFact(GName("Width"), [&] { return new GrValueNumber(box.right - box.left); });
        LogFact(GName("Height"), [&] { return new GrValueNumber(box.top - box.bottom); });
    }
    bool find = false;
    int32_t made = 0;
};

class GOVInformLogWhenRunTest : public govdoctest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        static const GStringTableItem texts[] = {{kGOVILWRNothing, "Nothing at all"}, {kGOVILWRFacts, "%Width%"}};
        GStringTable::AddStrings(GBuffer("enUS"), "WinAnsiEncoding", texts, 2);
        fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 200, 100));
    }
    // The configurations of the current database under the message.
    std::vector<GrRecordConfiguration*> WithMessage(int32_t id) {
        std::vector<GrRecordConfiguration*> out;
        const GTable<GrRecordConfiguration*>& all = fDatabase.GetConfigurationStore().GetConfigurations();
        for (int32_t i = 0; i < all.Count(); ++i)
            if (all[i]->GetContext() && all[i]->GetContext()->GetStringID() == id) out.push_back(all[i]);
        return out;
    }
    // The value names recorded under the configuration, hits first.
    std::vector<std::string> Names(GrRecordConfiguration* configuration) {
        std::vector<std::string> out;
        for (const grtest::RecordedValue& value : grtest::Recorded(fDatabase, configuration))
            out.push_back(value.name);
        return out;
    }
};

}  // namespace

TEST_F(GOVInformLogWhenRunTest, NothingFoundWritesOneRecordWithoutValues) {
    GOVILWRStep step;
    RunVisitorOverPages(step, *fDocument);
    const std::vector<GrRecordConfiguration*> nothing = WithMessage(kGOVILWRNothing);
    ASSERT_EQ(nothing.size(), 1u);
    EXPECT_EQ(grtest::RecordsOf(fDatabase, nothing[0]).size(), 1u);
    EXPECT_EQ(Names(nothing[0]), std::vector<std::string>{"Instances"});
    // A configuration of its own, not the one of the step's facts.
    EXPECT_NE(step.GetConfiguration(), nothing[0]);
}

TEST_F(GOVInformLogWhenRunTest, AFindSuppressesTheRecordAndOnlyNamedKeysAreStored) {
    GOVILWRStep step;
    step.find = true;
    RunVisitorOverPages(step, *fDocument);
    EXPECT_TRUE(WithMessage(kGOVILWRNothing).empty());
    EXPECT_EQ(step.made, 1);
    // "Height" is not in the message: skipped.
    EXPECT_EQ(Names(step.GetConfiguration()), (std::vector<std::string>{"Instances", "Width"}));
    EXPECT_EQ(govdoctest::ValueText(grtest::Recorded(fDatabase, step.GetConfiguration())[1].value), "200");

    // The flag belongs to one document visit: the next run finds nothing.
    step.find = false;
    RunVisitorOverPages(step, *fDocument);
    EXPECT_EQ(WithMessage(kGOVILWRNothing).size(), 1u);
}

TEST_F(GOVInformLogWhenRunTest, AtLevelOneNothingIsWritten) {
    for (bool find : {false, true}) {
        GOVILWRStep step;
        step.find = find;
        // Inform steps start at level 1; the run turns logging on only for
        // the steps it reports.
        ASSERT_EQ(step.GetLevel(), 1);
        step.PrepareConfiguration();
        GSharedObject<GOPage> page = fDocument->GetPage(0);
        {
            GOContextScope scope(fDocument);
            fDocument->PushSelection(true);
            page->PushSelection(true);
            step.VisitDocument(fDocument);
            page->Accept(step);
            step.EndDocument(fDocument);
            page->Pop();
            fDocument->Pop();
        }
        EXPECT_TRUE(WithMessage(kGOVILWRNothing).empty());
        EXPECT_TRUE(WithMessage(kGOVILWRFacts).empty());
        // The hooks still ran.
        EXPECT_EQ(step.made, find ? 1 : 0);
    }
}
