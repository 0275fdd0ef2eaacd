// XMP metadata through the toolkit: namespace lookups, the typed reads and
// writes, dates that keep their clock time and offset in any time zone,
// the packet moved from and to a document's catalog, the namespace listing
// of a packet as written, and PDF date texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GASaveStamp.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GObserver.h"
#include "GOColorTestSupport.h"
#include "GOFunctionTestSupport.h"
#include "GODocumentXMPMetadata.h"
#include "GOObjectFactory.h"
#include "GOPDFDateString.h"
#include "GOXMPMetadata.h"
#include "GOXMPWrittenPacket.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace {

// Properties are addressed by namespace URI plus a path, not by prefix, so these constants are the
// first argument of most reads and writes below. XMP compares namespace URIs as plain text, so the
// trailing slash is part of the name.
const GBuffer kXMPTestDC("http://purl.org/dc/elements/1.1/");
const GBuffer kXMPTestBasic("http://ns.adobe.com/xap/1.0/");
const GBuffer kXMPTestPDF("http://ns.adobe.com/pdf/1.3/");

// Copies by length, not up to a zero byte, so a value with embedded zeros compares in full. The
// std::string result also lets a failing expectation print its text.
std::string XMPTestText(const GBuffer& b) { return std::string(reinterpret_cast<const char*>(b.Data()), b.Length()); }

