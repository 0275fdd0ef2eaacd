// The document-encoding fix and the stream optimiser under it, on a file
// pikepdf made with one stream per filter chain: the saved file passes
// qpdf --check, every stream decodes (as pikepdf reads it) to the bytes it
// held before, and the filters are what the rewrite rules leave.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GException.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVChangeDocumentEncoding.h"
#include "GOVCompressStreams.h"
#include "GOVDocumentTestSupport.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::RunVisitor;

namespace {

// One form XObject per chain, each drawn by page 1; "Shared" is drawn by
// both pages; the catalog has an unfiltered XMP packet.
const char* const kGOVDEMakeFixture = R"PY(
import sys, zlib, base64, io, pikepdf
from PIL import Image
pdf = pikepdf.new()
data = b"0 0 m 10 10 l S\n" * 40
def a85(b): return base64.a85encode(b) + b"~>"
def ahx(b): return b.hex().encode() + b">"
def rl(b):
    out = bytearray()
    for i in range(0, len(b), 128):
        chunk = b[i:i+128]
        out.append(len(chunk) - 1); out += chunk
    return bytes(out + b"\x80")
buf = io.BytesIO(); Image.new("RGB", (8, 8), (200, 30, 30)).save(buf, "JPEG"); jpeg = buf.getvalue()
chains = {
  "Plain": (data, None),
  "Hex": (ahx(data), pikepdf.Name.ASCIIHexDecode),
  "A85Flate": (a85(zlib.compress(data)), [pikepdf.Name.ASCII85Decode, pikepdf.Name.FlateDecode]),
  "FlateFlate": (zlib.compress(zlib.compress(data)), [pikepdf.Name.FlateDecode, pikepdf.Name.FlateDecode]),
  "RunLength": (rl(data), pikepdf.Name.RunLengthDecode),
  "Flate": (zlib.compress(data), pikepdf.Name.FlateDecode),
  "Shared": (zlib.compress(data), pikepdf.Name.FlateDecode),
}
resources = {}
for name, (raw, filt) in chains.items():
    s = pikepdf.Stream(pdf, raw)
    s.Type = pikepdf.Name.XObject; s.Subtype = pikepdf.Name.Form; s.BBox = [0, 0, 100, 100]
    if filt is not None: s.Filter = filt if not isinstance(filt, list) else pikepdf.Array(filt)
    resources[name] = pdf.make_indirect(s)
for name, raw, filt in (("Jpeg", jpeg, [pikepdf.Name.DCTDecode]),
                        ("FlateJpeg", zlib.compress(jpeg), [pikepdf.Name.FlateDecode, pikepdf.Name.DCTDecode])):
    s = pikepdf.Stream(pdf, raw)
    s.Type = pikepdf.Name.XObject; s.Subtype = pikepdf.Name.Image; s.Width = 8; s.Height = 8
    s.ColorSpace = pikepdf.Name.DeviceRGB; s.BitsPerComponent = 8; s.Filter = pikepdf.Array(filt)
    resources[name] = pdf.make_indirect(s)
draw = b"".join(b"q /" + n.encode() + b" Do Q\n" for n in resources)
page = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 100, 100],
                          Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary({"/" + k: v for k, v in resources.items()})),
                          Contents=pdf.make_stream(draw))
pdf.pages.append(pikepdf.Page(page))
second = pikepdf.Dictionary(Type=pikepdf.Name.Page, MediaBox=[0, 0, 100, 100],
                            Resources=pikepdf.Dictionary(XObject=pikepdf.Dictionary(Shared=resources["Shared"])),
                            Contents=pdf.make_stream(b"q /Shared Do Q\n"))
pdf.pages.append(pikepdf.Page(second))
xmp = (b'<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">'
       b'<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"/></x:xmpmeta><?xpacket end="w"?>')
