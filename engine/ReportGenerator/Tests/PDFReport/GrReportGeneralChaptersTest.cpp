// The general information, workflow and output intent chapters: the
// processing rows by what the run knows, the document's properties and
// security from real files (encrypted by qpdf), the workflow status by its
// parts and outgoing state, and the output intent rows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GException.h"
#include "GODocument.h"
#include "GrReportChaptersTestSupport.h"
#include "GrReportGeneralChapters.h"
#include "GrReportItem.h"
#include "GrValueFileInfo.h"
#include "GrValueString.h"
#include "GrValueTable.h"
#include "ReportCertifyStatus.h"

namespace {

// Compares whole rows, so a label with a different or longer value does not count as found.
bool GCHas(const std::vector<std::string>& rows, const std::string& row) {
    for (const std::string& r : rows)
        if (r == row) return true;
    return false;
}

// Builds a table value of strings in the order given; keys and values are later paired by that
// order.
std::shared_ptr<GrValue> GCList(std::initializer_list<const char*> texts) {
    auto table = std::make_shared<GrValueTable>();
    for (const char* text : texts) table->Append(GAutoPtr<GrValue>(new GrValueString(GString(text))));
    return table;
}

}  // namespace

class GrReportGeneralChaptersTest : public grtest::InfoChapterTest {
protected:
    // The document rows of a copy of the checked document encrypted by qpdf
    // with the options.
    std::vector<std::string> EncryptedRows(const std::vector<std::string>& options) {
        // Makes the plain file, has qpdf lock it, and reads the rows back through the engine. A
        // failed step is recorded without ending the test, and the rows then stay empty, so the
        // caller's checks for wanted rows fail too.
        const std::string plain = SaveChecked("plain.pdf");
        const std::string locked = fDir.File("locked.pdf");
        std::vector<std::string> args = {"qpdf", "--encrypt", "user", "owner", "128", "--use-aes=y"};
        // The options belong between the key length and the "--" that closes qpdf's encryption
        // arguments; the two file names follow it.
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), {"--", plain, locked});
        std::string out;
        EXPECT_EQ(ovtest::RunToolCapture(args, out), 0) << out;
        GTable<GString> rows;
        try {
            // Opened with the user password, because PDF permissions bind that user while the
            // owner password gives full access.
            GODocument document(GPathName(locked.c_str()), GBuffer("user"));
            GrValueFileInfo info(document);
            GrReportGeneralChapters::DocumentRows(info, rows);
        } catch (GException& e) {
            ADD_FAILURE() << "open " << e.GetID();
        }
        return grtest::RowTexts(rows);
    }
};

