/*
 * Tests a named list of CMYK colours: editing it by name and by index, making colour objects from
 * its entries, and storing it as text. A stored library is a dictionary text whose data value is a
 * table text, and that table's records are dictionary texts again, so escapes pile up with each
 * level; a table of libraries adds one more. The tests write such texts, cut or damage them and
 * read them back. Written texts depend on a process-wide line-end setting, which the fixture saves
 * and restores.
 */
#include "GOVCMYKColorLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GBuffer.h"
#include "GDictText.h"
#include "GOColorSpaceResource.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOVMessageTables.h"
#include "GStringTable.h"
#include "GTableText.h"
#include "GUTF8Encoding.h"

namespace {

using gocolortest::ColorTest;

std::string GOVCLText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GString GOVCLString(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }

// Keeps the entry order and any duplicates, so that one comparison checks content, order and count
// together.
std::vector<std::string> GOVCLNames(const GOVCMYKColorLibrary& library) {
    GTable<GString> names;
    library.GetColorNames(names);
    std::vector<std::string> out;
    for (int32_t i = 0; i < names.Count(); ++i) out.push_back(GOVCLText(names[i]));
    return out;
}

class GOVCMYKColorLibraryTest : public ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        GOVMessageTables::Register();
        // Both flags belong to the whole process and one test below switches them; TearDown puts
        // these values back so that later tests get the line ends they started with.
        fCR = GBufferWritesCR();
        fLF = GBufferWritesLF();
    }
    void TearDown() override {
        GBufferSetLineEnds(fCR, fLF);
        ColorTest::TearDown();
        GStringTable::Terminate();
    }
    bool fCR = false;
    bool fLF = true;
};

TEST_F(GOVCMYKColorLibraryTest, ANewLibraryHasTheDefaultNameAndNoEntries) {
    GOVCMYKColorLibrary library;
    EXPECT_EQ(GOVCLText(library.GetName()), "CMYK Color Library");
    EXPECT_EQ(library.GetCount(), 0);
    // With no entries even index 0 is outside, and both lookups answer with a null pointer.
    EXPECT_EQ(library.GetEntry(0), nullptr);
    EXPECT_EQ(library.GetColor(0), nullptr);
}

TEST_F(GOVCMYKColorLibraryTest, NamesStayUniqueAndPutKeepsThePosition) {
    GOVCMYKColorLibrary library;
    // Add answers true for a new name. Put answers false for Gold because the name is there
    // already, and changes that entry in place: Gold stays at index 0 and its cyan goes from 0 to
    // 0.1.
    EXPECT_TRUE(library.Add(GOVCLString("Gold"), 0, 0.2, 0.8, 0));
    EXPECT_TRUE(library.Add(GOVCLString("Silver"), 0, 0, 0, 0.4));
    EXPECT_TRUE(library.Add(GOVCLString("Blue"), 1, 0.5, 0, 0));
    EXPECT_FALSE(library.Put(GOVCMYKColorEntry(GOVCLString("Gold"), 0.1, 0.3, 0.9, 0.05)));
    EXPECT_EQ(GOVCLNames(library), (std::vector<std::string>{"Gold", "Silver", "Blue"}));
    GOVCMYKColorEntry gold;
    ASSERT_TRUE(library.Get(GOVCLString("Gold"), gold));
    EXPECT_DOUBLE_EQ(gold.cyan, 0.1);
    EXPECT_DOUBLE_EQ(gold.black, 0.05);
    // Exact, case-sensitive names.
    EXPECT_EQ(library.IndexOf(GOVCLString("gold")), -1);
    // A trailing space makes another name; nothing is trimmed before the comparison.
    EXPECT_FALSE(library.Contains(GOVCLString("Gold ")));
    // A failed Get must leave the caller's entry alone, so it is filled beforehand and its name is
    // checked afterwards.
    GOVCMYKColorEntry untouched(GOVCLString("x"), 9, 9, 9, 9);
    EXPECT_FALSE(library.Get(GOVCLString("Copper"), untouched));
    EXPECT_EQ(GOVCLText(untouched.name), "x");

    // ReplaceAt refuses a name another entry holds and an index outside.
    library.ReplaceAt(1, GOVCMYKColorEntry(GOVCLString("Blue"), 0, 0, 0, 0));
    library.ReplaceAt(7, GOVCMYKColorEntry(GOVCLString("Copper"), 0, 0, 0, 0));
    EXPECT_EQ(GOVCLNames(library), (std::vector<std::string>{"Gold", "Silver", "Blue"}));
    // Index 1 holds Silver itself, so keeping that name is no clash; index 2 can take Copper
    // because no entry has it.
    library.ReplaceAt(1, GOVCMYKColorEntry(GOVCLString("Silver"), 0, 0, 0, 0.6));
    library.ReplaceAt(2, GOVCMYKColorEntry(GOVCLString("Copper"), 0, 0.5, 0.7, 0.2));
    EXPECT_EQ(GOVCLNames(library), (std::vector<std::string>{"Gold", "Silver", "Copper"}));
    EXPECT_DOUBLE_EQ(library.GetEntry(1)->black, 0.6);
    // With three entries -1 and 3 are both outside and change nothing; only the call with 0
    // removes an entry, Gold.
    library.RemoveAt(-1);
    library.RemoveAt(3);
    library.RemoveAt(0);
    EXPECT_EQ(GOVCLNames(library), (std::vector<std::string>{"Silver", "Copper"}));
    library.Clear();
    EXPECT_EQ(library.GetCount(), 0);
}

