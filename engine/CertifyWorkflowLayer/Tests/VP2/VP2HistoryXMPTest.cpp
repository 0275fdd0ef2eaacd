// The version-2 history in XMP: every failure of reading with the path at
// fault and an empty history after it, the history's arrays written,
// rewritten without change, reordered, thinned and copied into a
// document's packet, dates in the local time of the time zone, new user
// ids, and the counted start of the toolkit.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GOXMPToolkit.h"
#include "OvTestSupport.h"
#include "VP2Exception.h"
#include "VP2HistoryXMP.h"
#include "VP2PrivateDataReaderWriter.h"
#include "VP2Root.h"
#include "VP2TestSupport.h"

namespace vp2historyxmptest {

using VP2::HistoryXMP;
using VP2::Root;
using VP2::Session;

// Drives HistoryXMP in both directions between XMP packets and a Root. Input comes from two
// sources: Items gives the XML of a small valid history in which a test swaps single fields, and
// BuildHistory makes a larger one through the model and writes it. Results are checked in the
// model after Read, or after Write in the root's working XMP, by path, by ItemLeaves or as the
// whole serialized packet. The fixture holds a start of the toolkit, whose use count, registered
// classes and application id are global state.
class VP2HistoryXMPTest : public vp2test::ToolkitTest {
protected:
    // A history of three ended sessions (two users, one of them twice)
    // and four certificates, written into its working XMP.
    static void BuildHistory(Root& root) {
        // No user_id is set here: Write derives it from the name, which is why the second
        // session's reference reads "Bob" later.
        VP2::UserPtr ann = std::make_shared<VP2::User>();
        ann->name = "Ann";
        ann->city = "Gent";
        ann->message.SetText("en", "en-US", "Hello");
        VP2::UserPtr bob = std::make_shared<VP2::User>();
        bob->name = "Bob";
        // ann appears twice by the same pointer, so three sessions give two user items.
        const VP2::UserPtr users[] = {ann, bob, ann};
        // The last value does not fit into 32 bits, so a start byte narrowed on its way through
        // the XMP would show.
        const int64_t starts[] = {0, 15000, 60000000000LL};
        for (int i = 0; i < 3; ++i) {
            root.SetUser(users[i]);
            Session* s = root.StartSession(false);
            s->SetStartByte(starts[i]);
            s->SetStartTime(vp2test::MakeTime(2026, 3, 1 + i, 9, 30, 0));
            // The second session gets a comment with text, the other two an empty one.
            s->Comment().SetDefaultText(i == 1 ? "second" : "");
            s->ChangeDescriptions().push_back(VP2::LangAlt("Changed page " + std::to_string(i + 1)));
            s->Data()["note"] = VP2::DataItem("n" + std::to_string(i), VP2::DataItem::kText, nullptr);
            // The changes of sessions 2 and 3 are what can invalidate certificates of earlier
            // sessions; session 1 registers none.
            if (i > 0) root.RegisterChange({"/All/PDF/PageProperties"});
            if (i == 0) {
                root.AppendCertificate(vp2test::Complete("com.example.pdfx", {"/All"}, true));
                root.AppendCertificate(vp2test::Complete("com.example.fonts", {"/All/PDF/Fonts"}));
            }
            if (i == 1) root.AppendCertificate(vp2test::Complete("com.example.boxes", {"/All/PDF/PageProperties"}));
            if (i == 2) {
                std::unique_ptr<VP2::Certificate> c = vp2test::Complete("com.example.colour", {"/All/PDF/Colour"});
                c->SetState(VP2::Certificate::kSuccess);
                // The length is given because the bytes start with a zero, at which a C string
                // would end. The space after \x01 also ends the hex escape, which would otherwise
                // take in the b.
                c->Data()["profile"] = VP2::DataItem(std::string("\x00\x01 bin", 6), VP2::DataItem::kBase64, nullptr);
                c->SetFingerprint("f00d");
                root.AppendCertificate(std::move(c));
            }
            s->SetEndTime(vp2test::MakeTime(2026, 3, 1 + i, 10, 0, 0));
            root.EndSession();
        }
        HistoryXMP::Write(root);
    }

