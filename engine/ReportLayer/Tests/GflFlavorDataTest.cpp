/*
 * Checks the texts a flavour object builds from its numbers and names, the copies it registers in
 * the global string table, and the replacement of the installed instance and the host entries.
 * Most cases build their object with MakeFlavor and compare UTF-8 forms. The string table and the
 * host entries are shared by the whole process, so a case reads the table after making its own
 * flavour, and the host case empties what it has set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GrHostInformation.h"
#include "GStringTable.h"
#include "GflFlavorData.h"
#include "GrReportTestSupport.h"

namespace {

// One row: the numbers given to the constructor and the two texts expected from them. In the rows
// below release kinds 1, 2 and 3 show as Alpha, Beta and RC followed by the preRelease number,
// while 0 and 4 add nothing.
struct FlavorTextCase {
    int32_t major, updateValue, releaseKind, preRelease, build;
    const char* version;
    const char* full;
};

// The caller owns the result. Names and flavour number are fixed, so a case varies the numbers
// and, if it wants, the family.
GflFlavorData* MakeFlavor(int32_t major, int32_t updateValue, int32_t releaseKind, int32_t preRelease,
                          int32_t build, const char* family = "9K") {
    return new GflFlavorData("Ostrix Vudurudiz", "Second", "Ostrix Vudurudiz12.0", "com.palvenne.engine", family,
                             major, updateValue, releaseKind, preRelease, build, 1, GString("Extra"));
}

TEST(GflFlavorDataTest, VersionTexts) {
    // The major number is padded to two digits, so 9 gives "09". The update value counts in
    // hundreds, rounded down: 200 shows as update 2 and 150 as update 1.
    const FlavorTextCase cases[] = {
        {12, 0, 4, 0, 48, "12", "12 Build 48"},
        {9, 200, 2, 3, 7, "09, update 2 Beta 3", "09, update 2 Beta 3 Build 7"},
        {0, 0, 0, 0, 1, "00", "00 Build 1"},
        {11, -100, 4, 0, 2, "11", "11 Build 2"},  // negative update: no update part
        {12, 150, 3, 2, 5, "12, update 1 RC 2", "12, update 1 RC 2 Build 5"},
        {10, 0, 1, 4, 9, "10 Alpha 4", "10 Alpha 4 Build 9"},
    };
    for (const FlavorTextCase& c : cases) {
        std::unique_ptr<GflFlavorData> data(MakeFlavor(c.major, c.updateValue, c.releaseKind, c.preRelease, c.build));
        EXPECT_EQ(grtest::U8(data->GetVersionText()), c.version) << c.version;
        EXPECT_EQ(grtest::U8(data->GetFullVersionText()), c.full) << c.full;
        // The registered version texts follow the flavour made last.
        EXPECT_EQ(grtest::U8(GStringTable::GetString(2000003)), c.version);
        // Both ids carry the short text, without the build number.
        EXPECT_EQ(grtest::U8(GStringTable::GetString(2000010)), c.version);
    }
}

TEST(GflFlavorDataTest, FieldsAndRegisteredTexts) {
    std::unique_ptr<GflFlavorData> data(MakeFlavor(12, 0, 4, 0, 48));
    EXPECT_EQ(data->GetMajorVersion(), 12);
    EXPECT_EQ(data->GetUpdateValue(), 0);
    EXPECT_EQ(data->GetUpdateNumber(), 0);
    EXPECT_EQ(data->GetReleaseKind(), 4);
    EXPECT_EQ(data->GetPreReleaseNumber(), 0);
    EXPECT_EQ(data->GetBuildNumber(), 48);
    EXPECT_EQ(data->GetFlavorNumber(), 1);
    GString text;
    data->GetBuildDate(text);
    // MakeFlavor passes no build date, so this text comes from the class itself.
    EXPECT_EQ(grtest::U8(text), "Oct 10 2012 21:11:34");
    data->GetApplicationName(text);
    EXPECT_EQ(grtest::U8(text), "Ostrix Vudurudiz");
    data->GetSecondName(text);
    EXPECT_EQ(grtest::U8(text), "Second");
    data->GetProductName(text);
    EXPECT_EQ(grtest::U8(text), "Ostrix Vudurudiz12.0");
    GBuffer bytes;
    data->GetProductNameString(bytes);
    EXPECT_EQ(bytes, GBuffer("Ostrix Vudurudiz12.0"));
    data->GetProductFamily(text);
    EXPECT_EQ(grtest::U8(text), "9K");
    EXPECT_EQ(data->GetIdentifierName(), GBuffer("com.palvenne.engine"));

    // Some texts are registered under two ids: the application name under 2000000 and 2000009, the
    // short version under 2000003 and 2000010. Id 2000008 holds the constructor's last argument.
    const struct {
        int32_t id;
        const char* text;
    } registered[] = {
        {2000000, "Ostrix Vudurudiz"}, {2000009, "Ostrix Vudurudiz"}, {2000001, "Ostrix Vudurudiz12.0"},
        {2000002, "9K"},               {2000003, "12"},               {2000010, "12"},
        {2000008, "Extra"},
    };
    for (const auto& r : registered) EXPECT_EQ(grtest::U8(GStringTable::GetString(r.id)), r.text) << r.id;
    // The product family also serves as the dump prefix of the file settings.
    EXPECT_EQ(grtest::U8(GStringTable::FileSettings().dumpPrefix), "9K");
}

TEST(GflFlavorDataTest, NamesAreTextsOfTheDefaultCodePage) {
    // The single byte E9 is an accented e in Latin-1 and Windows-1252; in UTF-8 the same letter
    // takes the two bytes C3 A9, which the checks below expect.
    std::unique_ptr<GflFlavorData> data(new GflFlavorData("Caf\xe9", "Caf\xe9", "Caf\xe9 12", "id", "9K", 12, 0, 4, 0, 48,
                                                          1, GString()));
    GString text;
    data->GetApplicationName(text);
    EXPECT_EQ(grtest::U8(text), "Caf\xc3\xa9");
    EXPECT_EQ(grtest::U8(GStringTable::GetString(2000000)), "Caf\xc3\xa9");
}

TEST(GflFlavorDataTest, SetProductFamilyChangesTheTextAtOnce) {
    std::unique_ptr<GflFlavorData> data(MakeFlavor(12, 0, 4, 0, 48));
    // A reference handed out before keeps showing the current text.
    const GString& family = GStringTable::GetString(2000002);
    EXPECT_EQ(grtest::U8(family), "9K");
    data->SetProductFamily(GString("7Q"));
    EXPECT_EQ(grtest::U8(GStringTable::GetString(2000002)), "7Q");
    // Holds only if the setter changes the registered string in place; a new string under the same
    // id would leave this reference behind.
    EXPECT_EQ(grtest::U8(family), "7Q");
    GString text;
    data->GetProductFamily(text);
    EXPECT_EQ(grtest::U8(text), "7Q");
    EXPECT_EQ(grtest::U8(GStringTable::FileSettings().dumpPrefix), "7Q");
}

// Reports its own destruction through a flag of the caller, which must therefore outlive the
// probe.
class FlavorProbe : public GflFlavorData {
public:
    explicit FlavorProbe(bool* deleted)
        : GflFlavorData("P", "P", "P12.0", "P", "9K", 12, 0, 4, 0, 48, 1, GString()), fDeleted(deleted) {}
    ~FlavorProbe() override { *fDeleted = true; }

private:
    bool* fDeleted;
};

TEST(GflFlavorDataTest, SetterReplacesAndDeletesThePreviousInstance) {
    // Starts from no instance, whatever was installed before, and shows that null is accepted.
    GflFlavorData::SetFlavorData(nullptr);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), nullptr);
    bool firstDeleted = false, secondDeleted = false;
    // The setter takes ownership, so the probe is held by a plain pointer; a smart pointer here
    // would delete it a second time.
    auto* first = new FlavorProbe(&firstDeleted);
    GflFlavorData::SetFlavorData(first);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), first);
    // Installing the held instance again must not delete it.
    GflFlavorData::SetFlavorData(first);
    EXPECT_FALSE(firstDeleted);
    auto* second = new FlavorProbe(&secondDeleted);
    GflFlavorData::SetFlavorData(second);
    EXPECT_TRUE(firstDeleted);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), second);
    // Deletes the second probe while its flag is still in scope, and leaves no instance for later
    // tests.
    GflFlavorData::SetFlavorData(nullptr);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(GflFlavorData::GetFlavorData(), nullptr);
}

TEST(GflFlavorDataTest, HostInformationEntriesByNumber) {
    // Relies on no earlier test in this process having left an author behind.
    EXPECT_TRUE(GrHostInformation::GetHostInfo(GrHostInformation::kHostReportAuthor).IsEmpty());
    GrHostInformation::SetHostInfo(GrHostInformation::kHostReportAuthor, GString("Jane Roe"));
    GrHostInformation::SetHostInfo(2000005, GString("Print Shop"));
    // The entry was set through kHostReportAuthor and is read by its number, which pins the
    // constant to 2000004.
    EXPECT_EQ(grtest::U8(GrHostInformation::GetHostInfo(2000004)), "Jane Roe");
    EXPECT_EQ(grtest::U8(GrHostInformation::GetHostInfo(2000005)), "Print Shop");
    GrHostInformation::SetHostInfo(2000004, GString(""));
    EXPECT_TRUE(GrHostInformation::GetHostInfo(2000004).IsEmpty());
    // Emptying one entry must leave its neighbour alone.
    EXPECT_EQ(grtest::U8(GrHostInformation::GetHostInfo(2000005)), "Print Shop");
    GrHostInformation::SetHostInfo(2000005, GString(""));

    EXPECT_TRUE(GrHostInformation::GetHostAppName().IsEmpty());
    GrHostInformation::SetHostApp(GString("Editor"), GString("3.1"));
    EXPECT_EQ(grtest::U8(GrHostInformation::GetHostAppName()), "Editor");
    EXPECT_EQ(grtest::U8(GrHostInformation::GetHostAppVersion()), "3.1");
    // The host application is static state too, so it is emptied for the tests that follow.
    GrHostInformation::SetHostApp(GString(), GString());
}

}  // namespace

// A version at the end of the stored product name is split off with one space and also follows the
// application name. Without one, the version text "12" is used. A name that is nothing but "12.0"
// counts as a name, hence "12.0 12".
TEST(GflFlavorDataTest, ProductAndApplicationReadAsOneText) {
    const struct {
        const char* stored;
        const char* product;
        const char* extended;
        const char* application;
    } cases[] = {
        // The start-up's name, glued to its version as the instance mutex has it.
        {"Ostrix Vudurudiz12.0", "Ostrix Vudurudiz 12.0", "Ostrix Vudurudiz 12.0 Build 48", "ovpreflight 12.0"},
        {"Ostrix Vudurudiz 12.0", "Ostrix Vudurudiz 12.0", "Ostrix Vudurudiz 12.0 Build 48", "ovpreflight 12.0"},
        // No version in the name: the version text.
        {"Ostrix Vudurudiz", "Ostrix Vudurudiz 12", "Ostrix Vudurudiz 12 Build 48", "ovpreflight 12"},
        {"12.0", "12.0 12", "12.0 12 Build 48", "ovpreflight 12"},
    };
    for (const auto& c : cases) {
        // These numbers give the version text "12", so a "12.0" in a result can only stem from the
        // stored name.
        std::unique_ptr<GflFlavorData> data(new GflFlavorData("ovpreflight", "ovpreflight", c.stored, "ovpreflight",
                                                              "9K", 12, 0, 4, 0, 48, 1, GString()));
        EXPECT_EQ(grtest::U8(data->GetProductVersionText(false)), c.product) << c.stored;
        EXPECT_EQ(grtest::U8(data->GetProductVersionText(true)), c.extended) << c.stored;
        EXPECT_EQ(grtest::U8(data->GetApplicationVersionText()), c.application) << c.stored;
    }
}