meta = pikepdf.Stream(pdf, ahx(xmp)); meta.Type = pikepdf.Name.Metadata; meta.Subtype = pikepdf.Name.XML
meta.Filter = pikepdf.Name.ASCIIHexDecode
pdf.Root.Metadata = pdf.make_indirect(meta)
pdf.save(sys.argv[1], compress_streams=False, stream_decode_level=pikepdf.StreamDecodeLevel.none,
         fix_metadata_version=False)
)PY";

// Per XObject of page 1 (and "Metadata"): its filter names, a hash of its
// data with every filter but the image codecs undone, and whether page 2's
// "Shared" is the same object.
const char* const kGOVDEDescribe = R"PY(
import sys, hashlib, zlib, base64, pikepdf
pdf = pikepdf.open(sys.argv[1])
def filters(s):
    f = s.get("/Filter")
    if f is None: return "-"
    if isinstance(f, pikepdf.Name): return str(f)[1:]
    return ",".join(str(x)[1:] for x in f)
def unrl(b):
    out = bytearray(); i = 0
    while i < len(b) and b[i] != 128:
        n = b[i]
        if n < 128: out += b[i+1:i+2+n]; i += 2 + n
        else: out += b[i+1:i+2] * (257 - n); i += 2
    return bytes(out)
def decoded(s):
    # Python's own decoders, down to the first image codec.
    f = s.get("/Filter")
    names = [] if f is None else ([str(f)] if isinstance(f, pikepdf.Name) else [str(x) for x in f])
    b = s.read_raw_bytes()
    for n in names:
        if n == "/FlateDecode": b = zlib.decompress(b)
        elif n == "/ASCII85Decode":
            b = b"".join(b.split()); b = base64.a85decode(b[2:] if b.startswith(b"<~") else b, adobe=False) if not b.endswith(b"~>") else base64.a85decode(b[:-2][2:] if b.startswith(b"<~") else b[:-2])
        elif n == "/ASCIIHexDecode":
            h = b"".join(b.split()).rstrip(b">"); b = bytes.fromhex((h + (b"0" if len(h) % 2 else b"")).decode())
        elif n == "/RunLengthDecode": b = unrl(b)
        else: break
    return hashlib.sha1(b).hexdigest()[:12]
xo = pdf.pages[0].Resources.XObject
for name in sorted(xo.keys()):
    print(name[1:], filters(xo[name]), decoded(xo[name]))
print("Metadata", filters(pdf.Root.Metadata), decoded(pdf.Root.Metadata))
print("SharedSame", pdf.pages[1].Resources.XObject.Shared.objgen == xo.Shared.objgen)
)PY";

// name -> "filters hash" lines of the describe script.
std::map<std::string, std::string> GOVDEDescribe(const std::string& file, std::string& shared) {
    // The script prints one line per stream: name, filters and hash. A filter list is joined by
    // commas without blanks, and "-" stands for none, so reading word by word is enough. If the
    // script fails, the map comes back empty and "shared" keeps the value the caller gave it.
    std::string output;
    std::map<std::string, std::string> out;
    if (ovtest::RunToolCapture({govdoctest::kPython, "-c", kGOVDEDescribe, file}, output) != 0) return out;
    std::istringstream lines(output);
    std::string name, filters, hash;
    while (lines >> name >> filters) {
        // This line holds two words, not three. It goes to "shared" and stays out of the map, so
        // the size of the map counts described streams alone.
        if (name == "SharedSame") {
            shared = filters;
            continue;
        }
        lines >> hash;
        // Filters and hash are joined by one blank, and GOVDEFilters and GOVDEHash both split at
        // the first blank. The filter text must therefore stay free of blanks.
        out[name] = filters + " " + hash;
    }
    return out;
}

// Takes the part before the blank: "ASCII85Decode,DCTDecode" from an entry made of that list and a
// hash. A name that was not described gives "?", which equals none of the expected lists, so a
// stream lost in the save shows up as a failed comparison.
std::string GOVDEFilters(const std::map<std::string, std::string>& described, const std::string& name) {
    const auto found = described.find(name);
    return found == described.end() ? std::string("?") : found->second.substr(0, found->second.find(' '));
}