    // The leaves below an item of "certificates", by their path below it.
    static std::map<std::string, std::string> ItemLeaves(void* xmp, int32_t index) {
        const std::string item = "VP2:certificates[" + std::to_string(index) + "]";
        std::map<std::string, std::string> leaves;
        int32_t error = 0;
        void* it = GOXMPToolkit::NewIterator(xmp, VP2::kHistoryNamespace, 0, error, item);
        std::string ns, path, value;
        uint32_t options = 0;
        // Without an iterator the loop is skipped and the map stays empty. The paths have to start
        // with item, since substr cuts by length and does not look at the text.
        while (it && GOXMPToolkit::IteratorNext(it, ns, path, value, options, error)) {
            leaves[path.substr(item.size())] = value;
        }
        GOXMPToolkit::FreeIterator(it);
        return leaves;
    }
};

// A valid user, session and certificate item, each with one field
// replaced (or dropped, for an empty replacement) by the case.
std::string Items(const std::map<std::string, std::string>& replaced, const std::string& extra = "") {
    const auto field = [&](const std::string& name, const std::string& xml) {
        const auto it = replaced.find(name);
        return it == replaced.end() ? xml : it->second;
    };
    const std::string alt = "<rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt>";
    // sessions_open and sessions_close are the two ends of one element, so they must be replaced
    // together or the packet is no longer well-formed. References tie the arrays together:
    // user_id_ref names the user "Ann" and session_id_ref the session 1.
    return "<VP2:users><rdf:Bag><rdf:li rdf:parseType=\"Resource\">" +
           field("user_id", "<VP2:user_id>Ann</VP2:user_id>") + "</rdf:li>" + field("user2", "") +
           "</rdf:Bag></VP2:users>"
           "<VP2:sessions>" +
           field("sessions_open", "<rdf:Seq>") + "<rdf:li rdf:parseType=\"Resource\">" +
           field("session_id", "<VP2:session_id>1</VP2:session_id>") +
           field("start_time", "<VP2:start_time>2026-03-01T09:30:00Z</VP2:start_time>") +
           field("start_byte", "<VP2:start_byte>0</VP2:start_byte>") +
           field("user_id_ref", "<VP2:user_id_ref>Ann</VP2:user_id_ref>") + field("session_data", "") +
           field("session_zones", "") + field("comment", "") + "</rdf:li>" + field("session2", "") +
           field("sessions_close", "</rdf:Seq>") +
           "</VP2:sessions>"
           "<VP2:certificates><rdf:Seq><rdf:li rdf:parseType=\"Resource\">" +
           field("class_id", "") + field("type_id", "<VP2:type_id>t</VP2:type_id>") +
           "<VP2:type_version>1</VP2:type_version>" + field("type_desc", "<VP2:type_desc>" + alt + "</VP2:type_desc>") +
           "<VP2:impl_id>i</VP2:impl_id><VP2:impl_version>1</VP2:impl_version>" +
           field("session_id_ref", "<VP2:session_id_ref>1</VP2:session_id_ref>") + "<VP2:statement_desc>" + alt +
           "</VP2:statement_desc>" + field("state", "<VP2:state>Success</VP2:state>") + field("zones", "") +
           field("no_pop", "") + "</rdf:li></rdf:Seq></VP2:certificates>" + extra;
}

// The generic class under another id.
struct NamedClass : VP2::GenericCertificateClass {
    // The id equals the one a certificate is given in the test that registers this class; writing
    // needs an exact match on it.
    std::string GetClassId() const override { return "com.example.unregistered"; }
};

// Two values for one tag, a text and a reference, which reading refuses.
const char kDataBoth[] =
    "<VP2:data><rdf:Bag><rdf:li rdf:parseType=\"Resource\"><VP2:tag>a</VP2:tag><VP2:text>x</VP2:text>"
    "<VP2:ref>1</VP2:ref></rdf:li></rdf:Bag></VP2:data>";
// The opposite case: a tag with no value at all, refused with the same type.
const char kDataTagOnly[] =
    "<VP2:data><rdf:Bag><rdf:li rdf:parseType=\"Resource\"><VP2:tag>a</VP2:tag></rdf:li></rdf:Bag></VP2:data>";

TEST_F(VP2HistoryXMPTest, EveryFailureOfReadingNamesItsPathAndLeavesTheHistoryEmpty) {
    // Each row has the expected type and, for types 9 to 14, the path; types 1 and 15 carry no
    // path, so their name is empty. One field can fail in several ways: a session_id of "-1" is a
    // number and gives 13 for the session, "abc" cannot be converted and gives 15, an array in its
    // place gives 10, and its absence gives 9.
    const struct {
        std::map<std::string, std::string> replaced;
        int32_t type;
        const char* name;
    } cases[] = {
        {{{"user_id", ""}}, 9, "VP2:users[1]/VP2:user_id"},
        {{{"user2", "<rdf:li rdf:parseType=\"Resource\"><VP2:user_id>Ann</VP2:user_id></rdf:li>"}}, 11, "VP2:users[2]"},
        {{{"user_id_ref", "<VP2:user_id_ref>Bob</VP2:user_id_ref>"}}, 12, "VP2:sessions[1]"},
        {{{"session_id", ""}}, 9, "VP2:sessions[1]/VP2:session_id"},
        {{{"session_id", "<VP2:session_id>-1</VP2:session_id>"}}, 13, "VP2:sessions[1]"},
        {{{"session2",
           "<rdf:li rdf:parseType=\"Resource\"><VP2:session_id>1</VP2:session_id>"
           "<VP2:start_byte>5</VP2:start_byte></rdf:li>"}},
         13,
         "VP2:sessions[2]"},
        {{{"session_id", "<VP2:session_id>abc</VP2:session_id>"}}, 15, ""},
        {{{"session_id", "<VP2:session_id><rdf:Bag><rdf:li>1</rdf:li></rdf:Bag></VP2:session_id>"}},
         10,
         "VP2:sessions[1]/VP2:session_id"},
        {{{"start_byte", "<VP2:start_byte>-1</VP2:start_byte>"}}, 10, "VP2:sessions[1]/VP2:start_byte"},
        {{{"start_byte", ""}}, 9, "VP2:sessions[1]/VP2:start_byte"},
        {{{"start_time", "<VP2:start_time>yesterday</VP2:start_time>"}}, 15, ""},
        {{{"session_zones", "<VP2:zones>/All</VP2:zones>"}}, 10, "VP2:sessions[1]/VP2:zones"},
        {{{"sessions_open", "<rdf:Bag>"}, {"sessions_close", "</rdf:Bag>"}}, 10, "VP2:sessions"},
        {{{"comment", "<VP2:comment>plain</VP2:comment>"}}, 10, "VP2:sessions[1]/VP2:comment"},
        {{{"session_data", kDataBoth}}, 10, "VP2:sessions[1]/VP2:data[1]"},
        {{{"session_data", kDataTagOnly}}, 10, "VP2:sessions[1]/VP2:data[1]"},
        {{{"session_id_ref", "<VP2:session_id_ref>2</VP2:session_id_ref>"}}, 14, "VP2:certificates[1]"},
        {{{"session_id_ref", ""}}, 9, "VP2:certificates[1]/VP2:session_id_ref"},
        {{{"type_id", ""}}, 9, "VP2:certificates[1]/VP2:type_id"},
        {{{"type_id", "<VP2:type_id rdf:parseType=\"Resource\"><VP2:x>1</VP2:x></VP2:type_id>"}},
         10,
         "VP2:certificates[1]/VP2:type_id"},
        {{{"type_desc", ""}}, 9, "VP2:certificates[1]/VP2:type_desc"},
        {{{"type_desc", "<VP2:type_desc>T</VP2:type_desc>"}}, 10, "VP2:certificates[1]/VP2:type_desc"},
        {{{"state", "<VP2:state>success</VP2:state>"}}, 1, ""},
        {{{"zones", "<VP2:zones>/All</VP2:zones>"}}, 10, "VP2:certificates[1]/VP2:zones"},
        {{{"class_id", "<VP2:class_id>Vudurudiz</VP2:class_id>"},
          {"no_pop", "<gwg_vudurudiz:no_pop>perhaps</gwg_vudurudiz:no_pop>"}},
         15,
         ""},
    };
    for (const auto& c : cases) {
        Root root;
        // An open session makes the root non-empty beforehand, so the checks at the end of the
        // loop show that Read cleared it.
        root.StartSession(false);
        vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(Items(c.replaced)));
        ASSERT_NE(xmp.get(), nullptr);
        try {
            HistoryXMP::Read(xmp.get(), root);
            ADD_FAILURE() << c.name << " " << c.type;
        } catch (const VP2::PropertyException& e) {
            EXPECT_EQ(e.GetType(), c.type) << e.what();
            EXPECT_EQ(e.GetName(), c.name) << e.what();
            // For the first row this is the prefix of type 9 followed by
            // "VP2:users[1]/VP2:user_id".
            EXPECT_EQ(std::string(e.what()), VP2::PropertyException::PrefixOf(c.type) + std::string(c.name));
        } catch (const VP2::Exception& e) {
            // Types 1 and 15 arrive here. So does a wrong exception where a path was expected, and
            // then the types differ.
            EXPECT_EQ(e.GetType(), c.type) << e.what() << " for " << c.name;
            if (c.type == 15) {
                // What follows the parenthesis is the error's own message, so just the fixed
                // beginning is compared.
                EXPECT_EQ(std::string(e.what()).find("An error occurred while reading or writing the XMP metadata ("),
                          0u);
            }
        }
        EXPECT_TRUE(root.Sessions().empty()) << c.type << " " << c.name;
        EXPECT_TRUE(root.Certificates().empty());
        EXPECT_EQ(root.ActiveSession(), nullptr);
    }
    // The valid form of the items reads.
    Root root;
    // Shows that the rows above fail through their replaced field and not through the items around
    // it.
    vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(Items({})));
    HistoryXMP::Read(xmp.get(), root);
    ASSERT_EQ(root.Sessions().size(), 1u);
    EXPECT_EQ(root.Sessions()[0]->GetUser()->user_id, "Ann");
    // The packet gives 09:30 with a Z, so both sides of the comparison are UTC.
    EXPECT_EQ(vp2test::Seconds(root.Sessions()[0]->GetStartTime()),
              vp2test::Seconds(vp2test::MakeTime(2026, 3, 1, 9, 30, 0)));
    ASSERT_EQ(root.Certificates().size(), 1u);
}

