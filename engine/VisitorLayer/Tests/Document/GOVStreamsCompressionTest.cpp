// Streams and compression: external stream data embedded from beside the
// document only, LZW layers re-encoded with Flate, and the object
// compression check; qpdf reads the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "GADict.h"
#include "GADoc.h"
#include "GAFlateFilter.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GODocument.h"
#include "GOVCompressStreams.h"
#include "GADocSaveParams.h"
#include "GAStream.h"
#include "GOVChangeRemoveExternalStreams.h"
#include "GOVChangeRemoveLZWCompression.h"
#include "GAVCheckExternalStreams.h"
#include "GOVCheckComprObjStreams.h"
#include "GOVCheckContentCompression.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GOVisitorTestSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvJson.h"
#include "OvTestSupport.h"

using govdoctest::DocumentTest;
using govdoctest::Logged;
using govdoctest::RunVisitor;
using govfixture::JsonText;
using govfixture::kPageObject;
using govfixture::kPagesObject;
using govfixture::Stream;
using govfixture::WriteFile;

namespace {

// LZW data of the bytes with 9-bit codes throughout (a clear code before the
// table would need wider ones), which every decoder reads whatever its
// EarlyChange.
std::string LzwEncode(const std::string& in) {
    std::string out;
    uint32_t bits = 0;
    int32_t count = 0;
    auto emit = [&](int32_t code) {
        bits = (bits << 9) | static_cast<uint32_t>(code);
        count += 9;
        while (count >= 8) {
            out += static_cast<char>((bits >> (count - 8)) & 0xff);
            count -= 8;
        }
    };
    std::map<std::string, int32_t> table;
    int32_t next = 258;
    auto reset = [&]() {
        table.clear();
        for (int32_t c = 0; c < 256; ++c) table[std::string(1, static_cast<char>(c))] = c;
        next = 258;
    };
    reset();
    emit(256);
    std::string w;
    for (char c : in) {
        const std::string wc = w + c;
        if (table.count(wc)) {
            w = wc;
            continue;
        }
        emit(table[w]);
        table[wc] = next++;
        if (next >= 500) {
            emit(256);
            reset();
        }
        w = std::string(1, c);
    }
    if (!w.empty()) emit(table[w]);
    emit(257);
    if (count > 0) out += static_cast<char>((bits << (8 - count)) & 0xff);
    return out;
}

std::string Ascii85Encode(const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); i += 4) {
        const size_t n = std::min<size_t>(4, in.size() - i);
        uint32_t value = 0;
        for (size_t j = 0; j < 4; ++j) value = (value << 8) | (j < n ? static_cast<uint8_t>(in[i + j]) : 0);
        if (value == 0 && n == 4) {
            out += 'z';
            continue;
        }
        char group[5];
        for (int32_t j = 4; j >= 0; --j) {
            group[j] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        out.append(group, n + 1);
    }
    return out + "~>";
}

// The bytes Flate-encoded by the engine's own encoder.
std::string FlateBytes(const std::string& in) {
    std::unique_ptr<GInStream> encoded(GAFlateFilter(1, 1, 1, 8).MakeOwningEncodeStream(
        new GMemoryInStream(new GBuffer(in.data(), static_cast<int32_t>(in.size())))));
    std::string out;
    GBuffer block;
    while (encoded->Read(block, 4096) > 0) out.append(block.CString(), static_cast<size_t>(block.Length()));
    return out;
}

// The data of a stream as stored, still encoded.
void RawBytes(const GAStream& stream, GBuffer& out) {
    std::unique_ptr<GInStream> raw(stream.GetInStream(false));
    GBuffer block;
    out = GBuffer();
    while (raw && raw->Read(block, 4096) > 0) out.Append(block.CString(), block.Length());
}

std::string Sample() {
    std::string text;
    for (int32_t i = 0; i < 300; ++i) text += "line " + std::to_string(i) + " of the sample, repeated text\n";
    return text;
}

// The objects of a file as qpdf reads them, after qpdf has written it again
// (which drops the objects nothing refers to): per stream its dictionary as
// JSON text and its data decoded as far as qpdf generally decodes (base64).
struct QpdfStream {
    std::string filter;
    std::string parms;
    std::string data;
};

