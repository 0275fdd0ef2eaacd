// Session stamps over files our writer saves: the plain stamp beside
// openssl, and the verification with its substitutions (the session's own
// stamp text, a signature applied in the same save, a header digit that a
// later session rewrote), its single pass over the file and its failures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GMD4Digest.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GODigitalSignatureSupportImp.h"
#include "GOObjectFactory.h"
#include "GOObjectImpFactory.h"
#include "GOSaveTarget.h"
#include "GPathName.h"
#include "GcwHistoryCheckSumGenerator.h"
#include "GcwHistoryCheckSumVerifier.h"
#include "GcwHistoryFormat1.h"
#include "GcwHistoryKeys.h"
#include "GcwHistoryTestSupport.h"
#include "GcwHistoryValues.h"
#include "GcwStampedSession.h"
#include "OvTestSupport.h"

namespace gcwhistorychecksumtest {

namespace K = GcwHistoryKeys;
using gcwtest::Buf;
using gcwtest::Str;

const char kPlaceholder[] = "[0 2147483647 2147483647 2147483647]";

// A stored session as the verification sees it.
class TestSession : public GcwStampedSession {
public:
    TestSession(std::string stamp, GAObject stream, int32_t state = 1)
        : fStamp(std::move(stamp)), fStream(std::move(stream)), fState(state) {}
    bool GetStamp(GBuffer& out) override {
        if (fStamp.empty()) return false;
        out = Buf(fStamp);
        return true;
    }
    int32_t GetRecordedState() override { return fState; }
    GAObject GetSessionStream() override { return fStream; }

private:
    std::string fStamp;
    GAObject fStream;
    int32_t fState;
};

std::string Md4(const std::string& bytes) {
    GMD4Digest digest;
    digest.Update(bytes.data(), bytes.size());
    uint8_t out[16];
    digest.Final(out);
    return std::string(reinterpret_cast<const char*>(out), 16);
}

std::string WithLength(std::string digest, size_t n) {
    for (int i = 0; i < 4; ++i) digest[12 + i] = static_cast<char>((n >> (24 - 8 * i)) & 0xff);
    return digest;
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Where the newest session stream's stamp text begins: the last "/Stamp"
// key followed by a hexadecimal string.
size_t LastStampText(const std::string& file) {
    for (size_t at = file.rfind("/Stamp"); at != std::string::npos; at = at ? file.rfind("/Stamp", at - 1) : std::string::npos) {
        size_t v = at + 6;
        while (v < file.size() && file[v] == ' ') ++v;
        if (v < file.size() && file[v] == '<') return v;
    }
    return std::string::npos;
}

// How the signature's save looked before signing filled it: its byte-range
// text begins with the placeholder, its contents are zeros.
struct SignedRange {
    size_t bracket = std::string::npos;
    long long r[4] = {0, 0, 0, 0};
};

SignedRange ReadRange(const std::string& file) {
    SignedRange out;
    const size_t key = file.rfind("/ByteRange");
    if (key == std::string::npos) return out;
    out.bracket = file.find('[', key);
    std::sscanf(file.c_str() + out.bracket + 1, "%lld %lld %lld %lld", &out.r[0], &out.r[1], &out.r[2], &out.r[3]);
    return out;
}

std::string Unsigned(std::string file, const SignedRange& range) {
    file.replace(range.bracket, 36, kPlaceholder);
    const size_t gap = static_cast<size_t>(range.r[0] + range.r[1]);
    const size_t end = static_cast<size_t>(range.r[2]);
    file.replace(gap, end - gap, "<" + std::string(end - gap - 2, '0') + ">");
    return file;
}

// Computes the newest session's stamp over the whole file as the saving
// session would, the file as `asStamped` gives it, and writes it into the
// stamp text in place. Answers the 16 bytes.
std::string StampNewest(const std::string& path, const SignedRange* signature = nullptr) {
    std::string file = ovtest::ReadFileBytes(path);
    const size_t text = LastStampText(file);
    EXPECT_NE(text, std::string::npos);
    std::string input = signature ? Unsigned(file, *signature) : file;
    input.erase(text, 34);
    const std::string stamp = WithLength(Md4(input), file.size());
    file.replace(text, 34, "<" + ovtest::HexText(stamp) + ">");
    WriteFile(path, file);
    return stamp;
}

class GcwHistoryCheckSumTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
    }
    void TearDown() override {
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    // A session stream with a provisional (all-zero) stamp, and optionally
    // the record of a header change from 1.4 to 1.6.
    static void AppendSession(const GADoc& doc, const std::string& data, bool versionChange) {
        GADict history = GcwHistoryFormat1::GetOrCreateHistory(doc);
        GAArray sessions;
        if (!GcwHistoryValues::GetArray(history, K::kSessions, sessions)) {
            sessions = GAArray(doc, kGAIndirect);
            history.Put(GName(K::kSessions), sessions);
        }
        GADict dict(doc, kGADirect);
        dict.Put(GName(K::kVersion), GANumber(doc, 1.0, kGADirect));
        GAString stamp(doc, GBuffer(std::string(16, '\0').data(), 16), kGADirect);
        stamp.SetHex(true);
        dict.Put(GName(K::kStamp), stamp);
        if (versionChange) {
            GADict change(doc, kGAIndirect);
            change.Put(GName(K::kType), GAName(doc, GBuffer(K::kTypeVersion), kGADirect));
            change.Put(GName(K::kOldMinor), GANumber(doc, 4, kGADirect));
            change.Put(GName(K::kNewMinor), GANumber(doc, 6, kGADirect));
            GAArray changes(doc, kGAIndirect);
            changes.Append(change);
            dict.Put(GName(K::kStampChanges), changes);
        }
        const GTable<GAFilter> none;
        sessions.Append(GAStream(doc, dict, Buf(data), none, kGAIndirect));
    }

    // A one-page body at version 1.4 with a signature field, holding one
    // stamped session.
    std::string WriteBody(const std::string& name, bool field = false) {
        const std::string path = fScratch.File(name);
        {
            GODocument document(true);
            document.EnsureCatalog();
            document.GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
            if (field) {
                const int32_t rect[4] = {10, 10, 110, 60};
                GOObjectFactory::GetObjectImpFactory()->GetDigitalSignatureSupport()->AddSignatureField(
                    document.GetGADoc(), GString("Signature1"), 0, rect, GADict());
            }
            AppendSession(document.GetGADoc(), "session 0 data", false);
            document.GetGADoc().SetVersion(1, 4);
            document.GetGADoc().Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        }
        fStamps.push_back(StampNewest(path));
        return path;
    }

    // `source` with one more session appended by an incremental update.
    std::string Update(const std::string& source, const std::string& name, bool versionChange = false) {
        const std::string path = fScratch.File(name);
        {
            GADoc doc{GPathName(source.c_str())};
            AppendSession(doc, "session " + std::to_string(fStamps.size()) + " data", versionChange);
            doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(path.c_str()), 0, 0));
            doc.Close();
        }
        if (versionChange) {
            // The save that records the change rewrites the header's digit.
            std::string file = ovtest::ReadFileBytes(path);
            EXPECT_EQ(file.compare(0, 8, "%PDF-1.4"), 0);
            file[7] = '6';
            WriteFile(path, file);
        }
        fStamps.push_back(StampNewest(path));
        return path;
    }

    // The document read-only, and its session streams.
    GADoc Open(const std::string& path) {
        GADoc doc(GPathName(path.c_str()), GBuffer(), 0);
        return doc;
    }
    static GAObject SessionStream(const GADoc& doc, int32_t index) {
        GADict history;
        GAArray sessions;
        GAStream stream;
        EXPECT_TRUE(GcwHistoryFormat1::FindHistory(doc, history));
        EXPECT_TRUE(GcwHistoryValues::GetArray(history, K::kSessions, sessions));
        EXPECT_TRUE(GcwHistoryValues::GetStream(sessions, index, stream));
        return stream;
    }
    bool Verify(GcwHistoryCheckSumVerifier& verifier, const GADoc& doc, int32_t index, int32_t state = 1) {
        TestSession session(fStamps[index], SessionStream(doc, index), state);
        return verifier.VerifySession(session, index);
    }

    ovtest::ScratchDir fScratch;
    std::vector<std::string> fStamps;
};