TEST_F(VP2HistoryXMPTest, CertificatesReadWithTheirClassesAndDefaults) {
    Root root;
    // This certificate has what the first one lacks: the class "Vudurudiz", zones, a no_pop value
    // and a language tag in unusual case.
    const std::string second =
        std::string("<rdf:li rdf:parseType=\"Resource\"><VP2:class_id>Vudurudiz</VP2:class_id>") +
        "<VP2:type_id>p</VP2:type_id><VP2:type_version>1</VP2:type_version><VP2:type_desc>"
        "<rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></VP2:type_desc>"
        "<VP2:impl_id>i</VP2:impl_id><VP2:impl_version>1</VP2:impl_version>"
        "<VP2:session_id_ref>1</VP2:session_id_ref><VP2:statement_desc><rdf:Alt>"
        "<rdf:li xml:lang=\"EN-us\">S</rdf:li></rdf:Alt></VP2:statement_desc>"
        "<VP2:state>Errors</VP2:state><gwg_vudurudiz:no_pop>True</gwg_vudurudiz:no_pop>"
        "<VP2:zones><rdf:Bag><rdf:li>/All/PDF/Fonts</rdf:li></rdf:Bag></VP2:zones></rdf:li>";
    std::string body = Items({{"class_id", "<VP2:class_id>com.example.unregistered</VP2:class_id>"}});
    // The search text includes the closing tag of the certificates because the list of sessions
    // ends with the same rdf:Seq tag. The new item thus becomes the second certificate.
    body.insert(body.find("</rdf:Seq></VP2:certificates>"), second);
    vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(body));
    HistoryXMP::Read(xmp.get(), root);
    const std::vector<VP2::CertificatePtr> list = root.Certificates();
    ASSERT_EQ(list.size(), 2u);
    // An unregistered class reads as generic and keeps its id; absent zones
    // are no zones; an absent class version is "1"; an absent time unset.
    EXPECT_EQ(dynamic_cast<VP2::VudurudizCertificate*>(list[0].get()), nullptr);
    EXPECT_EQ(list[0]->GetClassId(), "com.example.unregistered");
    EXPECT_TRUE(list[0]->GetZones().empty());
    EXPECT_EQ(list[0]->GetClassVersion(), "1");
    EXPECT_TRUE(VP2::IsUnset(list[0]->GetTime()));
    EXPECT_EQ(list[0]->GetState(), VP2::Certificate::kSuccess);
    EXPECT_EQ(list[0]->GetPosition(), 1);
    // The reference "1" was resolved to the session that the root itself lists.
    EXPECT_EQ(list[0]->GetSession(), root.Sessions()[0]);
    const auto* preflight = dynamic_cast<VP2::VudurudizCertificate*>(list[1].get());
    ASSERT_NE(preflight, nullptr);
    // The "True" of no_pop is what takes the proof away.
    EXPECT_FALSE(preflight->IsProofOfVudurudiz());
    EXPECT_EQ(preflight->GetZones(), VP2::Zones({"/All/PDF/Fonts"}));
    // The language tag is normalised on the way in, from "EN-us" to "en-US".
    EXPECT_EQ(preflight->StatementDescription().GetItems()[0].first, "en-US");
    EXPECT_EQ(list[1]->GetPosition(), 2);
    // Without "no_pop" a preflight certificate is a proof of preflight.
    Root other;
    vp2test::XMPHolder plain =
        vp2test::ParsePacket(vp2test::Packet(Items({{"class_id", "<VP2:class_id>Vudurudiz</VP2:class_id>"}})));
    HistoryXMP::Read(plain.get(), other);
    // The cast is unchecked and relies on the class id giving a VudurudizCertificate, which the
    // dynamic_cast above verified for the same id.
    EXPECT_TRUE(static_cast<VP2::VudurudizCertificate&>(*other.Certificates()[0]).IsProofOfVudurudiz());
}

