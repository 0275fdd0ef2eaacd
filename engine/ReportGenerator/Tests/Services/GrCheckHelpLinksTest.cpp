// Check names and live-help links, the live-help address, and the report
// layer's global texts and string tables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "GPrefMemoryModule.h"
#include "GPrefModule.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GflFlavorData.h"
#include "GrCheckHelpLinks.h"

namespace {

// Converts through UTF-8 so that the expectations can compare plain byte literals.
std::string GrCHLTText(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

// The query of an address as key and value pairs.
std::map<std::string, std::string> GrCHLTQuery(const std::string& address) {
    // Splits by hand and decodes nothing: "a?x=1&y" gives x as "1" and y as "". An address without
    // '?' gives an empty map, and of a repeated key the last value stays.
    std::map<std::string, std::string> out;
    const size_t start = address.find('?');
    if (start == std::string::npos) return out;
    std::string rest = address.substr(start + 1);
    // Each round cuts one pair off the front. When no '&' is left, substr(0, npos) takes the whole
    // remainder and rest becomes empty, which ends the loop.
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string part = rest.substr(0, amp);
        const size_t eq = part.find('=');
        out[part.substr(0, eq)] = eq == std::string::npos ? "" : part.substr(eq + 1);
        rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
    }
    return out;
}

class GrCheckHelpLinksTest : public ::testing::Test {
protected:
    // The language is set here because the tests expect "enUS" in the links and read an English
    // string run. A user preference module is registered only if there is none yet, and fOwnUser
    // remembers that for the teardown.
    void SetUp() override {
        GStringTable::SetLanguage(GString("enUS"));
        fOwnUser = GPrefModule::GetModule(GPrefModule::kUserModule) == nullptr;
        if (fOwnUser) GPrefModule::Register(GPrefModule::kUserModule, new GPrefMemoryModule(), true);
    }
    void TearDown() override {
        // Tests leave the globals, the flavor data and the host preference set, so all three are
        // undone here. The preference has to go while the module is still registered, and
        // explicitly, since a module that was there before SetUp stays registered and would carry
        // the host into the next test.
        ReleaseReportGlobals();
        GflFlavorData::SetFlavorData(nullptr);
        GPrefModule::RemoveValue(GPrefModule::kUserModule, kGrLiveHelpHostGroup, kGrLiveHelpHostKey);
        if (fOwnUser) GPrefModule::Unregister(GPrefModule::kUserModule);
    }
    bool fOwnUser = false;
};

}  // namespace

// The address template still holds %1 and %2 after BuildLiveHelpAddress; GetCheckHelpLink then
// puts the check name in for %1 and the language for %2. The test never calls InitReportGlobals,
// so the names have to be found without the help table being filled.
TEST_F(GrCheckHelpLinksTest, ACheckGetsItsNameAndALinkInTheCurrentLanguage) {
    GString linkTemplate;
    BuildLiveHelpAddress(GString("OEM"), linkTemplate);
    GString name, link;
    ASSERT_TRUE(GetCheckHelpLink(linkTemplate, 1164, name, link));
    EXPECT_EQ(GrCHLTText(name), "CheckAllPagesSameSize");
    std::map<std::string, std::string> query = GrCHLTQuery(GrCHLTText(link));
    EXPECT_EQ(query["param"], "CheckAllPagesSameSize");
    EXPECT_EQ(query["language"], "enUS");
    EXPECT_EQ(query["product"], "OEM");
    // The placeholders go by number and not by position: "%2/%1" puts the language first.
    ASSERT_TRUE(GetCheckHelpLink(GString("%2/%1"), 3208, name, link));
    EXPECT_EQ(GrCHLTText(link), "enUS/VCheckUnknown");
}

TEST_F(GrCheckHelpLinksTest, AnUnknownIdentityLeavesTheOutputs) {
    GString name("before"), link("kept");
    // 4504 is the telling value, as it has a name in the help table but must not count as a check
    // here. The same two strings pass through all the rounds, so a write in any of them breaks the
    // expectations.
    for (int32_t id : {0, -1, 4504, 1119, 999999}) {
        EXPECT_FALSE(GetCheckHelpLink(GString("%1 %2"), id, name, link)) << id;
        EXPECT_EQ(GrCHLTText(name), "before");
        EXPECT_EQ(GrCHLTText(link), "kept");
    }
}