std::map<std::string, QpdfStream> QpdfStreams(const std::string& file, const std::string& scratch) {
    std::map<std::string, QpdfStream> out;
    const std::string normal = scratch + "/normal.pdf";
    const int rc = ovtest::RunTool({"qpdf", "--stream-data=preserve", file, normal});
    EXPECT_TRUE(rc == 0 || rc == 3) << file;
    // The data decoded, and the dictionaries as they are (qpdf drops the
    // filters of the data it decoded).
    std::string decoded;
    ovtest::RunToolCapture({"qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=generalized", normal},
                           decoded);
    std::string plain;
    ovtest::RunToolCapture({"qpdf", "--json=2", normal}, plain);
    const ovtest::Json data = ovtest::ParseJson(decoded);
    const ovtest::Json dicts = ovtest::ParseJson(plain);
    for (const auto& member : data.At("qpdf").items.at(1).members) {
        const ovtest::Json* stream = member.second.Find("stream");
        if (!stream) continue;
        QpdfStream entry;
        if (const ovtest::Json* bytes = stream->Find("data")) entry.data = bytes->text;
        const ovtest::Json& dict = dicts.At("qpdf").items.at(1).At(member.first).At("stream").At("dict");
        if (const ovtest::Json* filter = dict.Find("/Filter")) entry.filter = JsonText(*filter);
        if (const ovtest::Json* parms = dict.Find("/DecodeParms")) entry.parms = JsonText(*parms);
        out[member.first] = entry;
    }
    return out;
}

// The catalog of the file as qpdf shows it.
std::string Catalog(const std::string& file) {
    std::string trailer;
    ovtest::RunToolCapture({"qpdf", "--show-object=trailer", file}, trailer);
    const size_t root = trailer.find("/Root ");
    if (root == std::string::npos) return std::string();
    const std::string number = trailer.substr(root + 6, trailer.find(' ', root + 6) - root - 6);
    std::string catalog;
    ovtest::RunToolCapture({"qpdf", "--show-object=" + number, file}, catalog);
    return catalog;
}

std::vector<std::string> DataOf(const std::map<std::string, QpdfStream>& streams) {
    std::vector<std::string> out;
    for (const auto& entry : streams) out.push_back(entry.second.data);
    std::sort(out.begin(), out.end());
    return out;
}

class GOVStreamsCompressionTest : public govfixture::FixtureTest {};

}  // namespace

TEST_F(GOVStreamsCompressionTest, LZWLayersBecomeFlateWithTheSameDecodedBytes) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string text = Sample();
    // Rows of four bytes behind PNG row tags of "None".
    std::string predicted;
    for (size_t i = 0; i < text.size(); i += 4) predicted += std::string(1, '\0') + text.substr(i, 4);
    std::string whole = text.substr(0, (text.size() / 4) * 4);
    const std::string shared = Stream("/Filter [/ASCII85Decode /LZWDecode]", Ascii85Encode(LzwEncode(text)));
    std::unique_ptr<GODocument> document =
        Open("lzw.pdf", {"<< /Type /Catalog /Pages 2 0 R /A 4 0 R /B 4 0 R /P 5 0 R /K 6 0 R >>",
                         kPagesObject,
                         // Metadata of the page: the catalog's is the document's save's.
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Metadata 7 0 R >>", shared,
                         Stream("/Filter /LZWDecode /DecodeParms << /Predictor 12 /Columns 4 /EarlyChange 0 >>",
                                LzwEncode(predicted.substr(0, (text.size() / 4) * 5))),
                         // An unknown filter before the LZW layer: nothing can be decoded.
                         Stream("/Filter [/FooDecode /LZWDecode]", LzwEncode(text)),
                         Stream("/Type /Metadata /Subtype /XML /Filter /LZWDecode", LzwEncode(text))});
    const std::string before = fScratch.File("lzw.pdf");
    ovtest::ScratchDir qpdfScratch;
    const auto old = QpdfStreams(before, qpdfScratch.Path());
    GOVChangeRemoveLZWCompression fix;
    RunVisitor(fix, *document);
    EXPECT_EQ(fix.GetRewrittenCount(), 2);  // the shared stream once, the predicted one
    EXPECT_EQ(Logged(fix).size(), 1u);
    const std::string after = Save(*document, "lzw-after.pdf");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", after}, check), 0) << check;
    const auto now = QpdfStreams(after, qpdfScratch.Path());
    EXPECT_EQ(DataOf(old), DataOf(now));
    std::map<std::string, int32_t> filters;
    for (const auto& entry : now) {
        ++filters[entry.second.filter];
        EXPECT_EQ(entry.second.parms.find("EarlyChange"), std::string::npos) << entry.second.filter;
        if (entry.second.parms.find("Predictor") != std::string::npos) {
            EXPECT_NE(entry.second.parms.find("/Columns:4"), std::string::npos) << entry.second.parms;
        }
    }
    EXPECT_EQ(filters["[/ASCII85Decode /FlateDecode ]"], 1);  // shared by /A and /B
    EXPECT_EQ(filters["/FlateDecode"], 1);
    EXPECT_EQ(filters["[/FooDecode /LZWDecode ]"], 1);
    // The metadata stream is the same LZW stream (qpdf writes metadata
    // streams decoded, so the file written is read as it is).
    std::string plain;
    ovtest::RunToolCapture({"qpdf", "--json=2", after}, plain);
    int32_t metadata = 0;
    const ovtest::Json parsed = ovtest::ParseJson(plain);
    for (const auto& member : parsed.At("qpdf").items.at(1).members) {
        const ovtest::Json* stream = member.second.Find("stream");
        if (!stream) continue;
        const ovtest::Json& dict = stream->At("dict");
        const ovtest::Json* type = dict.Find("/Type");
        if (!type || type->text != "/Metadata") continue;
        ++metadata;
        ASSERT_NE(dict.Find("/Filter"), nullptr);
        EXPECT_EQ(dict.At("/Filter").text, "/LZWDecode");
    }
    EXPECT_EQ(metadata, 1);
    // Both references lead to the one new stream.
    const std::string catalog = Catalog(after);
    const size_t a = catalog.find("/A ");
    const size_t b = catalog.find("/B ");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_EQ(catalog.substr(a + 3, catalog.find('R', a) - a - 3), catalog.substr(b + 3, catalog.find('R', b) - b - 3));
}