TEST_F(GOVCMYKColorLibraryTest, ColoursAreCMYKValuesOfTheSharedSpace) {
    GOVCMYKColorLibrary library;
    library.Add(GOVCLString("Gold"), 0, 0.2, 0.8, 0.1);
    std::unique_ptr<GOVLibraryColor> color = library.FindColor(GOVCLString("Gold"));
    ASSERT_TRUE(color);
    EXPECT_EQ(GOVCLText(color->GetName()), "Gold");
    // The space has to be the factory's own DeviceCMYK object, not merely one of the same kind.
    EXPECT_EQ(color->GetColor().GetColorSpace(), GOObjectFactory::GetInstance()->GetDeviceCMYKSpace());
    ASSERT_TRUE(color->GetColor().GetValue());
    GTable<double> components;
    color->GetColor().GetValue()->AppendComponents(components);
    ASSERT_EQ(components.Count(), 4);
    // Components come in the order cyan, magenta, yellow, black, so index 1 is the magenta 0.2 and
    // index 3 the black 0.1.
    EXPECT_DOUBLE_EQ(components[1], 0.2);
    EXPECT_DOUBLE_EQ(components[3], 0.1);

    // An unknown name gives an object all the same: no name, no value.
    std::unique_ptr<GOVLibraryColor> unknown = library.FindColor(GOVCLString("Copper"));
    ASSERT_TRUE(unknown);
    EXPECT_TRUE(unknown->GetName().IsEmpty());
    EXPECT_EQ(unknown->GetColor().GetValue(), nullptr);
    EXPECT_FALSE(unknown->IsValid());
}