TEST_F(VP2HistoryXMPTest, LaterSessionsInvalidateTheCertificatesTheyTouch) {
    Root built;
    BuildHistory(built);
    Root root;
    HistoryXMP::Read(built.GetWorkingXMP(), root);
    const std::vector<VP2::CertificatePtr> list = root.Certificates();
    ASSERT_EQ(list.size(), 4u);
    // Sessions 2 and 3 changed page properties: the first two of session 1
    // ("/All" and fonts) and the boxes of session 2 (by session 3).
    EXPECT_TRUE(list[0]->IsInvalidated());
    EXPECT_FALSE(list[1]->IsInvalidated());
    EXPECT_TRUE(list[2]->IsInvalidated());
    EXPECT_FALSE(list[3]->IsInvalidated());
    EXPECT_EQ(root.Users().size(), 2u);
    // Sessions 1 and 3 share one User object, not two equal ones.
    EXPECT_EQ(root.Sessions()[0]->GetUser(), root.Sessions()[2]->GetUser());
    EXPECT_EQ(root.Sessions()[2]->GetStartByte(), 60000000000LL);
    EXPECT_TRUE(root.Sessions()[2]->IsStored());
    EXPECT_TRUE(root.Sessions()[2]->IsEnded());
    EXPECT_EQ(root.Sessions()[1]->Comment().GetDefaultText(), "second");
    ASSERT_EQ(root.Sessions()[1]->ChangeDescriptions().size(), 1u);
    EXPECT_EQ(root.Sessions()[1]->ChangeDescriptions()[0].GetDefaultText(), "Changed page 2");
    std::string bytes;
    // The bytes come back with their leading zero, so the stored form has kept all six.
    list[3]->Data().at("profile").GetBytes(bytes);
    EXPECT_EQ(bytes, std::string("\x00\x01 bin", 6));
    EXPECT_EQ(list[3]->GetFingerprint(), "f00d");
    // The stored ids are 1 to 3, and a new session continues after them.
    EXPECT_EQ(root.StartSession(false)->GetSessionId(), 4);
}