// The corpus files with LZW streams: every stream decodes to the same bytes
// afterwards and none is LZW any more.
TEST_F(GOVStreamsCompressionTest, CorpusLZWStreamsKeepTheirDecodedBytes) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    // bug864847's LZW stream is not referenced: nothing reaches it.
    int32_t total = 0;
    for (const char* name : {"bug864847.pdf", "SimFang-variant.pdf"}) {
        SCOPED_TRACE(name);
        const std::string file = ovtest::CorpusDir() + "/" + name;
        ovtest::ScratchDir qpdfScratch;
        const auto old = QpdfStreams(file, qpdfScratch.Path());
        int32_t lzw = 0;
        for (const auto& entry : old) lzw += entry.second.filter.find("LZW") != std::string::npos;
        total += lzw;
        std::unique_ptr<GODocument> document(new GODocument(GPathName(file.c_str())));
        GOVChangeRemoveLZWCompression fix;
        RunVisitor(fix, *document);
        EXPECT_EQ(fix.GetRewrittenCount(), lzw);
        const std::string after = Save(*document, "corpus-after.pdf");
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", after}, check), 0) << check;
        const auto now = QpdfStreams(after, qpdfScratch.Path());
        EXPECT_EQ(DataOf(old), DataOf(now));
        for (const auto& entry : now) {
            EXPECT_EQ(entry.second.filter.find("LZW"), std::string::npos) << entry.first;
            EXPECT_EQ(entry.second.parms.find("EarlyChange"), std::string::npos) << entry.first;
        }
    }
    EXPECT_GT(total, 0);
}

