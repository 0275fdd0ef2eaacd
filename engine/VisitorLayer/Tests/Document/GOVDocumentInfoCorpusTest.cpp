// The readings of the information and content kinds checks over the corpus
// against independent tools: the Info and XMP text fields, the Trapped
// values and the XMP file identifiers against exiftool, form fields and
// thumbnails against qpdf's JSON.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOVCheckTrappedFlag.h"
#include "GOVCheckXMPFileIdentifiers.h"
#include "GOVDocInfoMatch.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVSelectMetaData.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

using govdoctest::UTF8;

namespace {

// Both tests read a corpus file with the engine and with the outside tool, then compare the two
// readings. The exiftool test first collects the tags of all files into maps keyed by file name
// and looks each document up there, while the qpdf test asks for one file's JSON at a time. Files
// that the engine cannot open or the tool gives no usable answer for are passed over. The counters
// checked at the end of each test keep a run that passed over nearly everything from succeeding.
class GOVDocumentInfoCorpusTest : public govdoctest::DocumentTest {};

// A value of exiftool's JSON as text (a boolean as exiftool writes it, in
// lower case); a list as its items joined with commas.
std::string GOVDICText(const ovtest::Json* value) {
    // A tag that exiftool did not report arrives here as null and becomes the empty string, so an
    // absent entry and an empty one compare equal.
    if (!value) return std::string();
    switch (value->kind) {
        case ovtest::Json::kBool:
            return value->boolean ? "true" : "false";
        case ovtest::Json::kArray: {
            std::string out;
            // Items go through the same function, so a boolean inside a list is written like a
            // single one. The items "a" and "b" give "a,b", and an empty list gives the empty
            // string.
            for (size_t i = 0; i < value->items.size(); ++i) out += (i ? "," : "") + GOVDICText(&value->items[i]);
            return out;
        }
        default:
            return value->text;
    }
}

// The text without the separators exiftool may split keywords at.
std::string GOVDICWords(const std::string& text) {
    // Word boundaries are lost on purpose: "red, blue;green" and "red blue green" both become
    // "redbluegreen". Other characters, tabs and line breaks included, stay and still have to
    // match.
    std::string out;
    for (char c : text)
        if (c != ',' && c != ';' && c != ' ') out.push_back(c);
    return out;
}

// exiftool's tags of each file, by the file's name.
std::map<std::string, ovtest::Json> GOVDICExiftool(const std::vector<std::string>& files) {
    // With -G1 each tag name carries its group, which gives the keys the test looks up, such as
    // "PDF:Title" and "XMP-dc:Title". One run covers all files, so exiftool is not started again
    // for each document.
    std::vector<std::string> command = {"exiftool", "-j", "-a", "-G1", "-PDF:all", "-XMP:all"};
    command.insert(command.end(), files.begin(), files.end());
    std::string output;
    ovtest::RunToolCapture(command, output);
    std::map<std::string, ovtest::Json> out;
    const ovtest::Json json = ovtest::ParseJson(output);
    for (const ovtest::Json& file : json.items) {
        const std::string path = file.At("SourceFile").text;
        // The key is the path after its last slash, the same cut the tests make on the corpus
        // paths. Without a slash rfind gives npos, npos + 1 wraps to 0, and the whole path is the
        // key.
        out[path.substr(path.rfind('/') + 1)] = file;
    }
    return out;
}

// exiftool's Trapped texts (Info, XMP) by file name, from its CSV output,
// which keeps the texts as written where its JSON turns them into booleans.
std::map<std::string, std::pair<std::string, std::string>> GOVDICTrapped(const std::vector<std::string>& files) {
    std::vector<std::string> command = {"exiftool", "-csv", "-a", "-G1", "-PDF:Trapped", "-XMP-pdf:Trapped"};
    command.insert(command.end(), files.begin(), files.end());
    std::string output;
    ovtest::RunToolCapture(command, output);
    std::map<std::string, std::pair<std::string, std::string>> out;
    const std::vector<std::string> lines = govdoctest::Lines(output);
    // Without output there is no header line, and lines[0] below would read past the end.
    if (lines.empty()) return out;
    // Cuts at every comma and keeps empty cells, so "a,,b" gives three cells and "a," gives two.
    // The empty ones matter because a cell is matched to its header by position.
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        size_t start = 0;
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            cells.push_back(line.substr(start, comma - start));
        cells.push_back(line.substr(start));
        return cells;
    };
    const std::vector<std::string> header = split(lines[0]);
    for (size_t l = 1; l < lines.size(); ++l) {
        const std::vector<std::string> cells = split(lines[l]);
        // A row with a different number of cells, for instance because a cell itself contains a
        // comma, no longer lines up with the header. It is dropped instead of being read from
        // shifted columns.
        if (cells.size() != header.size()) continue;
        std::pair<std::string, std::string> values;
        // Column 0 is the file's path. The others are found by their header text, and a column
        // missing from the output leaves its text empty.
        for (size_t c = 1; c < cells.size(); ++c) {
            if (header[c] == "PDF:Trapped") values.first = cells[c];
            if (header[c] == "XMP-pdf:Trapped") values.second = cells[c];
        }
        out[cells[0].substr(cells[0].rfind('/') + 1)] = values;
    }
    return out;
}

}  // namespace

