// The encryption state of file-backed documents: files encrypted by qpdf
// (RC4 40 and 128 bits, AES-128, with and without clear metadata, with and
// without object streams) read like qpdf's decrypted copies with each
// password; refusals of unusable encryption; objects dropped, reloaded or
// parked in the temporary store are decrypted exactly once; the pending
// change a save's parameters make and the "Encrypt" dictionary written for
// it; and files saved with passwords as qpdf and pdfinfo read them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GAArrayNativeImp.h"
#include "GABool.h"
#include "GABoolImp.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GAName.h"
#include "GANameImp.h"
#include "GANativeIndirectReference.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GANumberImp.h"
#include "GAObjectLayerConstants.h"
#include "GAObjectNativeImp.h"
#include "GAFilter.h"
#include "GAReadEncryptDict.h"
#include "GASCIIEncoding.h"
#include "GAStandardSecurityHandler.h"
#include "GAStream.h"
#include "GAStreamNativeImp.h"
#include "GAString.h"
#include "GAStringImp.h"
#include "GAXRef.h"
#include "GBuffer.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GString.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

namespace {

using doctest::ErrorOf;
using doctest::Native;
using doctest::PdfBuilder;
using doctest::ToBuffer;
using doctest::ToString;

const char kUser[] = "user-pw";
const char kOwner[] = "owner-pw";
const char kPageText[] = "BT /F1 12 Tf 72 700 Td (Secret page text) Tj ET";
const char kMetadataMarker[] = "UniqueMetadataMarker";
const char kNote[] = "Note (with parens) and \\ backslash";

bool HaveTools() { return ovtest::HaveTool("qpdf") && ovtest::HaveTool("pdfinfo"); }

// A small document with something of every kind to encrypt: literal, hex,
// empty and Unicode strings at several depths, a content stream, the
// catalog's metadata stream and an identifier.
std::string PlainFixture() {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots [6 0 R] >>");
    pdf.Stream(4, "", kPageText);
    pdf.Stream(5, "/Type /Metadata /Subtype /XML",
               std::string("<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'>") + kMetadataMarker +
                   "</x:xmpmeta><?xpacket end='w'?>");
    pdf.Object(6,
               "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Contents (Note \\(with parens\\) and \\\\ "
               "backslash) /NM <DEADBEEF00> /T () >>");
    pdf.Object(7, "<< /Title (Plain title) /Author <FEFF00C40042> /Keywords [(one) (two) [(nested)]] >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(),
                  "/Size 8 /Root 1 0 R /Info 7 0 R /ID [<0123456789abcdef0123456789abcdef>"
                  "<0123456789abcdef0123456789abcdef>]");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

GADoc OpenDoc(const std::string& path, const std::string& password, int32_t mode = 0) {
    return GADoc(doctest::Path(path), ToBuffer(password), mode);
}

GANativeObjectFactory& FactoryOf(const GADoc& doc) { return Native(doc)->Factory(); }

std::string StreamBytesOf(GAObjectImp* stream, bool decode) {
    std::unique_ptr<GInStream> in(stream->AsStream()->GetInStream(decode));
    return nativetest::ReadAll(*in);
}

// The filter names of a stream, one text.
std::string FiltersOf(GAStreamNativeImp* stream) {
    GAObject filter;
    GADict(static_cast<GADictImp*>(stream->GetDictImp())).Get(filter, GName("Filter"));
    std::vector<GAObject> names;
    if (filter.GetType() == kGAArray) {
        for (int32_t i = 0; i < GAArray(filter).GetCount(); ++i) {
            GAObject name;
            GAArray(filter).Get(name, i);
            names.push_back(name);
        }
    } else if (filter.GetType() == kGAName) {
        names.push_back(filter);
    }
    std::string text;
    for (const GAObject& name : names) {
        if (name.GetType() != kGAName) return "(not a name)";
        GBuffer bytes;
        GAName(name).GetString(bytes);
        text += "/" + ToString(bytes);
    }
    return text;
}

// The objects reached by the same paths from the trailers' "Root" and
// "Info" of two documents, compared leaf by leaf: references must pair up
// one to one (the numbers may differ), stream dictionaries without
// "Length", stream data as stored (after decryption) and decoded. A
// stream stored under other filters on one side (qpdf writes the metadata
// of a file it decrypts uncompressed) is compared decoded only; a save
// stamps "ModDate", which `ignoreModDate` leaves out.
class GraphComparer {
public:
    explicit GraphComparer(std::string what, bool ignoreModDate = false, size_t limit = 2000)
        : fWhat(std::move(what)), fIgnoreModDate(ignoreModDate), fLimit(limit) {}

    void Compare(const GADoc& mine, const GADoc& theirs) {
        const GADict a = FactoryOf(mine).GetTrailer();
        const GADict b = FactoryOf(theirs).GetTrailer();
        for (const char* key : {"Root", "Info"}) {
            Value(Stored(a, key), Stored(b, key), key);
        }
        while (!fQueue.empty() && fObjects < fLimit) {
            const Item item = fQueue.back();
            fQueue.pop_back();
            ++fObjects;
            Direct(item.mine.GetObjectImp(), item.theirs.GetObjectImp(), item.path);
        }
    }
    size_t Objects() const { return fObjects; }
    size_t Streams() const { return fStreams; }
    size_t Strings() const { return fStrings; }

private:
    struct Item {
        GAObject mine;
        GAObject theirs;
        std::string path;
    };

    static GAObjectImp* Stored(const GADict& dict, const char* key) {
        GAObjectImp* const* value =
            static_cast<GADictNativeImp*>(dict.GetObjectImp()->AsDict())->GetEntries().Lookup(GName(key));
        return value ? *value : nullptr;
    }
    static uint32_t NumberOf(GAObjectImp* reference) {
        return static_cast<GAObjectNativeImp*>(reference)->GetId().GetNumber();
    }

    void Fail(const std::string& path, const std::string& text) {
        ADD_FAILURE() << fWhat << ": " << path << ": " << text;
    }

    void Value(GAObjectImp* a, GAObjectImp* b, const std::string& path) {
        if (!a || !b) {
            if (a != b) Fail(path, "present on one side only");
            return;
        }
        const bool aRef = GAObjectNativeImp::IsReference(a);
        const bool bRef = GAObjectNativeImp::IsReference(b);
        if (aRef != bRef) {
            Fail(path, "a reference on one side only");
            return;
        }
        if (!aRef) {
            Direct(a, b, path);
            return;
        }
        const uint32_t mine = NumberOf(a);
        const uint32_t theirs = NumberOf(b);
        const auto seen = fPairs.find(mine);
        if (seen != fPairs.end()) {
            if (seen->second != theirs) Fail(path, "references pair up differently");
            return;
        }
        if (!fTaken.insert(theirs).second) Fail(path, "two objects pair with one");
        fPairs[mine] = theirs;
        fQueue.push_back(Item{GAObject(static_cast<GANativeIndirectReference*>(a)->Resolve()),
                              GAObject(static_cast<GANativeIndirectReference*>(b)->Resolve()),
                              path + ">" + std::to_string(mine)});
    }

    void Direct(GAObjectImp* a, GAObjectImp* b, const std::string& path, bool streamDict = false) {
        if (a->GetType() != b->GetType()) {
            Fail(path, "types " + std::to_string(a->GetType()) + " and " + std::to_string(b->GetType()));
            return;
        }
        switch (a->GetType()) {
            case kGANull:
                break;
            case kGABool:
                if (a->AsBool()->GetValue() != b->AsBool()->GetValue()) Fail(path, "booleans differ");
                break;
            case kGANumber:
                if (a->AsNumber()->GetValue() != b->AsNumber()->GetValue()) Fail(path, "numbers differ");
                break;
            case kGAName: {
                GBuffer x;
                GBuffer y;
                a->AsName()->GetString(x);
                b->AsName()->GetString(y);
                if (x != y) Fail(path, "names " + ToString(x) + " and " + ToString(y));
                break;
            }
            case kGAString: {
                GBuffer x;
                GBuffer y;
                a->AsString()->GetBytes(x);
                b->AsString()->GetBytes(y);
                ++fStrings;
                if (x != y) Fail(path, "strings differ: '" + ToString(x) + "' and '" + ToString(y) + "'");
                break;
            }
            case kGAArray: {
                const GTable<GAObjectImp*>& x = static_cast<GAArrayNativeImp*>(a->AsArray())->Elements();
                const GTable<GAObjectImp*>& y = static_cast<GAArrayNativeImp*>(b->AsArray())->Elements();
                if (x.Count() != y.Count()) {
                    Fail(path, "array lengths differ");
                    return;
                }
                for (int32_t i = 0; i < x.Count(); ++i) Value(x[i], y[i], path + "/" + std::to_string(i));
                break;
            }
            case kGADict: {
                std::map<std::string, std::pair<GAObjectImp*, GAObjectImp*>> keys;
                const GADictNativeImp::Entries& x = static_cast<GADictNativeImp*>(a->AsDict())->GetEntries();
                const GADictNativeImp::Entries& y = static_cast<GADictNativeImp*>(b->AsDict())->GetEntries();
                for (int32_t i = x.FirstEntry(); i >= 0; i = x.NextEntry(i)) {
                    if (x.ValueAt(i)->GetType() != kGANull) keys[ToString(x.KeyAt(i).GetText())].first = x.ValueAt(i);
                }
                for (int32_t i = y.FirstEntry(); i >= 0; i = y.NextEntry(i)) {
                    if (y.ValueAt(i)->GetType() != kGANull) keys[ToString(y.KeyAt(i).GetText())].second = y.ValueAt(i);
                }
                for (const auto& entry : keys) {
                    if (streamDict && (entry.first == "Length" || entry.first == "Filter" ||
                                       entry.first == "DecodeParms")) {
                        continue;
                    }
                    if (fIgnoreModDate && entry.first == "ModDate") continue;
                    Value(entry.second.first, entry.second.second, path + "/" + entry.first);
                }
                break;
            }
            case kGAStream: {
                GAStreamNativeImp* x = static_cast<GAStreamNativeImp*>(a->AsStream());
                GAStreamNativeImp* y = static_cast<GAStreamNativeImp*>(b->AsStream());
                Direct(x->GetDictImp(), y->GetDictImp(), path, true);
                ++fStreams;
                const std::string filters = FiltersOf(x);
                if (filters == FiltersOf(y)) {
                    if (StreamBytesOf(a, false) != StreamBytesOf(b, false)) Fail(path, "stored stream data differ");
                    if (filters == "/FlateDecode" && StreamBytesOf(a, true) != StreamBytesOf(b, true)) {
                        Fail(path, "decoded stream data differ");
                    }
                } else if (StreamBytesOf(a, true) != StreamBytesOf(b, true)) {
                    Fail(path, "decoded stream data differ (filters " + filters + " and " + FiltersOf(y) + ")");
                }
                break;
            }
            default:
                Fail(path, "unexpected type " + std::to_string(a->GetType()));
        }
    }

    std::string fWhat;
    bool fIgnoreModDate;
    size_t fLimit;
    size_t fObjects = 0;
    size_t fStreams = 0;
    size_t fStrings = 0;
    std::map<uint32_t, uint32_t> fPairs;
    std::set<uint32_t> fTaken;
    std::vector<Item> fQueue;
};

class NativeSecurityTest : public doctest::FileLayerTest {
protected:
    void SetUp() override {
        doctest::FileLayerTest::SetUp();
        fPlain = Write("plain.pdf", PlainFixture());
    }

    // Runs the commands (qpdf, pdfinfo) at once; each must succeed.
    static void RunEach(const std::vector<std::vector<std::string>>& commands, const std::string& folder) {
        std::vector<std::string> outputs;
        for (size_t i = 0; i < commands.size(); ++i) outputs.push_back(folder + "/run" + std::to_string(i) + ".out");
        std::vector<bool> ran;
        doctest::RunAll(commands, outputs, &ran);
        for (size_t i = 0; i < commands.size(); ++i) {
            std::string line;
            for (const std::string& arg : commands[i]) line += arg + " ";
            EXPECT_TRUE(ran[i]) << line;
        }
    }

    // qpdf's decrypted copy, data as stored.
    static std::vector<std::string> DecryptCommand(const std::string& in, const std::string& password,
                                                   const std::string& out) {
        return {"qpdf", "--password=" + password, "--decrypt", "--decode-level=none", "--compress-streams=n", in, out};
    }

    // The exit status of qpdf --check with the password.
    static int QpdfCheck(const std::string& path, const std::string& password) {
        std::string output;
        return ovtest::RunToolCapture({"qpdf", "--check", "--password=" + password, path}, output);
    }

    // Which password qpdf finds the given one to be.
    static std::string SuppliedPassword(const std::string& path, const std::string& password) {
        std::string output;
        ovtest::RunToolCapture({"qpdf", "--show-encryption", "--password=" + password, path}, output);
        const std::string lead = "Supplied password is ";
        const size_t at = output.find(lead);
        if (at == std::string::npos) return "(none)";
        const size_t start = at + lead.size();
        return output.substr(start, output.find(' ', start) - start);
    }

    // pdfinfo's "Encrypted" line with the user or the owner password.
    static std::string PdfInfoEncrypted(const std::string& path, const char* option, const std::string& password) {
        std::string output;
        if (ovtest::RunToolCapture({"pdfinfo", option, password, path}, output) != 0) return "(pdfinfo failed)";
        const size_t at = output.find("Encrypted:");
        if (at == std::string::npos) return "(no Encrypted line)";
        const size_t end = output.find('\n', at);
        std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const size_t algorithm = line.find(" algorithm:");
        if (algorithm != std::string::npos) line = line.substr(0, algorithm) + ")";
        return line;
    }

    // The same line made from our permission summary.
    static std::string OurEncryptedLine(const GADoc& doc) {
        const int32_t code = doc.GetPermissionCode();
        auto yes = [code](int32_t bit) { return (code & bit) != 0 ? std::string("yes") : std::string("no"); };
        std::string line = "Encrypted:       yes (print:" + yes(1) + " copy:" + yes(0x80) + " change:" + yes(4) +
                           " addNotes:" + yes(8) + ")";
        return line;
    }

    std::string fPlain;
};

// The objects of a document found by their paths, whatever their numbers.
GADict Catalog(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    return catalog;
}

GADict Page(const GADoc& doc) {
    GADict pages;
    Catalog(doc).GetDict(pages, GName("Pages"));
    GAArray kids;
    pages.GetArray(kids, GName("Kids"));
    GADict page;
    kids.GetDict(page, 0);
    return page;
}

GADict Annotation(const GADoc& doc) {
    GAArray annots;
    Page(doc).GetArray(annots, GName("Annots"));
    GADict annot;
    annots.GetDict(annot, 0);
    return annot;
}

std::string EntryText(const GADict& dict, const char* key) {
    GAString string;
    dict.GetString(string, GName(key));
    GBuffer bytes;
    string.GetBytes(bytes);
    return ToString(bytes);
}

std::string PageContents(const GADoc& doc) {
    GAStream contents;
    Page(doc).GetStream(contents, GName("Contents"));
    return StreamBytesOf(contents.GetObjectImp(), true);
}

std::string Metadata(const GADoc& doc) {
    GAStream metadata;
    Catalog(doc).GetStream(metadata, GName("Metadata"));
    return StreamBytesOf(metadata.GetObjectImp(), true);
}

std::string InfoText(const GADoc& doc, const char* key) {
    GAObject info;
    doc.GetInfo(info);
    return EntryText(GADict(info), key);
}

// ---------------------------------------------------------------------------
// Reading files encrypted by qpdf

struct EncryptionMode {
    const char* what;
    std::vector<std::string> args;
    int32_t kind;
    bool metadataEncrypted;
};

const std::vector<EncryptionMode>& Modes() {
    static const std::vector<EncryptionMode> modes = {
        {"RC4 40-bit", {"40"}, 8, true},
        {"RC4 128-bit", {"128", "--use-aes=n"}, 16, true},
        {"RC4 128-bit, metadata in the clear", {"128", "--use-aes=n", "--cleartext-metadata"}, 32, false},
        {"AES-128", {"128", "--use-aes=y"}, 64, true},
        {"AES-128, metadata in the clear", {"128", "--use-aes=y", "--cleartext-metadata"}, 64, false},
    };
    return modes;
}

std::vector<std::string> EncryptCommand(const std::string& in, const std::string& user, const std::string& owner,
                                        const EncryptionMode& mode, bool objectStreams, const std::string& out) {
    std::vector<std::string> command = {"qpdf", "--allow-weak-crypto"};
    if (objectStreams) command.push_back("--object-streams=generate");
    command.insert(command.end(), {"--encrypt", user, owner});
    command.insert(command.end(), mode.args.begin(), mode.args.end());
    command.insert(command.end(), {"--", in, out});
    return command;
}

// A few real files: object streams, cross-reference streams, metadata,
// forms and annotations.
std::vector<std::string> CorpusPicks() {
    std::vector<std::string> picks;
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) return picks;
    for (const char* name : {"autoprint.pdf", "bug1708041.pdf", "annotation-tx.pdf", "doc_2_3_pages.pdf"}) {
        const std::string path = dir + "/" + name;
        if (access(path.c_str(), R_OK) == 0) picks.push_back(path);
    }
    return picks;
}

TEST_F(NativeSecurityTest, FilesEncryptedByQpdfReadAsItsDecryptedCopiesWithEitherPassword) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    std::vector<std::string> sources = {fPlain};
    for (const std::string& path : CorpusPicks()) sources.push_back(path);