TEST_F(GOVStreamsCompressionTest, ExternalDataIsEmbeddedFromBesideTheDocumentOnly) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    WriteFile(fScratch.File("beside.bin"), "external bytes beside the document");
    const std::string compressed = LzwEncode("external data behind LZW");
    WriteFile(fScratch.File("packed.bin"), compressed);
    ovtest::ScratchDir outside;
    WriteFile(outside.File("secret.bin"), "private bytes");
    ASSERT_EQ(symlink(outside.File("secret.bin").c_str(), fScratch.File("link.bin").c_str()), 0);
    const std::string parent = "../" + outside.Path().substr(outside.Path().rfind('/') + 1) + "/secret.bin";
    auto external = [](const std::string& spec, const std::string& extra = std::string()) {
        return Stream("/F " + spec + " /Filter /FlateDecode " + extra, "");
    };
    std::unique_ptr<GODocument> document = Open(
        "external.pdf",
        {"<< /Type /Catalog /Pages 2 0 R /S [4 0 R 4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>",
         kPagesObject, kPageObject,
         external("<< /Type /Filespec /F (beside.bin) >>"),                                  // 4: embedded
         external("<< /DOS (packed.bin) >>", "/FFilter /LZWDecode /FDecodeParms << /EarlyChange 1 >>"),  // 5
         external("<< /F (" + outside.File("secret.bin") + ") >>"),                          // 6: absolute
         external("<< /F (" + parent + ") >>"),                                              // 7: ..
         external("<< /F (link.bin) >>"),                                                    // 8: link out
         external("<< /F (http://example.invalid/x.bin) /FS /URL >>"),                      // 9: URL
         external("<< /F (http://example.invalid/x.bin) >>"),                                // 10: URL name
         external("<< /F (beside.bin) /EF << /F 3 0 R >> >>"),                               // 11: embedded file
         external("(beside.bin)")});                                                         // 12: plain string
    GOVChangeRemoveExternalStreams fix;
    RunVisitor(fix, *document);
    EXPECT_EQ(fix.GetRewrittenCount(), 2);
    const std::vector<std::string> logged = Logged(fix);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Occurences=2"), logged.end());
    const std::string after = Save(*document, "external-after.pdf");
    const std::string catalog = Catalog(after);
    // The array of references in order: the first two share one new stream.
    std::vector<std::string> refs;
    for (size_t at = catalog.find('[') + 1; at < catalog.find(']');) {
        const size_t end = catalog.find(" R", at);
        if (end == std::string::npos || end > catalog.find(']')) break;
        std::string ref = catalog.substr(at, end - at);
        ref.erase(0, ref.find_first_not_of(' '));
        refs.push_back(ref.substr(0, ref.find(' ')));
        at = end + 2;
    }
    ASSERT_EQ(refs.size(), 10u) << catalog;
    EXPECT_EQ(refs[0], refs[1]);
    std::string data;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + refs[0], "--filtered-stream-data", after}, data), 0);
    EXPECT_EQ(data, "external bytes beside the document");
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + refs[2], "--filtered-stream-data", after}, data), 0);
    EXPECT_EQ(data, "external data behind LZW");
    std::string dict;
    ovtest::RunToolCapture({"qpdf", "--show-object=" + refs[2], after}, dict);
    EXPECT_EQ(dict.find("/F "), std::string::npos) << dict;
    EXPECT_NE(dict.find("/LZWDecode"), std::string::npos) << dict;
    // Everything else keeps its file specification.
    for (size_t i = 3; i < refs.size(); ++i) {
        ovtest::RunToolCapture({"qpdf", "--show-object=" + refs[i], after}, dict);
        EXPECT_NE(dict.find("/F "), std::string::npos) << i << " " << dict;
    }
    EXPECT_EQ(ovtest::ReadFileBytes(after).find("private bytes"), std::string::npos);
}

TEST_F(GOVStreamsCompressionTest, ExternalStreamTestTable) {
    const struct {
        const char* spec;
        bool external;
    } cases[] = {
        {"<< /F (a.bin) >>", true},           {"<< /Type /Filespec /Unix (a.bin) >>", true},
        {"<< /Type /Other /F (a.bin) >>", false}, {"<< /F /a.bin >>", false},
        {"<< /DOS (a.bin) /Mac 3 >>", false},  {"<< /UF (a.bin) >>", false},
        {"(a.bin)", false},
    };
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", kPagesObject, kPageObject};
    for (const auto& row : cases) bodies.push_back(Stream("/F " + std::string(row.spec), ""));
    std::unique_ptr<GODocument> document = Open("table.pdf", bodies);
    GAObject object;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        document->GetGADoc().GetObject(object, static_cast<int32_t>(i + 4));
        GADict dict;
        GAStream(object).GetDict(dict);
        EXPECT_EQ(GAVCheckExternalStreams::IsExternalStream(dict), cases[i].external) << cases[i].spec;
    }
}