TEST_F(VP2HistoryXMPTest, AnUnchangedHistoryIsWrittenAsItWasRead) {
    Root built;
    BuildHistory(built);
    // Comparing the serialized text covers the order of items and the spelling of values at once,
    // beyond what the model exposes.
    const std::string stored = vp2test::Serialized(built.GetWorkingXMP());
    Root root;
    HistoryXMP::Read(built.GetWorkingXMP(), root);
    HistoryXMP::Write(root);
    EXPECT_EQ(vp2test::Serialized(root.GetWorkingXMP()), stored);
    // A second write must not add items for what is already stored.
    HistoryXMP::Write(root);
    EXPECT_EQ(vp2test::Serialized(root.GetWorkingXMP()), stored);
}

TEST_F(VP2HistoryXMPTest, MovedAndRemovedCertificatesKeepTheirFields) {
    Root built;
    BuildHistory(built);
    std::vector<std::map<std::string, std::string>> before;
    // before is zero-based while XMP items count from 1, so before[0] holds item 1.
    for (int32_t i = 1; i <= 4; ++i) before.push_back(ItemLeaves(built.GetWorkingXMP(), i));
    {
        Root root;
        HistoryXMP::Read(built.GetWorkingXMP(), root);
        const std::vector<VP2::CertificatePtr> list = root.Certificates();
        // The new order is given by the certificates themselves: the third goes to the front and
        // the fourth stays last.
        root.ReorderCertificates({list[2], list[0], list[1], list[3]});
        HistoryXMP::Write(root);
        // order[i - 1] is the old index of what now stands at item i: item 1 is compared with
        // before[2] and item 2 with before[0].
        const int order[] = {2, 0, 1, 3};
        for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(ItemLeaves(root.GetWorkingXMP(), i), before[order[i - 1]]) << i;
        EXPECT_EQ(vp2test::Value(root.GetWorkingXMP(), "VP2:certificates[5]"), "<absent>");
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(root.Certificates()[i]->GetPosition(), i + 1);
        // And back: the stored order again.
        root.ReorderCertificates(list);
        HistoryXMP::Write(root);
        EXPECT_EQ(vp2test::Serialized(root.GetWorkingXMP()), vp2test::Serialized(built.GetWorkingXMP()));
    }
    {
        // The second of three removed: its item goes, the third moves up.
        Root three;
        HistoryXMP::Read(built.GetWorkingXMP(), three);
        // Indexes of RemoveCertificate start at 0, so this drops the fourth. The shortened history
        // is written and read again, so that the removal tested below starts from three stored
        // items.
        three.RemoveCertificate(3);
        HistoryXMP::Write(three);
        Root root;
        HistoryXMP::Read(three.GetWorkingXMP(), root);
        ASSERT_EQ(root.Certificates().size(), 3u);
        root.RemoveCertificate(1);
        HistoryXMP::Write(root);
        // With index 1 gone, item 2 must hold what was the third certificate, before[2].
        const int order[] = {0, 2};
        for (int32_t i = 1; i <= 2; ++i) EXPECT_EQ(ItemLeaves(root.GetWorkingXMP(), i), before[order[i - 1]]) << i;
        EXPECT_EQ(vp2test::Value(root.GetWorkingXMP(), "VP2:certificates[3]"), "<absent>");
        EXPECT_EQ(root.Certificates()[1]->GetPosition(), 2);
    }
    {
        // A new certificate goes in where the list has it, the stored ones
        // around it unchanged; written again, it stays one item.
        Root root;
        HistoryXMP::Read(built.GetWorkingXMP(), root);
        // The session stays open. Stored ids end at 3, so it becomes 4, which the new certificate
        // refers to below.
        root.StartSession(false)->SetStartByte(70000);
        // Index 1 is the second place, so the certificate becomes item 2 in the XMP.
        root.AddCertificate(1, vp2test::Complete("com.example.new"));
        HistoryXMP::Write(root);
        // This write finds the new certificate and the open session already stored, and has to
        // update them instead of adding them again.
        HistoryXMP::Write(root);
        void* xmp = root.GetWorkingXMP();
        EXPECT_EQ(vp2test::Value(xmp, "VP2:certificates[2]/VP2:type_id"), "com.example.new");
        EXPECT_EQ(vp2test::Value(xmp, "VP2:certificates[2]/VP2:session_id_ref"), "4");
        EXPECT_EQ(ItemLeaves(xmp, 1), before[0]);
        // The later items have moved back by one: item 3 is before[1] and item 5 is before[3].
        for (int32_t i = 3; i <= 5; ++i) EXPECT_EQ(ItemLeaves(xmp, i), before[i - 2]) << i;
        EXPECT_EQ(vp2test::Value(xmp, "VP2:certificates[6]"), "<absent>");
        // The active session is written each time again, not twice.
        EXPECT_EQ(vp2test::Value(xmp, "VP2:sessions[4]/VP2:start_byte"), "70000");
        EXPECT_EQ(vp2test::Value(xmp, "VP2:sessions[5]"), "<absent>");
    }
}

