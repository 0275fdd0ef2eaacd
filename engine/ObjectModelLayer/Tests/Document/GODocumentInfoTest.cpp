// The document's information in the Info dictionary and the XMP packet:
// the list texts of authors and keywords, trapping values, the table that
// maps Info keys to XMP properties, which side is newer, the agreement of
// both sides, and files written with new entries (read back by pdfinfo,
// exempi, xmllint and qpdf).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GABool.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GDate.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOObjectFactory.h"
#include "GOXMPMetadata.h"
#include "GPathName.h"
#include "GReceiver.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Takes and returns UTF-8, so that the test tables can be written as plain strings, including
// non-Latin text.
std::vector<std::string> DocumentInfoSplit(const std::string& text) {
    GTable<GString> items;
    GODocument::SplitInfoList(GString(text, GUTF8Encoding::Instance()), items);
    std::vector<std::string> out;
    for (int32_t i = 0; i < items.Count(); ++i) {
        out.push_back(GBufferToStdString(items[i].Converted(GUTF8Encoding::Instance())));
    }
    return out;
}

std::string DocumentInfoJoin(const std::vector<std::string>& items) {
    GTable<GString> table;
    for (const std::string& item : items) table.Append(GString(item, GUTF8Encoding::Instance()));
    GString out;
    GODocument::JoinInfoList(table, out);
    return GBufferToStdString(out.Converted(GUTF8Encoding::Instance()));
}

}  // namespace

namespace {

// These must be the same strings as the dc, xmp and pdf declarations in DocInfoTestPacket;
// otherwise lookups by namespace would miss the entries a test put in.
const char* const kDocInfoTestDC = "http://purl.org/dc/elements/1.1/";
const char* const kDocInfoTestBasic = "http://ns.adobe.com/xap/1.0/";
const char* const kDocInfoTestPDF = "http://ns.adobe.com/pdf/1.3/";

std::string DocInfoTestUTF8(const GString& text) { return GBufferToStdString(text.Converted(GUTF8Encoding::Instance())); }

GString DocInfoTestText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }

// Uses the buffer's length and not a terminator, so bytes of zero inside the value would survive.
std::string DocInfoTestBytes(const GBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The body is placed inside rdf:Description, so it has to consist of property elements. Only the
// prefixes dc, xmp and pdf are declared here; a body that uses another one has to declare it
// itself, as the PDF/VT test does.
std::string DocInfoTestPacket(const std::string& body) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">" +
           body + "</rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

template <class F>
int32_t DocInfoTestThrownId(F f) {
    // Zero means that nothing was thrown. Only GException and types derived from it are caught;
    // anything else leaves the function and fails the test.
    try {
        f();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

// The pdfinfo line of a key ("Title:   value"), without the padding.
std::string DocInfoTestPdfinfoLine(const std::string& output, const std::string& key) {
    const std::string head = key + ":";
    size_t at = 0;
    while ((at = output.find(head, at)) != std::string::npos) {
        // Accepts the key only at the start of a line. In "Subject: Title: x" the inner "Title:"
        // is passed over and the search goes on behind it.
        if (at == 0 || output[at - 1] == '\n') break;
        at += head.size();
    }
    if (at == std::string::npos) return std::string();
    // For an empty value the first character that is not a space is the line break itself, so
    // start equals end and the result is empty.
    size_t start = output.find_first_not_of(' ', at + head.size());
    const size_t end = output.find('\n', at);
    if (start == std::string::npos || start > end) return std::string();
    return output.substr(start, end - start);
}

}  // namespace

// The helpers fall into two groups. PutInfo and PutPacket write straight to the object layer, past
// the document model, to set up a state the model has not seen. Entry, Info and XMP ask the model
// for the combined answer, the Info side and the XMP side, while Stored reads the catalog's packet
// on its own.
class GODocumentInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        delete fDocument;
        // The fixture's own handle is let go as well before the object model is terminated, so
        // that none outlives it.
        fDoc = GADoc();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Puts a text string into the Info dictionary.
    void PutInfo(const char* key, const std::string& utf8) {
        GADict info;
        // Creates the Info dictionary on first use. Going past SetInfoEntry keeps the packet
        // untouched, which lets a test make the two sides differ.
        fDoc.GetOrCreateInfo(info);
        info.Put(GName(key), GAString(fDoc, DocInfoTestText(utf8), kGADirect));
    }
    // Stores a packet as the catalog's metadata stream, behind the
    // document's back.
    void PutPacket(const std::string& body) {
        GOXMPMetadata xmp(GBuffer(DocInfoTestPacket(body).c_str()));
        // A fatal assertion in a helper returns only from the helper: the test body would go on
        // without the packet.
        ASSERT_TRUE(xmp.IsParsed());
        xmp.Save(fDoc);
    }
    // The catalog's packet as a metadata object of its own.
    std::unique_ptr<GOXMPMetadata> Stored() {
        // A new object loaded from the catalog shows what has really been stored, not changes that
        // the document's own metadata object may still hold in memory.
        std::unique_ptr<GOXMPMetadata> xmp(new GOXMPMetadata());
        EXPECT_TRUE(xmp->Load(fDoc));
        return xmp;
    }
    std::string Entry(const char* key) {
        GString out;
        return DocInfoTestUTF8(fDocument->GetInfoEntry(GName(key), out));
    }
    std::string Info(const char* key) {
        GString out;
        // The marker keeps a missing entry apart from one that is present but empty.
        return fDocument->GetInfoText(GName(key), out) ? DocInfoTestUTF8(out) : "<none>";
    }
    std::string XMP(const char* key) {
        GString out;
        // Any status other than kFound gives the marker, even if the call filled in a text; the
        // test with the unordered authors therefore calls GetXMPInfoText directly.
        return fDocument->GetXMPInfoText(GName(key), out) == GOXMPMetadata::kFound ? DocInfoTestUTF8(out) : "<none>";
    }

    // Some tests delete and recreate the document in mid-test; fDoc then has to be fetched again.
    GODocument* fDocument = nullptr;
    GADoc fDoc;
};

// Comma and semicolon both separate, and blanks after a separator stay in the item. In the first
// row the quotes protect the inner comma and are dropped, while the blank before them remains: "
// b, c". A doubled quote stands for one quote character. Empty text gives one empty item, and a
// trailing separator adds an empty last one.
TEST_F(GODocumentInfoTest, SplitInfoListQuotesAndSeparators) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"a, \"b, c\"; d", {"a", " b, c", " d"}},
        {"A; B", {"A", " B"}},
        {"", {""}},
        {"x,", {"x", ""}},
        {"say \"\"hi\"\"", {"say \"hi\""}},
        {"\"q \"\" r\", s", {"q \" r", " s"}},
        {"M\xC3\xBCller, \xE6\x9D\xB1", {"M\xC3\xBCller", " \xE6\x9D\xB1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentInfoSplit(c.text), c.items);
    }
}