// The check against qpdf's cross-reference listing, on every file of the
// corpus: objects in object streams show as "compressed".
TEST_F(GOVStreamsCompressionTest, ObjectCompressionAgreesWithQpdf) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty() || !ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs the corpus and qpdf";
    int32_t compressed = 0;
    int32_t plain = 0;
    for (const std::string& file : files) {
        std::string xref;
        if (ovtest::RunToolCapture({"qpdf", "--show-xref", file}, xref) != 0) continue;
        const bool expected = xref.find(": compressed;") != std::string::npos;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;
        }
        SCOPED_TRACE(file);
        (expected ? compressed : plain)++;
        GOVCheckComprObjStreams check;
        check.LinkNew();
        RunVisitor(check, *document);
        EXPECT_EQ(Logged(check).size(), expected ? 1u : 0u);
        EXPECT_EQ(check.HasFailed(), expected);
    }
    std::printf("%d files with objects in object streams, %d without\n", compressed, plain);
    EXPECT_GT(compressed, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(GOVStreamsCompressionTest, ObjectCompressionSettings) {
    GOVCheckComprObjStreams check(true);
    GString text;
    check.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check object compression");
    govtest::GOVTStoredAction storedHolder;
    GOValueDict& stored = storedHolder.values;
    check.SaveParameters(stored);
    GOVCheckComprObjStreams loaded(false);
    loaded.LoadParameters(stored);
    EXPECT_TRUE(loaded.GetCheckAccordingPDFX());
    govtest::GOVTStoredAction emptyHolder;
    GOValueDict& empty = emptyHolder.values;
    loaded.LoadParameters(empty);
    EXPECT_FALSE(loaded.GetCheckAccordingPDFX());
    loaded.GetDescription(text);
    EXPECT_EQ(govdoctest::UTF8(text), "Check if object compression is PDF/X compliant");
    for (int32_t identity : {GOVChangeRemoveExternalStreams::kIdentity, GOVChangeRemoveLZWCompression::kIdentity,
                             GOVCheckComprObjStreams::kIdentity})
        EXPECT_NE(GOVRegistry::Find(identity), nullptr) << identity;
}

// Page contents and form contents whose streams carry no compression are
// reported, one hit each; qpdf's view of the filters is the oracle.
TEST_F(GOVStreamsCompressionTest, UncompressedContentsAreReported) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string drawing = "q 0 0 1 rg 0 0 10 10 re f Q /F1 Do /F2 Do";
    std::unique_ptr<GODocument> document =
        Open("contents.pdf",
             {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>",
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
              "/Resources << /XObject << /F1 5 0 R /F2 6 0 R >> >> >>",
              Stream("", drawing),
              Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Filter /ASCIIHexDecode",
                     "3020302031302031302072652066>"),
              Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Filter /FlateDecode /Length1 0", ""),
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents [8 0 R 9 0 R] >>",
              Stream("/Filter /FlateDecode", ""), Stream("", "0 0 5 5 re f")});
    const std::string file = fScratch.File("contents.pdf");
    // What qpdf reads: the unfiltered or ASCII-only content streams.
    const ovtest::Json json = govfixture::QpdfJson(file);
    int32_t plain = 0;
    for (const char* object : {"4 0 R", "5 0 R", "6 0 R", "9 0 R"}) {
        const ovtest::Json* dict = govfixture::QpdfObject(json, object);
        ASSERT_NE(dict, nullptr) << object;
        const ovtest::Json* filter = dict->Find("/Filter");
        if (!filter || filter->text == "/ASCIIHexDecode") ++plain;
    }
    EXPECT_EQ(plain, 3);  // page 1, form F1, the second stream of page 2
    // Every object selected, as the run's first step leaves them.
    struct SelectAll : public GOVDefault {
        GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
        GExceptionHandler* GetExceptionHandler() override { return &handler; }
        void VisitObject(GOObject* object) override { object->PushSelection(true); }
        govtest::GOVTestAllKinds strategy;
        govtest::GOVTestHandler handler;
    } all;
    GOVCheckContentCompression check;
    check.EnableLogging(true);
    check.PrepareConfiguration();
    for (int32_t i = 0; i < document->GetPageCount(); ++i) {
        GSharedObject<GOPage> page = document->GetPage(i);
        page->Accept(all);
        page->Accept(check);
    }
    check.FinishLogging();
    size_t hits = 0;
    for (const std::string& value : Logged(check)) hits += value.rfind("Instances=", 0) == 0;
    EXPECT_EQ(hits, 3u);
    EXPECT_NE(GOVRegistry::Find(GOVCheckContentCompression::kIdentity), nullptr);
}