TEST_F(GOVDocumentInfoCorpusTest, FieldsTrappedAndIdentifiersAgreeWithExiftool) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("exiftool")) GTEST_SKIP() << "needs the corpus and exiftool";
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    const std::map<std::string, ovtest::Json> tags = GOVDICExiftool(files);
    const std::map<std::string, std::pair<std::string, std::string>> trappedTexts = GOVDICTrapped(files);
    // Info tag, XMP tag (the first that exiftool has), by InfoType.
    const std::vector<std::vector<std::string>> xmpTags = {
        {},           {"XMP-dc:Title"},    {"XMP-dc:Description"},   {"XMP-dc:Creator"},
        {"XMP-dc:Subject", "XMP-pdf:Keywords"}, {"XMP-pdf:Producer"}, {"XMP-xmp:CreatorTool"}};
    // Indexed by InfoType like xmpTags, so both tables must keep the same order. Entry 0 is a
    // placeholder, as the loop below starts at 1.
    const char* infoTags[7] = {"", "PDF:Title", "PDF:Subject", "PDF:Author", "PDF:Keywords", "PDF:Producer",
                               "PDF:Creator"};
    // The order has to match the flags that ReadIdentifiers fills, since both are walked with the
    // same index.
    const char* identifiers[3] = {"XMP-xmpMM:VersionID", "XMP-xmpMM:DocumentID", "XMP-xmpMM:RenditionClass"};
    int32_t compared = 0, withXMP = 0, trapped = 0;
    for (const std::string& path : files) {
        const std::string name = path.substr(path.rfind('/') + 1);
        const auto found = tags.find(name);
        // Encrypted files are left out, as are files for which exiftool returned no entry.
        if (found == tags.end() || found->second.Find("PDF:Encryption")) continue;
        const ovtest::Json& file = found->second;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
            // Asked for inside the try block, so that a document which opens but throws on its
            // page count is skipped as well.
            document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        SCOPED_TRACE(name);
        ++compared;
        for (int32_t infoType = 1; infoType <= 6; ++infoType) {
            SCOPED_TRACE(GOVDocInfoMatch::KeyOf(infoType));
            const std::string info = UTF8(GOVDocInfoMatch::Read(*document, infoType, 2));
            std::string expected = GOVDICText(file.Find(infoTags[infoType]));
            // InfoType 4 is the keywords, where exiftool may have split the text into a list. Only
            // the characters between the separators are compared.
            if (infoType == 4)
                EXPECT_EQ(GOVDICWords(info), GOVDICWords(expected));
            else
                EXPECT_EQ(info, expected);
            const ovtest::Json* xmpValue = nullptr;
            // The first tag present wins: for the keywords XMP-pdf:Keywords is used only when
            // XMP-dc:Subject is absent.
            for (const std::string& tag : xmpTags[infoType])
                if (!xmpValue) xmpValue = file.Find(tag);
            if (infoType == 3) {
                // The authors as a list: exiftool's items, the document's items.
                GTable<GString> authors;
                document->GetXMPInfoList(GName("Author"), authors);
                std::string joined;
                // Joined with the same comma as in GOVDICText, so the order of the authors counts
                // too. No authors give an empty text, which equals an absent tag.
                for (int32_t i = 0; i < authors.Count(); ++i) joined += (i ? "," : "") + UTF8(authors[i]);
                EXPECT_EQ(joined, GOVDICText(xmpValue));
            } else {
                EXPECT_EQ(UTF8(GOVDocInfoMatch::Read(*document, infoType, 1)), GOVDICText(xmpValue));
            }
        }
        // Trapped: the document's code of each location, exiftool's text.
        const auto texts = trappedTexts.find(name);
        // A file in the JSON must also have a row in the CSV output. The assertion ends the whole
        // test, not just this file, because texts is dereferenced below.
        ASSERT_NE(texts, trappedTexts.end());
        // exiftool writes a boolean entry (as PDF 1.3 stored the flag) in
        // lower case.
        std::string infoTrapped = texts->second.first;
        // Upper and lower case letters lie 32 apart in ASCII, so 't' (116) becomes 'T' (84) and
        // "true" becomes "True". The comparison before it also ensures that there is a first
        // character.
        if (infoTrapped == "true" || infoTrapped == "false") infoTrapped[0] = static_cast<char>(infoTrapped[0] - 32);
        // Location 2 is the Info dictionary and 1 the XMP metadata, as in the Read calls above.
        // exiftool's text is turned into a code by TrappedValueOf, so that codes are compared with
        // codes.
        EXPECT_EQ(GOVCheckTrappedFlag::ReadCode(*document, 2), GODocument::TrappedValueOf(govdoctest::Text(infoTrapped)));
        EXPECT_EQ(GOVCheckTrappedFlag::ReadCode(*document, 1),
                  GODocument::TrappedValueOf(govdoctest::Text(texts->second.second)));
        if (!texts->second.first.empty() || !texts->second.second.empty()) ++trapped;
        // The file identifiers.
        bool present[3] = {};
        if (GOVCheckXMPFileIdentifiers::ReadIdentifiers(*document, present)) {
            ++withXMP;
            for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(present[i], file.Find(identifiers[i]) != nullptr) << identifiers[i];
        } else {
            // When the engine reports no identifiers to read, exiftool must not have found any of
            // the three either.
            for (const char* identifier : identifiers) EXPECT_FALSE(file.Find(identifier)) << identifier;
        }
    }
    // The expectations in the loop hold trivially if every file is skipped, so at least 151 files
    // must really have been compared.
    EXPECT_GT(compared, 150);
    EXPECT_GT(withXMP, 10);
    EXPECT_GT(trapped, 0);
}