// Puts rdf:Description elements into a complete writable packet. The x and rdf prefixes are bound
// here, so callers may use rdf: freely but must declare every other prefix on their own elements.
// The input is pasted in unescaped, which lets tests pass broken XML on purpose.
std::string XMPTestPacket(const std::string& descriptions) {
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" +
           descriptions + "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

// Records the hints a metadata object sends its observers, in order. The tests pin down three
// values: 10 when a packet is set, whether it parses or not, 11 when the object is serialised, and
// 12 after 11 when it is saved to a document. The property setters send none.
class XMPTestCounter : public GObserver {
public:
    void Update(GSubject*, int32_t hint) override { hints.push_back(hint); }
    std::vector<int32_t> hints;
};

// Sets TZ for the lifetime of the object.
class XMPTestZone {
public:
    // Changes the environment of the whole process, so two objects must be nested, never
    // interleaved: each one restores what it found when it was made. The C library picks up a
    // changed TZ for certain only after tzset().
    explicit XMPTestZone(const char* zone) {
        const char* old = std::getenv("TZ");
        fHad = old != nullptr;
        // The text is copied because the pointer from getenv may become invalid at the setenv call
        // that follows.
        if (fHad) fOld = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // A variable that was missing before is removed again, not set to an empty text: an empty TZ
    // stands for UTC, while a missing one means the system's default zone.
    ~XMPTestZone() {
        if (fHad) {
            setenv("TZ", fOld.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Keeps a TZ that was unset apart from one that was set but empty; fOld is empty in both
    // cases.
    bool fHad;
    std::string fOld;
};

}  // namespace

// The toolkit is started and stopped around each test. Metadata objects local to a test body are
// gone before TearDown runs, so none of them outlives the toolkit. Tests that need a document
// build one with Open and reach it as fDoc.
class GOXMPMetadataTest : public gofntest::FunctionTest {
protected:
    // The base fixture comes up first and goes down last: TearDown ends the toolkit before it
    // calls the base class, the reverse of this order.
    void SetUp() override {
        gofntest::FunctionTest::SetUp();
        GOXMPMetadata::InitializeToolkit();
    }
    void TearDown() override {
        GOXMPMetadata::TerminateToolkit();
        gofntest::FunctionTest::TearDown();
    }
};

// Prefixes come out with a colon ("dc:") but go in without one ("dc"), both for the lookup of a
// URI and for a registration. Registrations belong to the toolkit, not to one metadata object, so
// the calls are static.
TEST_F(GOXMPMetadataTest, NamespaceLookups) {
    // A recognisable text in the output buffer shows that a failed lookup leaves the buffer as it
    // was.
    GBuffer prefix("unchanged");
    ASSERT_TRUE(GOXMPMetadata::GetNamespacePrefix(kXMPTestDC, prefix));
    EXPECT_EQ(XMPTestText(prefix), "dc:");
    prefix = GBuffer("unchanged");
    EXPECT_FALSE(GOXMPMetadata::GetNamespacePrefix(GBuffer("http://example.com/never/registered/"), prefix));
    EXPECT_EQ(XMPTestText(prefix), "unchanged");
    EXPECT_FALSE(GOXMPMetadata::GetNamespacePrefix(GBuffer(""), prefix));
    GBuffer uri;
    ASSERT_TRUE(GOXMPMetadata::GetNamespaceURI(GBuffer("dc"), uri));
    EXPECT_EQ(XMPTestText(uri), XMPTestText(kXMPTestDC));
    EXPECT_FALSE(GOXMPMetadata::GetNamespaceURI(GBuffer("nosuchprefix"), uri));
    // True means the toolkit took the suggested prefix; the lookup after it confirms that.
    EXPECT_TRUE(GOXMPMetadata::RegisterNamespace(GBuffer("http://example.com/ov/1.0/"), GBuffer("ovtest")));
    ASSERT_TRUE(GOXMPMetadata::GetNamespacePrefix(GBuffer("http://example.com/ov/1.0/"), prefix));
    EXPECT_EQ(XMPTestText(prefix), "ovtest:");
    // A namespace registered again under another prefix keeps its prefix:
    // an answer, not an error.
    EXPECT_FALSE(GOXMPMetadata::RegisterNamespace(GBuffer("http://example.com/ov/1.0/"), GBuffer("ovother")));
    ASSERT_TRUE(GOXMPMetadata::GetNamespacePrefix(GBuffer("http://example.com/ov/1.0/"), prefix));
    EXPECT_EQ(XMPTestText(prefix), "ovtest:");
}

// One object is taken through writes and reads of each property form. The later steps build on the
// earlier ones: creator starts as an ordered array, is replaced by a simple value and then
// deleted.
TEST_F(GOXMPMetadataTest, ArraysTextsAndLanguageAlternatives) {
    GOXMPMetadata xmp;
    EXPECT_TRUE(xmp.IsParsed());
    // The leading blank in the second item shows that values are stored untrimmed.
    xmp.SetSeq(kXMPTestDC, GBuffer("creator"), {GBuffer("A"), GBuffer(" B")});
    std::vector<GBuffer> items;
    // The property exists but is an ordered array, so reading it as a bag reports a wrong form,
    // kBadPath, and not kAbsent. No items are delivered.
    EXPECT_EQ(xmp.GetBag(kXMPTestDC, GBuffer("creator"), items), GOXMPMetadata::kBadPath);
    EXPECT_TRUE(items.empty());
    ASSERT_EQ(xmp.GetSeq(kXMPTestDC, GBuffer("creator"), items), GOXMPMetadata::kFound);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(XMPTestText(items[1]), " B");
    xmp.SetBag(kXMPTestDC, GBuffer("subject"), {GBuffer("k1"), GBuffer("k2")});
    EXPECT_EQ(xmp.GetBag(kXMPTestDC, GBuffer("subject"), items), GOXMPMetadata::kFound);
    EXPECT_EQ(items.size(), 2u);
    // An empty list removes the property.
    xmp.SetBag(kXMPTestDC, GBuffer("subject"), {});
    EXPECT_FALSE(xmp.Exists(kXMPTestDC, GBuffer("subject")));
    EXPECT_EQ(xmp.GetBag(kXMPTestDC, GBuffer("subject"), items), GOXMPMetadata::kAbsent);

    xmp.SetLangAlt(kXMPTestDC, GBuffer("title"), GBuffer("Caf\xC3\xA9"));
    GBuffer first;
    // A language alternative is an array in XMP, so its text is read as the first item and not as
    // the value of the property.
    ASSERT_EQ(xmp.GetFirstItem(kXMPTestDC, GBuffer("title"), first), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(first), "Caf\xC3\xA9");
    xmp.SetText(kXMPTestPDF, GBuffer("Producer"), GString("Ostrix"));
    GString producer;
    ASSERT_EQ(xmp.GetText(kXMPTestPDF, GBuffer("Producer"), producer), GOXMPMetadata::kFound);
    // GString holds text rather than bytes in a given encoding, so it is converted to UTF-8 before
    // it is compared with the literal.
    EXPECT_EQ(XMPTestText(producer.Converted(GUTF8Encoding::Instance())), "Ostrix");
    // A simple value replaces an array.
    xmp.SetValue(kXMPTestDC, GBuffer("creator"), GBuffer("plain"));
    GBuffer value;
    EXPECT_EQ(xmp.GetValue(kXMPTestDC, GBuffer("creator"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "plain");
    EXPECT_TRUE(xmp.Delete(kXMPTestDC, GBuffer("creator")));
    EXPECT_EQ(xmp.GetValue(kXMPTestDC, GBuffer("creator"), value), GOXMPMetadata::kAbsent);
    // Writing into a namespace nobody registered is refused.
    EXPECT_EQ(gocolortest::ThrownId([&] { xmp.SetValue(GBuffer("http://unknown.example/"), GBuffer("x"), GBuffer("1")); }),
              1119503);

    // The first item of a language alternative: the toolkit moves the
    // "x-default" item to the front when it parses a packet.
    GOXMPMetadata parsed(GBuffer(XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
        "<rdf:li xml:lang=\"de\">Titel</rdf:li><rdf:li xml:lang=\"x-default\">Title</rdf:li></rdf:Alt></dc:title>"
        "<dc:format></dc:format></rdf:Description>").c_str()));
    ASSERT_TRUE(parsed.IsParsed());
    // The packet lists the German item first. Reading "Title" and not "Titel" therefore shows the
    // reordering, since a read in written order would give the latter.
    ASSERT_EQ(parsed.GetFirstItem(kXMPTestDC, GBuffer("title"), first), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(first), "Title");
    // An empty date value is absent.
    GBuffer date("x");
    // The buffer starts as "x", so finding it empty afterwards shows that GetDate clears its
    // output even when it reports kAbsent.
    EXPECT_EQ(parsed.GetDate(kXMPTestDC, GBuffer("format"), date), GOXMPMetadata::kAbsent);
    EXPECT_TRUE(date.IsEmpty());
}

// Each date makes the trip from PDF text to the packet's ISO 8601 text and back, under several
// machine time zones. Any step that went through local time would shift the clock time in at least
// one of them.
TEST_F(GOXMPMetadataTest, DatesKeepClockTimeAndOffsetInEveryZone) {
    struct Case {
        std::string pdf;
        std::string written;  // as serialised
        std::string read;     // read back as PDF text
    };
    // The offsets cover west, east, zero and none. An explicit +00'00' is written as +00:00 but
    // read back as Z. "D:19991231" gets midnight as its time, and its expected written text stops
    // at the minutes because it is only searched for within the packet.
    const std::vector<Case> cases = {
        {"D:20240102030405-05'30'", "2024-01-02T03:04:05-05:30", "D:20240102030405-05'30'"},
        {"D:20240102030405+01'00'", "2024-01-02T03:04:05+01:00", "D:20240102030405+01'00'"},
        {"D:20231231235959+00'00'", "2023-12-31T23:59:59+00:00", "D:20231231235959Z"},
        // Without an offset: UTC, whatever the machine's zone.
        {"D:19991231", "1999-12-31T00:00", "D:19991231000000Z"},
    };
    // UTC alone would hide a mistaken use of local time. New York lies west of it, five hours
    // behind in January, and Kolkata lies east with a half-hour offset.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Kolkata"}) {
        // Lives for one round of the outer loop, so the previous zone is restored before the next
        // one is set.
        XMPTestZone scope(zone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.pdf);
            GOXMPMetadata xmp;
            xmp.SetDate(kXMPTestBasic, GBuffer("ModifyDate"), GBuffer(c.pdf.c_str()));
            GBuffer serialized;
            xmp.Serialize(serialized);
            EXPECT_NE(XMPTestText(serialized).find(c.written), std::string::npos) << XMPTestText(serialized);
            GBuffer read;
            ASSERT_EQ(xmp.GetDate(kXMPTestBasic, GBuffer("ModifyDate"), read), GOXMPMetadata::kFound);
            // Only the beginning is compared, over the length of the expected text. A result such
            // as "D:20231231235959Z00'00'" thus matches the 17 characters of "D:20231231235959Z".
            EXPECT_EQ(XMPTestText(read).substr(0, c.read.size()), c.read);
        }
    }
    GOXMPMetadata xmp;
    // Text that is no PDF date is refused with an error rather than stored as it stands.
    EXPECT_EQ(gocolortest::ThrownId([&] { xmp.SetDate(kXMPTestBasic, GBuffer("ModifyDate"), GBuffer("yesterday")); }),
              1119004);
    // An empty text is now (the moment a reproducible run fixes).
    xmp.SetDate(kXMPTestBasic, GBuffer("MetadataDate"), GBuffer(""));
    GBuffer now;
    ASSERT_EQ(xmp.GetDate(kXMPTestBasic, GBuffer("MetadataDate"), now), GOXMPMetadata::kFound);
    int64_t epoch = 0;
    // When a fixed save time is in force, GASaveStampEpoch returns true and fills epoch; otherwise
    // the system clock is asked. The expected year must come from the same source as the date
    // under test.
    const std::time_t t = GASaveStampEpoch(epoch) ? static_cast<std::time_t>(epoch) : std::time(nullptr);
    char year[8];
    std::strftime(year, sizeof year, "%Y", std::gmtime(&t));
    // Skips "D:", takes the four digits of the year and compares the first three, so "2024" is
    // compared as "202". A run that crosses midnight on New Year's Eve therefore still passes,
    // unless the decade changes too.
    EXPECT_EQ(XMPTestText(now).substr(2, 4).substr(0, 3), std::string(year).substr(0, 3));
}

// Takes one object from unparsed to parsed and back, and counts the notifications on the way.
TEST_F(GOXMPMetadataTest, PacketsThatDoNotParseLeaveAnEmptyObject) {
    XMPTestCounter counter;
    GOXMPMetadata xmp(GBuffer("<not xmp"));
    EXPECT_FALSE(xmp.IsParsed());
    // Attached after construction, so whatever the constructor does with its packet is not part of
    // the recorded hints.
    xmp.Attach(&counter);
    xmp.SetPacket(GBuffer(XMPTestPacket("<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" "
                                        "pdf:Producer=\"P\"/>").c_str()));
    EXPECT_TRUE(xmp.IsParsed());
    EXPECT_TRUE(xmp.Exists(kXMPTestPDF, GBuffer("Producer")));
    // A failed packet does not leave the previous one in force: the Producer read a moment ago
    // must be gone.
    xmp.SetPacket(GBuffer("<rdf:RDF><unclosed>"));
    EXPECT_FALSE(xmp.IsParsed());
    EXPECT_FALSE(xmp.Exists(kXMPTestPDF, GBuffer("Producer")));
    GBuffer out;
    xmp.Serialize(out);
    // The two tens come from the two SetPacket calls, the second of which failed to parse, and the
    // eleven from Serialize. An object without a parsed packet can thus still be serialised.
    EXPECT_EQ(counter.hints, (std::vector<int32_t>{10, 10, 11}));
    xmp.Detach(&counter);
}

// The "x:xmpmeta" element around the RDF is optional: a packet whose RDF
// stands alone (with or without the packet wrapper, a declaration or a
// comment in front, under another prefix) reads its properties all the same
// and keeps them through a write and a read.
TEST_F(GOXMPMetadataTest, PacketsWithoutTheMetaElementReadTheirProperties) {
    const GBuffer pdfaid("http://www.aiim.org/pdfa/ns/id/");
    const std::string rdf = "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'";
    const std::string description = "<rdf:Description rdf:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>"
                                    "<pdfaid:part>1</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>"
                                    "</rdf:Description>";
    // Unlike the output of XMPTestPacket, this has neither the x:xmpmeta element nor the packet
    // wrapper. Several cases below are built around it.
    const std::string bare = "<rdf:RDF " + rdf + ">" + description + "</rdf:RDF>";
    // In order: the bare RDF; the RDF in a packet wrapper; a byte-order mark, a declaration and a
    // comment in front; another prefix, with a blank inside the closing tag; the usual form for
    // comparison; and the x:xapmeta element in place of x:xmpmeta.
    const std::vector<std::string> packets = {
        bare,
        "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n" + bare + "\n<?xpacket end='r'?>",
        "\xEF\xBB\xBF<?xml version='1.0'?><!-- made by hand -->" + bare,
        "<r:RDF xmlns:r='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<r:Description r:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'><pdfaid:part>1</pdfaid:part>"
        "<pdfaid:conformance>B</pdfaid:conformance></r:Description></r:RDF >",
        XMPTestPacket(description),
        "<x:xapmeta xmlns:x='adobe:ns:meta/'>" + bare + "</x:xapmeta>",
    };
    for (const std::string& packet : packets) {
        SCOPED_TRACE(packet);
        GOXMPMetadata xmp(GBuffer(packet.data(), static_cast<int32_t>(packet.size())));
        ASSERT_TRUE(xmp.IsParsed());
        GBuffer part;
        GBuffer conformance;
        EXPECT_EQ(xmp.GetValue(pdfaid, GBuffer("part"), part), GOXMPMetadata::kFound);
        EXPECT_EQ(xmp.GetValue(pdfaid, GBuffer("conformance"), conformance), GOXMPMetadata::kFound);
        EXPECT_EQ(XMPTestText(part) + XMPTestText(conformance), "1B");
        GBuffer written;
        xmp.Serialize(written);
        // What was serialised is parsed by a second object, so the check does not lean on anything
        // the first object still holds in memory.
        GOXMPMetadata again(written);
        EXPECT_EQ(again.GetValue(pdfaid, GBuffer("part"), part), GOXMPMetadata::kFound);
    }
    // Text that only looks like such a packet stays what it is.
    for (const char* text : {"<rdf:RDF", "<rdf:RDF/>", "<rdf:RDFx></rdf:RDFx>", "<!-- <rdf:RDF></rdf:RDF>"}) {
        // The braces matter. With parentheses, GBuffer(text) would be read as a parameter named
        // text and the line would declare a function instead of an object. The four texts are an
        // unfinished tag, an empty element, a longer name that begins with rdf:RDF, and RDF inside
        // a comment.
        GOXMPMetadata xmp{GBuffer(text)};
        // Only the missing property is required; whether such a text counts as parsed is left
        // open.
        EXPECT_FALSE(xmp.Exists(pdfaid, GBuffer("part"))) << text;
    }
}

// Starts with a catalog entry of the wrong kind, lets Save replace it, reads the packet back
// through a second object, and finally hands the saved file and the packet to outside tools where
// they are installed.
TEST_F(GOXMPMetadataTest, PacketMovesBetweenCatalogAndObject) {
    Open({{1, "<< /Type /Metadata >>"}});
    GADict catalog;
    fDoc.GetCatalog(catalog);
    // Object 1 is a plain dictionary, so the catalog has a Metadata entry, but one that cannot
    // hold a packet.
    catalog.Put(GName("Metadata"), Object(1));
    GOXMPMetadata xmp;
    // A dictionary is no metadata stream: an empty packet that parsed.
    EXPECT_FALSE(xmp.Load(fDoc));
    EXPECT_TRUE(xmp.IsParsed());

    XMPTestCounter counter;
    xmp.Attach(&counter);
    xmp.SetText(kXMPTestPDF, GBuffer("Producer"), GString("Ostrix Vudurudiz"));
    xmp.SetSeq(kXMPTestDC, GBuffer("creator"), {GBuffer("A"), GBuffer("B")});
    xmp.Save(fDoc);
    // The two setters sent nothing. Save accounts for both hints: 11 for turning the properties
    // into a packet, then 12.
    EXPECT_EQ(counter.hints, (std::vector<int32_t>{11, 12}));
    GAObject stored;
    // Save put a stream where the catalog had pointed to the dictionary, so the entry is fetched
    // again instead of using object 1.
    catalog.Get(stored, GName("Metadata"));
    ASSERT_EQ(stored.GetType(), kGAStream);
    GADict dict;
    GAStream(stored).GetDict(dict);
    GAName subtype;
    dict.GetName(subtype, GName("Subtype"));
    EXPECT_TRUE(subtype.Equals("XML"));
    // The packet is stored uncompressed, so a program that scans the file for a packet without
    // understanding PDF can find it.
    EXPECT_FALSE(dict.Has(GName("Filter")));

    // A new object knows nothing of the values set above, so what it finds must have come through
    // the document.
    GOXMPMetadata again;
    EXPECT_TRUE(again.Load(fDoc));
    std::vector<GBuffer> creators;
    EXPECT_EQ(again.GetSeq(kXMPTestDC, GBuffer("creator"), creators), GOXMPMetadata::kFound);
    EXPECT_EQ(creators.size(), 2u);
    // The counter was declared after xmp and is destroyed before it, so it is detached here lest
    // the object keep a pointer to a dead observer.
    xmp.Detach(&counter);

    // Saved: the file passes qpdf, the packet is well-formed XML and the
    // exempi tool reads the producer back.
    GBuffer packet;
    GAStream(stored).GetData(packet);
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("saved.pdf");
    fDoc.Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    const std::string packetPath = scratch.File("packet.xmp");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a tool opens it. Binary mode keeps the line ends as they are in the packet.
    std::ofstream(packetPath, std::ios::binary) << XMPTestText(packet);
    std::string output;
    // Each outside check is skipped when its program is not installed; the expectations above hold
    // the test up without them.
    if (ovtest::HaveTool("qpdf")) {
        // The fixture has no page tree, which qpdf warns about (exit 3);
        // errors would exit 2.
        const int status = ovtest::RunToolCapture({ovtest::FindTool("qpdf"), "--check", saved}, output);
        EXPECT_TRUE(status == 0 || status == 3) << output;
    }
    if (ovtest::HaveTool("xmllint")) {
        EXPECT_EQ(ovtest::RunToolCapture({ovtest::FindTool("xmllint"), "--noout", packetPath}, output), 0) << output;
    }
    if (ovtest::HaveTool("exempi")) {
        ASSERT_EQ(ovtest::RunToolCapture({ovtest::FindTool("exempi"), "-X", "-g", "pdf:Producer", packetPath}, output),
                  0);
        EXPECT_NE(output.find("Ostrix Vudurudiz"), std::string::npos) << output;
    }
}

// The factory hands out one shared object per document. The test checks that repeated requests
// give the same pointer and that this object follows a packet it did not write itself.
TEST_F(GOXMPMetadataTest, FactoryKeepsOneMetadataPerDocumentAndReloadsAfterSave) {
    Open({{1, "<< /Type /Metadata >>"}});
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    // The calls here and on the next line differ only in the second argument: false reports the
    // lack of an object with null, true makes one. Once it exists, false returns it as well.
    EXPECT_EQ(factory->GetXMPMetadata(fDoc, false, true), nullptr);
    GOXMPMetadata* created = factory->GetXMPMetadata(fDoc, true, true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(factory->GetXMPMetadata(fDoc, false, false), created);
    created->SetText(kXMPTestPDF, GBuffer("Producer"), GString("first"));
    created->Save(fDoc);
    // Another packet written behind the object's back is read after a save.
    GOXMPMetadata other;
    other.SetText(kXMPTestPDF, GBuffer("Producer"), GString("second"));
    other.Save(fDoc);
    ovtest::ScratchDir scratch;
    // Saving the document is the event that makes the shared object read its packet again. The
    // name of the file plays no part.
    fDoc.Save(GADocSaveParams(0, GPathName(scratch.File("reloaded.pdf").c_str()), 0, 0));
    GBuffer producer;
    // Uses the pointer from before the save: the object is refreshed in place, and callers may go
    // on holding it.
    ASSERT_EQ(created->GetValue(kXMPTestPDF, GBuffer("Producer"), producer), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(producer), "second");
}

// The listing follows the text of the packet and not the toolkit's registry, so it reports each
// declaration where it stands, repeats included.
TEST_F(GOXMPMetadataTest, NamespaceDeclarationsAsWritten) {
    const std::string packet = XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:pdfx=\"http://ns.adobe.com/pdfx/1.3/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"/>"
        "<rdf:Description rdf:about=\"\" xmlns:pdfx=\"http://ns.adobe.com/pdfx/1.3/\"/>");
    GOXMPMetadata::NamespaceList list;
    ASSERT_TRUE(GOXMPMetadata::ListNamespaceDeclarations(GBuffer(packet.c_str()), list));
    // Three entries in document order: pdfx, dc and pdfx again from the second description. The x
    // and rdf declarations on the enclosing elements are not listed.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(XMPTestText(list[0].first), "http://ns.adobe.com/pdfx/1.3/");
    EXPECT_EQ(XMPTestText(list[0].second), "pdfx");
    EXPECT_EQ(XMPTestText(list[1].second), "dc");
    EXPECT_EQ(XMPTestText(list[2].second), "pdfx");
    // Malformed: false.
    list.clear();
    // The rdf:Description element is still open when x:xmpmeta closes, so this is not well-formed
    // XML, although each declaration in it could be read.
    EXPECT_FALSE(GOXMPMetadata::ListNamespaceDeclarations(
        GBuffer("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:Description xmlns:rdf=\"r\" xmlns:a=\"u\"></x:xmpmeta>"),
        list));
    // An external entity is never fetched.
    list.clear();
    // The document type names a file at a local address. The call must succeed without it, and
    // since the x element declares nothing, the list stays empty.
    EXPECT_TRUE(GOXMPMetadata::ListNamespaceDeclarations(
        GBuffer("<!DOCTYPE x SYSTEM \"http://127.0.0.1:9/x.dtd\"><x/>"), list));
    EXPECT_TRUE(list.empty());
}

// Covers the three ways to iterate: the leaves of one schema, the top-level properties of one
// schema, and the top-level properties of the whole packet. Iterator comparison and the extraction
// of a name from a path follow.
TEST_F(GOXMPMetadataTest, PropertyIteratorsWalkLeavesChildrenAndTopLevelNames) {
    GOXMPMetadata xmp(GBuffer(XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Producer>P</pdf:Producer>"
        "<dc:creator><rdf:Seq><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Seq></dc:creator>"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></dc:title>"
        "</rdf:Description>").c_str()));
    ASSERT_TRUE(xmp.IsParsed());
    // The Begin functions return a raw pointer that the caller must delete, so the helper takes
    // ownership at once. It gives back each property as "path=value".
    const auto walk = [](GOXMPPropertyIterator* raw) {
        std::unique_ptr<GOXMPPropertyIterator> it(raw);
        std::vector<std::string> out;
        for (; *it != GOXMPMetadata::EndProperties(); it->Next()) {
            out.push_back(XMPTestText(it->GetItem()->path) + "=" + XMPTestText(it->GetItem()->value));
        }
        // At the end there is no current item and GetItem returns null, so callers have to test
        // for the end before they use the result.
        EXPECT_EQ(it->GetItem(), nullptr);
        return out;
    };
    // Leaves of one schema, language qualifiers included.
    const std::vector<std::string> leaves = walk(xmp.BeginProperties(kXMPTestDC));
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "dc:creator[1]=A"), leaves.end());
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "dc:creator[2]=B"), leaves.end());
    EXPECT_NE(std::find(leaves.begin(), leaves.end(), "dc:title[1]=T"), leaves.end());
    // The packet does hold this property, but in another schema, so it shows that the namespace
    // argument limits the walk.
    EXPECT_EQ(std::find(leaves.begin(), leaves.end(), "pdf:Producer=P"), leaves.end());
    // The direct children of a schema: its top-level properties.
    std::vector<std::string> children = walk(xmp.BeginProperties(kXMPTestDC, true));
    std::sort(children.begin(), children.end());
    // An array has no value of its own, hence nothing after the equals sign. Its items belong to
    // the walk over leaves. Both sides are in sorted order, so the test does not depend on the
    // order of iteration.
    EXPECT_EQ(children, (std::vector<std::string>{"dc:creator=", "dc:title="}));
    // Every top-level property once, by its name.
    std::vector<std::string> names = walk(xmp.BeginProperties(true));
    std::sort(names.begin(), names.end());
    // Here the path is the bare name, "creator", whereas the walk within one schema gives
    // "dc:creator". Callers of this form have to take the namespace from the item.
    EXPECT_EQ(names, (std::vector<std::string>{"Producer=P", "creator=", "title="}));

    // Iterators compare by position: two on different properties differ,
    // two at the end are equal.
    std::unique_ptr<GOXMPPropertyIterator> first(xmp.BeginProperties(kXMPTestDC));
    std::unique_ptr<GOXMPPropertyIterator> second(xmp.BeginProperties(kXMPTestDC));
    EXPECT_TRUE(*first == *second);
    second->Next();
    EXPECT_TRUE(*first != *second);
    // ItemsEqual takes references, so both iterators must stand on an item at this point; the loop
    // that runs second to its end comes afterwards.
    EXPECT_FALSE(GOXMPPropertyIterator::ItemsEqual(*first->GetItem(), *second->GetItem()));
    while (!second->AtEnd()) second->Next();
    EXPECT_TRUE(*second == GOXMPMetadata::EndProperties());
    EXPECT_TRUE(*first != *second);

    struct NameCase {
        const char* path;
        const char* name;
    };
    for (const NameCase& c : std::vector<NameCase>{{"dc:title[1]", "title"},
                                                   {"/dc:title[1]/?xml:lang", "title"},
                                                   {"pdf:Producer", "Producer"},
                                                   {"Producer", ""},
                                                   {"a:b:c", ""},
                                                   {"", ""}}) {
        // The name is what follows the prefix in the first step of the path, without an index.
        // "/dc:title[1]/?xml:lang" loses its leading slash, its qualifier and "[1]", which leaves
        // "title". A step with no colon or with two gives an empty name.
        EXPECT_EQ(XMPTestText(GOXMPMetadata::TopLevelName(GBuffer(c.path))), c.name) << c.path;
    }
}