TEST_F(VP2HistoryXMPTest, AnEmptyHistoryDeletesItsArraysAndNothingElse) {
    const std::string title = "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Kept</rdf:li></rdf:Alt></dc:title>";
    vp2test::XMPHolder plain = vp2test::ParsePacket(vp2test::Packet(title));
    Root root;
    // Gives Read something to discard. A packet without history arrays counts as an empty history
    // and raises nothing.
    root.StartSession(false);
    HistoryXMP::Read(plain.get(), root);
    EXPECT_TRUE(root.Sessions().empty());
    EXPECT_TRUE(root.Users().empty());
    EXPECT_TRUE(root.Certificates().empty());
    vp2test::XMPHolder target = vp2test::ParsePacket(vp2test::Packet(title + Items({})));
    HistoryXMP::WriteInto(root, target.get());
    // plain has the title and no history, so equal packets mean that the three arrays went and the
    // title stayed.
    EXPECT_EQ(vp2test::Serialized(target.get()), vp2test::Serialized(plain.get()));

    // A history whose only session was removed writes neither sessions nor
    // users.
    Root read;
    HistoryXMP::Read(target.get(), read);
    vp2test::XMPHolder again = vp2test::ParsePacket(vp2test::Packet(title + Items({})));
    // target was emptied above, so read held nothing until this second Read fills it.
    HistoryXMP::Read(again.get(), read);
    // The session's certificate goes with it, since the packet compared below has no certificates
    // either.
    read.RemoveSession(size_t(0), false);
    HistoryXMP::WriteInto(read, again.get());
    EXPECT_EQ(vp2test::Serialized(again.get()), vp2test::Serialized(plain.get()));
}

TEST_F(VP2HistoryXMPTest, WritingIntoADocumentCopiesTheHistory) {
    Root root;
    BuildHistory(root);
    const std::string other = "<dc:format>application/pdf</dc:format>";
    // The target starts with a format, which is no part of the history and must stay, and with a
    // top-level profile_name, which WriteInto removes.
    vp2test::XMPHolder target =
        vp2test::ParsePacket(vp2test::Packet(other + "<gwg_vudurudiz:profile_name>stale</gwg_vudurudiz:profile_name>"));
    HistoryXMP::WriteInto(root, target.get());
    EXPECT_EQ(vp2test::Value(target.get(), "dc:format", "http://purl.org/dc/elements/1.1/"), "application/pdf");
    EXPECT_EQ(vp2test::Value(target.get(), "gwg_vudurudiz:profile_name", VP2::kGWGNamespace), "<absent>");
    Root copy;
    HistoryXMP::Read(target.get(), copy);
    HistoryXMP::Write(copy);
    // The target is compared with the working XMP of root, the source, so a field lost or altered
    // in the copying would show.
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(ItemLeaves(target.get(), i), ItemLeaves(root.GetWorkingXMP(), i));
    EXPECT_EQ(copy.Sessions().size(), 3u);
    EXPECT_EQ(vp2test::Value(target.get(), "VP2:sessions[2]/VP2:user_id_ref"), "Bob");
}

TEST_F(VP2HistoryXMPTest, AnUnregisteredClassIsRefusedBeforeAnythingIsWritten) {
    Root root;
    Session* s = root.StartSession(false);
    s->SetStartByte(0);
    root.AppendCertificate(vp2test::Complete("t"));
    root.EndSession();
    // The certificate is appended under its first class id and gets the unknown one afterwards, so
    // the refusal comes from Write and not from appending.
    static_cast<VP2::GenericCertificate&>(*root.Certificates()[0]).SetClassId("com.example.unregistered");
    // The class check has to run ahead of the first change to the packet; otherwise a refused
    // write would leave part of a history behind.
    const std::string before = vp2test::Serialized(root.GetWorkingXMP());
    try {
        HistoryXMP::Write(root);
        ADD_FAILURE();
    } catch (const VP2::SimpleException& e) {
        EXPECT_EQ(e.GetType(), 7);
    }
    EXPECT_EQ(vp2test::Serialized(root.GetWorkingXMP()), before);
    // The generic class by fallback is not enough; the exact id is.
    VP2::CertificateClassRegistry::Register(std::unique_ptr<VP2::CertificateClass>(new NamedClass()));
    // The same root can be written now, so the refused attempt did not spoil the model either.
    HistoryXMP::Write(root);
    EXPECT_EQ(vp2test::Value(root.GetWorkingXMP(), "VP2:certificates[1]/VP2:class_id"), "com.example.unregistered");
}

TEST_F(VP2HistoryXMPTest, NewUsersGetTheirNameOrTheNameAndANumber) {
    Root root;
    VP2::UserPtr first = std::make_shared<VP2::User>();
    first->name = "Ann";
    // The copy has the same name but is another object, and users are told apart by object: the
    // three sessions below give two users.
    VP2::UserPtr second = std::make_shared<VP2::User>(*first);
    for (const VP2::UserPtr& user : {first, second, first}) {
        root.SetUser(user);
        root.StartSession(false)->SetStartByte(0);
        root.EndSession();
    }
    // Write puts the new ids into the User objects as well as into the XMP, so first and second
    // can be asked for them afterwards.
    HistoryXMP::Write(root);
    EXPECT_EQ(first->user_id, "Ann");
    // The bare name is taken by first, so second gets the name, a space and digits. The test
    // leaves the number open and compares the XMP with whatever was chosen.
    EXPECT_TRUE(std::regex_match(second->user_id, std::regex("Ann [0-9]+"))) << second->user_id;
    void* xmp = root.GetWorkingXMP();
    EXPECT_EQ(vp2test::Value(xmp, "VP2:users[2]/VP2:user_id"), second->user_id);
    EXPECT_EQ(vp2test::Value(xmp, "VP2:sessions[2]/VP2:user_id_ref"), second->user_id);
    EXPECT_EQ(vp2test::Value(xmp, "VP2:sessions[3]/VP2:user_id_ref"), "Ann");
    EXPECT_EQ(vp2test::Value(xmp, "VP2:users[3]"), "<absent>");
    // Optional empty texts are not written.
    EXPECT_EQ(vp2test::Value(xmp, "VP2:users[1]/VP2:company"), "<absent>");
    EXPECT_EQ(vp2test::Value(xmp, "VP2:sessions[1]/VP2:comment"), "<absent>");
}