TEST_F(GcwHistoryCheckSumTest, GenerateEqualsOpensslOverTheFirstNBytes) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    const std::string path = Update(WriteBody("body.pdf"), "two.pdf");
    const std::string file = ovtest::ReadFileBytes(path);
    GADoc doc = Open(path);
    for (const size_t n : {file.size(), file.size() / 2, size_t{4096}, size_t{4097}, size_t{0}}) {
        GBuffer stamp;
        GcwHistoryCheckSumGenerator(doc, static_cast<int64_t>(n)).Generate(stamp);
        ASSERT_EQ(stamp.Length(), 16);
        const std::string prefix = fScratch.File("prefix.bin");
        WriteFile(prefix, file.substr(0, n));
        std::string out;
        ASSERT_EQ(ovtest::RunToolCapture({"openssl", "dgst", "-md4", "-provider", "legacy", "-provider", "default", "-r", prefix}, out), 0);
        EXPECT_EQ(ovtest::HexText(Str(stamp)).substr(0, 24), out.substr(0, 24)) << n;
        EXPECT_EQ(GcwHistoryCheckSumGenerator::GetLength(stamp), n);
        EXPECT_EQ(Str(stamp).substr(12), WithLength(std::string(16, '\0'), n).substr(12));
    }
    GBuffer whole;
    GcwHistoryCheckSumGenerator(doc).Generate(whole);
    EXPECT_EQ(GcwHistoryCheckSumGenerator::GetLength(whole), file.size());
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, SessionsVerifyAndAnyOtherChangedByteFailsThem) {
    const std::string body = WriteBody("body.pdf");
    const std::string path = Update(body, "two.pdf");
    const std::string file = ovtest::ReadFileBytes(path);
    {
        GADoc doc = Open(path);
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_TRUE(Verify(verifier, doc, 0));
        EXPECT_TRUE(Verify(verifier, doc, 1));
        doc.Close();
    }
    // A byte of the first revision spoils both sessions, one of the second
    // the second only.
    struct Case {
        size_t at;
        bool first;
        bool second;
    };
    const size_t body0 = file.find("session 0 data");
    const size_t body1 = file.find("session 1 data");
    const size_t stamp1 = LastStampText(file);
    ASSERT_NE(body1, std::string::npos);
    const Case cases[] = {{body0 + 8, false, false}, {body1 + 8, true, false}, {7, false, false},
                          {stamp1 + 40, true, false}};
    for (const Case& c : cases) {
        std::string changed = file;
        changed[c.at] = changed[c.at] == '4' ? '5' : '4';
        const std::string other = fScratch.File("changed.pdf");
        WriteFile(other, changed);
        GADoc doc = Open(other);
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_EQ(Verify(verifier, doc, 0), c.first) << c.at;
        EXPECT_EQ(Verify(verifier, doc, 1), c.second) << c.at;
        doc.Close();
    }
}