// Takes the part after the blank. A name missing from both maps gives "?" twice and so compares
// equal; it is the filter comparison made beside each hash comparison that catches a lost stream.
std::string GOVDEHash(const std::map<std::string, std::string>& described, const std::string& name) {
    const auto found = described.find(name);
    return found == described.end() ? std::string("?") : found->second.substr(found->second.find(' ') + 1);
}

// The fixture file, made and described by the tests that need it.
class GOVDocumentEncodingTest : public DocumentTest {
protected:
    // Skips without the tools; the caller returns after a skip or a failure.
    void MakeFixture() {
        // PIL is asked for as well because the fixture script draws a small image and saves it as
        // JPEG for the two image streams.
        if (!ovtest::HaveTool("qpdf") || !govdoctest::HavePython("pikepdf, PIL")) GTEST_SKIP() << "needs qpdf and pikepdf";
        fixture = scratch.File("chains.pdf");
        // The argument after the script text is sys.argv[1] in Python, here the path the fixture
        // is written to.
        ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", kGOVDEMakeFixture, fixture}), 0);
        std::string shared;
        before = GOVDEDescribe(fixture, shared);
        // Seven forms, two images and the metadata stream make ten entries. An empty map from a
        // failed describe run also stops here, before a test could compare against it.
        ASSERT_EQ(before.size(), 10u);
        EXPECT_EQ(shared, "True");
    }

    // gtest builds a new fixture object for each test, so the directory, the path and the map
    // below are not carried from one test to the next.
    ovtest::ScratchDir scratch;
    std::string fixture;
    // Filters and hashes of the untouched fixture. The hashes are the baseline for the saved
    // files: filters may change, decoded bytes may not.
    std::map<std::string, std::string> before;
};

}  // namespace

TEST_F(GOVDocumentEncodingTest, DocumentEncodingRewritesEveryStreamToItsRule) {
    MakeFixture();
    // The skip and assert macros return from MakeFixture alone. Without this line the test would
    // go on with an empty path or an incomplete baseline.
    if (HasFatalFailure() || IsSkipped()) return;

    struct Case {
        int32_t purpose;
        std::map<std::string, std::string> filters;
    };
    // Filters are listed in the order a reader undoes them, so ASCII85Decode stands first where
    // ASCII is applied. The JPEG data keep DCTDecode in both cases and lose the Flate layer around
    // them. Metadata is in neither list.
    const Case cases[] = {
        {GOVChangeDocumentEncoding::kRemoveASCII,
         {{"Plain", "FlateDecode"}, {"Hex", "FlateDecode"}, {"A85Flate", "FlateDecode"},
          {"FlateFlate", "FlateDecode"}, {"RunLength", "FlateDecode"}, {"Flate", "FlateDecode"},
          {"Shared", "FlateDecode"}, {"Jpeg", "DCTDecode"}, {"FlateJpeg", "DCTDecode"},
}},
        {GOVChangeDocumentEncoding::kApplyASCII,
         {{"Plain", "ASCII85Decode,FlateDecode"}, {"Hex", "ASCII85Decode,FlateDecode"},
          {"A85Flate", "ASCII85Decode,FlateDecode"}, {"FlateFlate", "ASCII85Decode,FlateDecode"},
          {"RunLength", "ASCII85Decode,FlateDecode"}, {"Flate", "ASCII85Decode,FlateDecode"},
          {"Shared", "ASCII85Decode,FlateDecode"}, {"Jpeg", "ASCII85Decode,DCTDecode"},
          {"FlateJpeg", "ASCII85Decode,DCTDecode"}}},
    };
    // Each case opens the fixture anew, so the second purpose starts from the original filter
    // chains and not from what the first one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(fixture.c_str())));
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        GAObject metadata;
        catalog.Get(metadata, GName("Metadata"));
        // The packet is read before the fix runs, as the reference for the comparison after it.
        GBuffer packet;
        GAStream(metadata).GetData(packet);
        GOVChangeDocumentEncoding fix(c.purpose);
        RunVisitor(fix, *document);
        // One log entry is expected for the whole run, however many streams were rewritten.
        EXPECT_EQ(Logged(fix).size(), 1u);
        // The XMP packet is the same object with the same bytes (the save
        // below stamps its dates, so it is compared here).
        GAObject metadataAfter;
        catalog.Get(metadataAfter, GName("Metadata"));
        EXPECT_EQ(metadataAfter.GetObjectNumber(), metadata.GetObjectNumber());
        GBuffer packetAfter;
        GAStream(metadataAfter).GetData(packetAfter);
        EXPECT_TRUE(packetAfter == packet);
        // The purpose is part of the file name, so each case has its own output file.
        const std::string saved = scratch.File("encoded" + std::to_string(c.purpose) + ".pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        // The document is released before qpdf, Python and the second GODocument open the saved
        // file.
        document.reset();
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        std::string sharedAfter;
        const std::map<std::string, std::string> after = GOVDEDescribe(saved, sharedAfter);
        EXPECT_EQ(sharedAfter, "True");
        // Filters and hash are checked together. "Hex" goes from ASCIIHexDecode to FlateDecode
        // under the first purpose, yet its hash must stay, since both forms decode to the same 640
        // bytes (16 bytes, 40 times). For "FlateJpeg" the hash is that of the JPEG file, because
        // the script stops decoding at DCTDecode.
        for (const auto& expected : c.filters) {
            SCOPED_TRACE(expected.first);
            EXPECT_EQ(GOVDEFilters(after, expected.first), expected.second);
            EXPECT_EQ(GOVDEHash(after, expected.first), GOVDEHash(before, expected.first));
        }

        // A second run finds nothing left to do.
        std::unique_ptr<GODocument> again(new GODocument(GPathName(saved.c_str())));
        // The run starts from the saved file, so an empty log shows that the filters written by
        // the save already satisfy the rule for this purpose.
        GOVChangeDocumentEncoding twice(c.purpose);
        RunVisitor(twice, *again);
        EXPECT_TRUE(Logged(twice).empty());
    }
}