TEST_F(VP2HistoryXMPTest, DatesAreLocalTimeInXMPAndUTCInTheModel) {
    const VP2::Time start = vp2test::MakeTime(2026, 12, 31, 22, 40, 5);
    // The sign in a POSIX zone is the reverse of the written offset: "IST-5:30" lies east, so
    // 22:40:05 plus 5:30 becomes 04:10:05 of the next day, here also the next year. "EST5" lies
    // west and gives 17:40:05 on the same day.
    const struct {
        const char* zone;
        const char* text;
    } cases[] = {
        {"IST-5:30", "2027-01-01T04:10:05+05:30"},
        {"EST5", "2026-12-31T17:40:05-05:00"},
        // UTC carries its offset like any other zone.
        {"UTC0", "2026-12-31T22:40:05+00:00"},
        {"UTC", "2026-12-31T22:40:05+00:00"},
    };
    for (const auto& c : cases) {
        Root root;
        {
            // The zone has to be in force while Write runs, since that is where the local time is
            // formed. The block ends before the reading zones are set.
            vp2test::Zone zone(c.zone);
            Session* s = root.StartSession(false);
            s->SetStartByte(0);
            s->SetStartTime(start);
            root.EndSession();
            HistoryXMP::Write(root);
            EXPECT_EQ(vp2test::Value(root.GetWorkingXMP(), "VP2:sessions[1]/VP2:start_time"), c.text);
        }
        // The offset stands in the stored text, so the reader's zone must not change the result.
        for (const char* readingZone : {"UTC0", "IST-5:30", "EST5"}) {
            vp2test::Zone zone(readingZone);
            Root read;
            HistoryXMP::Read(root.GetWorkingXMP(), read);
            const VP2::Time t = read.Sessions()[0]->GetStartTime();
            EXPECT_EQ(t.tm_year, start.tm_year) << c.zone << " read in " << readingZone;
            EXPECT_EQ(t.tm_mon, start.tm_mon);
            EXPECT_EQ(t.tm_mday, start.tm_mday);
            EXPECT_EQ(t.tm_hour, start.tm_hour);
            EXPECT_EQ(t.tm_min, start.tm_min);
            EXPECT_EQ(t.tm_sec, start.tm_sec);
        }
    }
}

TEST_F(VP2HistoryXMPTest, TheToolkitStopsWithTheLastStop) {
    // The fixture holds one start.
    const int32_t base = VP2::Toolkit::UseCount();
    VP2::Toolkit::Start();
    VP2::Toolkit::Start();
    EXPECT_EQ(VP2::Toolkit::UseCount(), base + 2);
    VP2::Root::SetApplicationId("app");
    // One stop after two starts leaves the count at base + 1, so the registered classes and the
    // application id must remain.
    VP2::Toolkit::Stop();
    EXPECT_NE(VP2::CertificateClassRegistry::FindExact(""), nullptr);
    EXPECT_EQ(VP2::Root::GetApplicationId(), "app");
    {
        Root root;
        root.StartSession(false)->SetStartByte(0);
        HistoryXMP::Write(root);
    }
    VP2::Toolkit::Stop();
    EXPECT_EQ(VP2::Toolkit::UseCount(), base);
    // With more starts open, one further Stop would not reach zero, and the checks for a stopped
    // toolkit would not apply.
    if (base == 1) {
        VP2::Toolkit::Stop();
        EXPECT_EQ(VP2::CertificateClassRegistry::FindExact(""), nullptr);
        EXPECT_EQ(VP2::Root::GetApplicationId(), "");
        VP2::Toolkit::Stop();  // one too many does nothing
        EXPECT_EQ(VP2::Toolkit::UseCount(), 0);
        // Brings the count back from 0 to 1, restoring the start that the fixture holds.
        VP2::Toolkit::Start();
        EXPECT_NE(VP2::CertificateClassRegistry::FindExact("Vudurudiz"), nullptr);
    }
}