// Replacing namespaces writes the packet out and reads it in again, so the outcome depends on the
// prefixes the toolkit has registered by then.
TEST_F(GOXMPMetadataTest, ReplacedNamespacesComeOutUnderTheirNewPrefixes) {
    GOXMPMetadata xmp(GBuffer(XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:ovold=\"http://example.com/ov/replace/\">"
        "<ovold:Version>4</ovold:Version></rdf:Description>").c_str()));
    ASSERT_TRUE(xmp.IsParsed());
    XMPTestCounter counter;
    xmp.Attach(&counter);
    GOXMPMetadata::NamespaceList list = {{GBuffer("http://example.com/ov/replace/"), GBuffer("ovnew")}};
    xmp.ReplaceNamespaces(list);
    GBuffer packet;
    xmp.Serialize(packet);
    // The toolkit keeps the first prefix a namespace was registered with;
    // the namespace itself and its value survive.
    GBuffer prefix;
    // The prefix is looked up instead of being spelled out, because the first registration decides
    // it. The result ends in a colon, so "ovold:" would make the search text "<ovold:Version>4<".
    ASSERT_TRUE(GOXMPMetadata::GetNamespacePrefix(GBuffer("http://example.com/ov/replace/"), prefix));
    EXPECT_NE(XMPTestText(packet).find("<" + XMPTestText(prefix) + "Version>4<"), std::string::npos)
        << XMPTestText(packet);
    GBuffer value;
    EXPECT_EQ(xmp.GetValue(GBuffer("http://example.com/ov/replace/"), GBuffer("Version"), value), GOXMPMetadata::kFound);
    // ReplaceNamespaces accounts for the first two hints, 11 for writing the packet and 10 for
    // reading it back. The last 11 is the Serialize call above.
    EXPECT_EQ(counter.hints, (std::vector<int32_t>{11, 10, 11}));
    // A namespace registered before the packet was first read comes out
    // under the registered prefix.
    GOXMPMetadata::NamespaceList fresh = {{GBuffer("http://example.com/ov/fresh/"), GBuffer("ovfresh")}};
    GOXMPMetadata other;
    // This object has no properties. The call is made for its side effect, the registration of
    // ovfresh before any packet uses that namespace, so the zz prefix in the next packet comes too
    // late.
    other.ReplaceNamespaces(fresh);
    GOXMPMetadata late(GBuffer(XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:zz=\"http://example.com/ov/fresh/\">"
        "<zz:Level>1</zz:Level></rdf:Description>").c_str()));
    late.Serialize(packet);
    EXPECT_NE(XMPTestText(packet).find("<ovfresh:Level>1<"), std::string::npos) << XMPTestText(packet);
    // A prefix the toolkit refuses is an error.
    GOXMPMetadata::NamespaceList bad = {{GBuffer("http://example.com/ov/bad/"), GBuffer("1 no")}};
    // "1 no" starts with a digit and contains a blank, so it cannot be an XML name. Any error id
    // will do here; zero would mean that nothing was thrown.
    EXPECT_NE(gocolortest::ThrownId([&] { xmp.ReplaceNamespaces(bad); }), 0);
    xmp.Detach(&counter);
}