    struct Case {
        std::string source;
        const EncryptionMode* mode;
        bool objectStreams;
        std::string encrypted;
        std::string decrypted;
    };
    std::vector<Case> cases;
    std::vector<std::vector<std::string>> encrypt;
    std::vector<std::vector<std::string>> decrypt;
    for (size_t s = 0; s < sources.size(); ++s) {
        for (size_t m = 0; m < Modes().size(); ++m) {
            Case c{sources[s], &Modes()[m], (s + m) % 2 == 1, fScratch.File("e" + std::to_string(s) + "_" +
                                                                             std::to_string(m) + ".pdf"),
                   fScratch.File("d" + std::to_string(s) + "_" + std::to_string(m) + ".pdf")};
            encrypt.push_back(EncryptCommand(c.source, kUser, kOwner, *c.mode, c.objectStreams, c.encrypted));
            decrypt.push_back(DecryptCommand(c.encrypted, kUser, c.decrypted));
            cases.push_back(c);
        }
    }
    RunEach(encrypt, fScratch.Path());
    RunEach(decrypt, fScratch.Path());

    size_t streams = 0;
    size_t strings = 0;
    for (const Case& c : cases) {
        const std::string what = c.source + " as " + c.mode->what + (c.objectStreams ? " with object streams" : "");
        SCOPED_TRACE(what);
        GADoc reference = OpenDoc(c.decrypted, "");
        for (const char* password : {kUser, kOwner}) {
            GADoc doc = OpenDoc(c.encrypted, password);
            GraphComparer graph(what + " opened with " + password);
            graph.Compare(doc, reference);
            EXPECT_GT(graph.Objects(), 3u);
            streams += graph.Streams();
            strings += graph.Strings();
            EXPECT_TRUE(doc.IsEncrypted());
            EXPECT_EQ(doc.GetEncryptionKind(), c.mode->kind);
            GString filter;
            EXPECT_EQ(doc.GetSecurityFilter(filter).ToStdString(GASCIIEncoding::Instance()), "Standard");
            EXPECT_EQ((doc.GetPermissionCode() & 0x100) != 0, c.mode->metadataEncrypted);
            doc.Close();
        }
        for (const char* wrong : {"", "not-the-password"}) {
            EXPECT_EQ(ErrorOf([&] { OpenDoc(c.encrypted, wrong); }), 1000123) << "with '" << wrong << "'";
        }
        reference.Close();
    }
    // The fixture alone has several of each in every mode.
    EXPECT_GT(streams, cases.size() * 2);
    EXPECT_GT(strings, cases.size() * 5);

