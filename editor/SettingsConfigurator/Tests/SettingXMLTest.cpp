// Setting files and their groups: the written form, the typed items and
// their text forms, names matched without regard to case, renaming and
// inherited groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "XmlObject.h"

using namespace SettingsConfigurator;
using namespace settingstest;

namespace {

// The settings live in a child collection: Synchronize releases the top
// collection's own loaded settings, which callers then hold alone.
struct SettingStore {
    SettingStore()
        : configurator(store.Open()),
          root(configurator->GetRootCollection()),
          top(root->CreateCollection(u"C")) {}
    // Reads from the disk, so it shows the state of the last save and not changes that are still
    // in memory.
    std::string File(const std::string& name) const { return ReadText(store.SettingFile("C", name)); }
    Store store;
    std::unique_ptr<ConfiguratorXML> configurator;
    RefPtr<Collection> root;
    RefPtr<Collection> top;
};

}  // namespace

TEST(SettingXMLTest, LayoutExampleIsWrittenByteForByte) {
    SettingStore f;
    f.root->CreateCollection(u"Common");
    RefPtr<Setting> layout = f.top->CreateSetting("Layout");
    // The first setting of a name is otherwise the default one, and the file would then say true.
    layout->SetDefault(false);
    layout->AddImport(u"Common");
    RefPtr<Group> root = layout->GetRootGroup();
    root->SetUInt32("Width", 120);
    // Items are written before groups, each one level deeper than its parent, and Bool values as
    // the word true.
    root->CreateGroup("Corners")->SetBool("Visible", true);
    EXPECT_TRUE(f.configurator->Synchronize());
    EXPECT_EQ(f.File("Layout"),
              "<?xml version = \"1.0\" ?>\n"
              "<SettingType Value=\"Layout\">\n"
              "\t<Inherit Value=\"true\"/>\n"
              "\t<IsDefault Value=\"false\"/>\n"
              "\t<ImportCollections>\n"
              "\t\t<Import Value=\"Common\"/>\n"
              "\t</ImportCollections>\n"
              "\t<RootGroup>\n"
              "\t\t<Item>\n"
              "\t\t\t<Name>Width</Name>\n"
              "\t\t\t<Value Type=\"UInt32\">120</Value>\n"
              "\t\t</Item>\n"
              "\t\t<Group Name=\"Corners\">\n"
              "\t\t\t<Item>\n"
              "\t\t\t\t<Name>Visible</Name>\n"
              "\t\t\t\t<Value Type=\"Bool\">true</Value>\n"
              "\t\t\t</Item>\n"
              "\t\t</Group>\n"
              "\t</RootGroup>\n"
              "</SettingType>\n");
}

TEST(SettingXMLTest, NewFileNamesItsRootGroupUntilTheFirstSave) {
    SettingStore f;
    // Another setting of the name is the default: the new one is not saved
    // as one.
    f.root->CreateSetting("Fresh");
    RefPtr<Setting> fresh = f.top->CreateSetting("Fresh");
    // Nothing has been synchronized yet: creating the setting already writes its file, and that
    // first form alone names the root group.
    EXPECT_EQ(f.File("Fresh"),
              "<?xml version = \"1.0\" ?>\n"
              "<SettingType Value=\"Fresh\">\n"
              "\t<Inherit Value=\"true\"/>\n"
              "\t<IsDefault Value=\"false\"/>\n"
              "\t<ImportCollections/>\n"
              "\t<RootGroup Name=\"RootGroup\"/>\n"
              "</SettingType>\n");
    // A change is needed so that Synchronize has something to write; the saved form then has a
    // plain RootGroup element.
    fresh->SetInherit(false);
    f.configurator->Synchronize();
    EXPECT_NE(f.File("Fresh").find("\t<Inherit Value=\"false\"/>\n\t<IsDefault Value=\"false\"/>\n\t<ImportCollections/>\n\t<RootGroup/>\n"),
              std::string::npos);
}

