// The output-intent information over a document that pikepdf wrote: one
// record per intent with its subtype, keys, values and missing required
// keys, numbered by the intent's position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GICCProfileReader.h"
#include "GODocument.h"
#include "GOVInformOutputIntent.h"
#include "GOVInformTestSupport.h"
#include "GPathName.h"

using govdoctest::DocumentTest;
using govinformtest::Entries;

class GOVInformOutputIntentTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        fDir = govinformtest::FixtureDir();
        if (fDir.empty()) GTEST_SKIP() << "needs pikepdf";
    }
    std::string fDir;
};

// Positions: 0 a PDF/X intent with a profile (sRGB when the system has it),
// 1 one with Info only and a stream that is no profile, 2 no dictionary,
// 3 a profile that does not decode, 4 one that decodes past the profile
// reader's bound.
TEST_F(GOVInformOutputIntentTest, EachIntentIsARecordOfItsOwn) {
    GODocument document{GPathName((fDir + "intents.pdf").c_str())};
    GOVInformOutputIntent intents;
    govinformtest::Run(intents, document);
    std::vector<govinformtest::Record> entries = Entries(intents.GetConfiguration());
    std::sort(entries.begin(), entries.end(), [](const govinformtest::Record& a, const govinformtest::Record& b) { return a.number < b.number; });
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].number, 0);
    EXPECT_EQ(entries[1].number, 1);
    EXPECT_EQ(entries[2].number, 3);
    EXPECT_EQ(entries[3].number, 4);

    GICCProfileReader sRGB(GPathName("/usr/share/color/icc/sRGB.icc"));
    GString description;
    if (sRGB.GetDescription(description)) {
        EXPECT_EQ(entries[0].values["Keys"], "[#4309704,#4309705,#4309707]");
        EXPECT_EQ(entries[0].values["Values"], "[FOGRA39,http://www.color.org," + govdoctest::UTF8(description) + "]");
    } else {
        EXPECT_EQ(entries[0].values["Keys"], "[#4309704,#4309705]");
    }
    EXPECT_EQ(entries[0].values["SubType"], "/GTS_PDFX");
    EXPECT_EQ(entries[0].values["RequiredEmptyKeys"], "");

    EXPECT_EQ(entries[1].values["SubType"], "");
    EXPECT_EQ(entries[1].values["Keys"], "[#4309706]");
    EXPECT_EQ(entries[1].values["Values"], "[Coated]");
    EXPECT_EQ(entries[1].values["RequiredEmptyKeys"], "[#4309702,#4309704]");

    // Neither the broken nor the overlong profile gives a description.
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_EQ(entries[i].values["Keys"], "[#4309704]") << i;
        EXPECT_EQ(entries[i].values["RequiredEmptyKeys"], "") << i;
    }
    EXPECT_EQ(entries[3].values["Values"], "[Huge]");
}

TEST_F(GOVInformOutputIntentTest, ADocumentWithoutIntentsWritesNoOutputIntents) {
    GODocument document{GPathName((fDir + "plain.pdf").c_str())};
    GOVInformOutputIntent intents;
    govinformtest::Run(intents, document);
    EXPECT_TRUE(Entries(intents.GetConfiguration()).empty());
    int32_t records = 0, values = 0;
    govinformtest::CountMessageRecords("No output intents", records, values);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(values, 0);
    govdoctest::ExpectPrototype(GOVInformOutputIntent::kIdentity, "Gather output intent information", UINT32_MAX);
}