TEST_F(GrReportGeneralChaptersTest, ProcessingRowsFollowWhatTheRunKnows) {
    // Only the flavor is set at first, so facts that are not known must show as "-", and no row
    // may speak of "Created by".
    GrReportGeneralChapters::RunFacts facts;
    facts.flavor = GString("Engine");
    GTable<GString> rows;
    GrReportGeneralChapters::ProcessingRows(facts, {}, rows);
    const std::vector<std::string> texts = grtest::RowTexts(rows);
    EXPECT_TRUE(GCHas(texts, "Application used to preflight | Engine")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(GCHas(texts, "Application used to create the report | -"));
    EXPECT_TRUE(GCHas(texts, "Vudurudized on | -"));
    for (const std::string& row : texts) EXPECT_EQ(row.find("Created by"), std::string::npos) << row;
    facts.host = GString("Host");
    // The table still holds the rows of the first call. The check looks for the combined wording
    // anywhere in it, so it does not depend on whether rows are added or replaced.
    GrReportGeneralChapters::ProcessingRows(facts, {}, rows);
    EXPECT_TRUE(GCHas(grtest::RowTexts(rows), "Application used to preflight | Host powered by Engine"));
}

TEST_F(GrReportGeneralChaptersTest, DocumentRowsOfAnOpenDocument) {
    // The fixture's checked document has two pages and no encryption, so the permission rows must
    // report everything as granted.
    GrValueFileInfo info(*fChecked);
    GTable<GString> rows;
    GrReportGeneralChapters::DocumentRows(info, rows);
    const std::vector<std::string> texts = grtest::RowTexts(rows);
    EXPECT_TRUE(GCHas(texts, "Number of pages | 2")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(GCHas(texts, "Trapped | unknown"));
    EXPECT_TRUE(GCHas(texts, "Encryption Type | not encrypted"));
    EXPECT_TRUE(GCHas(texts, "Printing | high resolution"));
    EXPECT_TRUE(GCHas(texts, "Content Copying or Extraction | allowed"));
}

// Small damaged files: a date the file does not give is "-" (pdfinfo prints
// no line for it), a header without a minor version (qpdf finds no header)
// leaves the version unknown and the dates still read, a page tree whose
// root is no dictionary (qpdf finds no page) leaves the count unknown.
TEST_F(GrReportGeneralChaptersTest, DocumentRowsSayWhatTheFileDoesNotGive) {
    // The bodies refer to each other by object number, which follows their place in the list:
    // catalog 1, page tree 2, page 3, information dictionary 4. Reordering them would break these
    // references and the trailer's "/Info 4 0 R".
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
    const std::string created = "<< /CreationDate (D:20240101211922Z) >>";
    const std::string dated = "<< /CreationDate (D:20240101211922Z) /ModDate (D:20240102080000Z) >>";
    // Stops after the UTC part, because the local part that can follow depends on the zone of the
    // machine; rows are matched by their start for this reason.
    const std::string creation = "Creation Date | UTC: January 1, 2024 - 21:19:22";
    struct Case {
        const char* name;
        const char* header;
        std::vector<std::string> bodies;
        std::vector<std::string> rows;      // each the start of a row
        // Null here, and in the field below, means that the tool is not asked about this case.
        const char* absentFromPdfinfo;      // a line pdfinfo does not print
        const char* qpdfWarning;            // what qpdf --check says
    };
    const Case cases[] = {
        {"nomod", "%PDF-1.4", {catalog, pages, page, created},
         {"Modification Date | -", creation, "PDF Version | 1.4", "Number of pages | 1"}, "ModDate:", nullptr},
        {"dated", "%PDF-1.4", {catalog, pages, page, dated},
         {"Modification Date | UTC: January 2, 2024 - 08:00:00", creation}, nullptr, nullptr},
        {"major", "%PDF-1", {catalog, pages, page, created},
         {"PDF Version | unknown", creation, "Number of pages | 1"}, nullptr, "can't find PDF header"},
        {"bare", "%PDF-", {catalog, pages, page, created}, {"PDF Version | unknown", creation}, nullptr,
         "can't find PDF header"},
        {"tree", "%PDF-1.4", {catalog, "[3 0 R]", page, created},
         {"Number of pages | unknown", "PDF Version | 1.4", creation}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = fDir.File(std::string(c.name) + ".pdf");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine opens it.
        std::ofstream(path, std::ios::binary) << ovtest::PdfOfBodies(c.bodies, c.header, "/Info 4 0 R");
        GTable<GString> rows;
        try {
            GODocument document{GPathName(path.c_str())};
            GrValueFileInfo info(document);
            GrReportGeneralChapters::DocumentRows(info, rows);
        } catch (GException& e) {
            // Recorded rather than thrown on, so the remaining cases still run; the empty table
            // then also reports each wanted row as missing.
            ADD_FAILURE() << "open " << e.GetID();
        }
        const std::vector<std::string> texts = grtest::RowTexts(rows);
        for (const std::string& row : c.rows) {
            bool found = false;
            // A prefix match: "Modification Date | -" is found at the start of a row, whatever
            // comes after it.
            for (const std::string& text : texts) found = found || text.compare(0, row.size(), row) == 0;
            EXPECT_TRUE(found) << row << "\n" << ::testing::PrintToString(texts);
        }
        std::string out;
        if (c.absentFromPdfinfo && ovtest::HaveTool("pdfinfo")) {
            EXPECT_EQ(ovtest::RunToolCapture({"pdfinfo", path}, out), 0);
            EXPECT_EQ(out.find(c.absentFromPdfinfo), std::string::npos) << out;
        }
        if (c.qpdfWarning && ovtest::HaveTool("qpdf")) {
            ovtest::ToolStreams streams;
            streams.output = fDir.File("qpdf.txt");
            // Sends both streams to one file, so the message is found whichever stream qpdf prints
            // it on.
            streams.errorsToOutput = true;
            // The exit status is not looked at, since qpdf is expected to complain about these
            // files; only its wording counts.
            ovtest::RunTool({"qpdf", "--check", path}, streams);
            EXPECT_NE(ovtest::ReadFileBytes(streams.output).find(c.qpdfWarning), std::string::npos);
        }
    }
    // qpdf walks no page out of the tree whose root is an array.
    if (ovtest::HaveTool("qpdf")) {
        std::string out;
        ovtest::RunToolCapture({"qpdf", "--show-npages", fDir.File("tree.pdf")}, out);
        // std::atoi gives 0 for a printed 0 and also for output that does not begin with a number,
        // so a plain error message counts as no page too.
        EXPECT_EQ(std::atoi(out.c_str()), 0) << out;
    }
}

TEST_F(GrReportGeneralChaptersTest, SecurityRowsOfFilesEncryptedByQpdf) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf missing";
    // Each of the two copies restricts one permission only, and the other must keep its
    // unrestricted wording. This shows that the rows read separate permission bits.
    const std::vector<std::string> low = EncryptedRows({"--print=low"});
    EXPECT_TRUE(GCHas(low, "Printing | low resolution")) << ::testing::PrintToString(low);
    EXPECT_TRUE(GCHas(low, "Content Copying or Extraction | allowed"));
    EXPECT_FALSE(GCHas(low, "Encryption Type | not encrypted"));
    const std::vector<std::string> noExtract = EncryptedRows({"--extract=n"});
    EXPECT_TRUE(GCHas(noExtract, "Content Copying or Extraction | not allowed")) << ::testing::PrintToString(noExtract);
    EXPECT_TRUE(GCHas(noExtract, "Printing | high resolution"));
}

// The security rows state what qpdf --show-encryption reads with the user
// password: issue9972-2.pdf (no printing) and corpus copies that qpdf
// encrypted, each row against its qpdf line.
TEST_F(GrReportGeneralChaptersTest, SecurityRowsAgreeWithQpdfShowEncryption) {
    // Without the corpus or qpdf there is nothing to compare with, so the test is skipped rather
    // than failed.
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    struct Case {
        const char* source;
        // Otherwise the arguments that follow the two passwords, key length first, except that a
        // leading "--allow-weak-crypto" is moved to the front of the command.
        std::vector<std::string> options;  // empty: the file as it is
    };
    const Case cases[] = {{"issue9972-2.pdf", {}},
                          {"issue2391-1.pdf", {"128", "--use-aes=y", "--print=low"}},
                          {"issue2391-1.pdf", {"128", "--use-aes=y", "--extract=n"}},
                          {"issue2391-1.pdf", {"128", "--use-aes=y", "--print=none", "--annotate=n", "--assemble=n"}},
                          {"issue2391-1.pdf", {"--allow-weak-crypto", "128", "--use-aes=n", "--modify-other=n", "--form=n"}},
                          {"issue2391-1.pdf", {"128", "--use-aes=y", "--annotate=n", "--form=n"}},
                          {"issue2391-1.pdf", {"256"}}};
    // qpdf's line for each row, as the report words the answer.
    const std::pair<const char*, const char*> rows[] = {
        {"Content Copying or Extraction", "extract for any purpose"},
        {"Content Access for Disabled Users", "extract for accessibility"},
        {"Adding or Modifying Annotations", "modify annotations"},
        {"Document Assembly", "modify document assembly"},
        {"Other Document Modifications", "modify other"}};
    // Raised only for cases that qpdf encrypts, so the same source file gives separate copies:
    // locked1.pdf for the second case up to locked6.pdf for the last.
    int32_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + ::testing::PrintToString(c.options));
        std::string file = corpus + "/" + c.source;
        std::string password;
        if (!c.options.empty()) {
            file = fDir.File("locked" + std::to_string(++index) + ".pdf");
            password = "user";
            std::vector<std::string> args = {"qpdf"};
            // A copy, because the cases are const and the leading flag may have to be taken out.
            std::vector<std::string> options = c.options;
            // Writing RC4 is asked for in front of the encryption options.
            if (options[0] == "--allow-weak-crypto") {
                // {"--allow-weak-crypto", "128", "--use-aes=n", ...} thus becomes: qpdf
                // --allow-weak-crypto --encrypt user owner 128 --use-aes=n ... -- source copy.
                args.push_back(options[0]);
                options.erase(options.begin());
            }
            args.insert(args.end(), {"--encrypt", "user", "owner"});
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {"--", corpus + "/" + c.source, file});
            std::string out;
            // Fatal, unlike the checks further down: without the encrypted copy, neither qpdf nor
            // the engine has a file to read.
            ASSERT_EQ(ovtest::RunToolCapture(args, out), 0) << out;
        }
        std::string shown;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + password, file}, shown), 0);
        // Returns the text between "key: " and the end of the line. For "modify other: not
        // allowed", the key has 12 characters, so the answer starts 14 after the match and is "not
        // allowed". A key that qpdf does not print gives "?", which agrees with no row of the
        // report, so a changed qpdf wording shows up as a failure in the row comparison.
        const auto qpdfLine = [&shown](const std::string& key) {
            const size_t at = shown.find(key + ": ");
            if (at == std::string::npos) return std::string("?");
            const size_t start = at + key.size() + 2;
            return shown.substr(start, shown.find('\n', start) - start);
        };
        GTable<GString> table;
        try {
            GODocument document(GPathName(file.c_str()), GBuffer(password.c_str()));
            GrValueFileInfo info(document);
            GrReportGeneralChapters::DocumentRows(info, table);
        } catch (GException& e) {
            // This engine does not open files encrypted with 256-bit AES.
            if (c.options.size() == 1 && c.options[0] == "256" && e.GetID() == 1000303) continue;
            // Any other failure to open counts against the test, but the next file is still tried;
            // this one has no rows to compare.
            ADD_FAILURE() << "open " << e.GetID();
            continue;
        }
        const std::vector<std::string> texts = grtest::RowTexts(table);
        for (const auto& row : rows)
            EXPECT_TRUE(GCHas(texts, std::string(row.first) + " | " + qpdfLine(row.second)))
                << row.first << " " << ::testing::PrintToString(texts);
        // Commenting allowed lets form fields be filled in too; qpdf's line
        // reads only the fill-in bit.
        const bool fillIn = qpdfLine("modify forms") == "allowed" || qpdfLine("modify annotations") == "allowed";
        // With "--form=n" and annotations left allowed, the second qpdf line makes the expected
        // answer "allowed"; with "--annotate=n" and "--form=n" together, both lines refuse and
        // "not allowed" is expected.
        EXPECT_TRUE(GCHas(texts, std::string("Form Field Fill-in or Signing | ") + (fillIn ? "allowed" : "not allowed")))
            << ::testing::PrintToString(texts);
        // High resolution is asked first, because a file that allows it allows low resolution as
        // well, and the other order would call it "low resolution". With "--print=low" only the
        // second question is answered "allowed"; with "--print=none" neither is.
        const std::string printing = qpdfLine("print high resolution") == "allowed"  ? "high resolution"
                                     : qpdfLine("print low resolution") == "allowed" ? "low resolution"
                                                                                     : "not allowed";
        EXPECT_TRUE(GCHas(texts, "Printing | " + printing)) << ::testing::PrintToString(texts);
        // AESv2 is the 128-bit AES method of PDF. Every other answer that gets this far is
        // expected to read as RC4, as for the copy made with "--use-aes=n".
        const std::string method = qpdfLine("file encryption method");
        EXPECT_TRUE(GCHas(texts, std::string("Encryption Type | ") +
                                     (method == "AESv2" ? "128-bit RC4 or AES (Acrobat 7.0)" : "128-bit RC4 (Acrobat 5.0)")))
            << method << " " << ::testing::PrintToString(texts);
    }
}