TEST_F(GcwHistoryCheckSumTest, ASessionBeforeALaterHeaderChangeVerifies) {
    const std::string path = Update(WriteBody("body.pdf"), "two.pdf", true);
    ASSERT_EQ(ovtest::ReadFileBytes(path).compare(0, 8, "%PDF-1.6"), 0);
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    // Session 0 was stamped over "%PDF-1.4"; session 1 over the new digit.
    EXPECT_TRUE(Verify(verifier, doc, 0));
    EXPECT_TRUE(Verify(verifier, doc, 1));
    // The document stamp undoes the change of every session.
    std::string before = ovtest::ReadFileBytes(path);
    before.resize(before.size() / 2);
    before[7] = '4';
    EXPECT_TRUE(verifier.VerifyDocumentStamp(Buf(WithLength(Md4(before), before.size()) + "abcd")));
    before[7] = '6';
    EXPECT_FALSE(verifier.VerifyDocumentStamp(Buf(WithLength(Md4(before), before.size()) + "abcd")));
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, SessionsInIndexOrderReadTheFileOnce) {
    const std::string one = WriteBody("body.pdf");
    const std::string path = Update(one, "two.pdf");
    const int64_t n0 = static_cast<int64_t>(ovtest::ReadFileBytes(one).size());
    const int64_t n1 = static_cast<int64_t>(ovtest::ReadFileBytes(path).size());
    GADoc doc = Open(path);
    {
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_TRUE(Verify(verifier, doc, 0));
        EXPECT_EQ(verifier.GetBytesRead(), n0);
        EXPECT_TRUE(Verify(verifier, doc, 1));
        EXPECT_EQ(verifier.GetBytesRead(), n1);
        // Again: the digest starts anew.
        EXPECT_TRUE(Verify(verifier, doc, 1));
        EXPECT_EQ(verifier.GetBytesRead(), 2 * n1);
    }
    {
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_TRUE(Verify(verifier, doc, 1));
        EXPECT_TRUE(Verify(verifier, doc, 0));
        EXPECT_EQ(verifier.GetBytesRead(), n1 + n0);
    }
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, UnreadableAndOverlongStampsFailWithoutReading) {
    const std::string path = WriteBody("body.pdf");
    const size_t size = ovtest::ReadFileBytes(path).size();
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    const GAObject stream = SessionStream(doc, 0);
    TestSession past(WithLength(fStamps[0], size + 1), stream);
    EXPECT_FALSE(verifier.VerifySession(past, 0));
    TestSession unreadable("", stream);
    EXPECT_FALSE(verifier.VerifySession(unreadable, 0));
    TestSession shortStamp(fStamps[0].substr(0, 12), stream);
    EXPECT_FALSE(verifier.VerifySession(shortStamp, 0));
    EXPECT_EQ(verifier.GetBytesRead(), 0);
    // The document stamp: 20 bytes, bytes 0 to 15 over the first N bytes.
    const std::string file = ovtest::ReadFileBytes(path);
    const std::string documentStamp = WithLength(Md4(file.substr(0, 100)), 100) + "abcd";
    EXPECT_TRUE(verifier.VerifyDocumentStamp(Buf(documentStamp)));
    EXPECT_FALSE(verifier.VerifyDocumentStamp(Buf(documentStamp.substr(0, 16))));
    EXPECT_FALSE(verifier.VerifyDocumentStamp(Buf(WithLength(documentStamp, size + 1))));
    EXPECT_TRUE(Verify(verifier, doc, 0));
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, ASignatureAppliedInTheSameSaveIsUndone) {
    if (!ovtest::HaveTool("openssl")) GTEST_SKIP() << "needs openssl";
    const std::string key = fScratch.File("key.pem");
    const std::string cert = fScratch.File("cert.pem");
    const std::string p12 = fScratch.File("id.p12");
    ASSERT_EQ(ovtest::RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                               "-subj", "/CN=Ostrix Test Signer", "-days", "2"}),
              0);
    ASSERT_EQ(ovtest::RunTool({"openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", p12, "-passout",
                               "pass:secret"}),
              0);
    const std::string body = WriteBody("body.pdf", true);
    const std::string path = fScratch.File("signed.pdf");
    {
        GODocument document{GPathName(body.c_str())};
        AppendSession(document.GetGADoc(), "session 1 data", false);
        GOSaveTarget target;
        target.SetKeyFile(GPathName(p12.c_str()), GBuffer("secret"));
        target.SetFieldName(GString("Signature1"));
        document.SetSaveTarget(target);
        document.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(path.c_str()), 0, 0));
    }
    const std::string signedFile = ovtest::ReadFileBytes(path);
    const SignedRange range = ReadRange(signedFile);
    ASSERT_NE(range.bracket, std::string::npos);
    ASSERT_EQ(static_cast<size_t>(range.r[2] + range.r[3]), signedFile.size());
    ASSERT_NE(signedFile.compare(range.bracket, 36, kPlaceholder), 0);

    // Stamped as the saving session did, before signing filled the fields.
    const std::string copy = fScratch.File("plain.pdf");
    WriteFile(copy, signedFile);
    fStamps.push_back(StampNewest(path, &range));
    {
        GADoc doc = Open(path);
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_TRUE(Verify(verifier, doc, 0));
        EXPECT_TRUE(Verify(verifier, doc, 1));
        // A session whose record says 4 gets no signature substitution.
        EXPECT_FALSE(Verify(verifier, doc, 1, 4));
        doc.Close();
    }
    // Stamped over the signed bytes, only state 4 matches.
    fStamps[1] = StampNewest(copy);
    GADoc doc = Open(copy);
    GcwHistoryCheckSumVerifier verifier(doc);
    EXPECT_TRUE(Verify(verifier, doc, 1, 4));
    EXPECT_FALSE(Verify(verifier, doc, 1, 1));
    doc.Close();
}

