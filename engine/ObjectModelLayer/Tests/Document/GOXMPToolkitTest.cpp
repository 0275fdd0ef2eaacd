// The XMP adapter's own additions: integers read strictly, item counts,
// items inserted, subtrees copied with their qualifiers and the
// conversions of dates between UTC and the local time of the time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "GOXMPToolkit.h"

namespace goxmptoolkittest {

constexpr char kNS[] = "http://ns.example.test/adapter/1.0/";
// A second schema, so the copy test can mix fields from two namespaces in one struct.
constexpr char kOtherNS[] = "http://ns.example.test/adapter-other/1.0/";

// TZ for the lifetime of the object.
class Zone {
public:
    // Reads the old value before replacing it and keeps it as a string copy, because the pointer
    // from getenv may not survive the setenv that follows. The tzset call makes the C library's
    // time functions take up the new zone.
    explicit Zone(const char* zone) {
        const char* old = std::getenv("TZ");
        fHad = old != nullptr;
        if (fHad) fOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Puts back the earlier state, so a zone set by one test case does not leak into later ones. A
    // variable that did not exist is removed rather than set to an empty string, which would be a
    // different setting.
    ~Zone() {
        if (fHad) {
            setenv("TZ", fOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Tells an unset TZ from one set to an empty string; fOld is empty in both cases.
    bool fHad;
    std::string fOld;
};

class GOXMPToolkitTest : public ::testing::Test {
protected:
    // The toolkit has to be initialized before namespaces are registered or packets made. A failed
    // assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(GOXMPToolkit::Initialize());
        std::string registered;
        int32_t error = 0;
        // The prefix actually granted comes back in registered and is not looked at; the paths in
        // the tests spell out adt: and adto: themselves.
        GOXMPToolkit::RegisterNamespace(kNS, "adt", registered, error);
        GOXMPToolkit::RegisterNamespace(kOtherNS, "adto", registered, error);
        fXMP = GOXMPToolkit::NewEmpty();
    }
    // Reverse order of SetUp: the packet is released while the toolkit is still initialized.
    void TearDown() override {
        GOXMPToolkit::Free(fXMP);
        GOXMPToolkit::Terminate();
    }
    // Writes into the fixture's packet unless another is passed. A failed ASSERT_TRUE leaves only
    // this helper, so the calling test records the failure and carries on.
    void Set(const std::string& path, const std::string& value, void* xmp = nullptr) {
        int32_t error = 0;
        ASSERT_TRUE(GOXMPToolkit::SetProperty(xmp ? xmp : fXMP, kNS, path, value, 0, error)) << path;
    }
    // Returns a marker text when the property can't be read, so a missing property can't be
    // mistaken for one with an empty value.
    std::string Get(void* xmp, const std::string& path, const char* ns = kNS) {
        std::string value;
        uint32_t options = 0;
        int32_t error = 0;
        return GOXMPToolkit::GetProperty(xmp, ns, path, value, options, error) ? value : "<absent>";
    }
    void* fXMP = nullptr;
};

TEST_F(GOXMPToolkitTest, IntegersAreReadStrictly) {
    // Covers both ends of the 32-bit range and the first value past the top, then text with
    // trailing letters, spaces, a lone sign, a fraction or a hex prefix. A leading plus is
    // accepted.
    const struct {
        const char* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"+3", true, 3},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        Set("adt:n", c.text);
        // A sentinel that no case expects as a result, so the check below can show that a rejected
        // text leaves the output untouched.
        int32_t value = -99;
        int32_t error = 0;
        EXPECT_EQ(GOXMPToolkit::GetInteger(fXMP, kNS, "adt:n", value, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(error, 0);
        } else {
            EXPECT_EQ(error, GOXMPToolkit::kBadValue) << c.text;
            EXPECT_EQ(value, -99) << c.text;
        }
    }
    // A struct is not simple.
    Set("adt:s/adt:f", "1");
    int32_t value = 0;
    int32_t error = 0;
    // The node's form is at fault here, not its text, so the error is kBadXPath and not kBadValue.
    EXPECT_FALSE(GOXMPToolkit::GetInteger(fXMP, kNS, "adt:s", value, error));
    EXPECT_EQ(error, GOXMPToolkit::kBadXPath);
    // The setters write what the integer reader reads back.
    ASSERT_TRUE(GOXMPToolkit::SetInteger(fXMP, kNS, "adt:m", -12, 0, error));
    EXPECT_TRUE(GOXMPToolkit::GetInteger(fXMP, kNS, "adt:m", value, error));
    EXPECT_EQ(value, -12);
    // Too large for 32 bits, so it is checked as text instead of through GetInteger.
    ASSERT_TRUE(GOXMPToolkit::SetInteger64(fXMP, kNS, "adt:l", 60000000000LL, 0, error));
    EXPECT_EQ(Get(fXMP, "adt:l"), "60000000000");
}

TEST_F(GOXMPToolkitTest, CountsAndInsertsItems) {
    int32_t error = 0;
    // A missing array counts as zero items, and so does a simple property below.
    EXPECT_EQ(GOXMPToolkit::CountArrayItems(fXMP, kNS, "adt:a", error), 0);
    Set("adt:simple", "x");
    EXPECT_EQ(GOXMPToolkit::CountArrayItems(fXMP, kNS, "adt:simple", error), 0);
    for (const char* v : {"b", "d"}) {
        ASSERT_TRUE(GOXMPToolkit::AppendArrayItem(fXMP, kNS, "adt:a", GOXMPToolkit::kOrdered, v, error));
    }
    EXPECT_EQ(GOXMPToolkit::CountArrayItems(fXMP, kNS, "adt:a", error), 2);
    // Indexes start at 1 and the new item goes before the one at that index. From b, d: a at 1
    // gives a, b, d; c at 3 gives a, b, c, d; the struct at 1 moves these to positions 2 to 5.
    ASSERT_TRUE(GOXMPToolkit::InsertArrayItem(fXMP, kNS, "adt:a", 1, "a", 0, error));
    ASSERT_TRUE(GOXMPToolkit::InsertArrayItem(fXMP, kNS, "adt:a", 3, "c", 0, error));
    ASSERT_TRUE(GOXMPToolkit::InsertArrayItem(fXMP, kNS, "adt:a", 1, "", GOXMPToolkit::kStruct, error));
    EXPECT_EQ(GOXMPToolkit::CountArrayItems(fXMP, kNS, "adt:a", error), 5);
    EXPECT_EQ(Get(fXMP, "adt:a[2]") + Get(fXMP, "adt:a[3]") + Get(fXMP, "adt:a[4]") + Get(fXMP, "adt:a[5]"), "abcd");
    EXPECT_EQ(Get(fXMP, GOXMPToolkit::ArrayItemPath("adt:a", GOXMPToolkit::kLastItem)), "d");
    EXPECT_EQ(GOXMPToolkit::StructFieldPath("adt:a[2]", "adt", "f"), "adt:a[2]/adt:f");
}

TEST_F(GOXMPToolkitTest, CopiesSubtreesWithQualifiersAndOtherSchemas) {
    int32_t error = 0;
    ASSERT_TRUE(
        GOXMPToolkit::AppendArrayItem(fXMP, kNS, "adt:list", GOXMPToolkit::kOrdered, "", error, GOXMPToolkit::kStruct));
    Set("adt:list[1]/adt:id", "one");
    Set("adt:list[1]/adto:flag", "True");
    ASSERT_TRUE(
        GOXMPToolkit::AppendArrayItem(fXMP, kNS, "adt:list[1]/adt:desc", GOXMPToolkit::kArrayForms, "Hallo", error));
    // The language is a qualifier on the array item, not a field, which is what the copies below
    // must carry along.
    Set("adt:list[1]/adt:desc[1]/?xml:lang", "de-DE");
    ASSERT_TRUE(GOXMPToolkit::AppendArrayItem(fXMP, kNS, "adt:list[1]/adt:bag", GOXMPToolkit::kUnordered, "z", error));

    // The item's fields at the top level of another packet, and back into a
    // new item: what was there is there again.
    void* holding = GOXMPToolkit::NewEmpty();
    // An empty destination path means the top level, so each field of the struct becomes a
    // property of its own.
    ASSERT_TRUE(GOXMPToolkit::DuplicateSubtree(fXMP, holding, kNS, "adt:list[1]", "", error)) << error;
    EXPECT_EQ(Get(holding, "adt:id"), "one");
    // At the top level the field belongs to its own schema and is read under that namespace.
    // Inside the struct it is reached through kNS, the namespace of adt:list.
    EXPECT_EQ(Get(holding, "adto:flag", kOtherNS), "True");
    EXPECT_EQ(Get(holding, "adt:desc[1]/?xml:lang"), "de-DE");
    ASSERT_TRUE(
        GOXMPToolkit::AppendArrayItem(fXMP, kNS, "adt:list", GOXMPToolkit::kOrdered, "", error, GOXMPToolkit::kStruct));
    ASSERT_TRUE(GOXMPToolkit::DuplicateSubtree(holding, fXMP, kNS, "", "adt:list[2]", error)) << error;
    GOXMPToolkit::Free(holding);
    for (const char* field : {"/adt:id", "/adt:desc[1]", "/adt:desc[1]/?xml:lang", "/adt:bag[1]"}) {
        EXPECT_EQ(Get(fXMP, std::string("adt:list[2]") + field), Get(fXMP, std::string("adt:list[1]") + field))
            << field;
    }
    EXPECT_EQ(Get(fXMP, "adt:list[2]/adto:flag"), "True");
    uint32_t options = 0;
    std::string ignored;
    ASSERT_TRUE(GOXMPToolkit::GetProperty(fXMP, kNS, "adt:list[2]/adt:desc", ignored, options, error));
    // The copied array must still be an alternative-text array, not just hold the same items.
    EXPECT_NE(options & GOXMPToolkit::kAltText, 0u);

    // A whole array under the same name into another packet.
    void* target = GOXMPToolkit::NewEmpty();
    ASSERT_TRUE(GOXMPToolkit::DuplicateSubtree(fXMP, target, kNS, "adt:list", "adt:list", error)) << error;
    std::string a, b;
    ASSERT_TRUE(GOXMPToolkit::Serialize(fXMP, a, error));
    ASSERT_TRUE(GOXMPToolkit::Serialize(target, b, error));
    // Whole packets can be compared because adt:list is all that fXMP holds in this test.
    EXPECT_EQ(a, b);
    GOXMPToolkit::Free(target);
}

TEST_F(GOXMPToolkitTest, DatesMoveBetweenUTCAndLocalTime) {
    // POSIX zone strings count westward, so IST-5:30 lies ahead of UTC and EST5 behind. 22:40 UTC
    // on the 31st becomes 04:10 on the 1st in the former and 17:40 on the 31st in the latter. None
    // of the strings has a daylight saving rule, so the offsets are fixed.
    const struct {
        const char* zone;
        int32_t hour, day, sign, tzHour, tzMinute;
    } cases[] = {
        {"UTC0", 22, 31, 0, 0, 0},
        {"IST-5:30", 4, 1, 1, 5, 30},  // ahead of UTC: the next day
        {"EST5", 17, 31, -1, 5, 0},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so TZ is restored before the next case, also when an
        // assertion leaves the test early.
        Zone zone(c.zone);
        GOXMPToolkit::Date date;
        date.year = 2026;
        date.month = 12;
        date.day = 31;
        date.hour = 22;
        date.minute = 40;
        date.second = 5;
        ASSERT_TRUE(GOXMPToolkit::ToLocalTime(date)) << c.zone;
        EXPECT_EQ(date.hour, c.hour) << c.zone;
        EXPECT_EQ(date.day, c.day) << c.zone;
        // Only the half-hour offset shifts the minutes: 40 plus 30 is 70, which leaves 10 and
        // carries an hour.
        EXPECT_EQ(date.minute, c.tzMinute == 30 ? 10 : 40) << c.zone;
        EXPECT_EQ(date.tzSign, c.sign) << c.zone;
        EXPECT_EQ(date.tzHour, c.tzHour) << c.zone;
        EXPECT_EQ(date.tzMinute, c.tzMinute) << c.zone;
        // Back to UTC gives the calendar time it started from.
        ASSERT_TRUE(GOXMPToolkit::ToUTC(date));
        // For the zone ahead of UTC the way back crosses midnight, month and year, so all three
        // date parts are checked.
        EXPECT_EQ(date.year, 2026);
        EXPECT_EQ(date.month, 12);
        EXPECT_EQ(date.day, 31);
        EXPECT_EQ(date.hour, 22);
        EXPECT_EQ(date.minute, 40);
        EXPECT_EQ(date.second, 5);
        EXPECT_EQ(date.tzSign, 0);
    }
}

TEST_F(GOXMPToolkitTest, ClonesArePackets) {
    Set("adt:n", "1");
    int32_t error = 0;
    void* copy = GOXMPToolkit::Clone(fXMP, error);
    ASSERT_NE(copy, nullptr);
    // Changed after cloning: the copy must keep the old value, which shows that it shares no data
    // with the source.
    Set("adt:n", "2");
    EXPECT_EQ(Get(copy, "adt:n"), "1");
    GOXMPToolkit::Free(copy);
}

}  // namespace goxmptoolkittest