// Items are joined by a bare comma. Quotes are put around an item that contains a comma or a
// quote, with inner quotes doubled: y"z becomes "y""z". A semicolon alone does not cause quoting,
// so the lists used for the round trip contain none.
TEST_F(GODocumentInfoTest, JoinInfoListQuotesWhatNeedsIt) {
    EXPECT_EQ(DocumentInfoJoin({"x", "y\"z"}), "x,\"y\"\"z\"");
    EXPECT_EQ(DocumentInfoJoin({"a, b", "c;d"}), "\"a, b\",c;d");
    // An empty list is left out of the round trip below, because splitting the empty text gives
    // one empty item and not zero items.
    EXPECT_EQ(DocumentInfoJoin({}), "");
    // Joined lists split back into their items.
    for (const std::vector<std::string>& items :
         std::vector<std::vector<std::string>>{{"x", "y\"z"}, {"a, b", "c"}, {"one"}}) {
        EXPECT_EQ(DocumentInfoSplit(DocumentInfoJoin(items)), items);
    }
}

// The three values used throughout: 1 for unknown, 2 for true, 3 for false. Empty text counts as
// unknown.
TEST_F(GODocumentInfoTest, TrappedValues) {
    EXPECT_EQ(GODocument::TrappedValueOf(GString("True")), 2);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("False")), 3);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("Unknown")), 1);
    EXPECT_EQ(GODocument::TrappedValueOf(GString("")), 1);
}

// Every row of the Info-to-XMP table: an entry set through the document is
// in the Info dictionary and in the stored packet under its property, in
// its form.
TEST_F(GODocumentInfoTest, EveryKeyReachesItsXMPProperties) {
    // The kind selects which reader is used on the stored packet, so a value stored in the wrong
    // form fails even if its text is right.
    struct Row {
        const char* key;
        std::string text;
        const char* ns;
        const char* property;
        int kind;  // 0 date, 1 language alternative, 2 ordered, 3 text, 4 unordered
        std::vector<std::string> stored;
    };
    // All rows go into the same document one after another. "Keywords" has two rows because it
    // reaches two properties: the split items in dc:subject and the unsplit text in pdf:Keywords.
    // Dates change their form on the way: D:20240102030405+01'00' is expected as
    // 2024-01-02T03:04:05+01:00.
    const std::vector<Row> rows = {
        {"CreationDate", "D:20240102030405+01'00'", kDocInfoTestBasic, "CreateDate", 0, {"2024-01-02T03:04:05+01:00"}},
        {"Subject", "About", kDocInfoTestDC, "description", 1, {"About"}},
        {"Author", "A; B", kDocInfoTestDC, "creator", 2, {"A", " B"}},
        {"Creator", "Tool", kDocInfoTestBasic, "CreatorTool", 3, {"Tool"}},
        {"Keywords", "k1, k2", kDocInfoTestDC, "subject", 4, {"k1", " k2"}},
        {"Keywords", "k1, k2", kDocInfoTestPDF, "Keywords", 3, {"k1, k2"}},
        {"Producer", "Prod", kDocInfoTestPDF, "Producer", 3, {"Prod"}},
        {"ModDate", "D:20240506070809-05'30'", kDocInfoTestBasic, "ModifyDate", 0, {"2024-05-06T07:08:09-05:30"}},
        {"Title", "Caf\xC3\xA9", kDocInfoTestDC, "title", 1, {"Caf\xC3\xA9"}},
        {"Copyright", "(c) us", kDocInfoTestPDF, "Copyright", 3, {"(c) us"}},
        {"MetadataDate", "D:20240102030405Z", kDocInfoTestBasic, "MetadataDate", 0, {"2024-01-02T03:04:05"}},
        {"GTS_PDFXVersion", "PDF/X-4", "http://www.npes.org/pdfx/ns/id/", "GTS_PDFXVersion", 3, {"PDF/X-4"}},
        {"PDFAVersion", "2", "http://www.aiim.org/pdfa/ns/id/", "part", 3, {"2"}},
        {"PDFAConformance", "B", "http://www.aiim.org/pdfa/ns/id/", "conformance", 3, {"B"}},
        {"GTS_PDFVTVersion", "PDF/VT-2", "http://www.npes.org/pdfvt/ns/id/", "GTS_PDFVTVersion", 3, {"PDF/VT-2"}},
        {"GTS_PDFVTModDate", "D:20240102030405+01'00'", "http://www.npes.org/pdfvt/ns/id/", "GTS_PDFVTModDate", 0,
         {"2024-01-02T03:04:05+01:00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + row.property);
        fDocument->SetInfoEntry(GName(row.key), DocInfoTestText(row.text));
        // Loaded anew for each row, which also proves that SetInfoEntry stores the packet in the
        // catalog at once, without a separate StoreXMP call.
        std::unique_ptr<GOXMPMetadata> stored = Stored();
        const GBuffer ns(row.ns);
        const GBuffer name(row.property);
        std::vector<GBuffer> items;
        GBuffer value;
        switch (row.kind) {
            case 0:
            case 3:
                ASSERT_EQ(stored->GetValue(ns, name, value), GOXMPMetadata::kFound);
                items.push_back(value);
                break;
            case 1:
                // A language alternative is checked through its first item only.
                ASSERT_EQ(stored->GetFirstItem(ns, name, value), GOXMPMetadata::kFound);
                items.push_back(value);
                break;
            case 2:
                // Author order matters, hence the ordered reader here and the unordered one for
                // the keywords.
                ASSERT_EQ(stored->GetSeq(ns, name, items), GOXMPMetadata::kFound);
                break;
            case 4:
                ASSERT_EQ(stored->GetBag(ns, name, items), GOXMPMetadata::kFound);
                break;
        }
        std::vector<std::string> texts;
        for (const GBuffer& item : items) texts.push_back(DocInfoTestBytes(item));
        if (std::string(row.key) == "MetadataDate") {
            // Storing the packet stamps it with the time of storing.
            ASSERT_EQ(texts.size(), 1u);
            // Only the century is compared, as the stamp replaces the date the row has set.
            EXPECT_EQ(texts[0].substr(0, 2), "20");
        } else if (row.kind == 0) {
            // The toolkit may write a zero offset as "Z" or "+00:00".
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].substr(0, row.stored[0].size()), row.stored[0]);
        } else {
            EXPECT_EQ(texts, row.stored);
        }
        // The Info side holds the text; "Author" only its first item.
        EXPECT_EQ(Info(row.key), std::string(row.key) == "Author" ? "A" : row.text);
    }
    // The entries read back as they were set.
    EXPECT_EQ(Entry("Title"), "Caf\xC3\xA9");
    EXPECT_EQ(Entry("Keywords"), "k1, k2");
    // The author comes back joined from the packet: "A", a comma and " B" with its own leading
    // blank make "A, B", although the text set was "A; B".
    EXPECT_EQ(Entry("Author"), "A, B");
    // Follows from the "GTS_PDFVTVersion" row, which set PDF/VT-2 in this same document.
    EXPECT_TRUE(fDocument->IsPDFVT());
}