    // The fixture's own texts, as written before encryption.
    for (const Case& c : cases) {
        if (c.source != fPlain) continue;
        SCOPED_TRACE(c.mode->what);
        GADoc doc = OpenDoc(c.encrypted, kUser);
        EXPECT_EQ(PageContents(doc), kPageText);
        EXPECT_NE(Metadata(doc).find(kMetadataMarker), std::string::npos);
        EXPECT_EQ(EntryText(Annotation(doc), "Contents"), kNote);
        EXPECT_EQ(EntryText(Annotation(doc), "NM"), std::string("\xDE\xAD\xBE\xEF\x00", 5));
        EXPECT_EQ(EntryText(Annotation(doc), "T"), "");
        EXPECT_EQ(InfoText(doc, "Title"), "Plain title");
        doc.Close();
    }
}

TEST_F(NativeSecurityTest, AnAlreadyEncryptedCorpusFileReadsAsQpdfDecryptsIt) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string dir = ovtest::CorpusDir();
    const std::string path = dir + "/issue9972-2.pdf";
    if (dir.empty() || access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "no corpus";
    const std::string decrypted = fScratch.File("issue9972-2.decrypted.pdf");
    RunEach({DecryptCommand(path, "", decrypted)}, fScratch.Path());
    GADoc doc = OpenDoc(path, "");
    GADoc reference = OpenDoc(decrypted, "");
    GraphComparer graph("issue9972-2.pdf");
    graph.Compare(doc, reference);
    EXPECT_GT(graph.Objects(), 3u);
    EXPECT_EQ(OurEncryptedLine(doc), PdfInfoEncrypted(path, "-upw", ""));
}

TEST_F(NativeSecurityTest, AnEmptyUserPasswordOpensWithAnyPasswordButOnlyTheOwnersGivesTheRightToChange) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("empty-user.pdf");
    const std::string decrypted = fScratch.File("empty-user.decrypted.pdf");
    RunEach({EncryptCommand(fPlain, "", kOwner, Modes()[3], false, encrypted)}, fScratch.Path());
    RunEach({DecryptCommand(encrypted, "", decrypted)}, fScratch.Path());
    GADoc reference = OpenDoc(decrypted, "");
    for (const char* password : {"", kOwner, "anything"}) {
        SCOPED_TRACE(password);
        GADoc doc = OpenDoc(encrypted, password, 1);
        GraphComparer graph(std::string("opened with '") + password + "'");
        graph.Compare(doc, reference);
        EXPECT_EQ(PageContents(doc), kPageText);
        GADocSaveParams params(0);
        params.SetUserPassword(GBuffer("new"));
        const int32_t error = ErrorOf([&] { FactoryOf(doc).PrepareSecurityForSave(params); });
        // Only the owner password gives the right to change the passwords.
        const bool owner = std::string(password) == kOwner;
        EXPECT_EQ(error, owner ? 0 : 1000126);
        EXPECT_EQ(FactoryOf(doc).IsSecurityPending(), owner);
        doc.Close();
    }
}

// ---------------------------------------------------------------------------
// Refusals