TEST_F(GrReportGeneralChaptersTest, WorkflowRowsByPartsAndOutgoingState) {
    ReportCertifyStatus status;
    // A status with nothing filled in has no part to show, so the chapter is left out.
    EXPECT_FALSE(GrReportGeneralChapters::HasWorkflowChapter(&status));
    status.incomingCertified = true;
    status.incomingProfileName = GString("Sheetfed");
    // The state decides before the flag does: 0 and 1 both say that no document was generated,
    // even with the flag set for 1, and only at 2 does the flag choose between "Not Certified" and
    // the profile status.
    const struct {
        int32_t state;
        bool outgoing;
        const char* last;
    } cases[] = {{2, false, "line | Not Certified"},
                 {0, false, "line | No outgoing document was generated"},
                 {1, true, "line | No outgoing document was generated"},
                 {2, true, "Vudurudiz Profile Status | -"}};
    for (const auto& c : cases) {
        status.outgoingState = c.state;
        status.outgoingCertified = c.outgoing;
        GTable<GString> rows;
        GrReportGeneralChapters::WorkflowRows(status, rows);
        const std::vector<std::string> texts = grtest::RowTexts(rows);
        // Fatal, because back() of an empty vector is undefined.
        ASSERT_FALSE(texts.empty());
        // The outgoing part comes last while no session actions are given, so the final row shows
        // how its state was worded.
        EXPECT_EQ(texts.back(), c.last) << c.state;
        EXPECT_TRUE(GCHas(texts, "Vudurudiz Profile Name: | Sheetfed"));
        EXPECT_TRUE(GCHas(texts, "heading | Status Outgoing Document")) << ::testing::PrintToString(texts);
    }
    // The status keeps state 2 and the outgoing flag from the last case, so "Not Certified" in the
    // second row can only come from the incoming part.
    status.incomingCertified = false;
    status.sessionActions.Append(GString("Converted colours"));
    GTable<GString> rows;
    GrReportGeneralChapters::WorkflowRows(status, rows);
    const std::vector<std::string> texts = grtest::RowTexts(rows);
    EXPECT_EQ(texts[1], "line | Not Certified");
    EXPECT_TRUE(GCHas(texts, "heading | Action:"));
    EXPECT_TRUE(GCHas(texts, "line | Converted colours"));
}