// Reads and writes the document's packet as raw bytes, with no metadata object in between, and
// then checks that GOXMPMetadata finds the same packet.
TEST_F(GOXMPMetadataTest, DocumentPacketsPassThroughTheNativeImplementation) {
    Open({{1, "<< /Type /Metadata >>"}});
    // Despite its wording, this text is expected to disappear: a read that finds no packet returns
    // false and empties the buffer.
    GBuffer packet("left alone");
    EXPECT_FALSE(GOReadDocumentXMPMetadata(fDoc, packet));
    EXPECT_TRUE(packet.IsEmpty());
    const std::string written =
        XMPTestPacket("<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" pdf:Producer=\"G\"/>");
    GOWriteDocumentXMPMetadata(fDoc, GBuffer(written.c_str()));
    ASSERT_TRUE(GOReadDocumentXMPMetadata(fDoc, packet));
    // The whole text must match, wrapper included: the packet is stored as given and not parsed
    // and written anew.
    EXPECT_EQ(XMPTestText(packet), written);
    GOXMPMetadata loaded;
    ASSERT_TRUE(loaded.Load(fDoc));
    GBuffer producer;
    EXPECT_EQ(loaded.GetValue(kXMPTestPDF, GBuffer("Producer"), producer), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(producer), "G");
}