TEST(SettingXMLTest, TypedItemsAndTheirTextForms) {
    SettingStore f;
    RefPtr<Setting> s = f.top->CreateSetting("S");
    RefPtr<Group> g = s->GetRootGroup();
    struct FloatCase {
        double value;
        const char* text;
        double read;
    };
    // Written in the shortest form that reads back as the same double.
    const FloatCase floats[] = {{1.5, "1.5", 1.5},       {2.0, "2", 2},           {0.004, "0.004", 0.004},
                                {2.999, "2.999", 2.999}, {-0.25, "-0.25", -0.25}, {0.297, "0.297", 0.297},
                                {1.0 / 3, "0.3333333333333333", 1.0 / 3},         {1e-7, "1e-07", 1e-7}};
    // Each value goes into the same item F, so the file holds one number at a time and the search
    // cannot hit an earlier case.
    for (const FloatCase& c : floats) {
        g->SetFloat("F", c.value);
        // An exact comparison is meant: the text form has to give back the same double, not one
        // close to it.
        EXPECT_EQ(g->GetFloat("F"), c.read) << c.text;
        f.configurator->Synchronize();
        EXPECT_NE(f.File("S").find(std::string(">") + c.text + "</Value>"), std::string::npos) << c.text;
    }
    // The largest 32-bit value, which would come out negative if it passed through a signed number
    // on its way to text.
    g->SetUInt32("N", 4294967295u);
    EXPECT_EQ(g->GetUInt32("N"), 4294967295u);
    // The length of 5 is given because the literal alone would end at its zero byte. The item
    // itself ends there too, so only "ab" is read back.
    g->SetBinary("Bin", std::string("ab\0cd", 5));
    EXPECT_EQ(g->GetBinary("Bin"), "ab");
    // Control bytes are stored as they are (no XML 1.0 reader but ours
    // takes them) and read back by this store.
    g->SetBinary("Raw", "\x01\x02<&>");
    f.configurator->Synchronize();
    // Drops what is in memory, so the value compared next has come from the file.
    f.configurator->Reload();
    EXPECT_EQ(f.top->GetSetting("S")->GetRootGroup()->GetBinary("Raw"), "\x01\x02<&>");
    g->DeleteItem("Raw");
    // The item was set as "Bin": item names are found without regard to case.
    EXPECT_EQ(g->GetItemType("bin"), kItemBinary);
    EXPECT_EQ(g->GetItemType("none"), kItemUnknown);

    // Another type replaces the item's type.
    g->SetText("Mode", "fast");
    g->SetBool("Mode", true);
    // The item is a Bool now, and a getter of another type gives its empty value instead of
    // converting.
    EXPECT_EQ(g->GetText("Mode"), "");
    EXPECT_TRUE(g->GetBool("Mode"));
    EXPECT_EQ(g->GetItemType("MODE"), kItemBool);

    // Unicode: cut before the first character that does not fit 1,023 bytes.
    g->SetUnicode("U", uni16string(400, u'\u00E9'));
    // Each character takes two bytes in UTF-8, 800 in all, so nothing is cut.
    EXPECT_EQ(g->GetUnicode("U"), uni16string(400, u'\u00E9'));
    g->SetUnicode("Long", uni16string(400, u'\u20AC'));
    // Each character takes three bytes: 341 of them fill 1,023 exactly, and one more would need
    // 1,026.
    EXPECT_EQ(g->GetUnicode("Long"), uni16string(341, u'\u20AC'));
    f.configurator->Synchronize();
    EXPECT_NE(f.File("S").find(">4294967295<"), std::string::npos);
    // Names come in the order the items were first made. Mode is listed once although its type
    // changed, and the deleted Raw is gone.
    EXPECT_EQ(g->GetItemNames(), (std::vector<uni16string>{u"F", u"N", u"Bin", u"Mode", u"U", u"Long"}));
}

TEST(SettingXMLTest, TextSetterComparesWithoutRegardToCase) {
    SettingStore f;
    RefPtr<Setting> s = f.top->CreateSetting("S");
    // Saving clears the changed flag, so each check of IsChanged below tells only about the setter
    // just before it.
    f.configurator->Synchronize();
    RefPtr<Group> g = s->GetRootGroup();
    auto* setting = static_cast<SettingXML*>(s.Get());
    // An empty text for an item that does not exist counts as already set: the call succeeds but
    // makes no item and marks no change.
    EXPECT_TRUE(g->SetText("Empty", ""));
    EXPECT_FALSE(setting->IsChanged());
    EXPECT_TRUE(g->GetItemNames().empty());
    g->SetText("Width", "Wide");
    f.configurator->Synchronize();
    EXPECT_FALSE(setting->IsChanged());
    // The new text differs from the stored one in case only, so it is taken as equal: the call
    // returns true, and the old spelling "Wide" stays.
    EXPECT_TRUE(g->SetText("WIDTH", "WIDE"));
    EXPECT_FALSE(setting->IsChanged());
    EXPECT_EQ(g->GetText("width"), "Wide");
    g->SetUnicode("U", u"\u00E9t\u00E9");
    f.configurator->Synchronize();
    // The comparison ignores case for accented letters too, not just for ASCII.
    g->SetUnicode("u", u"\u00C9T\u00C9");
    EXPECT_FALSE(setting->IsChanged());
}