// The optimiser's own switches: leaving unfiltered streams alone, and
// ASCIIHex turned into ASCII85 where ASCII stays.
TEST_F(GOVDocumentEncodingTest, StreamOptimiserSwitches) {
    MakeFixture();
    if (HasFatalFailure() || IsSkipped()) return;
    std::string shared;
    struct Case {
        // These four go to the GOVCompressStreams constructor in this order. With "unfiltered"
        // set, "Plain" keeps having no filter, while "Hex" is still rewritten.
        bool keep, ascii, hex, unfiltered;
        const char* plain;
        const char* hexResult;
    };
    // The last two cases differ in "ascii" alone, and that is what puts ASCII85Decode in front of
    // FlateDecode. With "ascii" off, "Hex" ends as plain Flate although "hex" is on.
    const Case cases[] = {
        {false, false, false, true, "-", "FlateDecode"},
        {true, false, true, false, "FlateDecode", "FlateDecode"},
        {true, true, true, false, "ASCII85Decode,FlateDecode", "ASCII85Decode,FlateDecode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain) + " " + c.hexResult);
        std::unique_ptr<GODocument> document(new GODocument(GPathName(fixture.c_str())));
        GOVCompressStreams optimiser(c.keep, c.ascii, c.hex, c.unfiltered);
        // The optimiser is called directly here, without RunVisitor. The same result, 3, is
        // expected for every case, although the first one leaves "Plain" alone.
        EXPECT_EQ(optimiser.ChangeEndDocument(document.get()), 3);
        // All rounds write to the same path. Each one describes its file before the next round
        // saves over it.
        const std::string saved = scratch.File("switches.pdf");
        document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
        document.reset();
        EXPECT_EQ(ovtest::RunTool({"qpdf", "--check", saved}), 0);
        const std::map<std::string, std::string> after = GOVDEDescribe(saved, shared);
        EXPECT_EQ(GOVDEFilters(after, "Plain"), c.plain);
        EXPECT_EQ(GOVDEFilters(after, "Hex"), c.hexResult);
        EXPECT_EQ(GOVDEHash(after, "Hex"), GOVDEHash(before, "Hex"));
        EXPECT_EQ(GOVDEHash(after, "Plain"), GOVDEHash(before, "Plain"));
    }
}

// A stored fix without its purpose is refused and changes nothing; one
// with it loads and is registered under its identity.
TEST_F(GOVDocumentEncodingTest, DocumentEncodingWithoutItsPurposeIsRefused) {
    // The holder owns the values, so it has to outlive the reference taken from it.
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    GOVChangeDocumentEncoding(GOVChangeDocumentEncoding::kApplyASCII).SaveIdentity(stored);
    // Built without a purpose, so the kApplyASCII seen below can only have come from the stored
    // values.
    GOVChangeDocumentEncoding loaded;
    loaded.LoadIdentity(stored);
    GString message;
    EXPECT_TRUE(loaded.IsReady(message));
    EXPECT_EQ(loaded.GetPurpose(), GOVChangeDocumentEncoding::kApplyASCII);

    // Key 1 holds the purpose. The other stored values stay, so the refusal below is due to this
    // one key.
    stored.Remove(1);
    GOVChangeDocumentEncoding lacking;
    lacking.LoadIdentity(stored);
    EXPECT_FALSE(lacking.IsReady(message));
    // A refusal must come with a text that says why.
    EXPECT_FALSE(message.IsEmpty());
    // With a page in the document the run has something to go over, and the empty log then shows
    // that the refused fix did no work.
    fDocument->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    RunVisitor(lacking, *fDocument);
    EXPECT_TRUE(Logged(lacking).empty());

    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVChangeDocumentEncoding::kIdentity));
    ASSERT_NE(made, nullptr);
    // The cast checks the concrete class, which a non-null visitor alone would not prove.
    EXPECT_NE(dynamic_cast<GOVChangeDocumentEncoding*>(made.get()), nullptr);
}