// "A; B" as Author: two XMP authors "A" and " B", Info "A"; the entry
// reads back as the joined XMP list.
TEST_F(GODocumentInfoTest, AuthorListsSplitIntoXMPAuthors) {
    // The blank after the semicolon stays with the second author, so the stored item is " B".
    fDocument->SetInfoEntry(GName("Author"), GString("A; B"));
    std::unique_ptr<GOXMPMetadata> stored = Stored();
    std::vector<GBuffer> authors;
    ASSERT_EQ(stored->GetSeq(GBuffer(kDocInfoTestDC), GBuffer("creator"), authors), GOXMPMetadata::kFound);
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(DocInfoTestBytes(authors[0]), "A");
    EXPECT_EQ(DocInfoTestBytes(authors[1]), " B");
    EXPECT_EQ(Info("Author"), "A");
    EXPECT_EQ(Entry("Author"), "A, B");
    // Authors with commas are quoted when joined.
    fDocument->SetInfoEntry(GName("Author"), GString("\"Doe, J\"; Roe"));
    // Split gives "Doe, J" without quotes and " Roe". Joining puts the quotes back because of the
    // comma, whereas the Info side holds the bare first name.
    EXPECT_EQ(Entry("Author"), "\"Doe, J\", Roe");
    EXPECT_EQ(Info("Author"), "Doe, J");
}

// The newer side answers: Info "ModDate" later than the XMP "MetadataDate"
// gives the Info title, the other way round the XMP title.
TEST_F(GODocumentInfoTest, TheNewerSideAnswers) {
    struct Case {
        const char* infoModDate;
        const char* xmpMetadataDate;
        const char* expected;
        bool xmpAuthoritative;
    };
    // In the third row 01:00 at offset +01:00 is midnight UTC, the same instant as the packet's
    // date. Comparing the digits alone would make Info newer and give the wrong side.
    const std::vector<Case> cases = {
        {"D:20300101000000Z", "2020-01-01T00:00:00Z", "Info title", false},
        {"D:20100101000000Z", "2020-01-01T00:00:00Z", "XMP title", true},
        // Equal instants: the packet is at least as new.
        {"D:20200101010000+01'00'", "2020-01-01T00:00:00Z", "XMP title", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoModDate);
        // Each case needs a new document, so that no Info entry or loaded packet of the case
        // before can influence the answer. fDoc has to be renewed with it, since PutInfo and
        // PutPacket write through that handle.
        delete fDocument;
        fDocument = new GODocument(true);
        fDoc = fDocument->GetGADoc();
        PutInfo("Title", "Info title");
        PutInfo("ModDate", c.infoModDate);
        PutPacket(std::string("<xmp:MetadataDate>") + c.xmpMetadataDate +
                  "</xmp:MetadataDate><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">XMP title</rdf:li></rdf:Alt>"
                  "</dc:title>");
        EXPECT_EQ(Entry("Title"), c.expected);
        // The same date comparison is asked for directly, so a wrong title can be told apart from
        // a wrong decision about the sides.
        EXPECT_EQ(fDocument->IsXMPAuthoritative(), c.xmpAuthoritative);
    }
    // Without "MetadataDate" the XMP "ModifyDate" dates the packet.
    delete fDocument;
    fDocument = new GODocument(true);
    fDoc = fDocument->GetGADoc();
    PutInfo("Title", "Info title");
    PutInfo("ModDate", "D:20150101000000Z");
    // No "MetadataDate" in this packet: 2016 in "ModifyDate" against 2015 in Info makes the XMP
    // side the newer one.
    PutPacket("<xmp:ModifyDate>2016-01-01T00:00:00Z</xmp:ModifyDate><dc:title><rdf:Alt>"
              "<rdf:li xml:lang=\"x-default\">XMP title</rdf:li></rdf:Alt></dc:title>");
    EXPECT_EQ(Entry("Title"), "XMP title");
    // A key only one side has comes from that side.
    PutInfo("Subject", "Only in Info");
    // The packet is the newer side here but has no description, so being newer does not hide an
    // entry that only Info has.
    EXPECT_EQ(Entry("Subject"), "Only in Info");
}