TEST(SettingXMLTest, StoredFilesWithOddItemsReadAsThePartSays) {
    SettingStore f;
    f.top->CreateSetting("First");
    const std::string path = f.store.SettingFile("C", "Odd");
    // Written past the configurator, so the setting is seen only after the Reload below. The file
    // has items without a value, names that repeat, and a lone lead byte where UTF-8 is expected.
    WriteText(path,
              "<?xml version = \"1.0\" ?>\n<Anything Value=\"Odd\"><IsDefault Value=\"TRUE\"/><RootGroup>"
              "<Item><Name>Dup</Name><Value Type=\"Strange\">1</Value></Item>"
              "<Item><Name>dup</Name><Value Type=\"UInt32\">12x</Value></Item>"
              "<Item><Name>Blank</Name><Value Type=\"Text\">  \t\n </Value></Item>"
              "<Item><Name>NoValue</Name></Item>"
              "<Item><Name>Bad</Name><Value Type=\"Unicode\">\xC3</Value></Item>"
              "<Item><Name>NaN</Name><Value Type=\"Float\">abc</Value></Item>"
              "<Item><Name>Rounded</Name><Value Type=\"Float\">0.30</Value></Item>"
              "<Group Name=\"Corners\"/><Group Name=\"CORNERS\"><Item><Name>X</Name><Value Type=\"Bool\">true</Value></Item></Group>"
              "</RootGroup></Anything>\n");
    f.configurator->Reload();
    RefPtr<Setting> s = f.top->GetSetting("Odd");
    ASSERT_TRUE(s);
    // The file has no Inherit element, and a missing flag reads as false.
    EXPECT_FALSE(s->DoesInherit());
    // Only the exact lower-case word true sets a flag; "TRUE" does not.
    EXPECT_FALSE(s->IsDefault());
    RefPtr<Group> g = s->GetRootGroup();
    // The first item has a type that is not known, so the type given here is that of the second
    // one, although the getter below still goes by the first.
    EXPECT_EQ(g->GetItemType("DUP"), kItemUInt32);
    // The first item of the name counts for the getter.
    EXPECT_EQ(g->GetUInt32("dup"), 0u);
    // A text of white space only reads as empty.
    EXPECT_EQ(g->GetText("Blank"), "");
    // A byte sequence that is not complete UTF-8 gives an empty text, not a part of one.
    EXPECT_EQ(g->GetUnicode("Bad"), uni16string());
    EXPECT_EQ(g->GetFloat("NaN"), 0.0);
    // Files written with two decimals still load.
    EXPECT_EQ(g->GetFloat("Rounded"), 0.3);
    EXPECT_EQ(g->GetText("NoValue"), "");
    // The item has a name but no Value element; setting a text supplies it.
    EXPECT_TRUE(g->SetText("NoValue", "now"));
    EXPECT_EQ(g->GetText("NoValue"), "now");
    // A later group of the same key replaces an earlier one; lookups ignore
    // case, FindSettingGroup does not.
    RefPtr<Group> corners = g->GetGroup("corners");
    ASSERT_TRUE(corners);
    EXPECT_TRUE(corners->GetBool("x"));
    // The replaced group is no longer listed, so one name remains, in the spelling of the later
    // group.
    EXPECT_EQ(g->GetGroupNames(), (std::vector<uni16string>{u"CORNERS"}));
    EXPECT_EQ(g->FindSettingGroup("CORNERS", s)->GetItemNames(), (std::vector<uni16string>{u"X"}));
    // The earlier element is still in the tree, and the exact spelling finds it; it has no items,
    // which tells it from its replacement.
    EXPECT_TRUE(g->FindSettingGroup("Corners", s)->GetItemNames().empty());
    EXPECT_FALSE(g->FindSettingGroup("corners", s));
    // The number text reads as its arithmetic: "12x" is 12 * 10 + ('x' - 48).
    EXPECT_TRUE(g->DeleteItem("Dup"));
    // DeleteItem took away only the first item of the name, so the second is read now. The code of
    // 'x' is 120, which gives 120 + 72 = 192.
    EXPECT_EQ(g->GetUInt32("dup"), 12u * 10u + ('x' - 48));
}