// The stream optimiser with every switch off: weak encodings go, Flate is
// added where none is, a Flate over an image codec is taken off, a shared
// stream is rewritten once, and the XMP packet stays; each rewritten stream
// is a hit naming the filters it keeps. qpdf reads the result.
TEST_F(GOVStreamsCompressionTest, OptimiserRewritesEachStreamOnceAndReportsItsFilters) {
    const std::string kImage = "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    if (!ovtest::HaveTool("qpdf") || !govdoctest::HavePython("PIL")) GTEST_SKIP() << "needs qpdf and PIL";
    const std::string text = Sample();
    const std::string jpegFile = fScratch.File("cell.jpg");
    ASSERT_EQ(ovtest::RunTool({govdoctest::kPython, "-c",
                               "import sys; from PIL import Image; Image.new('RGB', (8, 8), (200, 30, 30)).save(sys.argv[1])",
                               jpegFile}),
              0);
    const std::string jpeg = ovtest::ReadFileBytes(jpegFile);
    std::unique_ptr<GODocument> document = Open(
        "optimise.pdf",
        {"<< /Type /Catalog /Pages 2 0 R /A 4 0 R /B 5 0 R /C 6 0 R /D 7 0 R /S [8 0 R 8 0 R] /Metadata 9 0 R >>",
         kPagesObject, kPageObject, Stream("/Filter [/LZWDecode]", LzwEncode(text)),
         Stream("/Filter [/FlateDecode /FlateDecode]", FlateBytes(FlateBytes(text))),
         Stream(kImage + " /Filter [/FlateDecode /DCTDecode]", FlateBytes(jpeg)),
         Stream(kImage + " /Filter /DCTDecode", jpeg), Stream("", text),
         Stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>")});
    GOVCompressStreams optimiser(false, false, false, false);
    RunVisitor(optimiser, *document);
    EXPECT_EQ(optimiser.GetCount(), 4);
    EXPECT_EQ(govdoctest::LoggedValues(optimiser, "FilterType"),
              (std::vector<std::string>{"#4309574", "#4309575", "#4309575", "#4309575"}));  // "JPEG", "ZIP"
    const std::string after = Save(*document, "optimise-after.pdf");
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", after}, check), 0) << check;
    const std::string catalog = Catalog(after);
    auto show = [&](const char* key, bool filtered) {
        const size_t at = catalog.find(std::string("/") + key + " ");
        std::string number = catalog.substr(at + 3, catalog.find(' ', at + 3) - at - 3);
        std::string out;
        std::vector<std::string> command = {"qpdf", "--show-object=" + number, after};
        if (filtered) command.insert(command.begin() + 2, "--filtered-stream-data");
        ovtest::RunToolCapture(command, out);
        return out;
    };
    EXPECT_NE(show("A", false).find("/Filter /FlateDecode"), std::string::npos);
    EXPECT_EQ(show("A", true), text);
    EXPECT_NE(show("B", false).find("/Filter /FlateDecode"), std::string::npos);
    EXPECT_EQ(show("B", true), text);
    EXPECT_NE(show("C", false).find("/Filter /DCTDecode"), std::string::npos);
    EXPECT_EQ(show("C", false).find("/FlateDecode"), std::string::npos);
    EXPECT_NE(show("D", false).find("/Filter /DCTDecode"), std::string::npos);
    EXPECT_EQ(show("Metadata", false).find("/Filter"), std::string::npos);
    // Both references of the shared stream lead to one new stream.
    const size_t open = catalog.find("/S [");
    const std::string refs = catalog.substr(open + 4, catalog.find(']', open) - open - 4);
    const std::string first = refs.substr(refs.find_first_not_of(' '), refs.find(" 0 R") - refs.find_first_not_of(' '));
    EXPECT_NE(refs.find(first + " 0 R", refs.find(" 0 R") + 1), std::string::npos) << refs;

    // Everything is Flate now: a second run changes nothing and reports nothing.
    std::unique_ptr<GODocument> again(new GODocument(GPathName(after.c_str())));
    GOVCompressStreams twice(false, false, false, false);
    EXPECT_EQ(twice.ChangeEndDocument(again.get()), 0);
    EXPECT_EQ(twice.GetCount(), 0);

    // The start-up prototype has every switch off.
    govdoctest::ExpectPrototype(2100, "Optimize document structure", 2);
    const auto* prototype = dynamic_cast<const GOVCompressStreams*>(GOVRegistry::Find(2100));
    ASSERT_NE(prototype, nullptr);
    EXPECT_FALSE(prototype->GetKeepASCII() || prototype->GetASCIIOutput() || prototype->GetHexToASCII85() ||
                 prototype->GetLeaveUnfiltered());
    EXPECT_EQ(GOVCompressStreams::FilterText(3), 4309574);
    EXPECT_EQ(GOVCompressStreams::FilterText(8), 4309576);
    EXPECT_EQ(GOVCompressStreams::FilterText(255), 4300517);
}

// Every corpus file optimised with every switch off and saved in full: qpdf
// finds nothing wrong, the XMP packet keeps its bytes, every page renders
// as before at 72 dpi, and the file holds no stream that nothing refers to
// (qpdf, writing it again, drops those).
TEST_F(GOVStreamsCompressionTest, CorpusFilesOptimisedStayWhole) {
    if (ovtest::CorpusDir().empty() || !ovtest::HaveTool("qpdf") || !ovtest::HaveTool("pdftoppm"))
        GTEST_SKIP() << "needs the corpus, qpdf and pdftoppm";
    auto streams = [](const std::string& file) {
        std::string json;
        ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", file}, json);
        int32_t count = 0;
        for (size_t at = json.find("\"stream\": {"); at != std::string::npos; at = json.find("\"stream\": {", at + 1))
            ++count;
        return count;
    };
    // The renderer's messages: for an unembedded CID font with an identity
    // encoding it maps codes to glyphs through memory it never set, so two
    // renderings of such a file can differ.
    auto render = [](const std::string& file, const std::string& prefix) {
        ovtest::ToolStreams streams;
        streams.output = prefix + ".messages";
        streams.errorsToOutput = true;
        ovtest::RunTool({"pdftoppm", "-r", "72", file, prefix}, streams);
        return ovtest::ReadFileBytes(streams.output).find("non-embedded font using identity encoding") ==
               std::string::npos;
    };
    int32_t optimised = 0, pagesCompared = 0, streamsWritten = 0;
    for (const std::string& name : ovtest::CorpusPdfFiles()) {
        SCOPED_TRACE(name);
        const std::string& file = name;
        std::string check;
        if (ovtest::RunToolCapture({"qpdf", "--check", file}, check) != 0) continue;
        std::unique_ptr<GODocument> document;
        try {
            document.reset(new GODocument(GPathName(file.c_str())));
        } catch (const GException&) {
            continue;
        }
        if (document->GetGADoc().IsEncrypted()) continue;
        GADict catalog;
        document->GetGADoc().GetCatalog(catalog);
        GAObject metadata;
        if (catalog.IsValid()) catalog.Get(metadata, GName("Metadata"));
        GBuffer packet;
        const bool hasPacket = metadata.IsValid() && metadata.GetType() == kGAStream;
        if (hasPacket) RawBytes(GAStream(metadata), packet);
        GOVCompressStreams optimiser(false, false, false, false);
        try {
            optimiser.ChangeEndDocument(document.get());
        } catch (const GException&) {
            ADD_FAILURE() << "the optimiser failed";
            continue;
        }
        if (hasPacket) {
            GAObject metadataAfter;
            catalog.Get(metadataAfter, GName("Metadata"));
            GBuffer packetAfter;
            RawBytes(GAStream(metadataAfter), packetAfter);
            EXPECT_TRUE(packetAfter == packet);
        }
        const std::string saved = Save(*document, "corpus-optimised.pdf");
        document.reset();
        ++optimised;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
        const std::string again = fScratch.File("corpus-rewritten.pdf");
        const int rc = ovtest::RunTool({"qpdf", saved, again});
        EXPECT_TRUE(rc == 0 || rc == 3);
        const int32_t written = streams(saved);
        streamsWritten += written;
        EXPECT_EQ(written, streams(again));
        // A file whose streams the optimiser left alone is the plain save:
        // there is nothing to compare its pages with.
        if (optimiser.GetCount() == 0) continue;
        // The file saved without the optimiser is the reference: the save
        // alone writes numbers and objects its own way.
        std::string baseline;
        try {
            std::unique_ptr<GODocument> plain(new GODocument(GPathName(file.c_str())));
            baseline = Save(*plain, "corpus-plain.pdf");
        } catch (const GException&) {
            ADD_FAILURE() << "the plain save failed";
            continue;
        }
        ovtest::ScratchDir pages;
        if (!render(baseline, pages.File("before"))) continue;
        render(saved, pages.File("after"));
        for (const auto& entry : std::filesystem::directory_iterator(pages.Path())) {
            const std::string page = entry.path().filename().string();
            if (page.compare(0, 6, "before") != 0 || page.find(".messages") != std::string::npos) continue;
            ++pagesCompared;
            EXPECT_TRUE(ovtest::SameFileBytes(pages.File(page), pages.File("after" + page.substr(6))))
                << page;
        }
    }
    EXPECT_GT(optimised, 100);
    EXPECT_GT(pagesCompared, 100);
    EXPECT_GT(streamsWritten, 1000);
}

namespace {

// The objects qpdf finds in object streams, and in all.
struct XRefCounts {
    int32_t compressed = 0;
    int32_t all = 0;
};

XRefCounts CountXRef(const std::string& file) {
    std::string xref;
    ovtest::RunToolCapture({"qpdf", "--show-xref", file}, xref);
    XRefCounts counts;
    for (size_t at = xref.find(": "); at != std::string::npos; at = xref.find(": ", at + 1)) {
        ++counts.all;
        if (xref.compare(at + 2, 10, "compressed") == 0) ++counts.compressed;
    }
    return counts;
}

}  // namespace

// Asked for the smallest file, the optimiser rewrites a stream only where
// its new form is smaller: a long text becomes Flate, while a short
// unfiltered stream and an LZW stream whose Flate form is longer keep
// their stored bytes and filters. The plain objects go into object
// streams, the version rises to 1.5, and qpdf finds every stream's data as
// before and nothing wrong.
TEST_F(GOVStreamsCompressionTest, TheSmallestFileKeepsTheSmallerFormOfEachStreamAndPacksObjects) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string text = Sample();
    // Nine distinct bytes with 9-bit codes: 13 bytes of LZW, more as Flate.
    const std::string shortText = "q 1 0 0 1";
    const std::string lzw = LzwEncode(shortText);
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /A 4 0 R /B 5 0 R /C 6 0 R /D [7 0 R 8 0 R 9 0 R 10 0 R 11 0 R] >>",
        kPagesObject, kPageObject, Stream("", text), Stream("", "0 g"), Stream("/Filter /LZWDecode", lzw)};
    for (int32_t i = 0; i < 5; ++i)
        bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Name /F" + std::to_string(i) +
                         " /Encoding /WinAnsiEncoding >>");
    std::unique_ptr<GODocument> document = Open("smallest.pdf", bodies);
    const std::string input = fScratch.File("smallest.pdf");
    const auto before = QpdfStreams(input, fScratch.Path());
    EXPECT_EQ(CountXRef(input).compressed, 0);

    GOVCompressStreams optimiser(false, false, false, false, true);
    EXPECT_EQ(optimiser.ChangeEndDocument(document.get()), 3);
    EXPECT_EQ(optimiser.GetCount(), 1);
    EXPECT_EQ(optimiser.GetPackedCount(), 5);
    const std::string after = Save(*document, "smallest-after.pdf");
    document.reset();
    std::string check;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", after}, check), 0) << check;
    EXPECT_EQ(CountXRef(after).compressed, 5);
    EXPECT_LT(ovtest::ReadFileBytes(after).size(), ovtest::ReadFileBytes(input).size());
    // Nothing lost: the same streams with the same data beside the object
    // stream, and the fonts.
    const std::vector<std::string> dataBefore = DataOf(before), dataAfter = DataOf(QpdfStreams(after, fScratch.Path()));
    for (const std::string& data : dataBefore)
        EXPECT_NE(std::find(dataAfter.begin(), dataAfter.end(), data), dataAfter.end()) << data;
    const std::string catalog = Catalog(after);
    auto show = [&](const std::string& key) {
        const size_t at = catalog.find("/" + key + " ");
        const std::string number = catalog.substr(at + key.size() + 2, catalog.find(' ', at + key.size() + 2) -
                                                                           at - key.size() - 2);
        std::string out;
        ovtest::RunToolCapture({"qpdf", "--show-object=" + number, after}, out);
        return out;
    };
    EXPECT_NE(show("A").find("/Filter /FlateDecode"), std::string::npos);
    EXPECT_EQ(show("B").find("/Filter"), std::string::npos);
    EXPECT_NE(show("C").find("/Filter /LZWDecode"), std::string::npos);
    std::string fonts;
    ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", after}, fonts);
    for (int32_t i = 0; i < 5; ++i) EXPECT_NE(fonts.find("\"/F" + std::to_string(i) + "\""), std::string::npos) << i;
}