TEST_F(GOVDocumentInfoCorpusTest, FormFieldsAndThumbnailsAgreeWithQpdf) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t compared = 0, forms = 0;
    for (const std::string& path : ovtest::CorpusPdfFiles()) {
        const std::string name = path.substr(path.rfind('/') + 1);
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(path.c_str())));
            document->GetPageCount();
        } catch (const GException&) {
            continue;
        }
        ovtest::Json json;
        try {
            json = govfixture::QpdfJson(path);
        } catch (const std::exception&) {
            continue;
        }
        // QpdfCatalog is called only when the JSON has its "qpdf" part. A file without that part,
        // a catalog or a page list is skipped.
        const ovtest::Json* catalog = json.Find("qpdf") ? govfixture::QpdfCatalog(json) : nullptr;
        const ovtest::Json* pages = json.Find("pages");
        if (!catalog || !pages) continue;
        SCOPED_TRACE(name);
        ++compared;
        const ovtest::Json* acroForm = catalog->Find("/AcroForm");
        // In PDF an entry whose value is null counts as absent, so it must not be taken for a
        // form. The thumbnails below follow the same rule.
        const bool hasForm = acroForm && acroForm->kind != ovtest::Json::kNull;
        EXPECT_EQ(GOVSelectMetaData(0).SelectDocument(document.get()), hasForm);
        if (hasForm) ++forms;
        std::vector<int32_t> expected, found;
        // The position in qpdf's page list is the zero-based page index that GetPage takes. Each
        // page entry only names its object, which has to be looked up before /Thumb can be read.
        for (size_t i = 0; i < pages->items.size(); ++i) {
            const ovtest::Json* page = govfixture::QpdfObject(json, pages->items[i].At("object").text);
            const ovtest::Json* thumb = page ? page->Find("/Thumb") : nullptr;
            if (thumb && thumb->kind != ovtest::Json::kNull) expected.push_back(static_cast<int32_t>(i));
        }
        GOVSelectMetaData thumbs(1);
        try {
            for (int32_t i = 0; i < document->GetPageCount(); ++i) {
                GSharedObject<GOPage> page = document->GetPage(i);
                if (thumbs.SelectBeginPage(page.Get())) found.push_back(i);
            }
        } catch (const GException&) {
            continue;  // pages the engine refuses to read reach no check
        }
        // Both lists were filled in ascending page order, so they can be compared directly without
        // sorting.
        EXPECT_EQ(found, expected);
    }
    EXPECT_GT(compared, 150);
    EXPECT_GT(forms, 0);
}