TEST_F(GrReportGeneralChaptersTest, OutputIntentRowsPairKeysWithValues) {
    GrReportDatabase* database = fHolder->GetMain(true);
    GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(1, false);
    // The item is filled by hand and passed straight to the row builder, so neither a generator
    // nor a saved report is involved.
    GrReportItem item(*configuration, GRectBase<double>());
    GrRecordObject object(GAutoPtr<GrObjectID>(new GrAnyObjectID(1)));
    object.SetValue(GName("SubType"), GAutoPtr<GrValue>(new GrValueString(GString("GTS_PDFX"))));
    // Three keys stand against two values. They pair by position, OutputCondition with Coated and
    // Info with FOGRA39, and RegistryName, left without a value, must give no row.
    object.SetValue(GName("Keys"), GCList({"OutputCondition", "Info", "RegistryName"})->Clone());
    object.SetValue(GName("Values"), GCList({"Coated", "FOGRA39"})->Clone());
    // Required keys that are empty arrive as a value of their own and are listed under a separate
    // paragraph after the pairs.
    object.SetValue(GName("RequiredEmptyKeys"), GAutoPtr<GrValue>(new GrValueString(GString("DestOutputProfile"))));
    item.AddEntry(object, -1);
    GTable<GString> rows;
    // The 0 picks the entry added just above, the only one in the item.
    GrReportGeneralChapters::OutputIntentRows(item, 0, rows);
    // The whole list is compared, so the order, the closing blank row and the absence of
    // RegistryName are checked together.
    EXPECT_EQ(grtest::RowTexts(rows), (std::vector<std::string>{"heading | GTS_PDFX", "OutputCondition | Coated", "Info | FOGRA39",
                                                        "paragraph | Missing required keys :",
                                                        "paragraph | DestOutputProfile", "blank | "}));
}