// The help table holds every check name and 4504 besides; the check name
// table is the same without 4504.
TEST_F(GrCheckHelpLinksTest, TheHelpTableHoldsTheCheckNamesAnd4504) {
    // The table is empty until InitReportGlobals fills it, so this also fails if an earlier test
    // left the globals initialized.
    EXPECT_EQ(GetHelpCheckNameTable().Count(), 0);
    InitReportGlobals();
    const GDict<int32_t, GString>& help = GetHelpCheckNameTable();
    EXPECT_EQ(help.Count(), 159);
    GString found;
    ASSERT_TRUE(help.Get(4504, found));
    EXPECT_EQ(GrCHLTText(found), "VCheckCloseToPageEdge");
    int32_t linked = 0;
    // The walk goes by entry index, and a negative index ends it. Entries without a check name are
    // skipped, so 159 entries less the one for 4504 give the 158 counted below.
    for (int32_t i = help.FirstEntry(); i >= 0; i = help.NextEntry(i)) {
        GString name, link;
        if (!GetCheckHelpLink(GString("%1"), help.KeyAt(i), name, link)) continue;
        ++linked;
        EXPECT_EQ(GrCHLTText(name), GrCHLTText(help.ValueAt(i)));
    }
    EXPECT_EQ(linked, 158);
    const std::pair<int32_t, const char*> rows[] = {
        {1158, "CheckAnnotatePermission"}, {2088, "CheckFilters"}, {3126, "CheckFontByName"},
        {1205, "CheckExtarnelOPIPath"}, {3004, "VCheckTransparency"}, {2079, "VCheckLogSelection"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(help.Get(row.first, found)) << row.first;
        EXPECT_EQ(GrCHLTText(found), row.second);
    }
}

// The output string is replaced on each call, not extended: the same address variable is passed
// three times. Without flavor data the three version numbers are 0.
TEST_F(GrCheckHelpLinksTest, TheAddressAppendsProductAndVersionInOrder) {
    const std::string path = "/livehelp/livehelp.php?param=%1&language=%2";
    GString address;
    BuildLiveHelpAddress(GString("OEM"), address);
    EXPECT_EQ(GrCHLTText(address), path + "&product=OEM&majornr=0&minornr=0&buildnr=0");
    // Of the numbers 10, 0, 4, 0, 48, 1 the address shows 10 as majornr and 48 as buildnr; the 4
    // must not turn up as minornr.
    GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz10.0",
                                                   "com.palvenne.engine", "OV", 10, 0, 4, 0, 48, 1, GString()));
    BuildLiveHelpAddress(GString("OEM"), address);
    EXPECT_EQ(GrCHLTText(address), path + "&product=OEM&majornr=10&minornr=0&buildnr=48");
    // The host is a preference of ours; nothing is assumed without one.
    GPrefModule::SetString(GPrefModule::kUserModule, kGrLiveHelpHostGroup, kGrLiveHelpHostKey, "https://help.invalid");
    // The host goes in front of the path with no separator added, since the path starts with its
    // own slash. The flavor data set above is still in force, hence 10, 0 and 48 again below.
    EXPECT_EQ(GrCHLTText(GetLiveHelpAddressTemplate()), "https://help.invalid" + path);
    BuildLiveHelpAddress(GString("VL"), address);
    EXPECT_EQ(GrCHLTText(address), "https://help.invalid" + path + "&product=VL&majornr=10&minornr=0&buildnr=48");
}

// Before the start and after the release a text lookup gives a null pointer, not an empty string,
// so callers have to check it or make sure that InitReportGlobals has run.
TEST_F(GrCheckHelpLinksTest, GlobalsAndStringTablesLiveFromInitToRelease) {
    EXPECT_FALSE(AreReportGlobalsInitialized());
    EXPECT_EQ(GetReportGlobalText(kGrObjectLinkKind), nullptr);
    InitReportGlobals();
    EXPECT_TRUE(AreReportGlobalsInitialized());
    const std::pair<GrReportGlobalText, const char*> texts[] = {
        {kGrObjectLinkKind, "2147483600"}, {kGrActionLinkKind, "2147483601"}, {kGrEngineName, "Wayhold"},
        {kGrHelpURLLinkKind, "2147483605"}, {kGrHelpNameLinkKind, "2147483606"}, {kGrHelpActionName, "ZQRN:ReportHelp"}};
    for (const auto& text : texts) {
        // This must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(GetReportGlobalText(text.first), nullptr);
        EXPECT_EQ(GrCHLTText(*GetReportGlobalText(text.first)), text.second);
    }
    // First and last of each table, and the length of the English run.
    const struct {
        const char* language;
        int32_t id;
        const char* text;
    } rows[] = {{"Neutral", 1000, "Times-Roman"},     {"Neutral", 1004, "MS-PGothic"},
                {"Neutral", 1015, "HiraMinPro-W3"},   {"enUS", 4501, "-"},
                {"enUS", 4518, "Created on %s by %s"}, {"enUS", 4523, "Alpha Version"},
                {"Neutral", 10001, "ReportDatabase"}, {"Neutral", 10022, "Creator"},
                {"Neutral", 10080, "ReportDatabase"}, {"Neutral", 10081, "Palvenne Software"},
                {"Neutral", 10104, "Modification Date2"}};
    for (const auto& row : rows) {
        GString text;
        ASSERT_TRUE(GStringTable::GetLanguageString(GString(row.language), row.id, text)) << row.id;
        EXPECT_EQ(GrCHLTText(text), row.text);
    }
    // A run is asked for by its first identity, and its count matches the first and last rows
    // above: 1000 to 1015 is 16, 4501 to 4523 is 23, 10001 to 10022 is 22 and 10080 to 10104 is
    // 25.
    EXPECT_EQ(GStringTable::GetStringRun(1000).Count(), 16);
    EXPECT_EQ(GStringTable::GetStringRun(4501).Count(), 23);
    EXPECT_EQ(GStringTable::GetStringRun(10001).Count(), 22);
    EXPECT_EQ(GStringTable::GetStringRun(10080).Count(), 25);
    ReleaseReportGlobals();
    EXPECT_FALSE(AreReportGlobalsInitialized());
    EXPECT_EQ(GetHelpCheckNameTable().Count(), 0);
    for (const auto& text : texts) EXPECT_EQ(GetReportGlobalText(text.first), nullptr);
}
