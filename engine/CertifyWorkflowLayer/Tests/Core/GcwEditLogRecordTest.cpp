// An edit-log record made from a text identifier holds that text in every
// language the engine knows that has it, and nothing in the others; its
// defaults and its copy.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GPathName.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GcwEditLogRecord.h"
#include "GcwStrings.h"
#include "GcwTestSupport.h"
#include "OvTestSupport.h"

namespace gcweditlogrecordtest {

using gcwtest::U8;

// A string file as the engine writes them: UTF-16 with its byte-order
// mark, lines ending in CR LF.
void WriteStringFile(const std::string& path, const std::string& utf8) {
    // Puts a CR before each LF while the text is still UTF-8, where both are single bytes: "a\n"
    // becomes "a\r\n".
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    GBuffer units;
    // Read as UTF-8 so that accented letters become one character each, then turned into two-byte
    // units.
    GString(crlf, GUTF8Encoding::Instance()).ConvertTo(units, GUnicodeEncoding::Instance());
    std::ofstream out(path, std::ios::binary);
    // FF FE marks the units after it as low byte first. The file is opened in binary so that
    // neither the mark nor the line ends are altered.
    out << "\xFF\xFE";
    // Written by length, because the high byte of an ASCII character is 0 and would end a C string
    // after its first letter.
    out.write(reinterpret_cast<const char*>(units.Data()), units.Length());
}

class GcwEditLogRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what earlier tests may have left in the shared tables. The English texts are then
        // registered from code, while French and German come from the files.
        GStringTable::Terminate();
        GcwRegisterStrings();
        WriteStringFile(fDir.File("PV4010_frFR.lng"),
                        "StringTable frFR UnicodeEncoding\n"
                        "\tString\t1201022,\t\"Le contenu de la page a été modifié\"\n"
                        "EndStringTable\n");
        // A language whose file lacks the text.
        WriteStringFile(fDir.File("PV4010_deDE.lng"),
                        "StringTable deDE UnicodeEncoding\n\tString\t1,\t\"x\"\nEndStringTable\n");
        // The prefix and 4010 match the names of the files written above, which are in place
        // before the tables are pointed at the folder.
        GStringTable::SetStringFilesLocation(GPathName(fDir.Path().c_str()), GString("PV"), 4000, 4010, 4);
    }
    void TearDown() override {
        // The folder is a member and is destroyed after this method, so the tables let go of the
        // files first.
        GStringTable::DisableStringFiles();
        GStringTable::Terminate();
    }
    ovtest::ScratchDir fDir;
};

TEST_F(GcwEditLogRecordTest, ATextInEveryLanguageThatHasIt) {
    const GTable<GString>& languages = GStringTable::GetAvailableLanguages();
    // English from the registered texts, French and German from the two files. The record below
    // holds only two descriptions, as the German file has text 1 but not 1201022.
    ASSERT_EQ(languages.Count(), 3);
    const GcwEditLogRecord record(1201022);
    const GcwEditLogRecord::Descriptions& descriptions = record.GetDescriptions();
    ASSERT_EQ(descriptions.Count(), 2);
    EXPECT_EQ(U8(descriptions[0].GetLanguage()), "enUS");
    EXPECT_TRUE(descriptions[0].IsEnglish());
    EXPECT_EQ(U8(descriptions[0].GetText()), "Page content has been modified");
    EXPECT_EQ(U8(descriptions[1].GetLanguage()), "frFR");
    EXPECT_FALSE(descriptions[1].IsEnglish());
    EXPECT_EQ(U8(descriptions[1].GetText()), "Le contenu de la page a été modifié");
    // An identifier without a text in any language gives none.
    EXPECT_EQ(GcwEditLogRecord(1201999).GetDescriptions().Count(), 0);
}

TEST_F(GcwEditLogRecordTest, DefaultsAndTheCopy) {
    GcwEditLogRecord::Descriptions texts;
    texts.Append(GcwEditLogDescription(GString("enUS"), GString("Changed")));
    GcwEditLogRecord record(texts);
    // All bits set stands for a record whose category has not been given.
    EXPECT_EQ(record.GetCategory(), 0xFFFFFFFFu);
    EXPECT_EQ(record.GetCertificateEvent(), 0);
    EXPECT_FALSE(record.IsSignOff());
    EXPECT_TRUE(record.GetRegions().empty());
    EXPECT_TRUE(record.HasDescriptions(texts));
    // Equal descriptions need both texts equal.
    EXPECT_FALSE(GcwEditLogDescription(GString("enUS"), GString("Changed")) ==
                 GcwEditLogDescription(GString("frFR"), GString("Changed")));
    // The comparison minds upper and lower case.
    EXPECT_FALSE(GcwEditLogDescription(GString("enUS"), GString("Changed")) ==
                 GcwEditLogDescription(GString("enUS"), GString("changed")));

    record.AddPage(3);
    // The rectangle joins the page added just before it, so the order of these calls matters.
    // Adding page 3 again makes no second region: pages 3, 3 and 0 give two regions.
    record.AddArea(GRectBase<double>(4, 3, 2, 1));
    record.AddPage(3);
    record.AddPage(0);
    record.SetCategory(0x20);
    record.SetCertificateEvent(1);
    record.SetRecordId(7);
    record.SetApplicationName(GName("2A"));
    // Copied after all the setters, so each value set above has to come through the copy.
    const GcwEditLogRecord copy(record);
    ASSERT_EQ(copy.GetRegions().size(), 2u);
    EXPECT_EQ(copy.GetRegions()[0].page, 3);
    ASSERT_EQ(copy.GetRegions()[0].rects.size(), 1u);
    // The first number given comes back as left and the last as top. The rectangle is kept as it
    // was given: left stays 4 although a smaller number follows.
    EXPECT_EQ(copy.GetRegions()[0].rects[0].left, 4);
    EXPECT_EQ(copy.GetRegions()[0].rects[0].top, 1);
    EXPECT_EQ(copy.GetCategory(), 0x20u);
    EXPECT_EQ(copy.GetCertificateEvent(), 1);
    EXPECT_EQ(copy.GetRecordId(), 7);
    EXPECT_TRUE(copy.GetApplicationName() == GName("2A"));
    EXPECT_TRUE(copy.HasDescriptions(texts));
    // The record took its own copy of the list, so adding to the test's list changes neither
    // record, and the two no longer match.
    texts.Append(GcwEditLogDescription(GString("frFR"), GString("Modifié")));
    EXPECT_FALSE(copy.HasDescriptions(texts));
}

}  // namespace gcweditlogrecordtest