// A stream whose data must be decoded (two Flate filters become one) but do
// not decode is kept as it is and the run goes on over the others; the
// document stays whole and can still be saved.
TEST_F(GOVDocumentEncodingTest, DataThatDoNotDecodeAreKeptAndTheRunGoesOn) {
    MakeFixture();
    if (HasFatalFailure() || IsSkipped()) return;
    const std::string broken = scratch.File("broken.pdf");
    // Both save options keep pikepdf from decoding or compressing, so the bad bytes and their two
    // filters reach the file as given. The new stream is a resource of page 1 but is not drawn by
    // it.
    const char* const script = R"PY(
import sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
s = pikepdf.Stream(pdf, b"this is no flate data at all" * 4)
s.Type = pikepdf.Name.XObject; s.Subtype = pikepdf.Name.Form; s.BBox = [0, 0, 1, 1]
s.Filter = pikepdf.Array([pikepdf.Name.FlateDecode, pikepdf.Name.FlateDecode])
pdf.pages[0].Resources.XObject.Broken = pdf.make_indirect(s)
pdf.save(sys.argv[2], compress_streams=False, stream_decode_level=pikepdf.StreamDecodeLevel.none)
)PY";
    // Reads the fixture (argv[1]) and writes the broken copy to a path of its own (argv[2]).
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c", script, fixture, broken}), 0);
    std::unique_ptr<GODocument> document(new GODocument(GPathName(broken.c_str())));
    GOVCompressStreams optimiser(false, false, false, false);
    // A decoding error must be dealt with inside the optimiser; if it came out here, the streams
    // not yet visited would be left undone.
    EXPECT_NO_THROW(optimiser.ChangeEndDocument(document.get()));
    const std::string saved = scratch.File("broken-saved.pdf");
    document->Save(GADocSaveParams(0, GPathName(saved.c_str()), 0, 0));
    document.reset();
    std::unique_ptr<GODocument> reopened(new GODocument(GPathName(saved.c_str())));
    // The fixture has two pages, so finding both again shows that the page tree survived the run
    // and the save.
    EXPECT_EQ(reopened->GetPageCount(), 2);
}