// The fixture with another "Encrypt" (and "ID") in its trailer.
std::string WithEncrypt(const std::string& encrypt, const std::string& id) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.Object(3, encrypt);
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 4 /Root 1 0 R /Encrypt 3 0 R /ID " + id);
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(NativeSecurityTest, UnusableEncryptionIsRefusedWithItsOwnErrorEveryTimeItIsAsked) {
    const std::string hex32(64, 'a');
    const std::string good = "/O <" + hex32 + "> /U <" + hex32 + "> /P -4";
    const std::string id = "[<0123><0123>]";
    struct Case {
        const char* what;
        std::string encrypt;
        std::string id;
        int32_t error;
    };
    const std::vector<Case> cases = {
        {"Encrypt is a number", "42", id, 1000124},
        {"O is a number", "<< /Filter /Standard /V 2 /R 3 /O 5 /U <" + hex32 + "> /P -4 >>", id, 1000124},
        {"P is a name", "<< /Filter /Standard /V 2 /R 3 /O <" + hex32 + "> /U <" + hex32 + "> /P /All >>", id,
         1000124},
        {"O is 31 bytes long", "<< /Filter /Standard /V 2 /R 3 /O <" + std::string(62, 'a') + "> /U <" + hex32 +
                                   "> /P -4 >>",
         id, 1000124},
        {"ID is a name", "<< /Filter /Standard /V 2 /R 3 " + good + " >>", "/NoID", 1000124},
        {"ID starts with a number", "<< /Filter /Standard /V 2 /R 3 " + good + " >>", "[1 <0123>]", 1000124},
        {"ID is empty", "<< /Filter /Standard /V 2 /R 3 " + good + " >>", "[]", 1000124},
        {"StmF names an unknown crypt filter",
         "<< /Filter /Standard /V 4 /R 4 " + good + " /CF << /StdCF << /CFM /V2 >> >> /StmF /Other >>", id,
         1000124},
        {"another security handler", "<< /Filter /Foreign /V 2 /R 3 " + good + " >>", id, 1000119},
        {"version 5 (AES-256)", "<< /Filter /Standard /V 5 /R 6 " + good + " >>", id, 1000303},
        {"revision 5", "<< /Filter /Standard /V 2 /R 5 " + good + " >>", id, 1000302},
        {"revision 7", "<< /Filter /Standard /V 2 /R 7 " + good + " >>", id, 1000122},
        {"no password fits", "<< /Filter /Standard /V 2 /R 3 " + good + " >>", id, 1000123},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string path = Write("refused" + std::to_string(i) + ".pdf", WithEncrypt(c.encrypt, c.id));
        for (int32_t mode : {0, 1}) {
            EXPECT_EQ(ErrorOf([&] { OpenDoc(path, "secret", mode); }), c.error);
        }
        // Loaded without being opened: the trailer, and every object, stay
        // refused however often they are asked for.
        GADocNativeImp* doc = new GADocNativeImp(doctest::Path(path), ToBuffer("secret"), false, false);
        GADoc handle(static_cast<GADocImp*>(doc));
        doc->Load();
        for (int32_t attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(ErrorOf([&] { doc->Factory().GetTrailer(); }), c.error);
            EXPECT_EQ(ErrorOf([&] { doc->Factory().GetObject(GAObjectId(1, 0)); }), c.error);
        }
        doc->Unload();
    }
}

// Their AES-256 files (revision 6) are refused as what they are, before
// the crypt filter method "AESV3" is looked at.
TEST_F(NativeSecurityTest, QpdfsAes256FilesAreRefusedNotMisread) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("aes256.pdf");
    RunEach({{"qpdf", "--encrypt", kUser, kOwner, "256", "--", fPlain, encrypted}}, fScratch.Path());
    for (const char* password : {"", kUser, kOwner}) {
        EXPECT_EQ(ErrorOf([&] { OpenDoc(encrypted, password); }), 1000303) << password;
    }
}

// ---------------------------------------------------------------------------
// Decrypting exactly once

TEST_F(NativeSecurityTest, AFailedReopenKeepsTheHandlerAndTheOwnerPasswordAddsTheRightToChange) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("aes.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[3], false, encrypted)}, fScratch.Path());
    GADoc doc = OpenDoc(encrypted, kUser, 1);
    EXPECT_EQ(InfoText(doc, "Title"), "Plain title");
    EXPECT_EQ(ErrorOf([&] { Native(doc)->OpenSecurity(ToBuffer("wrong")); }), 1000123);
    // Objects loaded before and after the refusal both read in the clear.
    EXPECT_EQ(InfoText(doc, "Title"), "Plain title");
    EXPECT_EQ(PageContents(doc), kPageText);
    GADocSaveParams params(0);
    params.SetOwnerPassword(GBuffer("changed"));
    EXPECT_EQ(ErrorOf([&] { FactoryOf(doc).PrepareSecurityForSave(params); }), 1000126);
    EXPECT_FALSE(FactoryOf(doc).IsSecurityPending());
    Native(doc)->OpenSecurity(ToBuffer(kOwner));
    FactoryOf(doc).PrepareSecurityForSave(params);
    EXPECT_TRUE(FactoryOf(doc).IsSecurityPending());
    EXPECT_EQ(EntryText(Annotation(doc), "Contents"), kNote);
    // The document's own string operations use the handler.
    GBuffer data("round trip");
    doc.EncryptData(data, 6, 0);
    EXPECT_NE(ToString(data), "round trip");
    doc.DecryptData(data, 6, 0);
    EXPECT_EQ(ToString(data), "round trip");
    doc.Close();
}

// The files of the engine's private temporary folder whose names start so.
std::vector<std::string> TempFiles(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(folder + "/" + name);
    }
    closedir(dir);
    return found;
}