// A date too long for the value column breaks between its UTC and its
// local part, never inside a time (nor after a colon of it, where the text
// layout may break a line).
TEST_F(GrReportGeneralChaptersTest, ADateKeepsItsTimeTogether) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    // The zone goes back, and is read again, when the test ends.
    struct ReadZone {
        // Runs after the destructor of the zone object declared below it, since locals end in
        // reverse order. TZ is restored by then, and tzset makes the C library take it up;
        // declared the other way round, the library would stay on UTC for later tests.
        ~ReadZone() { tzset(); }
    } readZone;
    ovtest::ScopedEnv zone("TZ", "UTC");
    // Makes the C library read the zone just set. With UTC the local part in brackets repeats the
    // UTC part, so the expected lines are the same on every machine.
    tzset();
    // Both dates are in the document before the file info value is built from it.
    fChecked->SetInfoEntry(GName("CreationDate"), GString("D:20030925150614Z"));
    fChecked->SetInfoEntry(GName("ModDate"), GString("D:20181217122933Z"));
    std::shared_ptr<GrValue> info = std::make_shared<GrValueFileInfo>(*fChecked);
    grtest::InfoFinding general{GrReportCategory::kGeneralDocInfo, {{-1, {{"FileInfo", info}}}}};
    const auto lines = Lines(Write({general}));
    const std::string text = Joined(lines);
    // With the long month name the two parts do not fit on one line, so each must stand whole on
    // its own; the label stays with the first.
    EXPECT_TRUE(HasLine(lines, "Creation Date UTC: September 25, 2003 - 15:06:14")) << text;
    EXPECT_TRUE(HasLine(lines, "[ September 25, 2003 - 15:06:14 ]")) << text;
    // Whole or broken between its parts, never after a colon of its time.
    EXPECT_TRUE(HasLine(lines, "Modification Date UTC: December 17, 2018 - 12:29:33 [ December 17, 2018 - 12:29:33 ]") ||
                (HasLine(lines, "Modification Date UTC: December 17, 2018 - 12:29:33") &&
                 HasLine(lines, "[ December 17, 2018 - 12:29:33 ]")))
        << text;
    // Catches a line that ends in a digit and a colon, such as one broken after "15:". A label
    // ending in a colon after a letter passes. The size test guards the look at the last character
    // but one, and the cast keeps bytes above 127 within what std::isdigit accepts.
    for (const std::string& line : lines)
        EXPECT_FALSE(line.size() > 1 && line.back() == ':' && std::isdigit(static_cast<unsigned char>(line[line.size() - 2])))
            << line;
}