// A small file written as text: a session stream (object 3) and a signed
// widget whose signature (object 7) holds its byte range in another object
// when `indirectRange` is set (so that no "[" follows its key). The
// signature's gap is the session stream's data, `signedGap` bytes (our
// reader keeps strings short; the gap is what counts here); `later` adds a
// second session recording a header change.
struct RawFixture {
    std::string bytes;
    size_t stampText = 0;
    SignedRange range;
};

// Where the file refers to its signature.
enum class SignatureSource { kWidget, kRemovedRecord, kDocMDP, kNowhere };

RawFixture MakeRaw(const std::string& header, size_t signedGap, bool indirectRange, bool later,
                   SignatureSource source = SignatureSource::kWidget) {
    const std::string zeros = "<" + std::string(32, '0') + ">";
    const char* range = "[0 0000000000 0000000000 0000000000]";
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R /ZQRN:Palvenne << /VarnetWF << /Sessions [3 0 R" +
            std::string(later ? " 8 0 R" : "") + "] >> >>" +
            (source == SignatureSource::kDocMDP ? " /Perms << /DocMDP 7 0 R >>" : "") + " >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Length " + std::to_string(signedGap) + " /Version 1.0 /Stamp " + zeros +
            (source == SignatureSource::kRemovedRecord ? " /StampChanges [<< /Type /RemovedDigSig /SigRef 7 0 R >>]"
                                                       : "") +
            " >>\nstream\n" + std::string(signedGap, 'f') + "\nendstream",
        std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10]") +
            (source == SignatureSource::kWidget ? " /Annots [5 0 R]" : "") + " >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /Rect [0 0 1 1] /V 7 0 R >>",
        range,
        std::string("<< /Type /Sig /Contents <00> /ByteRange ") + (indirectRange ? "6 0 R" : range) + " >>",
    };
    if (later) {
        bodies.push_back("<< /Length 5 /Version 1.0 /Stamp " + zeros +
                         " /StampChanges [<< /Type /Version /OldMinor 4 /NewMinor 6 >>] >>\nstream\nlater\nendstream");
    }
    RawFixture out;
    out.bytes = ovtest::PdfOfBodies(bodies, header);
    const size_t open = out.bytes.find("stream\n", out.bytes.find("3 0 obj")) + 7;
    const size_t close = open + signedGap;
    char text[64];
    std::snprintf(text, sizeof text, "[0 %010zu %010zu %010zu]", open, close, out.bytes.size() - close);
    for (size_t at = out.bytes.find(range); at != std::string::npos; at = out.bytes.find(range)) out.bytes.replace(at, 36, text);
    out.stampText = out.bytes.find(zeros);
    const size_t sig = out.bytes.find("7 0 obj");
    out.range = ReadRange(out.bytes.substr(0, sig) + "/ByteRange " + text);
    out.range.bracket = indirectRange ? std::string::npos : out.bytes.find('[', out.bytes.find("/ByteRange", sig));
    return out;
}