// A document the smallest file cannot shrink (every stream as small as it
// goes, too few objects to pay for an object stream) is left unchanged, so
// that the saved file is the file as it was; the switch is stored under
// key 5 and read back.
TEST_F(GOVStreamsCompressionTest, TheSmallestFileLeavesADocumentItCannotShrink) {
    std::unique_ptr<GODocument> document =
        Open("tiny.pdf", {"<< /Type /Catalog /Pages 2 0 R /A 4 0 R >>", kPagesObject, kPageObject,
                          Stream("", "0 g"), "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    GOVCompressStreams optimiser(false, false, false, false, true);
    EXPECT_EQ(optimiser.ChangeEndDocument(document.get()), 0);
    EXPECT_EQ(optimiser.GetCount(), 0);
    EXPECT_EQ(optimiser.GetPackedCount(), 0);
    EXPECT_FALSE(document->IsModified());

    const struct {
        bool smallest;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        GOVCompressStreams stored(false, false, false, false, c.smallest);
        govtest::GOVTStoredAction values;
        stored.SaveParameters(values.values);
        GOVCompressStreams loaded(false, false, false, false, !c.smallest);
        loaded.LoadParameters(values.values);
        EXPECT_EQ(loaded.GetSmallest(), c.smallest);
        std::unique_ptr<GOVisitorBase> clone(stored.Clone());
        ASSERT_NE(dynamic_cast<GOVCompressStreams*>(clone.get()), nullptr);
        EXPECT_EQ(dynamic_cast<GOVCompressStreams*>(clone.get())->GetSmallest(), c.smallest);
    }
}