TEST_F(GrReportGeneralChaptersTest, ChaptersAreWrittenIntoTheReport) {
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext missing";
    // The same kind of value as the row tests use, now taken through records, layout and a saved
    // PDF, so that the path from the database to the page is covered as well.
    std::shared_ptr<GrValue> info = std::make_shared<GrValueFileInfo>(*fChecked);
    grtest::InfoFinding general{GrReportCategory::kGeneralDocInfo, {{-1, {{"FileInfo", info}}}}};
    // One record with one key and one value, enough to give a single row under the subtype.
    grtest::InfoFinding intents{GrReportCategory::kOutputIntentInfo,
                                {{-1, {{"SubType", std::make_shared<GrValueString>(GString("GTS_PDFX"))},
                                       {"Keys", GCList({"OutputCondition"})},
                                       {"Values", GCList({"Coated"})}}}}};
    const auto lines = Lines(Write({general, intents}));
    const std::string text = Joined(lines);
    // Label and value stand in two columns of one line; Lines reduces the gap between them to one
    // blank, so the " | " of the row tests is not there.
    EXPECT_TRUE(HasLine(lines, "Number of pages 2")) << text;
    EXPECT_TRUE(HasLine(lines, "Encryption Type not encrypted")) << text;
    EXPECT_TRUE(HasLine(lines, "OutputCondition Coated")) << text;
    // Searched for in the joined text and not as a whole line, so anything else printed on the
    // line of the title does not matter.
    EXPECT_NE(text.find("General File Information"), std::string::npos) << text;
}