TEST(SettingXMLTest, GroupsAreCreatedRenamedAndDeleted) {
    SettingStore f;
    RefPtr<Setting> s = f.top->CreateSetting("S");
    RefPtr<Group> root = s->GetRootGroup();
    RefPtr<Group> a = root->CreateGroup("Alpha");
    // Creating a group whose name exists in another spelling gives back the same object, not a
    // second group.
    EXPECT_EQ(root->CreateGroup("ALPHA"), a);
    EXPECT_EQ(root->GetGroup(uni16string(u"alpha")), a);
    a->SetUInt32("N", 1);
    a->Rename(u"Beta");
    // The parent looks groups up by name, so a rename has to move the entry: the old name must
    // stop working as the new one starts.
    EXPECT_FALSE(root->GetGroup("alpha"));
    EXPECT_EQ(root->GetGroup("BETA"), a);
    EXPECT_EQ(root->GetGroupNames(), (std::vector<uni16string>{u"Beta"}));
    // Deleting a group that is not there counts as success.
    EXPECT_TRUE(root->DeleteGroup("missing"));
    EXPECT_TRUE(root->DeleteGroup("beta"));
    EXPECT_FALSE(root->GetGroup("Beta"));
    EXPECT_TRUE(root->GetGroupNames().empty());
    // The deleted group's object stays usable on its own element.
    EXPECT_EQ(a->GetUInt32("N"), 1u);
    f.configurator->Synchronize();
    EXPECT_EQ(f.File("S").find("Beta"), std::string::npos);
}

TEST(SettingXMLTest, RenamedSettingIsSavedUnderItsNewNameBesideTheOldFile) {
    SettingStore f;
    RefPtr<Setting> s = f.top->CreateSetting("Old");
    // A new name that differs in case only is taken as the same name, so the old spelling stays.
    s->Rename("OLD");
    EXPECT_EQ(s->GetName(), "Old");
    s->Rename("New");
    EXPECT_EQ(s->GetName(), "New");
    s->GetRootGroup()->SetUInt32("N", 5);
    EXPECT_TRUE(static_cast<SettingXML*>(s.Get())->Save());
    // Saving under the new name makes a second file; the old one is neither renamed nor deleted.
    EXPECT_TRUE(Exists(f.store.SettingFile("C", "Old")));
    EXPECT_NE(f.File("New").find("<SettingType Value=\"New\">"), std::string::npos);
    // The collection still finds the object under the name it was created with, as a rename does
    // not change that entry.
    EXPECT_EQ(f.top->GetSetting("Old"), s);
}

TEST(SettingXMLTest, DefaultMovedInASharedFolderReachesTheFile) {
    SettingStore f;
    RefPtr<Collection> c = f.top->CreateCollection(u"D");
    RefPtr<Setting> first = f.top->CreateSetting("S");
    RefPtr<Setting> second = c->CreateSetting("S");
    // One setting of a name is the default at a time. The first one already is, so the second
    // starts without the flag, and setting it there takes it from the first.
    EXPECT_FALSE(second->IsDefault());
    EXPECT_TRUE(second->SetDefault(true));
    EXPECT_FALSE(first->IsDefault());
    f.configurator->Synchronize();
    EXPECT_NE(ReadText(f.store.SettingFile("C/D", "S")).find("<IsDefault Value=\"true\"/>"), std::string::npos);
    // The first setting was changed only through the second one's SetDefault, yet that must mark
    // it for saving as well, or both files would claim to be the default.
    EXPECT_NE(f.File("S").find("<IsDefault Value=\"false\"/>"), std::string::npos);
}

TEST(SettingXMLTest, GroupHeldPastItsSettingWorksOnItsOwnTree) {
    SettingStore f;
    RefPtr<Group> inner;
    {
        // Made in the root collection on purpose, because Synchronize lets go of the settings
        // loaded there. The groups held here are then all that keeps the tree alive.
        RefPtr<Group> root = f.root->CreateSetting("S")->GetRootGroup();
        inner = root->CreateGroup("Inner");
        inner->CreateGroup("Deeper")->SetUInt32("N", 1);
        f.configurator->Synchronize();  // saves and releases the top's settings
        root->SetUInt32("After", 2);
        EXPECT_EQ(root->GetUInt32("After"), 2u);
    }
    // The group root is released by now as well, so inner alone must keep its part of the tree
    // usable.
    EXPECT_EQ(inner->GetGroup("deeper")->GetUInt32("N"), 1u);
    inner->SetText("T", "x");
    const std::string file = ReadText(f.store.SettingFile("", "S"));
    // "After" was set once the file had been written and the setting released, so it reached only
    // the tree in memory.
    EXPECT_EQ(file.find("After"), std::string::npos);
    EXPECT_NE(file.find("Deeper"), std::string::npos);
}