// Checks the PDF text of dates built from numbers. The last member is the offset from UTC in
// seconds, negative to the west.
TEST_F(GOXMPMetadataTest, OffsetsAndZeroTimes) {
    struct Case {
        GODateTime date;
        std::string text;
    };
    // Half an hour west of -5 is -5.5 * 3600 = -19800 seconds and gives -05'30'. In the last case
    // 5.75 * 3600 + 30 = 20730 seconds is 5 hours, 45 minutes and 30 seconds; PDF dates have no
    // seconds in the offset, so the 30 are dropped. Zero gives Z followed by 00'00'.
    const std::vector<Case> cases = {
        {{2000, 1, 1, 0, 0, 0, 0}, "D:20000101000000Z00'00'"},
        {{2024, 3, 9, 14, 5, 7, -5.5 * 3600}, "D:20240309140507-05'30'"},
        {{2024, 3, 9, 14, 5, 7, 3600}, "D:20240309140507+01'00'"},
        {{1999, 12, 31, 23, 59, 59, 5.75 * 3600 + 30}, "D:19991231235959+05'45'"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        FormatPDFDate(text, c.date);
        // Narrowing each UTF-16 unit to a char loses nothing, because the expected texts are plain
        // ASCII.
        EXPECT_EQ(std::string(text.begin(), text.end()), c.text);
    }
    GODateTime bad;
    // A million million seconds does not fit in a 32-bit integer, and the formatter must answer
    // with an exception instead of printing a meaningless offset.
    bad.utcOffsetSeconds = 1e12;
    std::u16string text;
    EXPECT_THROW(FormatPDFDate(text, bad), std::bad_cast);
}

// One packet with a simple value, an ordered array, a language alternative and a structure serves
// the option reads and the child walks. It is then extended with new arrays and used as the source
// of copies into a second packet.
TEST_F(GOXMPMetadataTest, OptionBitsChildrenAppendedItemsAndCopiedSubtrees) {
    GOXMPMetadata xmp(GBuffer(XMPTestPacket(
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:xmpTPg=\"http://ns.adobe.com/xap/1.0/t/pg/\" "
        "xmlns:stDim=\"http://ns.adobe.com/xap/1.0/sType/Dimensions#\">"
        "<dc:format>application/pdf</dc:format>"
        "<dc:creator><rdf:Seq><rdf:li>A</rdf:li><rdf:li>B</rdf:li></rdf:Seq></dc:creator>"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">T</rdf:li></rdf:Alt></dc:title>"
        "<xmpTPg:MaxPageSize rdf:parseType=\"Resource\"><stDim:w>12.5</stDim:w><stDim:unit>mm</stDim:unit>"
        "</xmpTPg:MaxPageSize></rdf:Description>").c_str()));
    ASSERT_TRUE(xmp.IsParsed());
    const GBuffer paged("http://ns.adobe.com/xap/1.0/t/pg/");
    // The bits in set must be on and those in clear must be off; bits in neither are not checked.
    struct OptionCase {
        const GBuffer* ns;
        const char* path;
        int32_t status;
        uint32_t set;
        uint32_t clear;
    };
    const uint32_t composite = GOXMPMetadata::kValueIsStruct | GOXMPMetadata::kValueIsArray;
    for (const OptionCase& c : std::vector<OptionCase>{
             {&kXMPTestDC, "format", GOXMPMetadata::kFound, 0, composite},
             {&kXMPTestDC, "creator", GOXMPMetadata::kFound,
              GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered, GOXMPMetadata::kArrayIsAlternate},
             {&kXMPTestDC, "title", GOXMPMetadata::kFound,
              GOXMPMetadata::kArrayIsAlternate | GOXMPMetadata::kArrayIsAltText, 0},
             {&paged, "MaxPageSize", GOXMPMetadata::kFound, GOXMPMetadata::kValueIsStruct,
              GOXMPMetadata::kValueIsArray},
             {&kXMPTestDC, "rights", GOXMPMetadata::kAbsent, 0, ~0u},
             {&kXMPTestDC, "title[[", GOXMPMetadata::kBadPath, 0, ~0u}}) {
        // Starts with all bits on, so the two failing cases, whose clear mask is ~0u, pass only if
        // GetOptions writes zero when it finds nothing.
        uint32_t options = 0xFFFFFFFF;
        EXPECT_EQ(xmp.GetOptions(*c.ns, GBuffer(c.path), options), c.status) << c.path;
        EXPECT_EQ(options & c.set, c.set) << c.path;
        EXPECT_EQ(options & c.clear, 0u) << c.path;
    }

    // Walks one level below a path and returns "path=value" texts. It refers to xmp itself and not
    // to a copy, so a call sees the packet as it is at that moment.
    const auto children = [&](const GBuffer& ns, const char* path) {
        std::unique_ptr<GOXMPPropertyIterator> it(xmp.BeginChildren(ns, GBuffer(path)));
        std::vector<std::string> out;
        for (; !it->AtEnd(); it->Next())
            out.push_back(XMPTestText(it->GetItem()->path) + "=" + XMPTestText(it->GetItem()->value));
        return out;
    };
    // Items and fields, never the language qualifiers; nothing below a
    // simple or an absent property.
    EXPECT_EQ(children(kXMPTestDC, "creator"), (std::vector<std::string>{"dc:creator[1]=A", "dc:creator[2]=B"}));
    EXPECT_EQ(children(kXMPTestDC, "title"), (std::vector<std::string>{"dc:title[1]=T"}));
    EXPECT_EQ(children(paged, "MaxPageSize"),
              (std::vector<std::string>{"xmpTPg:MaxPageSize/stDim:w=12.5", "xmpTPg:MaxPageSize/stDim:unit=mm"}));
    EXPECT_TRUE(children(kXMPTestDC, "format").empty());
    EXPECT_TRUE(children(kXMPTestDC, "rights").empty());

    // An empty bag, then items of both kinds appended to it.
    xmp.CreateArray(kXMPTestDC, GBuffer("subject"), 0);
    uint32_t options = 0;
    ASSERT_EQ(xmp.GetOptions(kXMPTestDC, GBuffer("subject"), options), GOXMPMetadata::kFound);
    // Masks out two bits and expects just the array bit, which is what a form of 0 gives: a plain,
    // unordered bag.
    EXPECT_EQ(options & (GOXMPMetadata::kValueIsArray | GOXMPMetadata::kArrayIsOrdered),
              uint32_t{GOXMPMetadata::kValueIsArray});
    // The result is the position of the new item, counted from 1 as in XMP paths, so the next
    // append returns 2.
    EXPECT_EQ(xmp.AppendArrayItem(kXMPTestDC, GBuffer("subject"), 0, GBuffer("one")), 1);
    // The second item is a structure: it has no value and starts without fields. The line below
    // adds one through the path subject[2].
    EXPECT_EQ(xmp.AppendArrayItem(kXMPTestDC, GBuffer("subject"), 0, GBuffer(), GOXMPMetadata::kValueIsStruct), 2);
    xmp.SetValue(kXMPTestDC, GBuffer("subject[2]/dc:source"), GBuffer("S"));
    // A new array takes the form asked for.
    EXPECT_EQ(xmp.AppendArrayItem(kXMPTestDC, GBuffer("contributor"), GOXMPMetadata::kArrayIsOrdered, GBuffer("c")), 1);
    ASSERT_EQ(xmp.GetOptions(kXMPTestDC, GBuffer("contributor"), options), GOXMPMetadata::kFound);
    EXPECT_NE(options & GOXMPMetadata::kArrayIsOrdered, 0u);

    // A copy into another packet keeps forms, values and qualifiers.
    GOXMPMetadata copy;
    // Source and target are named separately, so a title can arrive as a description. The same
    // form allows a move to another namespace.
    EXPECT_TRUE(copy.CopySubtree(xmp, kXMPTestDC, GBuffer("title"), kXMPTestDC, GBuffer("description")));
    EXPECT_TRUE(copy.CopySubtree(xmp, kXMPTestDC, GBuffer("subject"), kXMPTestDC, GBuffer("subject")));
    EXPECT_TRUE(copy.CopySubtree(xmp, paged, GBuffer("MaxPageSize"), paged, GBuffer("MaxPageSize")));
    // Nothing to copy is an answer, false, and not an error.
    EXPECT_FALSE(copy.CopySubtree(xmp, kXMPTestDC, GBuffer("rights"), kXMPTestDC, GBuffer("rights")));
    GBuffer value;
    ASSERT_EQ(copy.GetOptions(kXMPTestDC, GBuffer("description"), options), GOXMPMetadata::kFound);
    EXPECT_NE(options & GOXMPMetadata::kArrayIsAltText, 0u);
    EXPECT_EQ(copy.GetValue(kXMPTestDC, GBuffer("description[1]"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "T");
    // The qualifier is addressed below the item, with a question mark before its name. Finding
    // x-default shows that the copy took the language along with the text.
    EXPECT_EQ(copy.GetValue(kXMPTestDC, GBuffer("description[1]/?xml:lang"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "x-default");
    EXPECT_EQ(copy.GetValue(kXMPTestDC, GBuffer("subject[1]"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "one");
    ASSERT_EQ(copy.GetOptions(kXMPTestDC, GBuffer("subject[2]"), options), GOXMPMetadata::kFound);
    EXPECT_NE(options & GOXMPMetadata::kValueIsStruct, 0u);
    EXPECT_EQ(copy.GetValue(kXMPTestDC, GBuffer("subject[2]/dc:source"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "S");
    EXPECT_EQ(copy.GetValue(paged, GBuffer("MaxPageSize/stDim:w"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "12.5");
    // A copy replaces what stood at the target.
    EXPECT_TRUE(copy.CopySubtree(xmp, kXMPTestDC, GBuffer("format"), kXMPTestDC, GBuffer("subject")));
    // The subject was a bag with two items and now reads as a simple value: the old array was
    // removed, not merged with the copy.
    EXPECT_EQ(copy.GetValue(kXMPTestDC, GBuffer("subject"), value), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(value), "application/pdf");
}

namespace {

// A text of code points in one of the Unicode forms a packet may use.
enum class XMPTestForm { kUTF8, kUTF16BE, kUTF16LE, kUTF32BE, kUTF32LE };

// Encodes by hand, one code point at a time, and does not check that its input is valid text. With
// mark set, a byte-order mark goes in front.
std::string XMPTestEncoded(const std::u32string& text, XMPTestForm form, bool mark) {
    std::string out;
    // Writes one 16-bit unit. Any form other than kUTF16BE is taken as little-endian, which is
    // enough because only the two UTF-16 cases call it.
    const auto unit16 = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (form == XMPTestForm::kUTF16BE) out += {hi, lo};
        else out += {lo, hi};
    };
    // The mark is added as the character U+FEFF and encoded like the rest, so it comes out in the
    // right byte order by itself: EF BB BF in UTF-8, FE FF or FF FE in UTF-16.
    std::u32string all = mark ? U"\uFEFF" + text : text;
    for (const char32_t c : all) {
        const uint32_t u = static_cast<uint32_t>(c);
        switch (form) {
            case XMPTestForm::kUTF8:
                if (u < 0x80) {
                    out += static_cast<char>(u);
                } else if (u < 0x800) {
                    // Five bits in the first byte and six in the second: U+00FC becomes C3 BC.
                    out += {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
                } else if (u < 0x10000) {
                    // Four, six and six bits: U+20AC becomes E2 82 AC.
                    out += {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
                            static_cast<char>(0x80 | (u & 0x3F))};
                } else {
                    // Three bits and then three times six: U+1D11E becomes F0 9D 84 9E.
                    out += {static_cast<char>(0xF0 | (u >> 18)), static_cast<char>(0x80 | ((u >> 12) & 0x3F)),
                            static_cast<char>(0x80 | ((u >> 6) & 0x3F)), static_cast<char>(0x80 | (u & 0x3F))};
                }
                break;
            case XMPTestForm::kUTF16BE:
            case XMPTestForm::kUTF16LE:
                if (u < 0x10000) {
                    unit16(u);
                } else {
                    // Characters beyond U+FFFF take a surrogate pair. For U+1D11E the remainder is
                    // 0xD11E; its upper ten bits, 0x34, give D834 and its lower ten, 0x11E, give
                    // DD1E.
                    unit16(0xD800 + ((u - 0x10000) >> 10));
                    unit16(0xDC00 + ((u - 0x10000) & 0x3FF));
                }
                break;
            case XMPTestForm::kUTF32BE:
                out += {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
                        static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
                break;
            case XMPTestForm::kUTF32LE:
                out += {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                        static_cast<char>((u >> 16) & 0xFF), static_cast<char>(u >> 24)};
                break;
        }
    }
    return out;
}

// Passes the length along, because UTF-16 and UTF-32 text is full of zero bytes and a constructor
// that takes a C string would stop at the first one.
GBuffer XMPTestBytes(const std::string& s) { return GBuffer(s.data(), static_cast<int32_t>(s.size())); }

// Every node a packet's leaf, top-level and per-schema iterations give,
// with its option bits, and the option bits and children of every
// top-level property: all the reads that walk a packet.
std::vector<std::string> XMPTestWalk(const GOXMPMetadata& xmp) {
    std::vector<std::string> out;
    // Takes ownership of the iterator. The tag in front of each line tells the kinds of walk
    // apart, so two results are equal only if each walk gave the same items in the same order.
    const auto walk = [&](const char* tag, GOXMPPropertyIterator* raw) {
        std::unique_ptr<GOXMPPropertyIterator> it(raw);
        for (; !it->AtEnd(); it->Next()) {
            const GOXMPPropertyIterator::Item* item = it->GetItem();
            out.push_back(std::string(tag) + " " + XMPTestText(item->ns) + " " + XMPTestText(item->path) + "=" +
                          XMPTestText(item->value) + " " + std::to_string(item->options));
        }
    };
    walk("leaf", xmp.BeginProperties(GBuffer()));
    // The names are copied out first, so the iterator they come from is closed before the walks
    // over the single properties begin.
    std::vector<std::pair<GBuffer, GBuffer>> names;
    {
        std::unique_ptr<GOXMPPropertyIterator> it(xmp.BeginProperties(true));
        for (; !it->AtEnd(); it->Next()) names.emplace_back(it->GetItem()->ns, it->GetItem()->path);
    }
    walk("name", xmp.BeginProperties(true));
    for (const auto& name : names) {
        uint32_t options = 0;
        out.push_back("options " + XMPTestText(name.second) + " " +
                      std::to_string(xmp.GetOptions(name.first, name.second, options)) + " " +
                      std::to_string(options));
        walk("child", xmp.BeginChildren(name.first, name.second));
        // Runs once for each property and not once for each schema, so a schema with three
        // properties is listed three times. That is harmless, since results are only compared with
        // one another.
        walk("top", xmp.BeginProperties(name.first, true));
    }
    return out;
}

}  // namespace

// XMP allows UTF-16 and UTF-32 in either byte order, with or without a
// byte-order mark: every form reads the properties of the UTF-8 packet, in
// both views, and its namespace declarations; a declaration that names the
// encoding does not stand in the way.
TEST_F(GOXMPMetadataTest, PacketsReadAlikeInEveryUnicodeForm) {
    // The title has characters of one, two, three and four UTF-8 bytes, the last of which also
    // needs a surrogate pair in UTF-16, so each branch of the encoder is used.
    const std::u32string description =
        U"<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        U"xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' pdfaid:part='1'><pdfaid:conformance>B</pdfaid:conformance>"
        U"<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Gr\u00FC\u00DFe \u20AC \U0001D11E</rdf:li></rdf:Alt>"
        U"</dc:title></rdf:Description>";
    const std::u32string packet =
        U"<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
        U"<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
        description + U"</rdf:RDF></x:xmpmeta>\n<?xpacket end='w'?>";
    // The UTF-8 form without a mark is the yardstick: its walk and its declarations are what each
    // other form has to reproduce.
    const GBuffer plain = XMPTestBytes(XMPTestEncoded(packet, XMPTestForm::kUTF8, false));
    const GOXMPMetadata reference(plain);
    ASSERT_TRUE(reference.IsParsed());
    GBuffer title;
    ASSERT_EQ(reference.GetFirstItem(kXMPTestDC, GBuffer("title"), title), GOXMPMetadata::kFound);
    // The literal is split before the letter e, which is itself a hexadecimal digit and would
    // otherwise be taken into the escape \x9F.
    EXPECT_EQ(XMPTestText(title), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9D\x84\x9E");
    const std::vector<std::string> expected = XMPTestWalk(reference);
    GOXMPMetadata::NamespaceList declared;
    ASSERT_TRUE(GOXMPMetadata::ListNamespaceDeclarations(plain, declared));
    ASSERT_EQ(declared.size(), 2u);

    struct FormCase {
        XMPTestForm form;
        bool mark;
        const char32_t* declaration;
    };
    // The mark of little-endian UTF-32, FF FE 00 00, begins with that of little-endian UTF-16, FF
    // FE, so the two must be told apart by the bytes that follow. Forms without a mark can be
    // recognised only by where the zero bytes fall around the first characters.
    for (const FormCase& c : std::vector<FormCase>{
             {XMPTestForm::kUTF8, true, U""},
             {XMPTestForm::kUTF16BE, false, U""},
             {XMPTestForm::kUTF16BE, true, U""},
             {XMPTestForm::kUTF16LE, false, U""},
             {XMPTestForm::kUTF16LE, true, U"<?xml version='1.0' encoding='UTF-16'?>"},
             {XMPTestForm::kUTF32BE, false, U""},
             {XMPTestForm::kUTF32BE, true, U""},
             {XMPTestForm::kUTF32LE, false, U""},
             {XMPTestForm::kUTF32LE, true, U""},
             {XMPTestForm::kUTF32BE, false, U"<?xml version=\"1.0\" encoding=\"UTF-32\"?>"},
             {XMPTestForm::kUTF32LE, true, U"<?xml version='1.0' encoding='ucs-4' standalone='yes'?>"},
         }) {
        // The encoder puts the mark in front of everything, so it stands before the XML
        // declaration, where XML requires it.
        const std::string bytes = XMPTestEncoded(c.declaration + packet, c.form, c.mark);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.form)) + (c.mark ? " with mark " : " ") +
                     XMPTestText(XMPTestBytes(XMPTestEncoded(c.declaration, XMPTestForm::kUTF8, false))));
        const GOXMPMetadata xmp(XMPTestBytes(bytes));
        ASSERT_TRUE(xmp.IsParsed());
        EXPECT_EQ(XMPTestWalk(xmp), expected);
        // A packet can arrive through the constructor, through SetPacket or in the as-written
        // view, and each way is checked against the same walk.
        GOXMPMetadata load;
        load.SetPacket(XMPTestBytes(bytes));
        EXPECT_TRUE(load.IsParsed());
        EXPECT_EQ(XMPTestWalk(load), expected);
        const GOXMPMetadata written(XMPTestBytes(bytes), GOXMPMetadata::kAsWritten);
        ASSERT_TRUE(written.IsParsed());
        EXPECT_EQ(XMPTestWalk(written), expected);
        GOXMPMetadata::NamespaceList list;
        EXPECT_TRUE(GOXMPMetadata::ListNamespaceDeclarations(XMPTestBytes(bytes), list));
        EXPECT_EQ(list, declared);
    }
}

// Code units that are no characters (beyond U+10FFFF, surrogates, a cut
// unit, an unpaired UTF-16 surrogate) make a packet that does not parse.
TEST_F(GOXMPMetadataTest, CodeUnitsThatAreNoCharactersLeaveThePacketUnparsed) {
    const std::u32string packet = U"<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                                  U"xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                                  U"xmlns:pdf='http://ns.adobe.com/pdf/1.3/' pdf:Producer='P'/></rdf:RDF></x:xmpmeta>";
    const std::string good = XMPTestEncoded(packet, XMPTestForm::kUTF32BE, true);
    // The unchanged bytes must parse first; otherwise the failures below could have another cause
    // than the damaged unit.
    ASSERT_TRUE(GOXMPMetadata(XMPTestBytes(good)).IsParsed());
    // The first capital P in the packet is the one that begins the name Producer. The length is
    // given because the text starts with zero bytes.
    const size_t at = good.find(std::string("\0\0\0P", 4));
    ASSERT_NE(at, std::string::npos);
    const auto replaced = [&](const std::string& unit) { return good.substr(0, at) + unit + good.substr(at + 4); };
    const std::string utf16 = XMPTestEncoded(packet, XMPTestForm::kUTF16LE, false);
    // With the quote behind it, this finds the P that is the value of the attribute and not the
    // one in its name. It is followed directly by a quote, which matters for the unpaired
    // surrogate below.
    const size_t p16 = utf16.find(std::string("P\0'", 3));
    ASSERT_NE(p16, std::string::npos);
    // In order: 0x110000, one past the last code point; the surrogate D800 as a UTF-32 unit;
    // FFFFFFFF; a last unit that lacks a byte; and D800 in little-endian UTF-16 with a quote where
    // its second half belongs.
    for (const std::string& bad : {replaced(std::string("\0\x11\0\0", 4)), replaced(std::string("\0\0\xD8\0", 4)),
                                   replaced(std::string("\xFF\xFF\xFF\xFF", 4)), good.substr(0, good.size() - 1),
                                   utf16.substr(0, p16) + std::string("\0\xD8", 2) + utf16.substr(p16 + 2)}) {
        for (const GOXMPMetadata::View view : {GOXMPMetadata::kNormalized, GOXMPMetadata::kAsWritten}) {
            const GOXMPMetadata xmp(XMPTestBytes(bad), view);
            EXPECT_FALSE(xmp.IsParsed());
            EXPECT_FALSE(xmp.Exists(kXMPTestPDF, GBuffer("Producer")));
        }
        GOXMPMetadata::NamespaceList list;
        EXPECT_FALSE(GOXMPMetadata::ListNamespaceDeclarations(XMPTestBytes(bad), list));
    }
}

// Where the toolkit neither folds an alias nor repairs a form, the packet
// as written reads exactly as the toolkit reads it: every RDF form of a
// value (attributes, resources, structures of either form, qualified
// values, languages, nested arrays, fields as attributes of an empty
// element), over every walk of the packet and every value read.
TEST_F(GOXMPMetadataTest, AsWrittenReadsAsTheToolkitWhereItChangesNothing) {
    const std::string packet = XMPTestPacket(
        "<rdf:Description rdf:about='' xmlns:xmpMM='http://ns.adobe.com/xap/1.0/mm/' "
        "xmlns:stRef='http://ns.adobe.com/xap/1.0/sType/ResourceRef#' xmlns:pdf='http://ns.adobe.com/pdf/1.3/' "
        "pdf:Producer='P' xmlns:ovw='http://example.com/ov/written/'>"
        "<xmpMM:DerivedFrom rdf:parseType='Resource'><stRef:instanceID>uuid:1</stRef:instanceID>"
        "<stRef:documentID rdf:resource='uuid:2'/></xmpMM:DerivedFrom>"
        "<xmpMM:History><rdf:Seq><rdf:li><rdf:Description stRef:x='1'><stRef:y>2</stRef:y></rdf:Description>"
        "</rdf:li><rdf:li stRef:z='3'/></rdf:Seq></xmpMM:History>"
        "<xmpMM:Manifest><rdf:Bag><rdf:li><rdf:Bag><rdf:li>n</rdf:li></rdf:Bag></rdf:li>"
        "<rdf:li rdf:resource='http://example.com/'/></rdf:Bag></xmpMM:Manifest>"
        "<ovw:qualified><rdf:Description><rdf:value>v</rdf:value><stRef:q>qq</stRef:q></rdf:Description>"
        "</ovw:qualified><ovw:lang xml:lang='en'>text</ovw:lang>"
        "<ovw:alt><rdf:Alt><rdf:li>one</rdf:li><rdf:li xml:lang='fr'>deux</rdf:li></rdf:Alt></ovw:alt>"
        "<ovw:empty></ovw:empty><ovw:none><rdf:Bag/></ovw:none></rdf:Description>"
        "<rdf:Description rdf:about='' xmlns:pdf='http://ns.adobe.com/pdf/1.3/'><pdf:Keywords>k</pdf:Keywords>"
        "</rdf:Description>");
    // Both objects read the same bytes and differ only in their view. The toolkit's reading serves
    // as the expected result throughout the test.
    const GOXMPMetadata toolkit(GBuffer(packet.c_str()));
    const GOXMPMetadata written(GBuffer(packet.c_str()), GOXMPMetadata::kAsWritten);
    ASSERT_TRUE(toolkit.IsParsed());
    ASSERT_TRUE(written.IsParsed());
    EXPECT_EQ(written.GetView(), GOXMPMetadata::kAsWritten);
    const std::vector<std::string> walked = XMPTestWalk(toolkit);
    EXPECT_EQ(XMPTestWalk(written), walked);
    // Two walks that both came out empty would be equal as well; the lower bound makes sure there
    // was something to compare.
    EXPECT_GT(walked.size(), 40u);
    const GBuffer mm("http://ns.adobe.com/xap/1.0/mm/");
    const GBuffer ov("http://example.com/ov/written/");
    struct ReadCase {
        const GBuffer* ns;
        const char* path;
    };
    // The paths reach a field, an item of an array within an array, a whole array and two
    // qualifiers. One name is given with its prefix, and the last two are a missing property and a
    // malformed path.
    for (const ReadCase& c : std::vector<ReadCase>{{&kXMPTestPDF, "Producer"},
                                                   {&kXMPTestPDF, "pdf:Keywords"},
                                                   {&mm, "DerivedFrom/stRef:documentID"},
                                                   {&mm, "History[2]/stRef:z"},
                                                   {&mm, "Manifest[1][1]"},
                                                   {&mm, "Manifest"},
                                                   {&ov, "qualified/?stRef:q"},
                                                   {&ov, "lang/?xml:lang"},
                                                   {&ov, "empty"},
                                                   {&ov, "absent"},
                                                   {&ov, "absent[["}}) {
        // Both buffers start with the same text, so the comparison also covers what a failed read
        // leaves in its output.
        GBuffer a("unset"), b("unset");
        EXPECT_EQ(written.GetValue(*c.ns, GBuffer(c.path), b), toolkit.GetValue(*c.ns, GBuffer(c.path), a)) << c.path;
        EXPECT_EQ(XMPTestText(b), XMPTestText(a)) << c.path;
        EXPECT_EQ(written.Exists(*c.ns, GBuffer(c.path)), toolkit.Exists(*c.ns, GBuffer(c.path))) << c.path;
        std::vector<GBuffer> x, y;
        // The array reads are tried on each path whatever its form, so the status for asking in
        // the wrong form has to agree as well.
        EXPECT_EQ(written.GetBag(*c.ns, GBuffer(c.path), y), toolkit.GetBag(*c.ns, GBuffer(c.path), x)) << c.path;
        EXPECT_EQ(y, x) << c.path;
        EXPECT_EQ(written.GetSeq(*c.ns, GBuffer(c.path), y), toolkit.GetSeq(*c.ns, GBuffer(c.path), x)) << c.path;
        EXPECT_EQ(y, x) << c.path;
        EXPECT_EQ(written.GetFirstItem(*c.ns, GBuffer(c.path), b), toolkit.GetFirstItem(*c.ns, GBuffer(c.path), a))
            << c.path;
    }
}

// The toolkit folds aliases (xmp:Author, pdf:Title, tiff:DateTime,
// photoshop:Author) into their base properties and makes a plain-text
// dc:contributor a bag; as written they stay what the packet says, the
// aliases marked as such, and the reads of the packet's own properties
// (a date too) are unchanged.
TEST_F(GOXMPMetadataTest, AsWrittenKeepsAliasesAndTheFormsWritten) {
    const GBuffer tiff("http://ns.adobe.com/tiff/1.0/");
    const GBuffer photoshop("http://ns.adobe.com/photoshop/1.0/");
    const std::string packet = XMPTestPacket(
        "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
        "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:tiff='http://ns.adobe.com/tiff/1.0/' xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' "
        "xmp:CreateDate='2020-01-02T03:04:05+01:00' pdf:Producer='P'>"
        "<xmp:Author>Alice</xmp:Author><pdf:Title>The title</pdf:Title>"
        "<tiff:DateTime>2021-05-06T07:08:09Z</tiff:DateTime><photoshop:Author>Carol</photoshop:Author>"
        "<dc:contributor>Bob</dc:contributor>"
        "<dc:subject><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></dc:subject></rdf:Description>");
    const GOXMPMetadata toolkit(GBuffer(packet.c_str()));
    const GOXMPMetadata written(GBuffer(packet.c_str()), GOXMPMetadata::kAsWritten);
    ASSERT_TRUE(toolkit.IsParsed());
    ASSERT_TRUE(written.IsParsed());
    EXPECT_EQ(toolkit.GetView(), GOXMPMetadata::kNormalized);

    // Lists the top-level properties with their namespaces and marks those with the alias bit. The
    // list is sorted, so document order does not matter.
    const auto names = [](const GOXMPMetadata& xmp) {
        std::vector<std::string> out;
        std::unique_ptr<GOXMPPropertyIterator> it(xmp.BeginProperties(true));
        for (; !it->AtEnd(); it->Next()) {
            const bool alias = (it->GetItem()->options & GOXMPMetadata::kIsAlias) != 0;
            out.push_back(XMPTestText(it->GetItem()->ns) + " " + XMPTestText(it->GetItem()->path) +
                          (alias ? " alias" : ""));
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(written), (std::vector<std::string>{
                                  "http://ns.adobe.com/pdf/1.3/ Producer",
                                  "http://ns.adobe.com/pdf/1.3/ Title alias",
                                  "http://ns.adobe.com/photoshop/1.0/ Author alias",
                                  "http://ns.adobe.com/tiff/1.0/ DateTime alias",
                                  "http://ns.adobe.com/xap/1.0/ Author alias",
                                  "http://ns.adobe.com/xap/1.0/ CreateDate",
                                  "http://purl.org/dc/elements/1.1/ contributor",
                                  "http://purl.org/dc/elements/1.1/ subject",
                              }));
    // The toolkit shows the base properties instead.
    const std::vector<std::string> folded = names(toolkit);
    EXPECT_EQ(std::count_if(folded.begin(), folded.end(),
                            [](const std::string& s) { return s.find("Author") != std::string::npos; }),
              0);
    // Two author aliases were written and no dc:creator, so a creator in this list can only have
    // come from folding.
    EXPECT_NE(std::find(folded.begin(), folded.end(), "http://purl.org/dc/elements/1.1/ creator"), folded.end());

    // The leaves as written name the aliases by their own paths.
    std::vector<std::string> leaves;
    {
        std::unique_ptr<GOXMPPropertyIterator> it(written.BeginProperties(GBuffer()));
        for (; !it->AtEnd(); it->Next()) leaves.push_back(XMPTestText(it->GetItem()->path));
    }
    for (const char* path : {"xmp:Author", "pdf:Title", "tiff:DateTime", "photoshop:Author", "dc:contributor"})
        EXPECT_NE(std::find(leaves.begin(), leaves.end(), path), leaves.end()) << path;
    EXPECT_EQ(std::find(leaves.begin(), leaves.end(), "dc:creator[1]"), leaves.end());

    struct FormCase {
        const GBuffer* ns;
        const char* name;
        // The value is compared exactly: 0 stands for a plain property with no bits at all, and
        // any additional bit fails the test.
        uint32_t asWritten;  // the options as written; ~0u when absent
        const char* value;
    };
    const uint32_t bag = GOXMPMetadata::kValueIsArray;
    for (const FormCase& c : std::vector<FormCase>{{&kXMPTestDC, "contributor", 0, "Bob"},
                                                   {&kXMPTestDC, "subject", bag, ""},
                                                   {&kXMPTestBasic, "Author", GOXMPMetadata::kIsAlias, "Alice"},
                                                   {&kXMPTestPDF, "Title", GOXMPMetadata::kIsAlias, "The title"},
                                                   {&tiff, "DateTime", GOXMPMetadata::kIsAlias, "2021-05-06T07:08:09Z"},
                                                   {&photoshop, "Author", GOXMPMetadata::kIsAlias, "Carol"},
                                                   {&kXMPTestDC, "creator", ~0u, ""},
                                                   {&kXMPTestDC, "title", ~0u, ""}}) {
        uint32_t options = 12345;
        GBuffer value;
        const int32_t status = written.GetOptions(*c.ns, GBuffer(c.name), options);
        // The base properties creator and title appear only through folding, so in this view they
        // must be absent.
        if (c.asWritten == ~0u) {
            EXPECT_EQ(status, GOXMPMetadata::kAbsent) << c.name;
            EXPECT_FALSE(written.Exists(*c.ns, GBuffer(c.name))) << c.name;
            continue;
        }
        ASSERT_EQ(status, GOXMPMetadata::kFound) << c.name;
        EXPECT_EQ(options, c.asWritten) << c.name;
        ASSERT_EQ(written.GetValue(*c.ns, GBuffer(c.name), value), GOXMPMetadata::kFound) << c.name;
        EXPECT_EQ(XMPTestText(value), c.value) << c.name;
    }
    // The toolkit's contributor is a bag of one; as written it has no items.
    uint32_t options = 0;
    ASSERT_EQ(toolkit.GetOptions(kXMPTestDC, GBuffer("contributor"), options), GOXMPMetadata::kFound);
    EXPECT_EQ(options, bag);
    std::vector<GBuffer> items;
    // Asking a simple value for its bag items gives kAbsent here, unlike an ordered array read as
    // a bag, which gives kBadPath.
    EXPECT_EQ(written.GetBag(kXMPTestDC, GBuffer("contributor"), items), GOXMPMetadata::kAbsent);
    std::unique_ptr<GOXMPPropertyIterator> children(written.BeginChildren(kXMPTestDC, GBuffer("contributor")));
    EXPECT_TRUE(children->AtEnd());
    GBuffer date;
    ASSERT_EQ(written.GetDate(kXMPTestBasic, GBuffer("CreateDate"), date), GOXMPMetadata::kFound);
    GBuffer expected;
    ASSERT_EQ(toolkit.GetDate(kXMPTestBasic, GBuffer("CreateDate"), expected), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(date), XMPTestText(expected));
    ASSERT_EQ(written.GetDate(tiff, GBuffer("DateTime"), date), GOXMPMetadata::kFound);
    // Sixteen characters are "D:" and the fourteen digits down to the seconds; the offset after
    // them is not compared.
    EXPECT_EQ(XMPTestText(date).substr(0, 16), "D:20210506070809");

    // The view is for reading: writes throw, a deletion deletes nothing.
    GOXMPMetadata readOnly(GBuffer(packet.c_str()), GOXMPMetadata::kAsWritten);
    // Each kind of write is held as a function so that one loop can expect the same error from all
    // of them. Even a replacement with an empty list of namespaces must throw.
    for (const std::function<void()>& write : std::vector<std::function<void()>>{
             [&] { readOnly.SetValue(kXMPTestPDF, GBuffer("Producer"), GBuffer("Q")); },
             [&] { readOnly.SetDate(kXMPTestBasic, GBuffer("ModifyDate"), GBuffer()); },
             [&] { readOnly.SetLangAlt(kXMPTestDC, GBuffer("title"), GBuffer("T")); },
             [&] { readOnly.SetBag(kXMPTestDC, GBuffer("subject"), {GBuffer("b")}); },
             [&] { readOnly.CreateArray(kXMPTestDC, GBuffer("type"), 0); },
             [&] { readOnly.AppendArrayItem(kXMPTestDC, GBuffer("subject"), 0, GBuffer("c")); },
             [&] { readOnly.AppendStructItem(kXMPTestDC, GBuffer("subject"), false); },
             [&] { readOnly.CopySubtree(toolkit, kXMPTestDC, GBuffer("subject"), kXMPTestDC, GBuffer("type")); },
             [&] { readOnly.ReplaceNamespaces({}); }}) {
        EXPECT_EQ(gocolortest::ThrownId(write), 1119500);
    }
    // Delete reports false in this view and does not throw. The read after it shows that neither
    // the deletion nor the refused writes changed the packet.
    EXPECT_FALSE(readOnly.Delete(kXMPTestPDF, GBuffer("Producer")));
    GBuffer producer;
    EXPECT_EQ(readOnly.GetValue(kXMPTestPDF, GBuffer("Producer"), producer), GOXMPMetadata::kFound);
    EXPECT_EQ(XMPTestText(producer), "P");
}

// RDF the toolkit may refuse or the XML reader stops at (nesting deeper
// than it reads, items outside arrays, values of no RDF form, names without
// namespace, a document type, a doubled property) is read without harm in
// both views: it parses or it does not, and every walk ends.
TEST_F(GOXMPMetadataTest, HostileRDFIsReadWithoutHarmAsWritten) {
    // 400 structures, one inside the other around a single leaf, put the limits on nesting depth
    // to the test.
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += "<ovw:s rdf:parseType='Resource'>";
    deep += "<ovw:leaf>x</ovw:leaf>";
    for (int i = 0; i < 400; ++i) deep += "</ovw:s>";
    // The opposite of the deep case: 5000 items side by side, numbered from 0. Besides running
    // with the other bodies, it is read back item by item at the end.
    std::string wide = "<ovw:many><rdf:Bag>";
    for (int i = 0; i < 5000; ++i) wide += "<rdf:li>" + std::to_string(i) + "</rdf:li>";
    wide += "</rdf:Bag></ovw:many>";
    // Opens a description without closing it. The packets built below add the closing tag, or
    // leave it out on purpose.
    const std::string open = "<rdf:Description rdf:about='' xmlns:ovw='http://example.com/ov/written/'>";
    const std::vector<std::string> bodies = {
        deep,
        wide,
        "<rdf:li>stray</rdf:li><ovw:a><rdf:li>item</rdf:li></ovw:a>",
        "<ovw:b><rdf:Bag><ovw:notli>n</ovw:notli>text<rdf:li/></rdf:Bag></ovw:b>",
        "<ovw:c rdf:parseType='Literal'><x>y</x></ovw:c><ovw:d rdf:parseType='Collection'/>",
        "<ovw:e>mixed<ovw:f>g</ovw:f>content</ovw:e><ovw:h><rdf:Seq/><rdf:Bag/></ovw:h>",
        "<ovw:i plain='no namespace'/><ovw:j rdf:value='v' xml:lang='en' ovw:q='1'/>",
        "<ovw:k><rdf:Description><rdf:value><rdf:Bag><rdf:li>1</rdf:li></rdf:Bag></rdf:value></rdf:Description>"
        "</ovw:k><ovw:l><rdf:Description rdf:value='only'/></ovw:l><rdf:value>top</rdf:value>",
        "<ovw:m>1</ovw:m><ovw:m>2</ovw:m><ovw:n rdf:resource='r'>text</ovw:n>",
        "<ovw:o><ovw:Typed ovw:p='1'><ovw:r>2</ovw:r></ovw:Typed></ovw:o>",
    };
    for (const std::string& body : bodies) {
        // Each body goes into three packets: a complete one, one with a document type whose
        // external entity is used in the content, and one whose description is never closed and
        // which is therefore not well-formed.
        for (const std::string& packet :
             {XMPTestPacket(open + body + "</rdf:Description>"),
              "<!DOCTYPE x [<!ENTITY e SYSTEM 'file:///etc/passwd'>]>" + XMPTestPacket(open + body + "&e;</rdf:Description>"),
              XMPTestPacket(open + body)}) {
            for (const GOXMPMetadata::View view : {GOXMPMetadata::kNormalized, GOXMPMetadata::kAsWritten}) {
                const GOXMPMetadata xmp(GBuffer(packet.c_str()), view);
                const std::vector<std::string> walked = XMPTestWalk(xmp);
                // Both outcomes are accepted, but a packet that did not parse must not show any of
                // its contents.
                if (!xmp.IsParsed()) {
                    EXPECT_TRUE(walked.empty()) << body.substr(0, 80);
                }
            }
            // The reader itself, whatever the toolkit said: every node
            // hangs below an earlier one, one level deeper.
            GOXMPWrittenPacket reader;
            reader.Read(packet);
            const std::vector<GOXMPWrittenPacket::Node>& nodes = reader.Nodes();
            for (size_t i = 0; i < nodes.size(); ++i) {
                // Nodes of depth 0 are top-level and have no parent to check.
                if (nodes[i].depth == 0) continue;
                // Parents stand before their children, so climbing from node to parent always
                // ends. This is an ASSERT because the next line uses the parent as an index.
                ASSERT_LT(nodes[i].parent, i);
                EXPECT_EQ(nodes[nodes[i].parent].depth + 1, nodes[i].depth);
                // Find returns the first node with the given name. A property written twice, like
                // ovw:m above, is found at its first place, so the result may lie before i but
                // never after it.
                EXPECT_EQ(reader.Find(nodes[i].ns, nodes[i].path) <= i, true);
            }
        }
    }
    // The wide bag reads item by item as written.
    const GOXMPMetadata xmp(GBuffer(XMPTestPacket(open + wide + "</rdf:Description>").c_str()), GOXMPMetadata::kAsWritten);
    ASSERT_TRUE(xmp.IsParsed());
    std::vector<GBuffer> items;
    ASSERT_EQ(xmp.GetBag(GBuffer("http://example.com/ov/written/"), GBuffer("many"), items), GOXMPMetadata::kFound);
    ASSERT_EQ(items.size(), 5000u);
    // The items were numbered from 0, so the last of 5000 is 4999; together with the count this
    // shows that the end of the array was not cut off.
    EXPECT_EQ(XMPTestText(items.back()), "4999");
}