TEST_F(NativeSecurityTest, ObjectsParkedInTheTemporaryStoreOrLoadedAgainAreDecryptedOnce) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("rc4.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[1], false, encrypted)}, fScratch.Path());
    ovtest::ScopedEnv tmp("TMPDIR", fScratch.Path());
    GADoc doc = OpenDoc(encrypted, kOwner, 1);
    GANativeObjectFactory& factory = FactoryOf(doc);

    // A changed object written to the store and read back from it.
    uint32_t annotNumber = 0;
    {
        GADict annot = Annotation(doc);
        annotNumber = annot.GetObjectNumber();
        annot.Put(GName("Added"), GAObject(factory.CreateString(GBuffer("added text"), kGADirect)));
        GAObjectNativeImp* native = GAObjectNativeImp::Native(annot.GetObjectImp());
        annot.Reset();
        factory.FlushObject(native);
    }
    EXPECT_FALSE(factory.IsLoaded(GAObjectId(annotNumber, 0)));
    const GADict annot = Annotation(doc);
    EXPECT_EQ(EntryText(annot, "Contents"), kNote);
    EXPECT_EQ(EntryText(annot, "Added"), "added text");

    // A stream made in the document goes through the store at once.
    uint32_t madeNumber = 0;
    {
        GADict dict(GAObject(factory.CreateDict(kGADirect)));
        GMemoryInStream data(new GBuffer("made in memory"));
        GAObject stream(factory.CreateStream(dict, data, 1, GTable<GAFilter>()));
        madeNumber = stream.GetObjectNumber();
    }
    // Unchanged objects dropped and loaded again from the file.
    factory.UnloadIdleObjects();
    EXPECT_EQ(StreamBytesOf(factory.GetObject(GAObjectId(madeNumber, 0)), false), "made in memory");
    EXPECT_EQ(InfoText(doc, "Title"), "Plain title");
    EXPECT_EQ(PageContents(doc), kPageText);
    GAObject info;
    doc.GetInfo(info);
    GADict reloaded(GAObject(factory.ReloadObject(info.GetObjectNumber(), info.GetGeneration())));
    EXPECT_EQ(EntryText(reloaded, "Title"), "Plain title");

    // The store holds decrypted objects: it is private to the user, and no
    // password reaches it.
    const std::string folder = fScratch.Path() + "/Palvenne-" + std::to_string(geteuid());
    struct stat status;
    ASSERT_EQ(stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    const std::vector<std::string> stores = TempFiles(folder, "Plv_xRefUpdate_");
    ASSERT_EQ(stores.size(), 1u);
    ASSERT_EQ(stat(stores[0].c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string stored = ovtest::ReadFileBytes(stores[0]);
    EXPECT_NE(stored.find("added text"), std::string::npos);
    EXPECT_EQ(stored.find(kOwner), std::string::npos);
    EXPECT_EQ(stored.find(kUser), std::string::npos);
    doc.Close();
}

TEST_F(NativeSecurityTest, TheEncryptDictionaryAndCrossReferenceStreamsAreNeverDecrypted) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("objstm.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[3], true, encrypted)}, fScratch.Path());
    GADoc doc = OpenDoc(encrypted, kUser);
    GANativeObjectFactory& factory = FactoryOf(doc);
    GTable<GAObjectId> xrefStreams;
    factory.GetXRef()->GetXRefStreams(xrefStreams);
    ASSERT_EQ(xrefStreams.Count(), 1);
    const GAObject xref(factory.GetObject(xrefStreams[0]));
    ASSERT_EQ(xref.GetType(), kGAStream);
    EXPECT_EQ(factory.GetDecryptor(xref.GetObjectImp()), nullptr);
    // Its entries decode: one per number, of the widths W gives.
    GADict dict;
    GAStream(xref).GetDict(dict);
    GANumber size;
    dict.GetNumber(size, GName("Size"));
    GAArray widths;
    dict.GetArray(widths, GName("W"));
    int64_t width = 0;
    for (int32_t i = 0; i < widths.GetCount(); ++i) {
        GANumber w;
        widths.GetNumber(w, i);
        width += w.GetInt64();
    }
    EXPECT_EQ(static_cast<int64_t>(StreamBytesOf(xref.GetObjectImp(), true).size()), size.GetInt64() * width);

    // The Encrypt dictionary, dropped and read again, still opens the file.
    const GADict encrypt = factory.GetEncryptDict();
    EXPECT_TRUE(encrypt.IsIndirect());
    EXPECT_EQ(factory.GetDecryptor(encrypt.GetObjectImp()), nullptr);
    const uint32_t encryptNumber = encrypt.GetObjectNumber();
    factory.ReloadObject(encryptNumber, 0);
    Native(doc)->OpenSecurity(ToBuffer(kOwner));
    EXPECT_EQ(PageContents(doc), kPageText);
    // Every other object has the handler.
    EXPECT_EQ(factory.GetDecryptor(Catalog(doc).GetObjectImp()), factory.GetDecryptor(nullptr));
    doc.Close();
}

// ---------------------------------------------------------------------------
// The change a save makes

typedef GAEncryptDictEntries EncryptEntries;

EncryptEntries Read(const GADict& encrypt) { return GAReadEncryptDict(encrypt); }

std::string NameOf(const GADict& dict, const char* key) {
    if (!dict.Has(GName(key))) return "(none)";
    GAName name;
    dict.GetName(name, GName(key));
    GBuffer bytes;
    name.GetString(bytes);
    return ToString(bytes);
}

TEST_F(NativeSecurityTest, SaveParametersBecomeAPendingChangeAndItsEncryptDictionary) {
    struct Case {
        const char* what;
        const char* user;   // null: not given
        const char* owner;  // null: not given
        GADocSecuritySettings settings;
        bool noSecurity;
        bool pending;
        int32_t V, R, keyBytes;
        const char* stmF;
        const char* cfm;
        bool encryptMetadata;
    };
    const GADocSecuritySettings none(0, 0, 0, 0, 0);
    const std::vector<Case> cases = {
        {"nothing asked", nullptr, nullptr, none, false, false, 0, 0, 0, "", "", true},
        {"settings without passwords", nullptr, nullptr, GADocSecuritySettings(2, 0, 0, 0, 1), false, false, 0,
         0, 0, "", "", true},
        {"both passwords empty", "", "", GADocSecuritySettings(2, 0, 0, 0, 1), false, false, 0, 0, 0, "", "",
         true},
        {"NoSecurity", "u", "o", GADocSecuritySettings(2, 0, 0, 0, 1), true, true, 0, 0, 0, "", "", true},
        {"RC4 40-bit", "u", "o", GADocSecuritySettings(1, 1, 1, 1, 0), false, true, 1, 2, 5, "(none)", "(none)",
         false},
        {"RC4 128-bit", "u", "o", GADocSecuritySettings(2, 0, 3, 2, 1), false, true, 2, 3, 16, "(none)",
         "(none)", true},
        {"RC4 128-bit, metadata in the clear", "u", "o", GADocSecuritySettings(2, 0, 0, 0, 2), false, true, 4, 4,
         16, "StdCF", "V2", false},
        {"AES-128, owner password only", nullptr, "o", GADocSecuritySettings(3, 0, 0, 0, 1), false, true, 4, 4,
         16, "StdCF", "AESV2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GADoc doc = OpenDoc(fPlain, "", 1);
        GANativeObjectFactory& factory = FactoryOf(doc);
        GADocSaveParams params(0);
        if (c.user) params.SetUserPassword(GBuffer(c.user));
        if (c.owner) params.SetOwnerPassword(GBuffer(c.owner));
        if (!c.settings.IsEmpty()) params.SetSecuritySettings(c.settings);
        params.SetNoSecurity(c.noSecurity);
        factory.PrepareSecurityForSave(params);
        EXPECT_EQ(factory.IsSecurityPending(), c.pending);
        factory.WriteEncryptDict();
        GADict trailer = factory.GetTrailer();
        if (c.V == 0) {
            EXPECT_FALSE(trailer.Has(GName("Encrypt")));
            EXPECT_EQ(factory.GetEncryptor(nullptr), nullptr);
            doc.Close();
            continue;
        }
        GAStandardSecurityHandler* pending = factory.GetEncryptor(nullptr);
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(factory.GetDecryptor(nullptr), nullptr);
        const GADict encrypt = factory.GetEncryptDict();
        EXPECT_TRUE(encrypt.IsDirect());
        const EncryptEntries e = Read(encrypt);
        EXPECT_EQ(e.filter.ToStdString(GASCIIEncoding::Instance()), "Standard");
        EXPECT_EQ(e.V, c.V);
        EXPECT_EQ(e.R, c.R);
        EXPECT_EQ(e.keyLength, c.keyBytes);
        EXPECT_EQ(e.P, pending->GetP());
        // Written only under version 4; read as true otherwise.
        EXPECT_EQ(e.encryptMetadata, c.encryptMetadata || c.V != 4);
        EXPECT_EQ(NameOf(encrypt, "StmF"), c.stmF);
        EXPECT_EQ(NameOf(encrypt, "StrF"), c.stmF);
        GADict stdCF;
        if (c.V == 4) {
            GADict filters;
            encrypt.GetDict(filters, GName("CF"));
            filters.GetDict(stdCF, GName("StdCF"));
            EXPECT_EQ(NameOf(stdCF, "CFM"), c.cfm);
        } else {
            EXPECT_FALSE(encrypt.Has(GName("CF")));
        }
        // The strings of the dictionary open the document with the given
        // passwords (the user password empty when none was given).
        GAObject idArray = factory.GetID();
        GAString first;
        GAArray(idArray).GetString(first, 0);
        GBuffer id;
        first.GetBytes(id);
        for (const char* password : {c.user ? c.user : "", c.owner}) {
            std::unique_ptr<GAStandardSecurityHandler> opened(GAStandardSecurityHandler::Open(
                e.filter, e.O, e.U, id, e.P, e.R, e.keyLength, e.V, e.encryptMetadata, e.streamMethod,
                e.stringMethod, GBuffer(password)));
            EXPECT_TRUE(opened->GetFileKey() == pending->GetFileKey());
        }
        // Objects are written with the pending handler; an object is read
        // with none, the file not being encrypted yet.
        const GADict catalog = Catalog(doc);
        EXPECT_EQ(factory.GetEncryptor(catalog.GetObjectImp()), pending);
        EXPECT_EQ(factory.GetDecryptor(catalog.GetObjectImp()), nullptr);
        // Metadata stays plain exactly when the handler leaves it so.
        GAStream metadata;
        catalog.GetStream(metadata, GName("Metadata"));
        EXPECT_EQ(factory.GetEncryptor(metadata.GetObjectImp()) == pending, c.encryptMetadata || c.V != 4);
        EXPECT_EQ(factory.GetEncryptor(encrypt.GetObjectImp()), nullptr);

        factory.CommitPendingSecurity();
        EXPECT_FALSE(factory.IsSecurityPending());
        EXPECT_EQ(factory.GetDecryptor(nullptr), pending);
        // The document opens the saved file with the owner password.
        EXPECT_EQ(ToString(Native(doc)->GetPassword()), c.owner);
        doc.Close();
    }
}

TEST_F(NativeSecurityTest, AnIncrementalUpdateKeepsTheFilesEncryption) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    const std::string encrypted = fScratch.File("rc4.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[1], false, encrypted)}, fScratch.Path());
    GADoc doc = OpenDoc(encrypted, kOwner, 1);
    GANativeObjectFactory& factory = FactoryOf(doc);
    GAStandardSecurityHandler* current = factory.GetDecryptor(nullptr);
    ASSERT_NE(current, nullptr);
    // A change left pending by a save that did not finish is dropped too.
    GADocSaveParams full(0);
    full.SetNoSecurity(true);
    factory.PrepareSecurityForSave(full);
    EXPECT_TRUE(factory.IsSecurityPending());
    GADocSaveParams incremental(GADocSaveParams::kIncremental);
    incremental.SetNoSecurity(true);
    factory.PrepareSecurityForSave(incremental);
    EXPECT_FALSE(factory.IsSecurityPending());
    factory.WriteEncryptDict();
    EXPECT_TRUE(factory.HasEncrypt());
    EXPECT_EQ(factory.GetEncryptor(Catalog(doc).GetObjectImp()), current);
    doc.Close();
}

// A V 4 file whose crypt filter has no method: its data are stored as they
// are, under real O and U entries for the two passwords.
std::string NoMethodFixture() {
    const GBuffer id("0123456789abcdef");
    std::unique_ptr<GAStandardSecurityHandler> handler(GAStandardSecurityHandler::Create(
        GBuffer(kUser), GBuffer(kOwner), GString("Standard"), id, GADocSecuritySettings(3, 0, 0, 0, 1)));
    auto hex = [](const GBuffer& bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string out = "<";
        for (int32_t i = 0; i < bytes.Length(); ++i) {
            out.push_back(digits[bytes[i] >> 4]);
            out.push_back(digits[bytes[i] & 15]);
        }
        return out + ">";
    };
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.Stream(4, "", kPageText);
    pdf.Object(5, "<< /Filter /Standard /V 4 /R 4 /Length 128 /P " + std::to_string(handler->GetP()) + " /O " +
                      hex(handler->GetO()) + " /U " + hex(handler->GetU()) +
                      " /CF << /StdCF << /CFM /None >> >> /StmF /StdCF /StrF /StdCF >>");
    pdf.Object(6, "<< /Title (No method) >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 7 /Root 1 0 R /Info 6 0 R /Encrypt 5 0 R /ID [" + hex(id) + hex(id) + "]");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(NativeSecurityTest, ACryptFilterWithoutMethodIsWrittenBackWithoutStmFAndWithoutCFM) {
    const std::string path = Write("nomethod.pdf", NoMethodFixture());
    // qpdf takes both passwords (it does not know the method "None").
    if (HaveTools()) {
        EXPECT_EQ(SuppliedPassword(path, kUser), "user");
        EXPECT_EQ(SuppliedPassword(path, kOwner), "owner");
    }
    GADoc doc = OpenDoc(path, kOwner, 1);
    EXPECT_EQ(PageContents(doc), kPageText);
    EXPECT_EQ(InfoText(doc, "Title"), "No method");
    GANativeObjectFactory& factory = FactoryOf(doc);
    EXPECT_EQ(factory.GetDecryptor(nullptr)->GetStreamMethod(), GAStandardSecurityHandler::kGACryptNone);
    GADocSaveParams params(0);
    params.SetOwnerPassword(GBuffer("another owner"));
    factory.PrepareSecurityForSave(params);
    factory.WriteEncryptDict();
    const GADict encrypt = factory.GetEncryptDict();
    // The file's own dictionary, changed in place.
    EXPECT_EQ(encrypt.GetObjectNumber(), 5u);
    EXPECT_EQ(NameOf(encrypt, "StmF"), "(none)");
    EXPECT_EQ(NameOf(encrypt, "StrF"), "(none)");
    GADict filters;
    encrypt.GetDict(filters, GName("CF"));
    GADict stdCF;
    filters.GetDict(stdCF, GName("StdCF"));
    EXPECT_FALSE(stdCF.Has(GName("CFM")));
    const EncryptEntries e = Read(encrypt);
    EXPECT_EQ(e.V, 4);
    EXPECT_EQ(e.keyLength, 16);
    EXPECT_EQ(e.streamMethod, GAStandardSecurityHandler::kGACryptIdentity);
    doc.Close();
}

// ---------------------------------------------------------------------------
// Saving encrypted files

class NativeSecuritySaveTest : public NativeSecurityTest {
protected:
    void SetUp() override {
        NativeSecurityTest::SetUp();
        if (!GANativeObjectFactory::GetSaveWriter()) GTEST_SKIP() << "no save writer installed";
        if (!HaveTools()) GTEST_SKIP() << "qpdf and pdfinfo are needed";
    }

    // Opens `source` with the password, saves it in full to `target` with
    // the parameters and closes it.
    static void SaveAs(const std::string& source, const std::string& password, const std::string& target,
                       const std::function<void(GADocSaveParams&)>& set) {
        GADoc doc = OpenDoc(source, password, 1);
        GADocSaveParams params(0, doctest::Path(target), 0, 0);
        set(params);
        doc.Save(params);
        doc.Close();
    }

    // The saved file against the document it was saved from: our reader and
    // qpdf's decrypted copy must both give the original objects.
    void ExpectSameObjects(const std::string& saved, const std::string& password, const std::string& original,
                           const std::string& originalPassword) {
        const std::string decrypted = saved + ".decrypted.pdf";
        RunEach({DecryptCommand(saved, password, decrypted)}, fScratch.Path());
        GADoc reference = OpenDoc(original, originalPassword);
        for (const std::string& path : {saved, decrypted}) {
            GADoc doc = OpenDoc(path, path == saved ? password : "");
            GraphComparer graph(path, true);
            graph.Compare(doc, reference);
            EXPECT_GT(graph.Objects(), 3u);
            doc.Close();
        }
        reference.Close();
    }
};

TEST_F(NativeSecuritySaveTest, FilesWeEncryptOpenInQpdfAndPdfinfoWithOurPermissions) {
    struct Case {
        const char* what;
        GADocSecuritySettings settings;
        int32_t kind;
    };
    const std::vector<Case> cases = {
        {"RC4 40-bit, nothing allowed", GADocSecuritySettings(1, 1, 1, 1, 0), 8},
        {"RC4 40-bit, changes and low printing", GADocSecuritySettings(1, 4, 2, 2, 0), 8},
        {"RC4 128-bit, comments and copying", GADocSecuritySettings(2, 5, 3, 2, 1), 16},
        {"RC4 128-bit, metadata in the clear", GADocSecuritySettings(2, 6, 3, 3, 2), 32},
        {"AES-128, form filling only", GADocSecuritySettings(3, 3, 1, 1, 1), 64},
        {"AES-128, metadata in the clear", GADocSecuritySettings(3, 2, 3, 2, 2), 64},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string saved = fScratch.File("saved" + std::to_string(i) + ".pdf");
        SaveAs(fPlain, "", saved, [&](GADocSaveParams& params) {
            params.SetUserPassword(GBuffer("alpha"));
            params.SetOwnerPassword(GBuffer("omega"));
            params.SetSecuritySettings(c.settings);
        });
        EXPECT_EQ(QpdfCheck(saved, "alpha"), 0);
        EXPECT_EQ(QpdfCheck(saved, "omega"), 0);
        ExpectSameObjects(saved, "alpha", fPlain, "");
        for (const char* password : {"alpha", "omega"}) {
            GADoc doc = OpenDoc(saved, password);
            EXPECT_EQ(doc.GetEncryptionKind(), c.kind);
            const std::string ours = OurEncryptedLine(doc);
            EXPECT_EQ(ours, PdfInfoEncrypted(saved, "-upw", "alpha"));
            EXPECT_EQ(ours, PdfInfoEncrypted(saved, "-opw", "omega"));
            doc.Close();
        }
        EXPECT_EQ(ErrorOf([&] { OpenDoc(saved, ""); }), 1000123);
    }
}

TEST_F(NativeSecuritySaveTest, AnOwnerPasswordAloneEncryptsAFileThatOpensWithoutPassword) {
    const std::string saved = fScratch.File("owner-only.pdf");
    SaveAs(fPlain, "", saved, [](GADocSaveParams& params) {
        params.SetOwnerPassword(GBuffer("omega"));
        params.SetSecuritySettings(GADocSecuritySettings(2, 1, 1, 1, 1));
    });
    EXPECT_EQ(QpdfCheck(saved, ""), 0);
    ExpectSameObjects(saved, "", fPlain, "");
    GADoc doc = OpenDoc(saved, "");
    EXPECT_TRUE(doc.IsEncrypted());
    EXPECT_EQ(OurEncryptedLine(doc), PdfInfoEncrypted(saved, "-upw", ""));
    doc.Close();
}

TEST_F(NativeSecuritySaveTest, NoSecurityOrTwoEmptyPasswordsRemoveTheEncryption) {
    const std::string encrypted = fScratch.File("aes.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[4], true, encrypted)}, fScratch.Path());
    const std::vector<std::pair<const char*, std::function<void(GADocSaveParams&)>>> cases = {
        {"NoSecurity", [](GADocSaveParams& params) { params.SetNoSecurity(true); }},
        {"both passwords empty",
         [](GADocSaveParams& params) {
             params.SetUserPassword(GBuffer(""));
             params.SetOwnerPassword(GBuffer(""));
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].first);
        const std::string saved = fScratch.File("plain" + std::to_string(i) + ".pdf");
        SaveAs(encrypted, kOwner, saved, cases[i].second);
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--show-encryption", saved}, output), 0);
        EXPECT_NE(output.find("File is not encrypted"), std::string::npos) << output;
        EXPECT_EQ(QpdfCheck(saved, ""), 0);
        // Every object written in the clear: the texts stand in the file.
        const std::string bytes = ovtest::ReadFileBytes(saved);
        EXPECT_EQ(bytes.find("/Encrypt"), std::string::npos);
        ExpectSameObjects(saved, "", encrypted, kUser);
        GADoc doc = OpenDoc(saved, "");
        EXPECT_FALSE(doc.IsEncrypted());
        EXPECT_EQ(doc.GetEncryptionKind(), 1);
        EXPECT_EQ(PageContents(doc), kPageText);
        doc.Close();
    }
}

TEST_F(NativeSecuritySaveTest, ANewOwnerPasswordKeepsTheUserPassword) {
    const std::string encrypted = fScratch.File("rc4.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[1], false, encrypted)}, fScratch.Path());
    const std::string saved = fScratch.File("new-owner.pdf");
    {
        GADoc doc = OpenDoc(encrypted, kOwner, 1);
        GADocSaveParams params(0, doctest::Path(saved), 0, 0);
        params.SetOwnerPassword(GBuffer("new-owner"));
        doc.Save(params);
        // The document now belongs to the saved file and opened it with its
        // new owner password.
        EXPECT_EQ(ToString(Native(doc)->GetPassword()), "new-owner");
        EXPECT_EQ(PageContents(doc), kPageText);
        doc.Close();
    }
    EXPECT_EQ(QpdfCheck(saved, kUser), 0);
    EXPECT_EQ(QpdfCheck(saved, "new-owner"), 0);
    EXPECT_NE(QpdfCheck(saved, kOwner), 0);
    EXPECT_EQ(ErrorOf([&] { OpenDoc(saved, kOwner); }), 1000123);
    ExpectSameObjects(saved, kUser, encrypted, kUser);
    GADoc doc = OpenDoc(saved, "new-owner");
    EXPECT_EQ(OurEncryptedLine(doc), PdfInfoEncrypted(saved, "-opw", "new-owner"));
    doc.Close();
}

TEST_F(NativeSecuritySaveTest, ClearMetadataIsWrittenPlainAndEverythingElseEncrypted) {
    const std::string saved = fScratch.File("clear-metadata.pdf");
    SaveAs(fPlain, "", saved, [](GADocSaveParams& params) {
        params.SetUserPassword(GBuffer("alpha"));
        params.SetOwnerPassword(GBuffer("omega"));
        params.SetSecuritySettings(GADocSecuritySettings(3, 0, 0, 0, 2));
    });
    const std::string bytes = ovtest::ReadFileBytes(saved);
    EXPECT_NE(bytes.find(kMetadataMarker), std::string::npos);
    EXPECT_EQ(bytes.find("Secret page text"), std::string::npos);
    EXPECT_EQ(bytes.find("Plain title"), std::string::npos);
    EXPECT_EQ(QpdfCheck(saved, "alpha"), 0);
    ExpectSameObjects(saved, "alpha", fPlain, "");
    GADoc doc = OpenDoc(saved, "alpha");
    EXPECT_EQ(doc.GetPermissionCode() & 0x100, 0);
    EXPECT_NE(Metadata(doc).find(kMetadataMarker), std::string::npos);
    doc.Close();
}

// A signature dictionary's "Contents" stands in the clear in encrypted
// files (qpdf writes it so); any other dictionary's strings are encrypted.
// Both read as written and keep their form through a full save.
TEST_F(NativeSecuritySaveTest, ASignaturesContentsStaysInTheClearThroughReadAndSave) {
    const std::string signature = "\x30\x80\x06\x09signature-bytes\x00\x00";  // not a whole AES block
    const std::string other = "another-contents";
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /Sig 4 0 R /NotSig 5 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.Object(4, "<< /Type /Sig /Filter /Adobe.PPKLite /ByteRange [0 10 20 30] /Contents <" +
                      ovtest::HexText(signature) + "> /Name (Signer) >>");
    pdf.Object(5, "<< /Type /Sig /Filter /Adobe.PPKLite /Contents <" + ovtest::HexText(other) + "> >>");
    pdf.Object(6, "<< /Title (Signed) >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 7 /Root 1 0 R /Info 6 0 R /ID [<0123456789abcdef0123456789abcdef>"
                                 "<0123456789abcdef0123456789abcdef>]");
    pdf.StartXRef(xref);
    const std::string plain = Write("signed.pdf", pdf.Bytes());
    const auto entry = [](const GADoc& doc, const char* key, const char* name) {
        GADict dict;
        Catalog(doc).GetDict(dict, GName(key));
        return EntryText(dict, name);
    };
    for (size_t m : {size_t(1), size_t(3)}) {
        SCOPED_TRACE(Modes()[m].what);
        const std::string encrypted = fScratch.File("signed-" + std::to_string(m) + ".pdf");
        const std::string saved = fScratch.File("signed-" + std::to_string(m) + "-saved.pdf");
        RunEach({EncryptCommand(plain, "", kOwner, Modes()[m], false, encrypted)}, fScratch.Path());
        ASSERT_NE(ovtest::ReadFileBytes(encrypted).find(ovtest::HexText(signature)), std::string::npos);
        SaveAs(encrypted, kOwner, saved, [](GADocSaveParams&) {});
        for (const std::string& path : {encrypted, saved}) {
            GADoc doc = OpenDoc(path, "");
            EXPECT_TRUE(doc.IsEncrypted());
            EXPECT_EQ(entry(doc, "Sig", "Contents"), signature) << path;
            EXPECT_EQ(entry(doc, "Sig", "Name"), "Signer") << path;
            EXPECT_EQ(entry(doc, "NotSig", "Contents"), other) << path;
            doc.Close();
        }
        const std::string bytes = ovtest::ReadFileBytes(saved);
        EXPECT_NE(bytes.find(ovtest::HexText(signature)), std::string::npos);
        EXPECT_EQ(bytes.find(ovtest::HexText(other)), std::string::npos);
        EXPECT_EQ(bytes.find("Signer"), std::string::npos);
        EXPECT_EQ(QpdfCheck(saved, ""), 0);
        ExpectSameObjects(saved, "", encrypted, "");
    }
}

// Real files qpdf encrypted, saved in full under their own encryption: qpdf
// checks the result with the file's password and pdftotext reads the text
// of the original.
TEST_F(NativeSecuritySaveTest, QpdfEncryptedCorpusFilesSaveInFullUnderTheirEncryption) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("pdftotext")) GTEST_SKIP() << "pdftotext is needed";
    std::vector<std::string> sources = CorpusPicks();
    for (const char* name : {"160F-2019.pdf"}) {
        const std::string path = dir + "/" + name;
        if (access(path.c_str(), R_OK) == 0) sources.push_back(path);
    }
    ASSERT_FALSE(sources.empty());
    struct Case {
        std::string source;
        const EncryptionMode* mode;
        std::string encrypted;
        std::string saved;
    };
    std::vector<Case> cases;
    std::vector<std::vector<std::string>> encrypt;
    for (size_t s = 0; s < sources.size(); ++s) {
        for (size_t m : {size_t(1), size_t(3), size_t(4)}) {
            const std::string stem = "full" + std::to_string(s) + "_" + std::to_string(m);
            cases.push_back(
                {sources[s], &Modes()[m], fScratch.File(stem + ".pdf"), fScratch.File(stem + "-saved.pdf")});
            encrypt.push_back(EncryptCommand(sources[s], "", kOwner, Modes()[m], s % 2 == 1, cases.back().encrypted));
        }
    }
    RunEach(encrypt, fScratch.Path());
    auto text = [](const std::string& path) {
        std::string output;
        EXPECT_EQ(ovtest::RunToolCapture({"pdftotext", "-q", path, "-"}, output), 0) << path;
        return output;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source + " as " + c.mode->what);
        for (const char* password : {"", kOwner}) {
            SCOPED_TRACE(std::string("opened with '") + password + "'");
            try {
                SaveAs(c.encrypted, password, c.saved, [](GADocSaveParams&) {});
            } catch (const GException& e) {
                ADD_FAILURE() << "the save failed: " << e.GetID();
                continue;
            }
            EXPECT_EQ(QpdfCheck(c.saved, ""), 0);
            EXPECT_EQ(SuppliedPassword(c.saved, kOwner), "owner");
            EXPECT_EQ(text(c.saved), text(c.source));
            GADoc doc = OpenDoc(c.saved, "");
            EXPECT_EQ(doc.GetEncryptionKind(), c.mode->kind);
            doc.Close();
        }
    }
}

// A small file encrypted by the settings with keys made for no identifier:
// its trailer has no "ID", as some producers write it.
std::string EncryptedWithoutIdentifier(const GADocSecuritySettings& settings) {
    const std::unique_ptr<GAStandardSecurityHandler> handler(GAStandardSecurityHandler::Create(
        GBuffer(kUser), GBuffer(kOwner), GString("Standard"), GBuffer(), settings));
    auto encrypted = [&](const std::string& text, uint32_t number) {
        GBuffer bytes = ToBuffer(text);
        handler->EncryptString(bytes, number, 0);
        return ToString(bytes);
    };
    auto hex = [](const GBuffer& bytes) { return "<" + ovtest::HexText(ToString(bytes)) + ">"; };
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.Stream(4, "", encrypted(kPageText, 4));
    pdf.Object(5, "<< /Title <" + ovtest::HexText(encrypted("Title without identifier", 5)) + "> >>");
    std::string dict = "<< /Filter /Standard /V " + std::to_string(handler->GetV()) + " /R " +
                       std::to_string(handler->GetR()) + " /Length " + std::to_string(handler->GetKeyLength() * 8) +
                       " /P " + std::to_string(handler->GetP()) + " /O " + hex(handler->GetO()) + " /U " +
                       hex(handler->GetU());
    if (handler->GetV() == 4) {
        dict += " /CF << /StdCF << /CFM /AESV2 /Length 16 /AuthEvent /DocOpen >> >> /StmF /StdCF /StrF /StdCF";
    }
    pdf.Object(6, dict + " >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 7 /Root 1 0 R /Info 5 0 R /Encrypt 6 0 R");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(NativeSecuritySaveTest, AFileWithoutIdentifierReopensWithItsPasswordsAfterEverySave) {
    struct Level {
        const char* what;
        GADocSecuritySettings settings;
    };
    const Level levels[] = {{"RC4 40-bit", GADocSecuritySettings(1, 4, 2, 2, 0)},
                            {"RC4 128-bit", GADocSecuritySettings(2, 5, 3, 2, 1)},
                            {"AES-128", GADocSecuritySettings(3, 3, 1, 1, 1)}};
    struct Save {
        const char* what;
        uint32_t flags;
        bool newPasswords;
    };
    const Save saves[] = {{"full", 0, false},
                          {"incremental", GADocSaveParams::kIncremental, false},
                          {"linearized", GADocSaveParams::kLinearized, false},
                          {"with new passwords", 0, true}};
    for (const Level& level : levels) {
        SCOPED_TRACE(level.what);
        const std::string source = Write("no-id.pdf", EncryptedWithoutIdentifier(level.settings));
        // The fixture itself is sound; qpdf only warns of the missing "ID".
        const int status = QpdfCheck(source, kUser);
        ASSERT_TRUE(status == 0 || status == 3) << status;
        for (const Save& save : saves) {
            SCOPED_TRACE(save.what);
            const std::string saved = fScratch.File(std::string("no-id-saved-") + save.what + ".pdf");
            ::unlink(saved.c_str());
            {
                GADoc doc = OpenDoc(source, kOwner, 1);
                Page(doc).Put(GName("Rotate"), GANumber(doc, 90, kGADirect));
                GADocSaveParams params(save.flags, doctest::Path(saved), 0, 0);
                if (save.newPasswords) {
                    params.SetUserPassword(GBuffer("alpha"));
                    params.SetOwnerPassword(GBuffer("omega"));
                }
                doc.Save(params);
                doc.Close();
            }
            const std::string user = save.newPasswords ? "alpha" : kUser;
            const std::string owner = save.newPasswords ? "omega" : kOwner;
            EXPECT_EQ(QpdfCheck(saved, user), status);
            EXPECT_EQ(SuppliedPassword(saved, owner), "owner");
            for (const std::string& password : {user, owner}) {
                GADoc doc;
                ASSERT_EQ(doctest::ThrownId([&] { doc = OpenDoc(saved, password); }), -1) << password;
                EXPECT_EQ(PageContents(doc), kPageText);
                EXPECT_EQ(InfoText(doc, "Title"), "Title without identifier");
                doc.Close();
            }
        }
    }
}

TEST_F(NativeSecuritySaveTest, ObjectStreamsAreEncryptedAndTheirCrossReferenceStreamIsNot) {
    const std::string encrypted = fScratch.File("objstm.pdf");
    RunEach({EncryptCommand(fPlain, kUser, kOwner, Modes()[3], true, encrypted)}, fScratch.Path());
    const std::string saved = fScratch.File("objstm-saved.pdf");
    SaveAs(encrypted, kOwner, saved, [](GADocSaveParams& params) {
        params.SetUserPassword(GBuffer("alpha"));
        params.SetOwnerPassword(GBuffer("omega"));
        params.SetSecuritySettings(GADocSecuritySettings(3, 0, 0, 0, 1));
    });
    const std::string bytes = ovtest::ReadFileBytes(saved);
    EXPECT_NE(bytes.find("/ObjStm"), std::string::npos);
    EXPECT_NE(bytes.find("/XRef"), std::string::npos);
    EXPECT_EQ(bytes.find("Plain title"), std::string::npos);
    EXPECT_EQ(QpdfCheck(saved, "alpha"), 0);
    EXPECT_EQ(QpdfCheck(saved, "omega"), 0);
    ExpectSameObjects(saved, "alpha", encrypted, kUser);
}

}  // namespace

namespace {

TEST_F(NativeSecuritySaveTest, ALinearizedSaveEncryptsAndTheDocumentReopensWithTheNewPassword) {
    const std::string saved = fScratch.File("linearized.pdf");
    GADoc doc = OpenDoc(fPlain, "", 1);
    GADocSaveParams params(GADocSaveParams::kLinearized, doctest::Path(saved), 0, 0);
    params.SetUserPassword(GBuffer("alpha"));
    params.SetOwnerPassword(GBuffer("omega"));
    params.SetSecuritySettings(GADocSecuritySettings(3, 3, 1, 1, 1));
    // The document reloads itself from the written file, which needs the
    // new password.
    doc.Save(params);
    EXPECT_TRUE(doc.IsEncrypted());
    GADict catalog;
    doc.GetCatalog(catalog);
    EXPECT_TRUE(catalog.IsValid());
    doc.Close();

    EXPECT_EQ(QpdfCheck(saved, "alpha"), 0);
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check-linearization", "--password=alpha", saved}, output), 0)
        << output;
    ExpectSameObjects(saved, "alpha", fPlain, "");
}

}  // namespace