// Characters beyond the BMP in a collection's folder name, a group name and
// a Unicode item: one four-byte sequence each in the file and its path, and
// the same characters when another configurator reads them. A surrogate
// without its partner is stored as U+FFFD. (Setting names are 8-bit texts
// of the system code page.)
TEST(SettingXMLTest, CharactersBeyondTheBmpRoundTripAsFourBytes) {
    // Each of these is one character but two UTF-16 units, a surrogate pair, and becomes four
    // bytes in UTF-8.
    const uni16string smile = u"\U0001F600", rare = u"\U00020BB7";
    const std::string smile8 = "\xF0\x9F\x98\x80", rare8 = "\xF0\xA0\xAE\xB7";
    const uni16string collection = u"Tr" + rare + u"s";
    const std::string setting = "S";
    const uni16string text = u"a" + smile + u"\u00E9" + rare + u"z";
    Store store;
    {
        std::unique_ptr<ConfiguratorXML> configurator = store.Open();
        RefPtr<Collection> top = configurator->GetRootCollection()->CreateCollection(collection);
        RefPtr<Group> g = top->CreateSetting(setting)->GetRootGroup();
        g->SetUnicode("U", text);
        // A first half of a pair with a plain letter after it. The hex escape ends before the y,
        // which is not a hex digit.
        g->SetUnicode("Lone", u"x\xD83Dy");
        // Cut before the first character that does not fit 1,023 bytes:
        // never inside one.
        g->SetUnicode("Long", [&] {
            uni16string many;
            for (int i = 0; i < 300; ++i) many += smile;
            return many;
        }());
        // Four bytes each: 255 characters take 1,020 bytes and the next would need 1,024. Each one
        // kept counts as two units, so the length is 510.
        EXPECT_EQ(g->GetUnicode("Long").size(), 2u * 255u);
        g->CreateGroup("G")->Rename(u"G" + smile);
        EXPECT_EQ(g->GetUnicode("U"), text);
        EXPECT_TRUE(configurator->Synchronize());
    }
    // The path is given in UTF-8 bytes, so the file is found only if the folder was created under
    // exactly that name.
    const std::string file = ReadText(store.SettingFile("Tr" + rare8 + "s", setting));
    ASSERT_FALSE(file.empty()) << "the folder and file names hold the characters in UTF-8";
    EXPECT_NE(file.find("<SettingType Value=\"" + setting + "\">"), std::string::npos) << file;
    EXPECT_NE(file.find(">a" + smile8 + "\xC3\xA9" + rare8 + "z</Value>"), std::string::npos) << file;
    EXPECT_NE(file.find("<Group Name=\"G" + smile8 + "\"/>"), std::string::npos) << file;
    // The bytes EF BF BD are U+FFFD in UTF-8, standing where the lone surrogate was.
    EXPECT_NE(file.find(">x\xEF\xBF\xBDy</Value>"), std::string::npos) << file;
    // No surrogate of its own anywhere: every 0xED lead byte is below them.
    for (std::size_t at = file.find('\xED'); at != std::string::npos; at = file.find('\xED', at + 1))
        EXPECT_LT(static_cast<unsigned char>(file[at + 1]), 0xA0u) << at;

    // The first configurator was destroyed at the end of the block above, so everything checked
    // from here on has been read from the files.
    std::unique_ptr<ConfiguratorXML> again = store.Open();
    EXPECT_EQ(again->GetRootCollection()->GetCollectionNames(), (std::vector<uni16string>{collection}));
    RefPtr<Collection> top = again->GetRootCollection()->GetCollection(collection);
    ASSERT_TRUE(top);
    RefPtr<Setting> s = top->GetSetting(setting);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetName(), setting);
    RefPtr<Group> g = s->GetRootGroup();
    EXPECT_EQ(g->GetUnicode("U"), text);
    // The replacement is permanent: the original lone surrogate cannot be read back.
    EXPECT_EQ(g->GetUnicode("Lone"), uni16string(u"x\xFFFDy"));
    EXPECT_EQ(g->GetUnicode("Long").size(), 2u * 255u);
    EXPECT_EQ(g->GetGroupNames(), (std::vector<uni16string>{u"G" + smile}));
}
