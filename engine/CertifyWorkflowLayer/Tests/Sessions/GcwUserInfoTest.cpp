// The user record of a session and its dictionary form: the keys written
// (empty ones only when asked), the contact text made of phone and e-mail,
// and the reading rules (another type reads as empty, an old writer's
// contact stands in for the message); the saved dictionary read by pikepdf.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GName.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "GUTF8Encoding.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryValues.h"
#include "GcwTestSupport.h"
#include "GcwUserInfo.h"
#include "OvTestSupport.h"

namespace gcwuserinfotest {

namespace K = GcwHistoryKeys;
using gcwtest::U8;

GString Text(const char* utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

std::string Read(const GADict& dict, const char* key) {
    GString text;
    return GcwHistoryValues::GetText(dict, key, text) ? U8(text) : std::string("<absent>");
}

class GcwUserInfoTest : public golexertest::LexerTest {
protected:
    GcwUserInfo Full() const {
        GcwContactInfo contact;
        contact.name = Text("Åsa Ström");
        contact.company = Text("Prepress");
        contact.street = Text("Hamngatan 4");
        contact.city = Text("Malmö");
        contact.state = Text("Skåne");
        contact.country = Text("Sweden");
        contact.phone = Text("+46 40 123");
        contact.fax = Text("+46 40 124");
        contact.email = Text("asa@example.org");
        contact.message = Text("proof on Monday");
        contact.postalCode = Text("211 22");
        return GcwUserInfo(contact, Text("asa"), Text("ws-7.example.org"), Text("00:1a:2b:3c:4d:5e"));
    }
};

TEST_F(GcwUserInfoTest, TheContactIsPhoneAndEmailWithOneSemicolonBetween) {
    struct Case {
        const char* phone;
        const char* email;
        const char* contact;
    };
    const Case cases[] = {{"+46 40 123", "", "+46 40 123"},
                          {"+46 40 123", "asa@example.org", "+46 40 123;asa@example.org"},
                          {"", "asa@example.org", "asa@example.org"},
                          {"", "", "<absent>"}};
    for (const Case& c : cases) {
        GcwUserInfo info;
        info.phone = Text(c.phone);
        info.email = Text(c.email);
        const GAObject written = info.WriteUserInfo(fDoc, false);
        if (std::string(c.contact) == "<absent>") {
            EXPECT_EQ(written.GetType(), kGANull);
            continue;
        }
        ASSERT_EQ(written.GetType(), kGADict);
        EXPECT_EQ(Read(GADict(written), K::kOperatorContact), c.contact);
    }
}

TEST_F(GcwUserInfoTest, EmptyTextsAreWrittenOnlyWhenAsked) {
    GcwUserInfo none;
    EXPECT_EQ(none.WriteUserInfo(fDoc, false).GetType(), kGANull);
    const GAObject all = none.WriteUserInfo(fDoc, true);
    ASSERT_EQ(all.GetType(), kGADict);
    // Every key, each an empty text string.
    EXPECT_EQ(GADict(all).GetCount(), 15);
    EXPECT_EQ(Read(GADict(all), K::kOperatorContact), "");
    EXPECT_EQ(Read(GADict(all), K::kSystemMacAddress), "");

    GcwUserInfo some;
    some.city = Text("Malmö");
    some.logonName = Text("asa");
    const GADict partial(some.WriteUserInfo(fDoc, false));
    EXPECT_EQ(partial.GetCount(), 2);
    EXPECT_EQ(Read(partial, K::kOperatorCity), "Malmö");
    EXPECT_EQ(Read(partial, K::kSystemLogonName), "asa");
    EXPECT_FALSE(partial.IsIndirect());
}

TEST_F(GcwUserInfoTest, ReadingTakesStringsOnlyAndFallsBackToTheContact) {
    const GcwUserInfo full = Full();
    GcwUserInfo back;
    back.ReadUserInfo(full.WriteUserInfo(fDoc, false));
    EXPECT_EQ(U8(back.userName), "Åsa Ström");
    EXPECT_EQ(U8(back.message), "proof on Monday");
    EXPECT_EQ(U8(back.postalCode), "211 22");
    EXPECT_EQ(U8(back.networkName), "ws-7.example.org");
    EXPECT_EQ(U8(back.macAddress), "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(U8(back.fax), "+46 40 124");

    // An older writer's record: the contact and no message.
    GADict old(fDoc, kGADirect);
    old.Put(GName(K::kOperatorContact), GAString(fDoc, GString("call me"), kGADirect));
    // A name and a number read as empty texts.
    old.Put(GName(K::kOperatorCity), GAName(fDoc, GBuffer("Malmo"), kGADirect));
    old.Put(GName(K::kOperatorPhone), GANumber(fDoc, 12345, kGADirect));
    back.ReadUserInfo(old);
    EXPECT_EQ(U8(back.message), "call me");
    EXPECT_EQ(U8(back.city), "");
    EXPECT_EQ(U8(back.phone), "");
    EXPECT_EQ(U8(back.userName), "");

    // A message that is no string falls back to the contact too.
    old.Put(GName(K::kOperatorMessage), GANumber(fDoc, 1, kGADirect));
    back.ReadUserInfo(old);
    EXPECT_EQ(U8(back.message), "call me");

    // Anything but a dictionary leaves the record as it was.
    GcwUserInfo kept = Full();
    kept.ReadUserInfo(GAString(fDoc, GString("UserID"), kGADirect));
    kept.ReadUserInfo(GAObject());
    EXPECT_EQ(U8(kept.city), "Malmö");
}

TEST_F(GcwUserInfoTest, TheSavedDictionaryReadsBackInPikepdf) {
    const std::string python = "/usr/bin/python3";
    if (!ovtest::HaveTool(python)) GTEST_SKIP() << "needs python3 with pikepdf";
    GADict catalog;
    fDoc.GetCatalog(catalog);
    catalog.Put(GName(K::kUserID), Full().WriteUserInfo(fDoc, true));
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("user.pdf");
    fDoc.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
    const std::string script = scratch.File("keys.py");
    std::ofstream(script) << "import pikepdf, sys\n"
                             "d = pikepdf.open(sys.argv[1]).Root.UserID\n"
                             "for k in sorted(d.keys()):\n"
                             "    v = d[k]\n"
                             "    print(k, type(v).__name__ if not isinstance(v, pikepdf.String) else 'str', str(v))\n";
    std::string out;
    ASSERT_EQ(ovtest::RunToolCapture({python, script, path}, out), 0);
    EXPECT_EQ(out,
              "/OperatorCity str Malmö\n"
              "/OperatorContact str +46 40 123;asa@example.org\n"
              "/OperatorCountry str Sweden\n"
              "/OperatorDepartment str Prepress\n"
              "/OperatorEmail str asa@example.org\n"
              "/OperatorFax str +46 40 124\n"
              "/OperatorMessage str proof on Monday\n"
              "/OperatorPhone str +46 40 123\n"
              "/OperatorPostalCode str 211 22\n"
              "/OperatorState str Skåne\n"
              "/OperatorStreet str Hamngatan 4\n"
              "/OperatorUserName str Åsa Ström\n"
              "/SystemLogonName str asa\n"
              "/SystemMacAddress str 00:1a:2b:3c:4d:5e\n"
              "/SystemNetworkName str ws-7.example.org\n");
}

}  // namespace gcwuserinfotest