TEST_F(GOVCMYKColorLibraryTest, AwkwardNamesAndValuesSurviveTheText) {
    // Turns on both CR and LF, which the expected \r\n after the first marker and in the name read
    // back depend on.
    GBufferSetLineEnds(true, true);
    GOVCMYKColorLibrary library;
    library.SetName(GOVCLString("House \"colours\" \xe2\x82\xac"));
    // The single backslash in this name is written as eight: two in the record, four in the table
    // that holds the record, eight in the library's dictionary.
    library.Add(GOVCLString("Quote \" and back\\slash"), 1.0 / 3, 0, 1, 0.5);
    library.Add(GOVCLString("Tab\there"), 0.25, 0.5, 0.75, 1);
    library.Add(GOVCLString("Line\nbreak"), 0, 0, 0, 0);
    library.Add(GOVCLString("Caf\xc3\xa9 \xe6\xbc\xa2"), 0.1, 0.2, 0.3, 0.4);
    GString text;
    library.SaveToText(text);
    const std::string written = GOVCLText(text);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the text begins with the marker.
    EXPECT_EQ(written.rfind("#BEGINDICT\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("\"LibraryName\""), std::string::npos);
    // The data is one quoted value, so the line breaks inside it are written as a backslash and an
    // n, not as real line ends.
    EXPECT_NE(written.find("\"LibraryData\" \"#BEGINTABLE\\n"), std::string::npos) << written;
    // The backslash of the name doubles at each of the two levels.
    EXPECT_NE(written.find("back\\\\\\\\\\\\\\\\slash"), std::string::npos) << written;
    // Six decimals in the C locale.
    EXPECT_NE(written.find("0.333333"), std::string::npos);

    GOVCMYKColorLibrary back(text);
    EXPECT_EQ(GOVCLText(back.GetName()), "House \"colours\" \xe2\x82\xac");
    // The third name went in with a lone \n and comes back with \r\n: a line break is read back as
    // the line end in force, so it does not survive byte for byte.
    EXPECT_EQ(GOVCLNames(back), (std::vector<std::string>{"Quote \" and back\\slash", "Tab\there", "Line\r\nbreak",
                                                          "Caf\xc3\xa9 \xe6\xbc\xa2"}));
    // One third was cut to 0.333333 when written, and that is what is read; 0.5 and 0.75 fit into
    // six decimals and return unchanged.
    EXPECT_DOUBLE_EQ(back.GetEntry(0)->cyan, 0.333333);
    EXPECT_DOUBLE_EQ(back.GetEntry(0)->black, 0.5);
    EXPECT_DOUBLE_EQ(back.GetEntry(1)->yellow, 0.75);
}

TEST_F(GOVCMYKColorLibraryTest, StoredTextsAreReadAsFarAsTheyGo) {
    GOVCMYKColorEntry gold(GOVCLString("Gold"), 0, 0.2, 0.8, 0);
    GOVCMYKColorEntry silver(GOVCLString("Silver"), 0, 0, 0, 0.4);
    // The stored text is put together from single records here, instead of being saved from a
    // library, so that it can hold Gold twice and an incomplete record.
    GString goldText, silverText;
    gold.ToText(goldText);
    silver.ToText(silverText);
    // Records as they come, duplicates included; lookups find the first.
    GTable<GString> records;
    records.Append(goldText);
    records.Append(silverText);
    // Only the name and cyan are given, which leaves three components for the reader to fill in.
    records.Append(GOVCLString("#BEGINDICT\r\n\"Name\" \"Gold\"\r\n\"Cyan\" \"1\"\r\n#ENDDICT\r\n"));
    GString data;
    GTableTextWrite(records, data);
    GDictTextEntries entries;
    entries.Set(GOVCLString("LibraryName"), GOVCLString("Metals"));
    entries.Set(GOVCLString("LibraryData"), data);
    GString text;
    GDictTextWrite(entries, text);
    GOVCMYKColorLibrary library(text);
    EXPECT_EQ(GOVCLNames(library), (std::vector<std::string>{"Gold", "Silver", "Gold"}));
    EXPECT_EQ(library.IndexOf(GOVCLString("Gold")), 0);
    // A missing component reads as 0.
    EXPECT_DOUBLE_EQ(library.GetEntry(2)->magenta, 0);

    // Two cases cut this text: at the first Silver, which lies inside the quoted data value, and
    // at the last #ENDDICT, which is the outer dictionary's own. The records contain that marker
    // too, hence the search from the end.
    const std::string whole = GOVCLText(text);
    const struct {
        const char* what;
        std::string text;
        const char* name;
        std::vector<std::string> names;
    } cases[] = {
        {"no dictionary", "Metals", "CMYK Color Library", {}},
        {"empty", "", "CMYK Color Library", {}},
        {"no data", "#BEGINDICT\r\n\"LibraryName\" \"Metals\"\r\n#ENDDICT\r\n", "Metals", {}},
        {"no name", "#BEGINDICT\r\n#ENDDICT\r\n", "CMYK Color Library", {}},
        // Cut inside the data: the dictionary keeps its name; the data
        // value itself is cut off, so no entries come with it.
        {"cut inside the data", whole.substr(0, whole.find("Silver")), "Metals", {}},
        // A dictionary without its end marker keeps what it holds.
        {"no end marker", whole.substr(0, whole.rfind("#ENDDICT")), "Metals", {"Gold", "Silver", "Gold"}},
    };
    for (const auto& c : cases) {
        GOVCMYKColorLibrary read;
        // No expected list contains this entry, so it shows that loading drops the former content
        // even when the text holds no dictionary at all.
        read.Add(GOVCLString("stale"), 0, 0, 0, 0);
        read.LoadFromText(GOVCLString(c.text));
        EXPECT_EQ(GOVCLText(read.GetName()), c.name) << c.what;
        EXPECT_EQ(GOVCLNames(read), c.names) << c.what;
    }
}