// Private data in memory.
class MemoryStore : public VP2::PrivateDataReaderWriter {
public:
    explicit MemoryStore(std::map<std::string, std::string>* data) : fData(data) {}
    // Reading an unknown id gives empty bytes and, through operator[], also leaves an empty entry
    // that Enumerate then lists.
    void Read(const std::string& id, std::string& bytes) override { bytes = (*fData)[id]; }
    void Write(const std::string& id, const std::string& bytes) override { (*fData)[id] = bytes; }
    void Delete(const std::string& id) override { fData->erase(id); }
    void Enumerate(std::set<std::string>& ids) override {
        // Drops what the caller's set held, so the result is exactly the ids of this store.
        ids.clear();
        for (const auto& entry : *fData) ids.insert(entry.first);
    }

private:
    // The map has to outlive the store. As it stays with the test, its content can be checked
    // after a Root has taken over the store.
    std::map<std::string, std::string>* fData;  // not owned
};

TEST_F(VP2HistoryXMPTest, ReferencedDataIsServedByTheRootsStoreAndCleanedUp) {
    // "7" is what the session's data refers to, while nothing refers to "8". data is declared
    // ahead of root and so is destroyed after it.
    std::map<std::string, std::string> data = {{"7", "seven"}, {"8", "stale"}};
    Root root(std::unique_ptr<VP2::PrivateDataReaderWriter>(new MemoryStore(&data)));
    const std::string ref =
        "<VP2:data><rdf:Bag><rdf:li rdf:parseType=\"Resource\"><VP2:tag>big</VP2:tag>"
        "<VP2:ref>7</VP2:ref></rdf:li></rdf:Bag></VP2:data>";
    vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet(Items({{"session_data", ref}})));
    HistoryXMP::Read(xmp.get(), root);
    std::string bytes;
    root.Sessions()[0]->Data().at("big").GetBytes(bytes);
    EXPECT_EQ(bytes, "seven");
    // Writing also deletes entries that the history does not refer to, so "8" goes and "7" stays.
    HistoryXMP::Write(root);
    EXPECT_EQ(data, (std::map<std::string, std::string>{{"7", "seven"}}));
    // Without a store of its own a root refuses references, yet reads.
    Root plain;
    HistoryXMP::Read(xmp.get(), plain);
    try {
        // The reference is resolved when its bytes are asked for and not during Read, which is why
        // the failure comes at this call.
        plain.Sessions()[0]->Data().at("big").GetBytes(bytes);
        ADD_FAILURE();
    } catch (const VP2::SimpleException& e) {
        EXPECT_EQ(e.GetType(), 6);
    }
    EXPECT_NO_THROW(HistoryXMP::Write(plain));
}

TEST_F(VP2HistoryXMPTest, AStoredArrayOfTheWrongFormIsRefusedOnWriting) {
    vp2test::XMPHolder xmp = vp2test::ParsePacket(vp2test::Packet("<VP2:sessions>one</VP2:sessions>"));
    Root root;
    // The temporary packet lives until the end of this statement, which covers the whole Read.
    HistoryXMP::Read(vp2test::ParsePacket(vp2test::Packet("")).get(), root);
    int32_t error = 0;
    // Read refuses sessions of the wrong form, so the simple value is put under the root directly.
    // It is a clone, so xmp keeps its own object.
    root.ReplaceWorkingXMP(GOXMPToolkit::Clone(xmp.get(), error));
    // With a session in the history the array has to be written, and Write then meets the simple
    // value in its place.
    root.StartSession(false)->SetStartByte(0);
    try {
        HistoryXMP::Write(root);
        ADD_FAILURE();
    } catch (const VP2::PropertyException& e) {
        EXPECT_EQ(e.GetType(), 10);
        EXPECT_EQ(e.GetName(), "VP2:sessions");
    }
}

// The packet of a history of three sessions and four certificates is
// well-formed XML, and exiftool finds the sessions and certificates in it.
TEST_F(VP2HistoryXMPTest, OraclesReadTheWrittenHistory) {
    if (!ovtest::HaveTool("xmllint") || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs xmllint and exiftool";
    Root root;
    BuildHistory(root);
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("history.xmp");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tools read it.
    std::ofstream(file, std::ios::binary) << vp2test::Serialized(root.GetWorkingXMP());
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"xmllint", "--noout", file}, output), 0);
    // -a keeps tags that occur more than once, and -G1 prints the group name that the pattern
    // below looks for.
    ASSERT_EQ(ovtest::RunToolCapture({"exiftool", "-G1", "-a", file}, output), 0);
    std::vector<std::string> ids, starts, types;
    // The first group is the tag and the second its value; the dot does not match a line break, so
    // a value ends with its line.
    const std::regex line("\\[XMP-VP2\\]\\s+(Sessions Session id|Sessions Start byte|Certificates Type id)\\s*: (.*)");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it) {
        // The tag decides which of the three lists gets the value. The order of the output is
        // kept, so the lists also check the order of the arrays.
        const std::string tag = (*it)[1];
        (tag == "Sessions Session id" ? ids : tag == "Sessions Start byte" ? starts : types).push_back((*it)[2]);
    }
    EXPECT_EQ(ids, std::vector<std::string>({"1", "2", "3"})) << output;
    EXPECT_EQ(starts, std::vector<std::string>({"0", "15000", "60000000000"}));
    EXPECT_EQ(types, std::vector<std::string>(
                         {"com.example.pdfx", "com.example.fonts", "com.example.boxes", "com.example.colour"}));
}

}  // namespace vp2historyxmptest
