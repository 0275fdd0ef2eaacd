// The colour information over a document that pikepdf wrote: one record per
// object that brings new colour spaces, the listing of every space with its
// pages, and the colour errors of ICC-based spaces whose profile cannot be
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GEngineErrorList.h"
#include "GODocument.h"
#include "GOVInformColors.h"
#include "GOVInformTestSupport.h"
#include "GPathName.h"

using govdoctest::DocumentTest;
using govinformtest::Entries;

class GOVInformColorsTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        fDir = govinformtest::FixtureDir();
        if (fDir.empty()) GTEST_SKIP() << "needs pikepdf";
    }
    std::unique_ptr<GODocument> Open(const char* name) {
        return std::unique_ptr<GODocument>(new GODocument{GPathName((fDir + name).c_str())});
    }
    static std::vector<std::string> Values(const std::vector<govinformtest::Record>& entries, const char* name) {
        std::vector<std::string> out;
        for (const govinformtest::Record& entry : entries) {
            auto it = entry.values.find(name);
            out.push_back(it == entry.values.end() ? "absent" : it->second);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string fDir;
};

// Page 1: DeviceGray, a path filled in Lab and stroked in CalRGB, Indexed
// over DeviceRGB; pages 2 and 3 DeviceGray; page 4 DeviceRGB; page 5
// DeviceGray and two ICC-based spaces, of 10 and 30 bytes.
TEST_F(GOVInformColorsTest, NewSpacesComePerObjectAndTheListingGivesTheirPages) {
    std::unique_ptr<GODocument> document = Open("colors.pdf");
    GOVInformColors colors;
    GEngineErrorList::Instance().Clear();
    govinformtest::Run(colors, *document);

    // Fill before stroke, a base after its Indexed space; known spaces on
    // later pages bring no record.
    EXPECT_EQ(Values(Entries(colors.GetConfiguration()), "ColorSpace"),
              std::vector<std::string>({"[cs10,cs201]", "[cs404,cs401]", "cs208", "cs480", "cs480"}));

    std::vector<govinformtest::Record> listing = Entries(colors.GetListingConfiguration());
    std::vector<std::string> pages;
    std::vector<int32_t> numbers;
    for (const govinformtest::Record& entry : listing) {
        pages.push_back(entry.values.at("ColorSpace") + " " + entry.values.at("ColorSpacePageRange"));
        numbers.push_back(entry.number);
    }
    std::sort(pages.begin(), pages.end());
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(pages, std::vector<std::string>({"cs10 1", "cs201 1,4", "cs208 1-3,5", "cs401 1", "cs404 1",
                                               "cs480 5", "cs480 5"}));
    EXPECT_EQ(numbers, std::vector<int32_t>({0, 1, 2, 3, 4, 5, 6}));

    // The short profile notes its error; the unreadable one of 30 bytes
    // notes none and still reports it.
    EXPECT_EQ(Values(Entries(colors.GetErrorConfiguration()), "ColorErrorMessage"),
              std::vector<std::string>({"#1200010", "#1200010"}));
    ASSERT_EQ(GEngineErrorList::Instance().Count(), 1);
    EXPECT_EQ(GEngineErrorList::Instance().At(0).messageId, 1200010);
    EXPECT_EQ(GEngineErrorList::Instance().At(0).level, 1);
    int32_t records = 0, values = 0;
    govinformtest::CountMessageRecords("No colors", records, values);
    EXPECT_EQ(records, 0);
}

TEST_F(GOVInformColorsTest, NothingFoundWritesOneRecordWithoutValuesUnlessLoggingIsOff) {
    std::unique_ptr<GODocument> document = Open("plain.pdf");
    GOVInformColors colors;
    govinformtest::Run(colors, *document);
    int32_t records = 0, values = 0;
    govinformtest::CountMessageRecords("No colors", records, values);
    EXPECT_EQ(records, 1);
    EXPECT_EQ(values, 0);
    EXPECT_TRUE(Entries(colors.GetListingConfiguration()).empty());

    // At level 1 nothing at all is written.
    std::unique_ptr<GODocument> other = Open("colors.pdf");
    GOVInformColors off;
    off.PrepareRun();
    off.PrepareConfiguration();
    GOVSelectOperator all(GOVSelectOperator::kSelectAll);
    {
        GOContextScope scope(other.get());
        all.VisitDocument(other.get());
        off.VisitDocument(other.get());
        for (int32_t p = 0; p < other->GetPageCount(); ++p) {
            GSharedObject<GOPage> page = other->GetPage(p);
            page->Accept(all);
            page->Accept(off);
        }
        off.EndDocument(other.get());
    }
    EXPECT_TRUE(Entries(off.GetConfiguration()).empty());
    govinformtest::CountMessageRecords("No colors", records, values);
    EXPECT_EQ(records, 1);
}

TEST_F(GOVInformColorsTest, AnEmptyErrorListHasNoLastError) {
    GEngineErrorList::Instance().Clear();
    EXPECT_EQ(GetLastEngineError(), 0);
    GEngineError error;
    EXPECT_FALSE(GEngineErrorList::Instance().GetLast(error));
    GEngineErrorList::Instance().Append(1200010, 1);
    EXPECT_EQ(GetLastEngineError(), 1200010);
    GEngineErrorList::Instance().Clear();
    // Not an ICC-based space: no profile to read, nothing noted.
    EXPECT_FALSE(GOVInformColors::CheckICCProfile(nullptr));
    EXPECT_EQ(GEngineErrorList::Instance().Count(), 0);
}

TEST_F(GOVInformColorsTest, TheRegisteredPrototypeIsTheInformStep) {
    govdoctest::ExpectPrototype(GOVInformColors::kIdentity, "Gather color information", UINT32_MAX);
    const GOVisitorBase* prototype = GOVRegistry::Find(GOVInformColors::kIdentity);
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(dynamic_cast<const GOVInformColors*>(prototype), nullptr);
    EXPECT_EQ(prototype->GetFamily(), GOVisitorBase::kFamilyInform);
}

// Each space of a record is an entry: its head with the family word, the
// rows of its family, the end of the line.
TEST_F(GOVInformColorsTest, TheSectionWritesAnEntryPerSpace) {
    std::unique_ptr<GODocument> document = Open("colors.pdf");
    GOVInformColors colors;
    govinformtest::Run(colors, *document);
    EXPECT_EQ(govinformtest::Section(colors, colors.GetConfiguration()),
              std::vector<std::string>({
                  "head 304005 304006 p1 0; end",
                  "head 304005 304011 p1 0; array 304017 [0.9505 1.0000 1.0890]; array 304018 [0.0000 0.0000 "
                  "0.0000]; array 304021 [-100.00 100.00 -100.00 100.00]; end; head 304005 304010 p1 0; array 304017 "
                  "[0.9505 1.0000 1.0890]; array 304018 [0.0000 0.0000 0.0000]; array 304019 [1.00 1.00 1.00]; array "
                  "304020 [1.0000 0.0000 0.0000 0.0000 1.0000 0.0000 0.0000 0.0000 1.0000]; end",
                  "head 304005 304012 p1 0; array 304021 [0.00 1.00]; text 301001 Invalid ICC profile was found; end",
                  "head 304005 304012 p1 0; array 304021 [0.00 1.00]; text 301001 Invalid ICC profile was found; end",
                  "head 304005 304015 p1 0; fact 304027 304007; real 304021 1; end; head 304005 304007 p1 0; end",
              }));
}