// Authors stored as an unordered array are still the authors; the Info
// author wins unless it is the first XMP author.
TEST_F(GODocumentInfoTest, AuthorsInAnUnorderedArray) {
    PutPacket("<xmp:MetadataDate>2020-01-01T00:00:00Z</xmp:MetadataDate>"
              "<dc:creator><rdf:Bag><rdf:li>X</rdf:li><rdf:li>Y</rdf:li></rdf:Bag></dc:creator>");
    // No blank after the comma, unlike the "A, B" of other tests: the join adds none, and these
    // items have none of their own.
    EXPECT_EQ(Entry("Author"), "X,Y");
    GString text;
    // The status reports that the property is not in the expected ordered form, yet the text is
    // still filled in. Callers cannot treat every status other than kFound as "no text".
    EXPECT_EQ(fDocument->GetXMPInfoText(GName("Author"), text), GOXMPMetadata::kBadPath);
    EXPECT_EQ(DocInfoTestUTF8(text), "X,Y");
    // "X" equals the first XMP author, so the entry still gives the full list. "Z" matches nothing
    // in the packet's first place and is returned alone.
    PutInfo("Author", "X");
    EXPECT_EQ(Entry("Author"), "X,Y");
    PutInfo("Author", "Z");
    EXPECT_EQ(Entry("Author"), "Z");
}