TEST_F(GOVCMYKColorLibraryTest, ATableOfLibrariesIsOneListTextOfLibraryTexts) {
    GTable<GOVCMYKColorLibrary> libraries;
    libraries.Append(GOVCMYKColorLibrary());
    libraries[0].SetName(GOVCLString("First"));
    libraries[0].Add(GOVCLString("Gold"), 0, 0.2, 0.8, 0);
    libraries.Append(GOVCMYKColorLibrary());
    libraries[1].SetName(GOVCLString("Second"));
    GString text;
    GOVCMYKColorLibrary::TableToText(libraries, text);
    // Each library text is one quoted record of the table, so the line break after #BEGINDICT
    // appears in its escaped form.
    EXPECT_EQ(GOVCLText(text).rfind("#BEGINTABLE\r\n\"#BEGINDICT\\n", 0), 0u) << GOVCLText(text);
    GTable<GOVCMYKColorLibrary> back;
    // A library already in the output table must not survive: two come back below, not three, and
    // a text that is no table leaves none.
    back.Append(GOVCMYKColorLibrary());
    GOVCMYKColorLibrary::TableFromText(text, back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(GOVCLText(back[0].GetName()), "First");
    EXPECT_EQ(GOVCLNames(back[0]), std::vector<std::string>{"Gold"});
    EXPECT_EQ(GOVCLText(back[1].GetName()), "Second");
    GOVCMYKColorLibrary::TableFromText(GOVCLString("First"), back);
    EXPECT_EQ(back.Count(), 0);
}

}  // namespace

namespace {

// Every cut of a stored table of libraries reads without failing, and a
// library read from a cut text never holds more than the whole text gave.
TEST_F(GOVCMYKColorLibraryTest, EveryCutOfAStoredTableReads) {
    GTable<GOVCMYKColorLibrary> libraries;
    libraries.Append(GOVCMYKColorLibrary());
    // Quotes, a backslash, a tab and a two-byte character are spread over the names, so that some
    // cuts fall inside an escape or a character.
    libraries[0].SetName(GOVCLString("Cut \"here\""));
    libraries[0].Add(GOVCLString("Back\\slash"), 0.5, 0, 0, 0);
    libraries[0].Add(GOVCLString("Caf\xc3\xa9"), 0, 0.5, 0, 0);
    libraries.Append(GOVCMYKColorLibrary());
    libraries[1].Add(GOVCLString("Tab\tname"), 0, 0, 0.5, 0);
    GString text;
    GOVCMYKColorLibrary::TableToText(libraries, text);
    GBuffer bytes;
    // Cutting is done on the UTF-8 bytes, since a cut between whole characters could never split
    // the accented letter.
    text.ConvertTo(bytes, GUTF8Encoding::Instance());
    // Runs from 0, the empty text, up to and including the full length, the whole text.
    for (int32_t cut = 0; cut <= bytes.Length(); ++cut) {
        GTable<GOVCMYKColorLibrary> read;
        GOVCMYKColorLibrary::TableFromText(GString(bytes.Mid(0, cut), GUTF8Encoding::Instance()), read);
        // Both bounds come from the data above: two libraries, the larger of which has two
        // entries.
        ASSERT_LE(read.Count(), 2) << cut;
        for (int32_t i = 0; i < read.Count(); ++i) ASSERT_LE(read[i].GetCount(), 2) << cut;
    }
}

}  // namespace