// The fixture's first session stamped over `input` (the file with the
// session's substitutions made), written into the file at `path`.
std::string StampRaw(RawFixture& raw, std::string input, const std::string& path) {
    input.erase(raw.stampText, 34);
    const std::string stamp = WithLength(Md4(input), raw.bytes.size());
    raw.bytes.replace(raw.stampText, 34, "<" + ovtest::HexText(stamp) + ">");
    WriteFile(path, raw.bytes);
    return stamp;
}

TEST_F(GcwHistoryCheckSumTest, ALongContentsGapIsFramedOnce) {
    // More than two 1 MiB chunks of contents.
    RawFixture raw = MakeRaw("%PDF-1.4", 2 * 1048576 + 1000, false, false);
    ASSERT_NE(raw.range.bracket, std::string::npos);
    const std::string path = fScratch.File("long.pdf");
    fStamps.push_back(StampRaw(raw, Unsigned(raw.bytes, raw.range), path));
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    EXPECT_TRUE(Verify(verifier, doc, 0));
    EXPECT_EQ(verifier.GetBytesRead(), static_cast<int64_t>(raw.bytes.size()));
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, ASignatureWithoutItsByteRangeTextIsLeftOut) {
    // No "[" after the key: nothing of the signature is substituted, and the
    // file's first bytes are not taken for its byte-range text.
    RawFixture raw = MakeRaw("%PDF-1.4", 100, true, false);
    const std::string path = fScratch.File("indirect.pdf");
    fStamps.push_back(StampRaw(raw, raw.bytes, path));
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    EXPECT_TRUE(Verify(verifier, doc, 0));
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, WithoutAHeaderInTheFirstBytesNoDigitIsPatched) {
    // The header beyond the first 1000 bytes, a later session recording a
    // change of its digit: no byte near the file's start is touched.
    const std::string header = "%" + std::string(1010, 'x') + "\n%PDF-1.4";
    RawFixture raw = MakeRaw(header, 100, false, true);
    const std::string path = fScratch.File("late-header.pdf");
    fStamps.push_back(StampRaw(raw, Unsigned(raw.bytes, raw.range), path));
    // (Our reader takes such a file for damaged and reads it all the same.)
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    EXPECT_TRUE(Verify(verifier, doc, 0));
    doc.Close();

    // With the header where it belongs, the same record does patch it.
    RawFixture normal = MakeRaw("%PDF-1.6", 100, false, true);
    const std::string patched = fScratch.File("header.pdf");
    std::string input = Unsigned(normal.bytes, normal.range);
    input[7] = '4';
    fStamps[0] = StampRaw(normal, input, patched);
    GADoc other = Open(patched);
    GcwHistoryCheckSumVerifier second(other);
    EXPECT_TRUE(Verify(second, other, 0));
    other.Close();
}