// Agreement: without keeping all authors a three-author list keeps its
// first; the newer side's values reach the other side.
TEST_F(GODocumentInfoTest, AgreementKeepsTheFirstAuthorAndTheNewerValues) {
    // Info is dated 2010 and the packet 2020, so the packet's title has to win. The producer
    // exists only in Info and has to travel the other way, into the packet.
    PutInfo("ModDate", "D:20100101000000Z");
    PutInfo("Title", "Old title");
    PutInfo("Producer", "Info producer");
    PutPacket("<xmp:MetadataDate>2020-01-01T00:00:00Z</xmp:MetadataDate>"
              "<dc:creator><rdf:Seq><rdf:li>First</rdf:li><rdf:li>Second</rdf:li><rdf:li>Third</rdf:li></rdf:Seq>"
              "</dc:creator><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">New title</rdf:li></rdf:Alt></dc:title>");
    // The packet is loaded before the agreement runs, so it counts as newer.
    ASSERT_NE(fDocument->GetXMP(false), nullptr);
    // The argument decides about the author list: with false only the first of the three authors
    // is left in the packet, with true further below both stay.
    EXPECT_TRUE(fDocument->SyncAndStore(false));
    std::unique_ptr<GOXMPMetadata> stored = Stored();
    std::vector<GBuffer> authors;
    ASSERT_EQ(stored->GetSeq(GBuffer(kDocInfoTestDC), GBuffer("creator"), authors), GOXMPMetadata::kFound);
    ASSERT_EQ(authors.size(), 1u);
    EXPECT_EQ(DocInfoTestBytes(authors[0]), "First");
    EXPECT_EQ(Info("Author"), "First");
    EXPECT_EQ(Info("Title"), "New title");
    GBuffer producer;
    ASSERT_EQ(stored->GetValue(GBuffer(kDocInfoTestPDF), GBuffer("Producer"), producer), GOXMPMetadata::kFound);
    EXPECT_EQ(DocInfoTestBytes(producer), "Info producer");
    // Keeping all authors keeps them all.
    PutPacket("<xmp:MetadataDate>2030-01-01T00:00:00Z</xmp:MetadataDate>"
              "<dc:creator><rdf:Seq><rdf:li>P</rdf:li><rdf:li>Q</rdf:li></rdf:Seq></dc:creator>");
    // PutPacket wrote the stream through an object of its own. The metadata object the factory
    // holds for this document is therefore loaded again, so that the agreement starts from the new
    // packet.
    GOObjectFactory::GetInstance()->GetXMPMetadata(fDoc)->Load(fDoc);
    EXPECT_TRUE(fDocument->SyncAndStore(true));
    // The vector still has the one author from before; the expected size of 2 also requires GetSeq
    // to replace its content and not to append.
    ASSERT_EQ(Stored()->GetSeq(GBuffer(kDocInfoTestDC), GBuffer("creator"), authors), GOXMPMetadata::kFound);
    EXPECT_EQ(authors.size(), 2u);
}

// An entry whose value both sides already share is not written into the
// packet again: its other languages, its list items as they are and its
// date as written all stay, save after save.
TEST_F(GODocumentInfoTest, AgreementLeavesWhatThePacketAlreadyHolds) {
    PutInfo("Title", "Same");
    // Equal to the packet's pdf:Keywords. Splitting this text again would give "a", " b" and an
    // empty item, so a needless rewrite would show as a changed dc:subject, which holds just "a"
    // and "b".
    PutInfo("Keywords", "a; b;");
    PutPacket("<xmp:MetadataDate>2030-01-01T00:00:00Z</xmp:MetadataDate>"
              "<xmp:CreateDate>2012-02-20T03:12:49Z</xmp:CreateDate>"
              "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Same</rdf:li>"
              "<rdf:li xml:lang=\"en\">Same</rdf:li><rdf:li xml:lang=\"fr\">Pareil</rdf:li></rdf:Alt></dc:title>"
              "<pdf:Keywords>a; b;</pdf:Keywords>"
              "<dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>b</rdf:li></rdf:Bag></dc:subject>");
    ASSERT_NE(fDocument->GetXMP(false), nullptr);
    fDocument->SyncAndStore(true);
    std::unique_ptr<GOXMPMetadata> stored = Stored();
    GBuffer value;
    // Addresses the French item by its language. Rewriting the title from the Info text would put
    // only one text there, so this item is the one that proves the title was left alone.
    ASSERT_EQ(stored->GetValue(GBuffer(kDocInfoTestDC), GBuffer("title[@xml:lang='fr']"), value),
              GOXMPMetadata::kFound);
    EXPECT_EQ(DocInfoTestBytes(value), "Pareil");
    std::vector<GBuffer> subject;
    ASSERT_EQ(stored->GetBag(GBuffer(kDocInfoTestDC), GBuffer("subject"), subject), GOXMPMetadata::kFound);
    ASSERT_EQ(subject.size(), 2u);
    EXPECT_EQ(DocInfoTestBytes(subject[0]) + "|" + DocInfoTestBytes(subject[1]), "a|b");
    ASSERT_EQ(stored->GetValue(GBuffer(kDocInfoTestPDF), GBuffer("Keywords"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(DocInfoTestBytes(value), "a; b;");
    ASSERT_EQ(stored->GetValue(GBuffer("http://ns.adobe.com/xap/1.0/"), GBuffer("CreateDate"), value),
              GOXMPMetadata::kFound);
    // Compared character by character, because another notation of the same instant would already
    // be a rewrite.
    EXPECT_EQ(DocInfoTestBytes(value), "2012-02-20T03:12:49Z");
    EXPECT_EQ(Info("Title"), "Same");
}

// A boolean "Trapped", as PDF 1.3 wrote it, reads as its name.
TEST_F(GODocumentInfoTest, ABooleanTrappedReadsAsItsName) {
    GADict info;
    fDoc.GetOrCreateInfo(info);
    for (const bool value : {true, false}) {
        // Put into Info directly as a boolean; the second round replaces the value of the first.
        info.Put(GName("Trapped"), GABool(fDoc, value, kGADirect));
        GBuffer trapped;
        ASSERT_TRUE(fDocument->GetTrappedText(trapped));
        EXPECT_EQ(DocInfoTestBytes(trapped), value ? "True" : "False");
        EXPECT_EQ(fDocument->GetTrappedFromInfo(), value ? 2 : 3);
    }
}

// Trapping on both sides: 1 removes it from both.
TEST_F(GODocumentInfoTest, TrappedOnBothSides) {
    // A new document has no entry on either side, which reads as 1.
    EXPECT_EQ(fDocument->GetTrapped(), 1);
    fDocument->SetTrapped(2);
    GBuffer trapped;
    ASSERT_TRUE(fDocument->GetTrappedText(trapped));
    EXPECT_EQ(DocInfoTestBytes(trapped), "True");
    GAObject info;
    fDoc.GetInfo(info);
    GAObject value;
    GADict(info).Get(value, GName("Trapped"));
    // The document writes "Trapped" as a name object, and not as the boolean accepted when
    // reading.
    EXPECT_EQ(value.GetType(), kGAName);
    EXPECT_EQ(fDocument->GetTrappedFromXMP(), 2);
    EXPECT_EQ(fDocument->GetTrapped(), 2);
    fDocument->SetTrapped(3);
    EXPECT_EQ(fDocument->GetTrappedFromInfo(), 3);
    EXPECT_EQ(fDocument->GetTrapped(), 3);
    fDocument->SetTrapped(1);
    EXPECT_FALSE(fDocument->GetTrappedText(trapped));
    // Starts as true so that the false below can only come from the call. The flag is needed
    // because the return value 1 stands both for "Unknown" and for no entry at all.
    bool found = true;
    EXPECT_EQ(fDocument->GetTrappedFromXMP(found), 1);
    EXPECT_FALSE(found);
    // Checked in the stored packet as well, to show that the removal reached the catalog and not
    // just the object in memory.
    EXPECT_FALSE(Stored()->Exists(GBuffer(kDocInfoTestPDF), GBuffer("Trapped")));
    EXPECT_EQ(fDocument->GetTrapped(), 1);
}

// A removed entry is gone from both sides, also when the packet was not
// read before, and stays gone once the packet is stored.
TEST_F(GODocumentInfoTest, RemovedEntriesStayRemoved) {
    PutInfo("Title", "T");
    PutInfo("Creator", "C");
    PutPacket("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></dc:title>"
              "<xmp:CreatorTool>C</xmp:CreatorTool>");
    // The first call to the document model in this test, so the removal itself has to read the
    // packet before it can take the title out of it.
    EXPECT_TRUE(fDocument->RemoveInfoEntry(GName("Title")));
    EXPECT_EQ(Info("Title"), "<none>");
    EXPECT_EQ(XMP("Title"), "<none>");
    // Removing one key leaves the others: this one is still on both sides.
    EXPECT_EQ(Entry("Creator"), "C");
    // Neither side has this key; the removal must cope with that and must not create an entry.
    fDocument->RemoveInfoEntry(GName("Copyright"));
    EXPECT_EQ(Info("Copyright"), "<none>");
    // Stores the packet explicitly. If the title had been dropped only from the answer and not
    // from the packet, it would reappear here.
    fDocument->StoreXMP();
    EXPECT_EQ(Info("Title"), "<none>");
    EXPECT_EQ(XMP("Title"), "<none>");
}

// Reads follow the catalog's packet when it is replaced.
TEST_F(GODocumentInfoTest, ReadsFollowAReplacedPacket) {
    PutPacket("<pdf:Producer>one</pdf:Producer>");
    EXPECT_EQ(XMP("Producer"), "one");
    // The second read with an unchanged packet must give the same value, so that the change after
    // the next PutPacket is due to the replacement alone.
    EXPECT_EQ(XMP("Producer"), "one");
    PutPacket("<pdf:Producer>two</pdf:Producer>");
    EXPECT_EQ(XMP("Producer"), "two");
    GADict catalog;
    fDoc.GetCatalog(catalog);
    // With the catalog's entry gone, the answer must be "none" and not the value read last.
    catalog.Remove(GName("Metadata"));
    EXPECT_EQ(XMP("Producer"), "<none>");
}

// Dates that do not parse are refused; the Info side is left alone.
TEST_F(GODocumentInfoTest, DatesThatDoNotParse) {
    PutInfo("ModDate", "D:20200101000000Z");
    // The date has to be parsed before anything is written: the exception must leave the earlier
    // "ModDate" in place. SetInfoText, checked next, follows the same rule.
    EXPECT_EQ(DocInfoTestThrownId([&] { fDocument->SetInfoEntry(GName("ModDate"), GString("yesterday")); }), 1119004);
    EXPECT_EQ(Info("ModDate"), "D:20200101000000Z");
    EXPECT_EQ(DocInfoTestThrownId([&] { fDocument->SetInfoText(GName("ModDate"), GString("soon")); }), 1119004);
    EXPECT_EQ(Info("ModDate"), "D:20200101000000Z");
}

// Without the modify permission nothing is written.
TEST_F(GODocumentInfoTest, WritesNeedTheModifyPermission) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no corpus or qpdf";
    ovtest::ScratchDir scratch;
    const std::string locked = scratch.File("locked.pdf");
    // Makes an encrypted copy in the scratch directory that denies modification; the corpus file
    // itself stays as it is.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--encrypt", "", "owner", "128", "--use-aes=y", "--modify=none", "--",
                               corpus + "/160F-2019.pdf", locked}),
              0);
    GODocument document{GPathName(locked.c_str())};
    GString before;
    // The values before the attempts are recorded here, since the test does not presume what the
    // corpus file contains.
    document.GetInfoEntry(GName("Title"), before);
    const int32_t trapped = document.GetTrapped();
    EXPECT_EQ(DocInfoTestThrownId([&] { document.SetInfoEntry(GName("Title"), GString("No")); }), 1122100);
    // Picks a value that differs from the present one (3 if it is 2, otherwise 2), so that a write
    // that got through would be noticed in the last check.
    EXPECT_EQ(DocInfoTestThrownId([&] { document.SetTrapped(trapped == 2 ? 3 : 2); }), 1122100);
    GString after;
    EXPECT_TRUE(document.GetInfoEntry(GName("Title"), after) == before);
    EXPECT_EQ(document.GetTrapped(), trapped);
}

