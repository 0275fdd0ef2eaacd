// Groups and typed items of the SQL back end on both servers.
#include <gtest/gtest.h>

#include "GroupMySQL.h"
#include "SqlStoreFixture.h"
#include "Uni16Conversions.h"

using namespace SettingsConfigurator;
using namespace sqlstoretest;

namespace {

// Works on the items table without a configurator; the base fixture supplies the connection and
// Column. Calls of FlushAndClear write out what the cache holds and empty it, so that a query sees
// the rows and the next read comes from the server.
class GroupMySQLTest : public SqlStoreTest {
protected:
    RefPtr<GroupMySQL> Root() {
        // Groups and items share this table, and a row whose type is null is a group. The 5 has to
        // be the setting id given to MakeRootGroup below. The id is looked up by name, so a test
        // should call Root once.
        connection->SendRawSQL("INSERT INTO items (name, parentid, settingid) VALUES ('RootGroup', 0, 5)");
        const std::string id = Column(std::string("SELECT ") +
                                      (GetParam() == Server::kPostgreSQL ? "id::text" : "id") +
                                      " FROM items WHERE name = 'RootGroup'")
                                   .at(0);
        return MakeRootGroup(connection, std::atoi(id.c_str()), 5);
    }
};

TEST_P(GroupMySQLTest, GroupsByNameIgnoringCase) {
    // An id without a row gives null, not an empty group.
    EXPECT_FALSE(MakeRootGroup(connection, 999, 5));
    RefPtr<GroupMySQL> root = Root();
    ASSERT_TRUE(root);
    EXPECT_EQ(uni16string(u"RootGroup"), root->GetName());
    EXPECT_TRUE(root->GetGroupNames().empty());
    RefPtr<Group> inks = root->CreateGroup("Inks");
    ASSERT_TRUE(inks);
    // The spelling of the first creation stays; another one finds the same object.
    EXPECT_EQ(inks.Get(), root->CreateGroup("INKS").Get());
    EXPECT_EQ(inks.Get(), root->GetGroup(std::string("inks")).Get());
    root->CreateGroup("O'Brien");
    EXPECT_EQ((std::vector<uni16string>{u"Inks", u"O'Brien"}), root->GetGroupNames());
    // A group's row is not reported as an item, although both are in one table.
    EXPECT_EQ(kItemUnknown, root->GetItemType("Inks"));
    std::vector<uni16string> walked;
    for (GroupIterator it = root->GroupsBegin(); it != root->GroupsEnd(); ++it) walked.push_back((*it)->GetName());
    EXPECT_EQ(root->GetGroupNames(), walked);
    // Deleting a group that does not exist also returns true, so the result does not tell whether
    // there was one.
    EXPECT_TRUE(root->DeleteGroup("nothing"));
    EXPECT_TRUE(root->DeleteGroup("o'brien"));
    EXPECT_EQ((std::vector<uni16string>{u"Inks"}), root->GetGroupNames());
    EXPECT_FALSE(root->GetGroup(std::string("O'Brien")));
    GetItemsCache(connection.Get()).FlushAndClear();
    EXPECT_EQ((std::vector<std::string>{"Inks"}),
              Column("SELECT name FROM items WHERE type IS NULL AND name <> 'RootGroup'"));
    // A new object for a row reports the name as the caller wrote it.
    RefPtr<GroupMySQL> again = MakeRootGroup(connection, root->GetId(), 5);
    EXPECT_EQ(uni16string(u"INKS"), again->GetGroup(std::string("INKS"))->GetName());
}

TEST_P(GroupMySQLTest, TypedItems) {
    RefPtr<GroupMySQL> root = Root();
    root->SetText("t", "it's");
    root->SetFloat("f", 0.1);
    root->SetBool("b", false);
    root->SetUInt32("u", 4000000000u);
    root->SetUnicode("w", u"\u00e9\u65e5");
    root->SetBinary("bin", "raw");
    // An item is identified by name and type together, so the second call adds an item instead of
    // replacing the text. Asked by name alone, GetItemType answers with the text.
    root->SetText("same", "text");
    root->SetUInt32("same", 7);
    EXPECT_EQ("it's", root->GetText("t"));
    EXPECT_DOUBLE_EQ(0.1, root->GetFloat("f"));
    EXPECT_FALSE(root->GetBool("b"));
    EXPECT_EQ(4000000000u, root->GetUInt32("u"));
    EXPECT_EQ(uni16string(u"\u00e9\u65e5"), root->GetUnicode("w"));
    EXPECT_EQ("raw", root->GetBinary("bin"));
    EXPECT_EQ(kItemText, root->GetItemType("same"));
    EXPECT_EQ(7u, root->GetUInt32("same"));
    EXPECT_EQ("", root->GetText("w"));  // another type
    EXPECT_EQ(kItemUnicode, root->GetItemType("w"));
    GetItemsCache(connection.Get()).FlushAndClear();
    // Floats are stored as text with six decimals, so digits beyond the sixth are lost once the
    // cache is cleared.
    EXPECT_EQ((std::vector<std::string>{"0.100000"}), Column("SELECT value FROM items WHERE name = 'f'"));
    EXPECT_EQ((std::vector<std::string>{"false"}), Column("SELECT value FROM items WHERE name = 'b'"));
    connection->SendRawSQL("UPDATE items SET value = 'TRUE' WHERE name = 'b'");
    connection->SendRawSQL("UPDATE items SET value = '12abc' WHERE name = 'u'");
    // Without this the reads below would still get the cached values instead of the edited rows.
    GetItemsCache(connection.Get()).FlushAndClear();
    // The capitals matter: "TRUE" is not read as true. For the number, reading stops at the first
    // character that is not a digit, so "12abc" gives 12.
    EXPECT_FALSE(root->GetBool("b"));
    EXPECT_EQ(12u, root->GetUInt32("u"));
    // A Unicode text beyond 1,023 bytes is cut at a character boundary.
    root->SetUnicode("long", uni16string(600, u'\u00e9'));
    // Each character takes two bytes in UTF-8: 511 need 1,022, and one more would need 1,024.
    EXPECT_EQ(511u, root->GetUnicode("long").size());
    // Eight different names, with "same" counted once for each of its two types.
    EXPECT_EQ(9u, root->GetItemNames().size());
}

TEST_P(GroupMySQLTest, DeleteItemAndRename) {
    RefPtr<GroupMySQL> root = Root();
    RefPtr<Group> child = root->CreateGroup("Child");
    child->SetText("it's", "x");
    GetItemsCache(connection.Get()).FlushAndClear();
    // This read matters: it puts the item into the cache, which the deletion below does not touch.
    EXPECT_EQ("x", child->GetText("it's"));  // loaded
    EXPECT_TRUE(child->DeleteItem("it's"));
    EXPECT_EQ("x", child->GetText("it's"));  // until the cache loads again
    GetItemsCache(connection.Get()).FlushAndClear();
    EXPECT_EQ("", child->GetText("it's"));
    EXPECT_EQ((std::vector<uni16string>{u"Child"}), root->GetGroupNames());
    // Written at once: the last query finds the new name without a flush.
    child->Rename(u"Kid's");
    EXPECT_EQ(uni16string(u"Kid's"), child->GetName());
    EXPECT_EQ((std::vector<uni16string>{u"Kid's"}), root->GetGroupNames());
    EXPECT_EQ((std::vector<std::string>{"Kid's"}), Column("SELECT name FROM items WHERE name LIKE 'Kid%'"));
}

// Characters beyond the BMP in a Unicode item and a group name reach the
// server as one four-byte character each and read back the same; a
// surrogate without its partner is stored as U+FFFD.
TEST_P(GroupMySQLTest, CharactersBeyondTheBmpRoundTripAsFourBytes) {
    const uni16string smile = u"\U0001F600", rare = u"\U00020BB7";
    const uni16string text = u"a" + smile + u"\u00e9" + rare + u"z";
    uni16string many;
    // Each smile is two UTF-16 units and four bytes in UTF-8, so the text has 600 units and needs
    // 1,200 bytes, more than fit.
    for (int i = 0; i < 300; ++i) many += smile;
    RefPtr<GroupMySQL> root = Root();
    root->SetUnicode("w", text);
    // A low surrogate with no high one before it. The escape ends at the y, which is not a hex
    // digit.
    root->SetUnicode("lone", u"x\xDE00y");
    root->SetUnicode("long", many);
    root->CreateGroup("G")->Rename(u"G" + smile);
    GetItemsCache(connection.Get()).FlushAndClear();

    const bool pg = GetParam() == Server::kPostgreSQL;
    // Gives the server's own character count and the bytes in hex. Reading the text back would not
    // be enough, since a pair stored as two separate characters could also come back unchanged.
    auto stored = [&](const std::string& column, const std::string& where) {
        const std::string length = pg ? "char_length(" + column + ")::text" : "CHAR_LENGTH(" + column + ")";
        const std::string hex =
            pg ? "encode(convert_to(" + column + ", 'UTF8'), 'hex')" : "LOWER(HEX(" + column + "))";
        const std::string both = pg ? length + " || ' ' || " + hex : "CONCAT(" + length + ", ' ', " + hex + ")";
        return Column("SELECT " + both + " FROM items WHERE " + where);
    };
    // Five characters in twelve bytes: 61, f09f9880, c3a9, f0a0aeb7 and 7a.
    EXPECT_EQ((std::vector<std::string>{"5 61f09f9880c3a9f0a0aeb77a"}), stored("value", "name = 'w'"));
    EXPECT_EQ((std::vector<std::string>{"3 78efbfbd79"}), stored("value", "name = 'lone'"));
    EXPECT_EQ((std::vector<std::string>{"2 47f09f9880"}), stored("name", "type IS NULL AND name LIKE 'G%'"));
    // Cut before the first character that does not fit 1,023 bytes.
    EXPECT_EQ((std::vector<std::string>{"255"}),
              Column(std::string("SELECT ") + (pg ? "char_length(value)::text" : "CHAR_LENGTH(value)") +
                     " FROM items WHERE name = 'long'"));

    EXPECT_EQ(text, root->GetUnicode("w"));
    EXPECT_EQ(uni16string(u"x\xFFFDy"), root->GetUnicode("lone"));
    // 255 characters take 1,020 bytes and a 256th would need 1,024. In UTF-16 they are 510 units,
    // hence the factor of 2, and no pair is split.
    EXPECT_EQ(many.substr(0, 2 * 255), root->GetUnicode("long"));
    RefPtr<GroupMySQL> again = MakeRootGroup(connection, root->GetId(), 5);
    EXPECT_EQ((std::vector<uni16string>{u"G" + smile}), again->GetGroupNames());
    EXPECT_EQ(text, again->GetUnicode("w"));
}

INSTANTIATE_TEST_SUITE_P(Servers, GroupMySQLTest, ::testing::Values(Server::kMariaDB, Server::kPostgreSQL), ServerName);

}  // namespace
