// The file-information record of the older report records: what Write puts
// under "FileInfo", and the date texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GAObjectImp.h"
#include "GAString.h"
#include "GName.h"
#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "GODocument.h"
#include "GOLexerTestSupport.h"
#include "GPathName.h"
#include "OvTestSupport.h"
#include "GUTF8Encoding.h"
#include "XAReportFileInfo.h"

namespace {

// Both helpers go through UTF-8, so literals such as the accented title compare byte for byte.
std::string XARFITText(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }
GString XARFITString(const char* s) { return GString(std::string(s), GUTF8Encoding::Instance()); }

class XAReportFileInfoTest : public golexertest::LexerTest {
protected:
    // The string under `key`, "<absent>" or "<not a string>".
    static std::string Entry(const GADict& dict, const char* key) {
        GAObject value;
        dict.Get(value, GName(key));
        // A key that was never put and a key holding null both count as absent, so the rows below
        // cannot tell them apart.
        if (!value.IsValid() || value.GetType() == kGANull) return "<absent>";
        if (value.GetType() != kGAString) return "<not a string>";
        GString text;
        GAString(value).GetText(text);
        return XARFITText(text);
    }
};

}  // namespace

// Fills a record by hand, writes it and reads the dictionary back. Fields left empty, such as the
// producer, must give no entry at all rather than an empty string.
TEST_F(XAReportFileInfoTest, WriteGivesTheEntriesThatHoldSomething) {
    XAReportFileInfo info;
    info.majorVersion = 1;
    info.minorVersion = 6;
    // The explicit lengths make these two binary ids of different sizes, 2 bytes and 1 byte.
    info.idFirst = GBuffer("\x01\x02", 2);
    info.idSecond = GBuffer("\xff", 1);
    info.path = XARFITString("/work/in.pdf");
    info.creationDate = XARFITString("D:20240102030405Z");
    // Not a PDF date, so it must come through unchanged under "Modification Date" and leave
    // "Modification Date2" out.
    info.modificationDate = XARFITString("yesterday");
    info.title = XARFITString("Caf\xc3\xa9");
    info.trapped = 1;
    info.SetProfile(XARFITString("Sheetfed"), GString(), XARFITString("Palvenne"));
    GADict target(fDoc, kGADirect);
    info.Write(fDoc, target);

    GADict written;
    target.GetDict(written, GName("FileInfo"));
    EXPECT_TRUE(written.IsIndirect());
    // "Major" is expected as "<not a string>", which shows that the entry exists without being
    // text; its number is not compared.
    const struct {
        const char* key;
        std::string value;
    } rows[] = {
        {"DIPath", "/work/in.pdf"},
        {"Creation Date2", "D:20240102030405Z"},
        {"Modification Date2", "<absent>"},
        {"Modification Date", "yesterday"},
        {"Title", "Caf\xc3\xa9"},
        {"Producer", "<absent>"},
        {"Trapped", "Unknown"},
        {"PDF Profile Name", "Sheetfed"},
        {"PDF Profile Author", "<absent>"},
        {"PDF Profile Company", "Palvenne"},
        {"Relative DIPath", "<absent>"},
        {"Major", "<not a string>"},
    };
    for (const auto& r : rows) EXPECT_EQ(Entry(written, r.key), r.value) << r.key;
    // The readable date is not spelled out. It must differ from the raw text, contain " - " and
    // equal what GetCreationDateText gives when its first argument is true; with false the raw
    // text comes back.
    const std::string shown = Entry(written, "Creation Date");
    EXPECT_NE(shown, "D:20240102030405Z");
    EXPECT_NE(shown.find(" - "), std::string::npos) << shown;
    EXPECT_EQ(XARFITText(info.GetCreationDateText(true, 1)), shown);
    EXPECT_EQ(XARFITText(info.GetCreationDateText(false, 1)), "D:20240102030405Z");
    EXPECT_EQ(XARFITText(info.GetModificationDateText(true, 1)), "yesterday");

    GAArray id;
    written.GetArray(id, GName("UniqueID"));
    ASSERT_EQ(id.GetCount(), 2);

    // Writes twice more into the same target, so the entry read back must be the new one: state 2
    // gives "True" and state 3 "False", where 1 gave "Unknown".
    for (int32_t state : {2, 3}) {
        info.trapped = state;
        info.Write(fDoc, target);
        target.GetDict(written, GName("FileInfo"));
        EXPECT_EQ(Entry(written, "Trapped"), state == 2 ? "True" : "False");
    }
    info.Clear();
    EXPECT_TRUE(info.title.IsEmpty());
    EXPECT_EQ(info.majorVersion, 0);
}

TEST(XAReportFileInfoCorpusTest, FromDocumentAgreesWithPdfinfoOnVersionAndPath) {
    // Both skips leave the test before GOInitialize, so they need no GOTerminate.
    if (!ovtest::HaveTool("pdfinfo")) GTEST_SKIP() << "needs pdfinfo";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    RegisterFileLayer();
    ASSERT_TRUE(GOInitialize());
    int compared = 0;
    for (const std::string& file : files) {
        // Only files that reach the end of the loop count towards the five; those that either side
        // cannot read are passed over.
        if (compared == 5) break;
        std::string output;
        if (ovtest::RunToolCapture({"pdfinfo", file}, output) != 0) continue;
        const size_t at = output.find("PDF version:");
        if (at == std::string::npos) continue;
        GADoc doc;
        try {
            doc = GADoc(GPathName(file.c_str()));
        } catch (const GException&) {
            continue;
        }
        SCOPED_TRACE(file);
        XAReportFileInfo info;
        // Set before FromDocument, to check below that reading a document leaves the profile name
        // alone.
        info.SetProfile(XARFITString("Profile"), GString(), GString());
        {
            // The inner block ends the GODocument before doc is closed; info is still used
            // afterwards.
            GODocument document(doc, false);
            info.FromDocument(document);
        }
        // The label is 12 characters long, so this takes the rest of its line. With no newline the
        // length is huge and substr stops at the end of the output.
        const std::string version = output.substr(at + 12, output.find('\n', at) - at - 12);
        // A search rather than an equality, because the value is padded with spaces after the
        // label.
        EXPECT_NE(version.find(std::to_string(info.majorVersion) + "." + std::to_string(info.minorVersion)),
                  std::string::npos)
            << version;
        EXPECT_FALSE(info.path.IsEmpty());
        EXPECT_EQ(XARFITText(info.profileName), "Profile");
        doc.Close();
        ++compared;
    }
    GOTerminate();
    // Without this the test would pass even if every file had been skipped.
    EXPECT_GT(compared, 0);
}