// An entry set and saved: pdfinfo shows the Info value, the packet holds
// the same value for exempi, is well-formed XML, and qpdf finds no error.
TEST_F(GODocumentInfoTest, SavedEntriesAgreeWithPdfinfoAndExempi) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("pdfinfo") || !ovtest::HaveTool("exempi"))
        GTEST_SKIP() << "no corpus, pdfinfo or exempi";
    ovtest::ScratchDir scratch;
    for (const char* name : {"160F-2019.pdf", "annotation-tx.pdf"}) {
        SCOPED_TRACE(name);
        const std::string copy = scratch.File(std::string("in-") + name);
        // Works on a copy in the scratch directory, so the corpus file is not the one that is
        // opened and edited.
        ASSERT_EQ(ovtest::RunTool({"cp", corpus + "/" + name, copy}), 0);
        const std::string saved = scratch.File(std::string("out-") + name);
        {
            // The inner block ends the document's life before the external tools read the saved
            // file.
            GODocument document{GPathName(copy.c_str())};
            // The euro sign lies outside Latin-1, so this title tests the text encoding on both
            // sides.
            document.SetInfoEntry(GName("Title"), DocInfoTestText("Neuer Titel \xE2\x82\xAC"));
            document.SetInfoEntry(GName("Author"), GString("Ann; Bob"));
            document.SetInfoEntry(GName("ModDate"), GString("D:20240304050607+02'00'"));
            // Saves through the object layer. GODocument::Save would bring the XMP modification
            // date to the time of saving, and the "ModifyDate" set above could no longer be
            // compared.
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        }
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", "-enc", "UTF-8", saved}, output), 0);
        EXPECT_EQ(DocInfoTestPdfinfoLine(output, "Title"), "Neuer Titel \xE2\x82\xAC");
        EXPECT_EQ(DocInfoTestPdfinfoLine(output, "Author"), "Ann");
        std::string meta;
        ASSERT_EQ(ovtest::RunToolCapture({"pdfinfo", "-meta", saved}, meta), 0);
        // Everything pdfinfo prints before the packet header is cut off, so that the XML tools get
        // the packet alone.
        const size_t start = meta.find("<?xpacket");
        ASSERT_NE(start, std::string::npos);
        const std::string packetPath = scratch.File(std::string("packet-") + name + ".xmp");
        std::ofstream(packetPath, std::ios::binary) << meta.substr(start);
        std::string value;
        ovtest::RunToolCapture({"exempi", "-X", "-g", "dc:title[1]", packetPath}, value);
        EXPECT_EQ(value, "Neuer Titel \xE2\x82\xAC\n");
        ovtest::RunToolCapture({"exempi", "-X", "-g", "dc:creator[2]", packetPath}, value);
        // The second author keeps the blank after the semicolon, and exempi adds the line break.
        // pdfinfo shows only "Ann", since Info holds just the first author.
        EXPECT_EQ(value, " Bob\n");
        ovtest::RunToolCapture({"exempi", "-X", "-g", "xmp:ModifyDate", packetPath}, value);
        EXPECT_EQ(value, "2024-03-04T05:06:07+02:00\n");
        ovtest::RunToolCapture({"exempi", "-X", "-g", "xmp:MetadataDate", packetPath}, value);
        // This date was stamped when the packet was stored and is not known in advance, so only
        // its form with a time part is checked.
        EXPECT_NE(value.find("T"), std::string::npos) << value;
        if (ovtest::HaveTool("xmllint")) {
            EXPECT_EQ(ovtest::RunToolCapture({"xmllint", "--noout", packetPath}, value), 0) << value;
        }
        if (ovtest::HaveTool("qpdf")) {
            EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, value), 0) << value;
        }
    }
}