// A session whose reading fails with an engine exception.
class FailingSession : public TestSession {
public:
    using TestSession::TestSession;
    bool GetStamp(GBuffer&) override { throw GException(); }
};

TEST_F(GcwHistoryCheckSumTest, DamagedSignaturesAndFailingSessionsRaiseNothing) {
    // Byte ranges of other shapes and a page tree that holds itself: the
    // signature is left out, the session verifies over its plain bytes.
    const char* hostile[] = {"1e300 1e300 1e300 1e300", "-1 -1 -1 -1", "0 10 5 3", "0 (a) 20 30", "0 10 20",
                             "0 10 20 30 40"};
    for (const char* numbers : hostile) {
        // In place of the 36 bytes of the real byte range.
        std::string text = std::string("[") + numbers;
        text.resize(35, ' ');
        text += "]";
        RawFixture raw = MakeRaw("%PDF-1.4", 100, false, false);
        raw.bytes.replace(raw.range.bracket, 36, text);
        const size_t kids = raw.bytes.find("/Kids [4 0 R]");
        raw.bytes.replace(kids, 13, "/Kids [2 0 R]");
        const std::string path = fScratch.File("hostile.pdf");
        fStamps.assign(1, StampRaw(raw, raw.bytes, path));
        GADoc doc = Open(path);
        GcwHistoryCheckSumVerifier verifier(doc);
        EXPECT_TRUE(Verify(verifier, doc, 0)) << text;
        doc.Close();
    }
    fStamps.clear();
    const std::string path = WriteBody("body.pdf");
    GADoc doc = Open(path);
    GcwHistoryCheckSumVerifier verifier(doc);
    FailingSession failing(fStamps[0], SessionStream(doc, 0));
    EXPECT_FALSE(verifier.VerifySession(failing, 0));
    // A session stream that is no object of the file: no stamp text to
    // leave out, so the stamp does not match.
    TestSession strayStream(fStamps[0], GAObject());
    EXPECT_FALSE(verifier.VerifySession(strayStream, 0));
    EXPECT_TRUE(Verify(verifier, doc, 0));
    doc.Close();
}

TEST_F(GcwHistoryCheckSumTest, SignaturesAreFoundWhereverTheFileKeepsThem) {
    struct Case {
        SignatureSource source;
        bool givenAsRemoved;
        bool verifies;
    };
    // On a page's widget, in a session's record of a removed signature, as
    // the document's permission signature, or only among the signatures
    // that the session in progress removed; unknown, it is not undone.
    const Case cases[] = {{SignatureSource::kWidget, false, true},
                          {SignatureSource::kRemovedRecord, false, true},
                          {SignatureSource::kDocMDP, false, true},
                          {SignatureSource::kNowhere, true, true},
                          {SignatureSource::kNowhere, false, false}};
    for (const Case& c : cases) {
        RawFixture raw = MakeRaw("%PDF-1.4", 100, false, false, c.source);
        const std::string path = fScratch.File("source.pdf");
        fStamps.assign(1, StampRaw(raw, Unsigned(raw.bytes, raw.range), path));
        GADoc doc = Open(path);
        GTable<GADict> removed;
        if (c.givenAsRemoved) {
            GAObject signature;
            doc.GetObject(signature, 7);
            removed.Append(GADict(signature));
        }
        GcwHistoryCheckSumVerifier verifier(doc, &removed);
        EXPECT_EQ(Verify(verifier, doc, 0), c.verifies) << static_cast<int>(c.source);
        doc.Close();
    }
}

}  // namespace gcwhistorychecksumtest