namespace {

// Records the save's announcements: 317 with its parameters, 307 and 308.
class DocInfoTestSaveSignals : public GReceiver<GODocument::SaveMessage>, public GReceiver<GODocument*> {
public:
    DocInfoTestSaveSignals() {
        GReceiver<GODocument::SaveMessage>::Connect(GODocument::kWillSave);
        GReceiver<GODocument*>::Connect(GODocument::kWillChange);
        GReceiver<GODocument*>::Connect(GODocument::kDidChange);
    }
    // Both bases are disconnected by name, as each keeps its own connections; this happens before
    // the members that Receive writes to are destroyed.
    ~DocInfoTestSaveSignals() override {
        GReceiver<GODocument::SaveMessage>::DisconnectAll();
        GReceiver<GODocument*>::DisconnectAll();
    }
    void Receive(int32_t id, const GODocument::SaveMessage& message) override {
        ids.push_back(id);
        // Only the address is kept, for comparison with the caller's object; it must not be used
        // after that object is gone.
        params = message.second;
    }
    // The type follows from the base: a const reference to the message, where the message is
    // itself a pointer.
    void Receive(int32_t id, GODocument* const&) override { ids.push_back(id); }
    // Filled by both Receive methods, so it shows the order of signals across the two message
    // types.
    std::vector<int32_t> ids;
    const GADocSaveParams* params = nullptr;
};

}  // namespace

// A save brings "ModDate" of Info and the XMP modification and metadata
// dates to the moment of saving, and announces itself with 317 first.
TEST_F(GODocumentInfoTest, SaveStampsBothSidesWithTheSaveTime) {
    // All dates start in the year 2000, which makes any stamp by the save visible in the year
    // alone.
    PutInfo("ModDate", "D:20000101000000Z");
    PutInfo("Title", "Kept");
    PutPacket("<xmp:ModifyDate>2000-01-01T00:00:00Z</xmp:ModifyDate>"
              "<xmp:MetadataDate>2000-01-01T00:00:00Z</xmp:MetadataDate>");
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("stamped.pdf");
    // Connected after the setup, so the list begins with the save itself.
    DocInfoTestSaveSignals signals;
    // A named object and not a temporary, because its address is compared with the one announced.
    const GADocSaveParams params(0, GPathName(saved.c_str()), 0, 0);
    fDocument->Save(params);
    ASSERT_FALSE(signals.ids.empty());
    EXPECT_EQ(signals.ids.front(), GODocument::kWillSave);
    EXPECT_EQ(signals.params, &params);
    EXPECT_EQ(signals.ids[1], GODocument::kWillChange);
    EXPECT_EQ(signals.ids.back(), GODocument::kDidChange);
    // All three dates name one moment, this year's.
    const std::string info = Info("ModDate");
    // "D:" and fourteen digits are 16 characters; after that the year can be cut out at position 2
    // with length 4.
    ASSERT_GE(info.size(), 16u);
    EXPECT_NE(info.substr(2, 4), "2000");
    std::unique_ptr<GOXMPMetadata> stored = Stored();
    GBuffer modify;
    GBuffer metadata;
    // GetDate is used here and not GetValue, because the result goes to ParsePDFDate, while the
    // packet itself holds the date in ISO form.
    ASSERT_EQ(stored->GetDate(GBuffer(kDocInfoTestBasic), GBuffer("ModifyDate"), modify), GOXMPMetadata::kFound);
    ASSERT_EQ(stored->GetDate(GBuffer(kDocInfoTestBasic), GBuffer("MetadataDate"), metadata), GOXMPMetadata::kFound);
    GDate infoDate;
    GDate modifyDate;
    GDate metadataDate;
    ASSERT_NE(infoDate.ParsePDFDate(GBuffer(info.c_str())), 0);
    ASSERT_NE(modifyDate.ParsePDFDate(modify), 0);
    ASSERT_NE(metadataDate.ParsePDFDate(metadata), 0);
    // The modification dates of both sides must be the same instant. They are compared as parsed
    // dates, so different notations do not matter; the metadata date is checked by its year only.
    EXPECT_EQ(infoDate.Compare(modifyDate), 0);
    EXPECT_EQ(metadataDate.Year(), infoDate.Year());
    EXPECT_EQ(Info("Title"), "Kept");
    // The saved file holds the stamped packet as it is (stored unfiltered).
    EXPECT_NE(ovtest::ReadFileBytes(saved).find("<xmp:ModifyDate>" + info.substr(2, 4)), std::string::npos);
}

// A document without a packet keeps having none; the object layer still
// stamps "ModDate".
TEST_F(GODocumentInfoTest, SaveWithoutPacketAddsNone) {
    PutInfo("ModDate", "D:20000101000000Z");
    ovtest::ScratchDir scratch;
    fDocument->Save(GADocSaveParams(0, GPathName(scratch.File("plain.pdf").c_str()), 0, 0));
    // The catalog is read after the save, so a packet added by saving would be found here.
    GADict catalog;
    fDoc.GetCatalog(catalog);
    EXPECT_FALSE(catalog.Has(GName("Metadata")));
    EXPECT_NE(Info("ModDate").substr(2, 4), "2000");
}

// A PDF/VT-2 file also gets "GTS_PDFVTModDate".
TEST_F(GODocumentInfoTest, SavingAPDFVTFileStampsItsVTDate) {
    // The prefix is declared on the element itself, since the surrounding packet does not know it.
    PutPacket("<pdfvtid:GTS_PDFVTVersion xmlns:pdfvtid=\"http://www.npes.org/pdfvt/ns/id/\">PDF/VT-2"
              "</pdfvtid:GTS_PDFVTVersion>");
    // Builds the smallest part tree: the root leads to a top node, whose "DParts" leads to one
    // part with metadata. These nodes are indirect because parent and child refer to each other.
    const GADict root(fDoc, kGAIndirect);
    const GADict top(fDoc, kGAIndirect);
    top.Put(GName("Parent"), root);
    root.Put(GName("DPartRootNode"), top);
    const GADict part(fDoc, kGAIndirect);
    part.Put(GName("Parent"), top);
    const GADict dpm(fDoc, kGADirect);
    const GADict managed(fDoc, kGADirect);
    managed.Put(GName("Name"), GAString(fDoc, DocInfoTestText("r1"), kGADirect));
    dpm.Put(GName("GTS_Managed"), managed);
    part.Put(GName("DPM"), dpm);
    const GAArray inner(fDoc, kGADirect);
    // "DParts" is an array of arrays, so the single part sits at [0][0], which is the path the
    // Python script below follows.
    inner.Append(part);
    const GAArray outer(fDoc, kGADirect);
    outer.Append(inner);
    top.Put(GName("DParts"), outer);
    GADict catalog;
    fDoc.GetCatalog(catalog);
    catalog.Put(GName("DPartRoot"), root);
    // A precondition of the test: if the version entry were not recognised, the missing date stamp
    // further down would be hard to explain.
    ASSERT_TRUE(fDocument->IsPDFVT());
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("vt.pdf");
    fDocument->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    GBuffer stamp;
    EXPECT_EQ(Stored()->GetDate(GBuffer("http://www.npes.org/pdfvt/ns/id/"), GBuffer("GTS_PDFVTModDate"), stamp),
              GOXMPMetadata::kFound);
    // The written file has the part tree, its managed metadata now suspect.
    const std::string python = "/usr/bin/python3";
    // By now the stamp in the packet has been checked; skipping leaves out just the look into the
    // written file.
    if (!ovtest::HaveTool(python) || ovtest::RunTool({python, "-c", "import pikepdf"}) != 0)
        GTEST_SKIP() << "needs pikepdf";
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({python, "-c",
                                      "import sys, pikepdf\n"
                                      "pdf = pikepdf.open(sys.argv[1])\n"
                                      "dpm = pdf.Root.DPartRoot.DPartRootNode.DParts[0][0].DPM\n"
                                      "print(sorted(dpm.keys()), str(dpm.GTS_Suspect.Name))\n",
                                      saved},
                                     output),
              0)
        << output;
    // "GTS_Managed" is gone and "GTS_Suspect" is the only key left, with the name "r1" carried
    // over, so the save renames the metadata and does not drop it.
    EXPECT_EQ(output, "['/GTS_Suspect'] r1\n");
}

// Without the right to change the document the save still writes the file.
TEST_F(GODocumentInfoTest, SaveWithoutModifyPermissionStillWrites) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no corpus or qpdf";
    ovtest::ScratchDir scratch;
    const std::string locked = scratch.File("locked.pdf");
    // 128-bit encryption without AES means RC4, which qpdf refuses to write unless weak
    // cryptography is allowed explicitly.
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--allow-weak-crypto", "--encrypt", "", "owner", "128", "--use-aes=n",
                               "--modify=none", "--", corpus + "/160F-2019.pdf", locked}),
              0);
    const std::string saved = scratch.File("saved.pdf");
    try {
        GODocument document{GPathName(locked.c_str())};
        // Loads the packet first, so the save runs with a packet in memory that it has no right to
        // change.
        ASSERT_NE(document.GetXMP(false), nullptr);
        document.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    } catch (const GException& e) {
        // A refused change must not surface as an exception from Save; if one comes, its number is
        // reported here.
        FAIL() << "the save failed: " << e.GetID();
    }
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", "--password=", saved}, output), 0) << output;
}
