// The standard security handler: reading encryption dictionaries, password
// checks, keys, O and U, permissions, and encrypting strings and streams.
// Files encrypted by qpdf and qpdf's view of them are the oracle; files
// encrypted by the handler are handed back to qpdf to open.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "GADocSecuritySettings.h"
#include "GAException.h"
#include "GAReadEncryptDict.h"
#include "GAStandardSecurityHandler.h"
#include "GASecurityHandlerTestSupport.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "ObjectLayerTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

using namespace sectest;

namespace {

using H = GAStandardSecurityHandler;

// The ids below are compared with what ThrownID returns. Since ThrownID gives 0 when a call
// returns normally, a 0 in the error column of a test table means that no exception is expected.
constexpr int32_t kUnknownHandler = 1000119;
constexpr int32_t kUnknownVersion = 1000121;
constexpr int32_t kUnknownRevision = 1000122;
constexpr int32_t kUnknownPassword = 1000123;
constexpr int32_t kTrailerError = 1000124;
constexpr int32_t kNoRights = 1000126;

typedef GAEncryptDictEntries Entries;

Entries Read(const GADict& dict) { return GAReadEncryptDict(dict); }

// Collects from a live handler what a reader would find in the encryption dictionary, so that a
// handler can be reopened with OpenWith without writing a PDF. The file id and the passwords are
// not among the entries; the caller must supply both again.
Entries EntriesOf(const H& h) {
    Entries e;
    e.filter = h.GetFilter();
    e.O = h.GetO();
    e.U = h.GetU();
    e.P = h.GetP();
    e.R = h.GetR();
    e.V = h.GetV();
    e.encryptMetadata = h.GetEncryptMetadata();
    e.streamMethod = h.GetStreamMethod();
    e.stringMethod = h.GetStringMethod();
    e.keyLength = h.GetKeyLength();
    return e;
}

// Open takes the numbers in the order P, R, key length, V, which is not the order in which
// EntriesOf fills them. They are plain integers, so exchanging two of them would still compile. A
// refused password or entry leaves by exception, before the unique_ptr exists.
std::unique_ptr<H> OpenWith(const Entries& e, const GBuffer& id, const std::string& password) {
    return std::unique_ptr<H>(H::Open(e.filter, e.O, e.U, id, e.P, e.R, e.keyLength, e.V, e.encryptMetadata,
                                      e.streamMethod, e.stringMethod, Bytes(password)));
}

GString Standard() { return GString("Standard"); }
// CreateWith builds this id into its handlers, so what they make must be reopened with the same
// bytes. OpeningChecksTheEntries shows the effect of another id: even the right password is then
// refused with kUnknownPassword.
const GBuffer kID = Bytes("0123456789abcdef");

std::unique_ptr<H> CreateWith(const std::string& user, const std::string& owner, const GADocSecuritySettings& s) {
    return std::unique_ptr<H>(H::Create(Bytes(user), Bytes(owner), Standard(), kID, s));
}

// The id of the GAExLowLevel the call raises; 0 when it returns.
template <class F>
int32_t ThrownID(F f) {
    return ovtest::ThrownId<GAExLowLevel>(f);
}

// Everything the stream yields; the stream is deleted.
std::string ReadAllOwned(GInStream* stream) {
    // Ownership is taken before the first Read, because Read may throw on damaged AES data and the
    // stream must be deleted on that path too.
    std::unique_ptr<GInStream> owned(stream);
    std::string all;
    GBuffer piece;
    while (owned->Read(piece, 1000) > 0) all += Str(piece);
    return all;
}

GInStream* MemoryStream(const std::string& bytes) { return new GMemoryInStream(new GBuffer(Bytes(bytes))); }

// The generation is fixed at 0. Just the returned stream is deleted; when the method is identity,
// that is the very MemoryStream passed in, so it must not be deleted a second time by the caller.
std::string Decrypted(const H& h, const std::string& bytes, uint32_t number) {
    return ReadAllOwned(h.MakeDecryptStream(MemoryStream(bytes), number, 0));
}

std::string Encrypted(const H& h, const std::string& bytes, uint32_t number) {
    return ReadAllOwned(h.MakeEncryptStream(MemoryStream(bytes), number, 0));
}

// EncryptString and DecryptString replace the buffer's contents in place, so they work on a local
// copy and the caller's string stays as it was. The std::string serves as a byte container here
// and may hold zeros and other binary values.
std::string Crypted(const H& h, const std::string& bytes, uint32_t number, bool encrypt) {
    GBuffer b = Bytes(bytes);
    if (encrypt) {
        h.EncryptString(b, number, 0);
    } else {
        h.DecryptString(b, number, 0);
    }
    return Str(b);
}

// The file every qpdf fixture is made from: one page, a content stream and
// a link annotation with a URI string.
const char kSourceFile[] = "file_url_link.pdf";
const char kSourceURI[] = "file://path/to/local/file.pdf";

}  // namespace

class GASecurityHandlerTest : public objtest::ObjectLayerTest {
protected:
    // The JSON uses qpdf's notation: names and keys carry their slash, and a string starting with
    // "b:" gives its bytes in hex, so "b:000102" becomes a PDF string of three bytes. Plain
    // numbers and true or false become the PDF types of the same kind.
    GADict Dict(const std::string& json) { return GADict(ToObject(fDoc, ParseJson(json))); }

    // qpdf and the corpus, or a reason to skip.
    bool HaveFixtures(std::string& why) {
        fQpdf = FindTool("qpdf");
        if (fQpdf.empty()) {
            why = "qpdf not found";
            return false;
        }
        const std::string corpus = ovtest::CorpusDir();
        struct stat info;
        if (corpus.empty() || stat((corpus + "/" + kSourceFile).c_str(), &info) != 0) {
            why = "corpus file not found";
            return false;
        }
        // The corpus path is stored after both checks have passed, so tests may use fQpdf and
        // fCorpus once this method has returned true, and must skip with the reason in why
        // otherwise.
        fCorpus = corpus;
        return true;
    }

    std::string fQpdf;
    std::string fCorpus;
};

// ---------------------------------------------------------------------------
// Reading the dictionary

TEST_F(GASecurityHandlerTest, KeyLengthFollowsVersionAndCryptFilter) {
    struct Case {
        const char* dict;
        int32_t V;
        int32_t length;
    };
    // The expected lengths are bytes. Version 1 gives 5 whatever Length says. Versions 2 and 3
    // read Length as bits, so 96 gives 12, and fall back to 5 without it. Version 4 ignores the
    // outer Length, which is why 40 still gives 16, and looks at StdCF instead; a crypt filter
    // under another name has no influence.
    const Case cases[] = {
        {R"({"/Length": 128})", 1, 5},
        {R"({})", 2, 5},
        {R"({"/Length": 128})", 2, 16},
        {R"({"/Length": 40})", 2, 5},
        {R"({"/Length": 96})", 3, 12},
        {R"({"/Length": 40})", 4, 16},
        // The crypt filter's Length counts bytes.
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV2", "/Length": 16}}})", 4, 16},
        {R"({"/CF": {"/StdCF": {"/CFM": "/V2", "/Length": 5}}})", 4, 5},
        // ... unless it can only be a count of bits.
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV2", "/Length": 128}}})", 4, 16},
        {R"({"/CF": {"/StdCF": {"/CFM": "/V2", "/Length": 40}}})", 4, 5},
        {R"({"/CF": {"/Other": {"/Length": 5}}})", 4, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dict) + " V " + std::to_string(c.V));
        EXPECT_EQ(GAGetEncryptionKeyLength(Dict(c.dict), c.V), c.length);
    }
    // Versions outside 1 to 4 are refused even though an empty dictionary would have a default
    // length in the supported versions.
    for (int32_t V : {0, 5, -1}) {
        EXPECT_EQ(ThrownID([&] { GAGetEncryptionKeyLength(Dict("{}"), V); }), kUnknownVersion) << V;
    }
}

TEST_F(GASecurityHandlerTest, CryptFiltersGiveTheMethodsOfStreamsAndStrings) {
    struct Case {
        const char* dict;
        int32_t stream;
        int32_t string;
        int32_t error;
    };
    // The method numbers seen here are 1 when no filter is named or Identity is, 2 for a filter
    // with /None or without a CFM, 4 for V2 and 8 for AESV2. Defining StdCF is not enough: in the
    // second row nothing refers to it, so both results stay 1. A reference must name StdCF or
    // Identity; MyCF is refused although it is defined.
    const Case cases[] = {
        {R"({})", 1, 1, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV2"}}})", 1, 1, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV2"}}, "/StmF": "/StdCF"})", 8, 1, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/V2"}}, "/StmF": "/StdCF", "/StrF": "/StdCF"})", 4, 4, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/None"}}, "/StmF": "/StdCF", "/StrF": "/Identity"})", 2, 1, 0},
        {R"({"/CF": {"/StdCF": {}}, "/StrF": "/StdCF"})", 1, 2, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV2"}}, "/StmF": "/Identity", "/StrF": "/StdCF"})", 1, 8, 0},
        {R"({"/CF": {"/StdCF": {"/CFM": "/AESV3"}}, "/StmF": "/StdCF"})", 0, 0, kTrailerError},
        {R"({"/CF": {"/StdCF": {"/CFM": "/V2"}}, "/StmF": "/Other"})", 0, 0, kTrailerError},
        {R"({"/CF": {"/MyCF": {"/CFM": "/V2"}}, "/StrF": "/MyCF"})", 0, 0, kTrailerError},
        {R"({"/StmF": "/StdCF"})", 0, 0, kTrailerError},
        {R"({"/CF": {"/Other": {"/CFM": "/V2"}}, "/StrF": "/StdCF"})", 0, 0, kTrailerError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dict);
        // The starting value -1 is not a valid method, so a result that the call forgets to set
        // fails the comparison below. After an exception the two values are not looked at.
        int32_t stream = -1;
        int32_t string = -1;
        const int32_t error = ThrownID([&] { GAReadCryptFilters(Dict(c.dict), stream, string); });
        EXPECT_EQ(error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(stream, c.stream);
            EXPECT_EQ(string, c.string);
        }
    }
    // A value of the wrong PDF type is a different failure from an unsupported name: here a number
    // stands in place of a dictionary and strings stand in place of names, and the exception type
    // differs from the trailer error above.
    for (const char* wrong : {R"({"/CF": 5})", R"({"/CF": {"/StdCF": {"/CFM": "b:5632"}}})", R"({"/StmF": "b:00"})"}) {
        int32_t stream = 0;
        int32_t string = 0;
        EXPECT_THROW(GAReadCryptFilters(Dict(wrong), stream, string), GAExWrongObjectType) << wrong;
    }
}

TEST_F(GASecurityHandlerTest, ReadsEveryEntryAndKeepsTheCallersDefaults) {
    // P is given as 4294967292, which does not fit a signed 32-bit number; less 4294967296 it is
    // -4, the value expected below. The key length of 16 comes from the crypt filter, since
    // version 4 does not use the outer Length.
    Entries e = Read(Dict(R"({"/Filter": "/Standard", "/V": 4, "/R": 4, "/P": 4294967292, "/Length": 128,
        "/O": "b:000102", "/U": "b:ff", "/EncryptMetadata": false,
        "/CF": {"/StdCF": {"/CFM": "/AESV2", "/Length": 16}}, "/StmF": "/StdCF", "/StrF": "/StdCF"})"));
    EXPECT_EQ(Str(e.filter.Bytes()), "Standard");
    EXPECT_EQ(ToHex(e.O), "000102");
    EXPECT_EQ(ToHex(e.U), "ff");
    // The unsigned form of P stands for the same 32 bits.
    EXPECT_EQ(e.P, -4);
    EXPECT_EQ(e.R, 4);
    EXPECT_EQ(e.V, 4);
    EXPECT_FALSE(e.encryptMetadata);
    EXPECT_EQ(e.streamMethod, 8);
    EXPECT_EQ(e.stringMethod, 8);
    EXPECT_EQ(e.keyLength, 16);

    // Absent entries do not fail at this stage: O and U come back empty, R as -1, metadata counts
    // as encrypted and both methods as 1. P is written in its signed form this time and must come
    // through unchanged.
    e = Read(Dict(R"({"/Filter": "/Standard", "/V": 1, "/P": -3904})"));
    EXPECT_TRUE(e.O.IsEmpty());
    EXPECT_TRUE(e.U.IsEmpty());
    EXPECT_EQ(e.P, -3904);
    EXPECT_EQ(e.R, -1);
    EXPECT_TRUE(e.encryptMetadata);
    EXPECT_EQ(e.streamMethod, 1);
    EXPECT_EQ(e.stringMethod, 1);
    EXPECT_EQ(e.keyLength, 5);

    // The version is needed for the key length, before the Filter is looked at.
    EXPECT_EQ(ThrownID([&] { Read(Dict(R"({"/Filter": "/Standard", "/R": 2})")); }), kUnknownVersion);
    // Here the version decides although the filter is foreign too. H::Open checks in the other
    // order: with a foreign filter and version 5 it reports the unknown handler, as
    // OpeningChecksTheEntries expects.
    EXPECT_EQ(ThrownID([&] { Read(Dict(R"({"/Filter": "/Other", "/V": 5})")); }), kUnknownVersion);

    // The first dictionary has no Filter at all, and a missing one is reported in the same way as
    // a value of the wrong type. EncryptMetadata must be a real boolean; 0 is not accepted for
    // false.
    for (const char* wrong : {R"({"/V": 1})", R"({"/Filter": "/Standard", "/V": 1, "/O": 5})",
                              R"({"/Filter": "/Standard", "/V": 1, "/P": "/All"})",
                              R"({"/Filter": "/Standard", "/V": 1, "/EncryptMetadata": 0})",
                              R"({"/Filter": "/Standard", "/V": "b:01"})",
                              R"({"/Filter": "/Standard", "/V": 2, "/Length": "/Long"})"}) {
        EXPECT_THROW(Read(Dict(wrong)), GAExWrongObjectType) << wrong;
    }
}

// ---------------------------------------------------------------------------
// Files encrypted by qpdf

namespace {

// One qpdf run and what must come of it. The fields V to encryptMetadata are checked against the
// dictionary qpdf wrote, while level and metadata are handed to GADocSecuritySettings to create a
// comparable handler. The method is 0 where V is below 4, because it is not compared there.
struct QpdfCase {
    const char* name;
    std::string user;
    std::string owner;
    std::vector<std::string> options;  // key length and options of qpdf's --encrypt
    bool weak;                         // RC4, which qpdf writes only when told to
    int32_t V;
    int32_t R;
    int32_t keyLength;
    int32_t method;  // of strings and streams, when V is 4
    bool encryptMetadata;
    int32_t level;  // the settings that make the same O
    int32_t metadata;
};

}  // namespace

TEST_F(GASecurityHandlerTest, QpdfFilesOpenWithTheirPasswordsAndDecryptAsQpdfDoes) {
    std::string why;
    if (!HaveFixtures(why)) GTEST_SKIP() << why;
    // Clear metadata needs crypt filters, so the same 128-bit RC4 moves from version 2, revision 3
    // to version 4, revision 4 when it is asked for. The rows also cover the two special password
    // cases: no user password, and equal passwords, which leave no separate owner password.
    const QpdfCase cases[] = {
        {"rc4-40", "user", "owner", {"40", "--print=n", "--modify=n"}, true, 1, 2, 5, 0, true, 1, 0},
        {"rc4-128", "user", "owner", {"128", "--print=low", "--extract=n", "--use-aes=n"}, true, 2, 3, 16, 0, true,
         2, 1},
        {"rc4-128-clear-metadata", "user", "owner", {"128", "--cleartext-metadata", "--use-aes=n"}, true, 4, 4, 16,
         4, false, 2, 2},
        {"aes-128", "user", "owner", {"128", "--use-aes=y", "--annotate=n"}, false, 4, 4, 16, 8, true, 3, 1},
        {"aes-128-no-user-password", "", "owner", {"128", "--use-aes=y", "--cleartext-metadata"}, false, 4, 4, 16, 8,
         false, 3, 2},
        {"rc4-40-no-user-password", "", "secret", {"40"}, true, 1, 2, 5, 0, true, 1, 0},
        {"aes-128-same-passwords", "same", "same", {"128", "--use-aes=y"}, false, 4, 4, 16, 8, true, 3, 1},
    };
    for (const QpdfCase& c : cases) {
        SCOPED_TRACE(c.name);
        ovtest::ScratchDir dir;
        const std::string file = dir.File("encrypted.pdf");
        std::vector<std::string> args = {fQpdf};
        if (c.weak) args.push_back("--allow-weak-crypto");
        // Object streams are disabled so that the link annotation is written as an object of its
        // own. Inside an object stream its URI would be compressed with its container and not
        // encrypted separately, and the search for "/URI <" further down would find nothing.
        args.insert(args.end(), {"--object-streams=disable", "--encrypt", c.user, c.owner});
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--", fCorpus + "/" + kSourceFile, file});
        ASSERT_EQ(RunTool(args), 0);

        const QpdfView view(fQpdf, file, c.owner, dir.Path());
        // The trailer holds a reference to the encryption dictionary, not the dictionary itself,
        // so its object number has to be taken from the reference before the object can be looked
        // up.
        const int encryptNumber = QpdfView::ReferencedNumber(view.Object("trailer").At("value").At("/Encrypt"));
        const Entries e = Read(GADict(ToObject(fDoc, view.Object(std::to_string(encryptNumber)).At("value"))));
        const Json& qpdf = view.EncryptParameters();
        // First the entries are compared with qpdf's own reading of the file, then with the table.
        // qpdf reports the key in bits, so 16 bytes must show up as 128.
        EXPECT_EQ(e.V, qpdf.At("V").number);
        EXPECT_EQ(e.R, qpdf.At("R").number);
        EXPECT_EQ(e.P, qpdf.At("P").number);
        EXPECT_EQ(e.keyLength * 8, qpdf.At("bits").number);
        EXPECT_EQ(e.V, c.V);
        EXPECT_EQ(e.R, c.R);
        EXPECT_EQ(e.keyLength, c.keyLength);
        EXPECT_EQ(e.encryptMetadata, c.encryptMetadata);
        // Below version 4 the dictionary has no crypt filters and reading yields method 1,
        // although the data is RC4 encrypted. The method is therefore meaningful for comparison in
        // version 4 alone.
        if (c.V == 4) {
            EXPECT_EQ(e.streamMethod, c.method);
            EXPECT_EQ(e.stringMethod, c.method);
        }
        const GBuffer id = view.FirstID();
        const bool samePasswords = c.user == c.owner;

        // The user password.
        if (!c.user.empty()) {
            const std::unique_ptr<H> h = OpenWith(e, id, c.user);
            EXPECT_TRUE(h->HasUserAccess());
            // When both passwords are equal, the user password is also enough for owner access;
            // otherwise it gives reading access and no more.
            EXPECT_EQ(h->HasOwnerAccess(), samePasswords);
            EXPECT_EQ(ToHex(h->GetFileKey()), view.KeyHex());
            EXPECT_EQ(Str(*h->GetUserPassword()), c.user);
        }

        // The owner password, which also yields the user password.
        const std::unique_ptr<H> h = OpenWith(e, id, c.owner);
        ASSERT_TRUE(h->HasUserAccess());
        ASSERT_TRUE(h->HasOwnerAccess());
        EXPECT_EQ(ToHex(h->GetFileKey()), view.KeyHex());
        // The user password is recovered by decrypting O, which holds it padded to 32 bytes. Its
        // real length is not stored, so "user" comes back as 32 bytes that begin with "user". An
        // empty user password, or one equal to the owner password, comes back without padding.
        const std::string userPassword = Str(*h->GetUserPassword());
        if (c.user.empty() || samePasswords) {
            EXPECT_EQ(userPassword, c.user);
        } else {
            EXPECT_EQ(userPassword.size(), 32u);
            EXPECT_EQ(userPassword.substr(0, c.user.size()), c.user);
        }
        // An empty string here means that the document has no owner password of its own. That
        // differs from the null pointer a mere reader gets.
        EXPECT_EQ(Str(*h->GetOwnerPassword()), samePasswords ? "" : c.owner);

        // A wrong password, and none.
        for (const std::string& wrong : {std::string("wrong"), std::string()}) {
            // With an empty user password anyone may read, so a wrong password is not refused: the
            // handler falls back to the empty one, gets the same file key and simply lacks owner
            // access. With a user password set, both attempts must fail.
            if (c.user.empty()) {
                const std::unique_ptr<H> reader = OpenWith(e, id, wrong);
                EXPECT_TRUE(reader->HasUserAccess());
                EXPECT_FALSE(reader->HasOwnerAccess());
                EXPECT_EQ(reader->GetOwnerPassword(), nullptr);
                EXPECT_EQ(ToHex(reader->GetFileKey()), view.KeyHex());
            } else {
                EXPECT_EQ(ThrownID([&] { OpenWith(e, id, wrong); }), kUnknownPassword) << wrong;
            }
        }

        // O and U made again from the known passwords are the file's.
        H again(*h);
        // Null arguments keep the passwords and the settings, so O and U are computed afresh from
        // the values already known. This is done on a copy because h is still needed to decrypt
        // the file's data below.
        again.ChangePasswords(nullptr, nullptr, nullptr);
        EXPECT_EQ(ToHex(again.GetO()), ToHex(e.O));
        // From revision 3 on just the first 16 bytes of U carry a value that can be checked; the
        // rest is arbitrary filling and may differ between writers. In revision 2 all 32 bytes are
        // defined.
        const int32_t definedU = c.R == 2 ? 32 : 16;
        EXPECT_EQ(ToHex(again.GetU().Mid(0, definedU)), ToHex(e.U.Mid(0, definedU)));
        EXPECT_EQ(ToHex(again.GetFileKey()), view.KeyHex());
        // So is the O of new encryption with the same passwords.
        const std::unique_ptr<H> made(
            H::Create(Bytes(c.user), Bytes(c.owner), Standard(), id, GADocSecuritySettings(c.level, 0, 0, 0, c.metadata)));
        // U and the file key are left out of this comparison. They also depend on P, and the
        // settings used here need not grant the permissions qpdf was asked for, whereas O comes
        // from the passwords, the revision and the key length.
        EXPECT_EQ(ToHex(made->GetO()), ToHex(e.O));
        EXPECT_EQ(made->GetV(), c.V);
        EXPECT_EQ(made->GetR(), c.R);
        EXPECT_EQ(made->GetKeyLength(), c.keyLength);

        // The content stream, through the stream and the string operations.
        const int content = view.FirstContentStream();
        const std::string stored = view.StoredStreamData(content);
        const std::string plain = view.DecryptedStreamData(content);
        ASSERT_FALSE(plain.empty());
        EXPECT_NE(stored, plain);
        // Strings and streams use the same method in each of these files, so the stored stream
        // bytes must decrypt to the same plain text both ways. The object number has to be that of
        // the content stream, as it goes into the key.
        EXPECT_EQ(Decrypted(*h, stored, static_cast<uint32_t>(content)), plain);
        EXPECT_EQ(Crypted(*h, stored, static_cast<uint32_t>(content), false), plain);

        // The link's URI string, written in hex in its annotation object.
        const std::string raw = ReadFile(file);
        const size_t at = raw.find("/URI <");
        ASSERT_NE(at, std::string::npos);
        const size_t end = raw.find('>', at);
        const std::string uri = Str(FromHex(raw.substr(at + 6, end - at - 6)));
        // The string's key depends on the number of the object holding it. The loop keeps the last
        // entry that starts before the string, which relies on the offsets rising in the order in
        // which the entries are visited.
        uint32_t annotation = 0;
        for (const auto& entry : view.Offsets()) {
            if (entry.second < static_cast<long long>(at)) annotation = static_cast<uint32_t>(entry.first);
        }
        EXPECT_EQ(Crypted(*h, uri, annotation, false), kSourceURI);
        const std::string encrypted = Crypted(*h, kSourceURI, annotation, true);
        if (c.method == 8) {
            // A fresh vector each time: equal only in length.
            EXPECT_EQ(encrypted.size(), uri.size());
            EXPECT_NE(encrypted, uri);
            EXPECT_EQ(Crypted(*h, encrypted, annotation, false), kSourceURI);
        } else {
            // RC4 uses no random vector: the same key and text give the same bytes, so the result
            // can be compared with qpdf's byte for byte.
            EXPECT_EQ(ToHex(Bytes(encrypted)), ToHex(Bytes(uri)));
        }
    }
}

TEST_F(GASecurityHandlerTest, RealFileWithoutUserPasswordOpensAndDecrypts) {
    const std::string qpdf = FindTool("qpdf");
    if (qpdf.empty()) GTEST_SKIP() << "qpdf not found";
    const std::string file = ovtest::CorpusDir() + "/issue9972-2.pdf";
    struct stat info;
    // An empty corpus directory is tested on its own, because the path built above would then
    // point to the root of the file system.
    if (ovtest::CorpusDir().empty() || stat(file.c_str(), &info) != 0) GTEST_SKIP() << "corpus file not found";
    ovtest::ScratchDir dir;
    const QpdfView view(qpdf, file, "", dir.Path());
    const int encryptNumber = QpdfView::ReferencedNumber(view.Object("trailer").At("value").At("/Encrypt"));
    const Entries e = Read(GADict(ToObject(fDoc, view.Object(std::to_string(encryptNumber)).At("value"))));
    EXPECT_EQ(e.V, 4);
    EXPECT_EQ(e.streamMethod, H::kGACryptAES);
    // The file has an owner password that the test does not know. Neither the empty password nor a
    // wrong one gives owner access, yet both must lead to the same file key through the empty user
    // password.
    for (const char* password : {"", "not the owner password"}) {
        const std::unique_ptr<H> h = OpenWith(e, view.FirstID(), password);
        EXPECT_TRUE(h->HasUserAccess());
        EXPECT_FALSE(h->HasOwnerAccess());
        EXPECT_EQ(ToHex(h->GetFileKey()), view.KeyHex());
        const int content = view.FirstContentStream();
        EXPECT_EQ(Decrypted(*h, view.StoredStreamData(content), static_cast<uint32_t>(content)),
                  view.DecryptedStreamData(content));
        // Owner access is required even when the null arguments ask for no change of password or
        // settings.
        EXPECT_EQ(ThrownID([&] { h->ChangePasswords(nullptr, nullptr, nullptr); }), kNoRights);
    }
}

TEST_F(GASecurityHandlerTest, AES256FilesAreRefused) {
    std::string why;
    if (!HaveFixtures(why)) GTEST_SKIP() << why;
    ovtest::ScratchDir dir;
    const std::string file = dir.File("aes256.pdf");
    ASSERT_EQ(RunTool({fQpdf, "--encrypt", "user", "owner", "256", "--", fCorpus + "/" + kSourceFile, file}), 0);
    const QpdfView view(fQpdf, file, "owner", dir.Path());
    const int encryptNumber = QpdfView::ReferencedNumber(view.Object("trailer").At("value").At("/Encrypt"));
    // The dictionary is built outside the lambda below, so the exception id measured there can
    // come from Read alone and not from the conversion of the object.
    const GADict dict(ToObject(fDoc, view.Object(std::to_string(encryptNumber)).At("value")));
    // Refused as AES-256 of revision 6, before its crypt filter method
    // "AESV3" is read.
    EXPECT_EQ(ThrownID([&] { Read(dict); }), 1000303);
}

// ---------------------------------------------------------------------------
// Files encrypted by the handler, opened by qpdf

namespace {

// A one-page file with an encrypted content stream (object 4) and an
// encrypted Info title (object 5), its encryption dictionary written the
// way the file layer writes it.
std::string BuildEncryptedFile(const H& h, const GBuffer& id, const std::string& content, const std::string& title) {
    // The position in this vector plus one is the object number. The content and the title are
    // encrypted for objects 4 and 5 and the trailer refers to 1, 5 and 6, so inserting or moving
    // an object means changing those numbers as well.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    const std::string data = Encrypted(h, content, 4);
    // Length must be the encrypted size. The 43 bytes of the test's content become 64 with AES: 16
    // for the vector and 48 for the text padded to whole blocks. With RC4 the size stays 43.
    objects.push_back("<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    objects.push_back("<< /Title <" + ToHex(Bytes(Crypted(h, title, 5, true))) + "> >>");
    std::string encrypt = "<< /Filter /" + Str(h.GetFilter().Bytes()) + " /V " + std::to_string(h.GetV()) +
                          " /Length " + std::to_string(h.GetKeyLength() * 8) + " /R " + std::to_string(h.GetR()) +
                          " /P " + std::to_string(h.GetP()) + " /U <" + ToHex(h.GetU()) + "> /O <" +
                          ToHex(h.GetO()) + ">";
    // Version 4 needs crypt filters to tell how data is encrypted. One filter serves strings and
    // streams, so this is right just for handlers whose two methods are equal, as those made from
    // settings are in these tests. Lower versions imply RC4 and get no such entries.
    if (h.GetV() == 4) {
        encrypt += std::string(" /EncryptMetadata ") + (h.GetEncryptMetadata() ? "true" : "false");
        encrypt += " /StmF /StdCF /StrF /StdCF /CF << /StdCF << /CFM /";
        encrypt += h.GetStreamMethod() == H::kGACryptAES ? "AESV2" : "V2";
        encrypt += " >> >>";
    }
    objects.push_back(encrypt + " >>");

    // The comment with bytes above 127 tells other programs that the file is binary, so that they
    // do not convert its line ends and spoil the encrypted data and the offsets.
    std::string file = "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, since the cross-reference table must
        // point to the first digit of its number.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    file += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // A cross-reference entry has exactly 20 bytes: 10 digits, a space, 5 digits, a space, the
        // letter n, a space and a line feed. The array has one more for the terminating zero; a
        // shorter one would cut off the line feed.
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        file += line;
    }
    // Size counts object 0 as well, so the six objects give 7. The id must be the one the handler
    // was created with, because a reader derives the file key from it. The Encrypt object itself
    // stays unencrypted, as its entries are needed to get that key.
    file += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
            " /Root 1 0 R /Info 5 0 R /Encrypt 6 0 R /ID [<" + ToHex(id) + "> <" + ToHex(id) + ">] >>\n";
    file += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

// The fields stand in the order printing, changes, copying, but GADocSecuritySettings takes
// changes before printing. The calls below swap them; both are integers, so a mistake would show
// up just as a wrong P.
struct MadeCase {
    const char* name;
    std::string user;
    std::string owner;
    int32_t level, printing, changes, copying, metadata;
    int32_t R;
    int32_t P;
    // What qpdf allows from revision 3 on: print low, print high, modify
    // other, annotate, fill forms, assemble, extract, extract for accessibility.
    const char* capabilities;
};

}  // namespace

TEST_F(GASecurityHandlerTest, QpdfOpensFilesEncryptedWithNewSettings) {
    std::string why;
    if (!HaveFixtures(why)) GTEST_SKIP() << why;
    // P is the sum of the permissions granted. In the second row printing 2 gives 4, changes 3
    // gives 256 and copying 3 gives 512, together 772, which qpdf reports as low printing, filling
    // forms and extraction for accessibility. The first row is revision 2, whose capabilities are
    // not compared.
    const MadeCase cases[] = {
        {"rc4-40", "user", "owner", 1, 1, 4, 2, 0, 2, 24, ""},
        {"rc4-128", "user", "owner", 2, 2, 3, 3, 1, 3, 772, "10001001"},
        {"rc4-128-clear-metadata", "", "owner", 2, 3, 5, 1, 2, 4, 2340, "11011000"},
        {"aes-128", "user", "owner", 3, 3, 2, 2, 1, 4, 3604, "11000111"},
        {"aes-128-clear-metadata", "user", "owner", 3, 1, 6, 3, 2, 4, 808, "00111001"},
        // Without an owner password restrictions would protect nothing.
        {"aes-128-no-owner-password", "user", "", 3, 1, 1, 1, 1, 4, 2876, "11111011"},
    };
    const std::string content = "BT /F1 12 Tf 20 100 Td (Secret page) Tj ET\n";
    const std::string title = "Secret title";
    const char* capabilityKeys[] = {"printlow",   "printhigh",      "modifyother", "modifyannotations",
                                    "modifyforms", "modifyassembly", "extract",     "accessibility"};
    for (const MadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<H> h =
            CreateWith(c.user, c.owner, GADocSecuritySettings(c.level, c.changes, c.printing, c.copying, c.metadata));
        EXPECT_EQ(h->GetR(), c.R);
        EXPECT_EQ(h->GetP(), c.P);
        ovtest::ScratchDir dir;
        const std::string file = dir.File("made.pdf");
        WriteFile(file, BuildEncryptedFile(*h, kID, content, title));

        EXPECT_EQ(RunTool({fQpdf, "--check", "--password=" + c.user, file}), 0);
        const QpdfView asUser(fQpdf, file, c.user, dir.Path());
        EXPECT_EQ(asUser.KeyHex(), ToHex(h->GetFileKey()));
        const Json& qpdf = asUser.EncryptParameters();
        EXPECT_EQ(qpdf.At("R").number, c.R);
        EXPECT_EQ(qpdf.At("P").number, c.P);
        EXPECT_EQ(asUser.DecryptedStreamData(4), content);
        EXPECT_EQ(asUser.Object("5").At("value").At("/Title").text, "u:" + title);
        // EXPECT is used because a failing ASSERT returns without a value, which a lambda that
        // returns the parsed JSON cannot do. Each call overwrites the same output file, so its
        // contents are parsed before the next call.
        const auto encryptionAs = [&](const std::string& password) {
            EXPECT_EQ(RunTool({fQpdf, "--json", "--json-key=encrypt", "--password=" + password, file},
                              dir.File("encrypt.json")),
                      0);
            return ParseJson(ReadFile(dir.File("encrypt.json"))).At("encrypt");
        };
        // The guard is also needed for memory access: the revision 2 row has an empty capabilities
        // string, and the loop reads eight characters from it.
        if (c.R >= 3) {
            // The result is kept by value, since the JSON returned by the lambda is a temporary
            // that is gone at the end of this statement.
            const Json allowed = encryptionAs(c.user).At("capabilities");
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(allowed.At(capabilityKeys[i]).boolean, c.capabilities[i] == '1') << capabilityKeys[i];
            }
        }
        // The owner password is recognised as such (without one, the user
        // password locks the owner's entry); a wrong password is refused.
        EXPECT_TRUE(encryptionAs(c.owner.empty() ? c.user : c.owner).At("ownerpasswordmatched").boolean);
        EXPECT_EQ(encryptionAs(c.user).At("ownerpasswordmatched").boolean, c.owner.empty());
        // qpdf ends with 2 when it cannot open the file. It refuses a wrong password even when the
        // user password is empty, unlike H::Open, which falls back to the empty one; the check
        // without a password below covers that case.
        EXPECT_EQ(RunTool({fQpdf, "--check", "--password=wrong", file}), 2);
        if (c.user.empty()) {
            EXPECT_EQ(RunTool({fQpdf, "--check", file}), 0);
        }
    }
}

// ---------------------------------------------------------------------------
// New settings and passwords

TEST_F(GASecurityHandlerTest, SettingsDecideVersionRevisionMethodsAndPermissions) {
    struct Case {
        int32_t level, printing, changes, copying, metadata;
        const char* owner;
        int32_t V, R, keyLength;
        bool encryptMetadata;
        int32_t method;  // when V is 4
        int32_t P;
    };
    // From level 2 on, printing 2 adds 4 and printing 3 adds 4 and 2048; changes 3 adds 256, 5
    // adds 32 and 256, 6 adds 8, 32 and 256; copying 2 adds 16 and 512, 3 adds 512. Some values
    // count at certain levels only: changes 4 adds 8 at level 1 and nothing at level 2, while
    // changes 3 adds nothing at level 1.
    const Case cases[] = {
        {1, 0, 0, 0, 0, "o", 1, 2, 5, false, 0, 0},
        // Level 1 knows no high-resolution printing and no extraction for accessibility.
        {1, 3, 4, 2, 1, "o", 1, 2, 5, false, 0, 4 + 8 + 16},
        {1, 0, 2, 3, 0, "o", 1, 2, 5, false, 0, 0},
        {1, 0, 3, 0, 0, "o", 1, 2, 5, false, 0, 0},
        {1, 0, 5, 0, 0, "o", 1, 2, 5, false, 0, 32},
        {2, 2, 5, 0, 1, "o", 2, 3, 16, true, 0, 4 + 32 + 256},
        {2, 0, 0, 0, 2, "o", 4, 4, 16, false, 4, 0},
        // Metadata 0 keeps metadata encrypted.
        {2, 0, 6, 2, 0, "o", 2, 3, 16, true, 0, 8 + 32 + 256 + 16 + 512},
        {2, 0, 4, 0, 1, "o", 2, 3, 16, true, 0, 0},
        {3, 3, 3, 3, 1, "o", 4, 4, 16, true, 8, 4 + 2048 + 256 + 512},
        {3, 1, 1, 1, 2, "o", 4, 4, 16, false, 8, 0},
        {3, 1, 1, 1, 1, "", 4, 4, 16, true, 8, 2876},
        {1, 1, 1, 1, 0, "", 1, 2, 5, false, 0, 2876},
        // An owner password equal to the user password counts as none.
        {3, 1, 1, 1, 1, "u", 4, 4, 16, true, 8, 2876},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << c.printing << c.changes << c.copying << c.metadata << " owner "
                                        << c.owner);
        const std::unique_ptr<H> h =
            CreateWith("u", c.owner, GADocSecuritySettings(c.level, c.changes, c.printing, c.copying, c.metadata));
        EXPECT_EQ(h->GetV(), c.V);
        EXPECT_EQ(h->GetR(), c.R);
        EXPECT_EQ(h->GetKeyLength(), c.keyLength);
        EXPECT_EQ(h->GetEncryptMetadata(), c.encryptMetadata);
        if (c.V == 4) {
            EXPECT_EQ(h->GetStreamMethod(), c.method);
            EXPECT_EQ(h->GetStringMethod(), c.method);
        }
        EXPECT_EQ(h->GetP(), c.P);
        EXPECT_TRUE(h->HasUserAccess());
        // Whoever creates the encryption has owner access at once, whatever the passwords are. The
        // distinction appears when the entries are opened again, as the end of the loop checks.
        EXPECT_TRUE(h->HasOwnerAccess());
        EXPECT_EQ(h->GetFileKey().Length(), c.keyLength);
        // What it made opens with the same key.
        const std::unique_ptr<H> reopened = OpenWith(EntriesOf(*h), kID, "u");
        EXPECT_EQ(ToHex(reopened->GetFileKey()), ToHex(h->GetFileKey()));
        // Opening with the user password gives owner access in two cases: no owner password was
        // set, or it was the same as the user password.
        EXPECT_EQ(reopened->HasOwnerAccess(), std::string(c.owner).empty() || std::string(c.owner) == "u");
    }
    // Level 0 is refused and does not mean a handler that leaves the data unencrypted. Setting the
    // changes as well makes no difference.
    EXPECT_EQ(ThrownID([] { CreateWith("u", "o", GADocSecuritySettings(0, 0, 0, 0, 0)); }), kUnknownVersion);
    EXPECT_EQ(ThrownID([] { CreateWith("u", "o", GADocSecuritySettings(0, 2, 0, 0, 0)); }), kUnknownVersion);
    EXPECT_EQ(ThrownID([] {
                  H::Create(Bytes("u"), Bytes("o"), GString("Other"), kID, GADocSecuritySettings(3, 0, 0, 0, 1));
              }),
              kUnknownHandler);
}

TEST_F(GASecurityHandlerTest, ChangingPasswordsNeedsOwnerAccess) {
    const std::unique_ptr<H> made = CreateWith("user", "owner", GADocSecuritySettings(3, 0, 2, 0, 1));
    const Entries e = EntriesOf(*made);
    const std::unique_ptr<H> reader = OpenWith(e, kID, "user");
    ASSERT_FALSE(reader->HasOwnerAccess());
    EXPECT_EQ(reader->GetOwnerPassword(), nullptr);
    const GBuffer other = Bytes("other");
    const GADocSecuritySettings settings(1, 0, 0, 0, 0);
    // The settings ask for level 1, which would turn version 4 into version 1, and both passwords
    // are new. If the refusal came after part of the work, one of the comparisons below would show
    // it.
    EXPECT_EQ(ThrownID([&] { reader->ChangePasswords(&other, &other, &settings); }), kNoRights);
    EXPECT_EQ(ToHex(reader->GetO()), ToHex(e.O));
    EXPECT_EQ(ToHex(reader->GetU()), ToHex(e.U));
    EXPECT_EQ(reader->GetP(), e.P);
    EXPECT_EQ(reader->GetV(), 4);
    EXPECT_EQ(Str(*reader->GetUserPassword()), "user");
}

TEST_F(GASecurityHandlerTest, ChangedPasswordsOpenTheDocument) {
    const std::unique_ptr<H> h = CreateWith("user", "owner", GADocSecuritySettings(2, 0, 0, 0, 1));
    // The copy is taken before the first change, to show later that changing the passwords of one
    // handler does not touch entries of another.
    const H before(*h);

    // A new owner password only: the user password stays.
    const GBuffer newOwner = Bytes("new owner");
    h->ChangePasswords(nullptr, &newOwner, nullptr);
    Entries e = EntriesOf(*h);
    EXPECT_TRUE(OpenWith(e, kID, "new owner")->HasOwnerAccess());
    EXPECT_FALSE(OpenWith(e, kID, "user")->HasOwnerAccess());
    // The former owner password is no longer known in any role, so it is refused outright, while
    // the user password still gives reading access.
    EXPECT_EQ(ThrownID([&] { OpenWith(e, kID, "owner"); }), kUnknownPassword);
    // The copy made before is a copy: it still has the old entries.
    EXPECT_TRUE(OpenWith(EntriesOf(before), kID, "owner")->HasOwnerAccess());
    EXPECT_NE(ToHex(before.GetO()), ToHex(h->GetO()));

    // Equal passwords leave no owner password; O then comes from the user password.
    const GBuffer same = Bytes("same");
    h->ChangePasswords(&same, &same, nullptr);
    EXPECT_EQ(Str(*h->GetOwnerPassword()), "");
    // The two handlers were made independently, yet O can be compared: it is derived from the
    // passwords and involves nothing random. With no owner password the user password takes its
    // place in that computation.
    EXPECT_EQ(ToHex(h->GetO()), ToHex(CreateWith("same", "", GADocSecuritySettings(2, 0, 0, 0, 1))->GetO()));
    e = EntriesOf(*h);
    const std::unique_ptr<H> opened = OpenWith(e, kID, "same");
    EXPECT_TRUE(opened->HasOwnerAccess());
    EXPECT_EQ(Str(*opened->GetOwnerPassword()), "");

    // New settings with the passwords.
    const GADocSecuritySettings aes(3, 0, 3, 0, 2);
    const GBuffer user = Bytes("u2");
    const GBuffer owner = Bytes("o2");
    // Version, metadata, permissions and file key all change with the new settings, so the entries
    // must be collected again before reopening. Printing 3 is the third argument of the settings
    // and gives the 4 + 2048 checked below.
    h->ChangePasswords(&user, &owner, &aes);
    EXPECT_EQ(h->GetV(), 4);
    EXPECT_FALSE(h->GetEncryptMetadata());
    EXPECT_EQ(h->GetP(), 4 + 2048);
    e = EntriesOf(*h);
    EXPECT_EQ(ToHex(OpenWith(e, kID, "o2")->GetFileKey()), ToHex(h->GetFileKey()));
    EXPECT_EQ(ToHex(OpenWith(e, kID, "u2")->GetFileKey()), ToHex(h->GetFileKey()));
}

// ---------------------------------------------------------------------------
// Opening

TEST_F(GASecurityHandlerTest, EmptyPasswordsAndOwnerAccess) {
    // User password empty, owner password set.
    Entries e = EntriesOf(*CreateWith("", "owner", GADocSecuritySettings(3, 0, 0, 0, 1)));
    std::unique_ptr<H> h = OpenWith(e, kID, "");
    EXPECT_TRUE(h->HasUserAccess());
    EXPECT_FALSE(h->HasOwnerAccess());
    // The guess matches neither password, but opening succeeds because the empty user password
    // does. It must not be mistaken for the owner password.
    h = OpenWith(e, kID, "guess");
    EXPECT_TRUE(h->HasUserAccess());
    EXPECT_FALSE(h->HasOwnerAccess());
    h = OpenWith(e, kID, "owner");
    EXPECT_TRUE(h->HasOwnerAccess());
    EXPECT_EQ(Str(*h->GetOwnerPassword()), "owner");
    EXPECT_EQ(Str(*h->GetUserPassword()), "");

    // Both empty: everyone is owner, and a password given in vain does not
    // become the owner password of the next save.
    e = EntriesOf(*CreateWith("", "", GADocSecuritySettings(3, 0, 0, 0, 1)));
    for (const char* password : {"", "guess"}) {
        h = OpenWith(e, kID, password);
        EXPECT_TRUE(h->HasUserAccess());
        EXPECT_TRUE(h->HasOwnerAccess());
        // A null pointer would stand for a reader without owner access. Here the pointer must be
        // set and lead to an empty string: the access is there, and there is no owner password.
        ASSERT_NE(h->GetOwnerPassword(), nullptr);
        EXPECT_EQ(Str(*h->GetOwnerPassword()), "") << password;
        EXPECT_EQ(Str(*h->GetUserPassword()), "");
    }
}

TEST_F(GASecurityHandlerTest, OpeningChecksTheEntries) {
    const Entries good = EntriesOf(*CreateWith("u", "o", GADocSecuritySettings(2, 0, 0, 0, 1)));
    struct Case {
        const char* what;
        void (*change)(Entries&);
        int32_t error;
    };
    // Each row breaks one entry, apart from the one that shows the filter being checked before the
    // version. O and U must have exactly 32 bytes, and the key must have between 5 and 16; 128 is
    // not read as bits here, unlike in the dictionary. Flipping one bit of P is noticed as a wrong
    // password, because P goes into the key that U is checked with.
    const Case cases[] = {
        {"Filter", [](Entries& e) { e.filter = GString("Other"); }, kUnknownHandler},
        {"Filter before V", [](Entries& e) { e.filter = GString("Other");
                                     e.V = 5; }, kUnknownHandler},
        {"V 3", [](Entries& e) { e.V = 3; }, kUnknownVersion},
        {"V 5", [](Entries& e) { e.V = 5; }, kUnknownVersion},
        {"R 1", [](Entries& e) { e.R = 1; }, kUnknownRevision},
        {"R 5", [](Entries& e) { e.R = 5; }, kUnknownRevision},
        {"short O", [](Entries& e) { e.O.SetLength(31); }, kTrailerError},
        {"long U", [](Entries& e) { e.U.AppendByte(0); }, kTrailerError},
        {"empty O", [](Entries& e) { e.O.Clear(); }, kTrailerError},
        {"key of 4 bytes", [](Entries& e) { e.keyLength = 4; }, kTrailerError},
        {"key of 17 bytes", [](Entries& e) { e.keyLength = 17; }, kTrailerError},
        {"key of 128 bytes", [](Entries& e) { e.keyLength = 128; }, kTrailerError},
        {"negative key length", [](Entries& e) { e.keyLength = -16; }, kTrailerError},
        {"other P", [](Entries& e) { e.P ^= 4; }, kUnknownPassword},
    };
    for (const Case& c : cases) {
        Entries e = good;
        c.change(e);
        EXPECT_EQ(ThrownID([&] { OpenWith(e, kID, "u"); }), c.error) << c.what;
    }
    EXPECT_EQ(ThrownID([&] { OpenWith(good, kID, "x"); }), kUnknownPassword);
    // The right owner password does not help with a foreign id. It still decrypts O to the user
    // password, but the key made from that includes the id and no longer matches U.
    EXPECT_EQ(ThrownID([&] { OpenWith(good, Bytes("another id"), "o"); }), kUnknownPassword);
    // Version 1 ignores any key length.
    Entries v1 = EntriesOf(*CreateWith("u", "o", GADocSecuritySettings(1, 0, 0, 0, 0)));
    v1.keyLength = 128;
    EXPECT_EQ(OpenWith(v1, kID, "u")->GetKeyLength(), 5);
}

TEST_F(GASecurityHandlerTest, RevisionTwoKeysHaveFiveBytes) {
    const std::unique_ptr<H> made = CreateWith("u", "o", GADocSecuritySettings(1, 0, 0, 0, 0));
    const std::string encrypted = Crypted(*made, "forty bits", 7, true);
    Entries e = EntriesOf(*made);
    // The revision stays 2, so O and U remain valid. The handler then reports the 16 bytes it was
    // given as key length, but the file key it works with has 5 bytes, as revision 2 prescribes,
    // and therefore still decrypts what the version 1 handler wrote.
    e.V = 2;
    e.keyLength = 16;
    const std::unique_ptr<H> h = OpenWith(e, kID, "o");
    EXPECT_EQ(h->GetKeyLength(), 16);
    EXPECT_EQ(ToHex(h->GetFileKey()), ToHex(made->GetFileKey()));
    EXPECT_EQ(h->GetFileKey().Length(), 5);
    EXPECT_EQ(Crypted(*h, encrypted, 7, false), "forty bits");
}

TEST_F(GASecurityHandlerTest, OnlyTheFirstHalfOfUCountsFromRevisionThree) {
    for (int32_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        Entries e = EntriesOf(*CreateWith("u", "o", GADocSecuritySettings(level, 0, 0, 0, 1)));
        Entries tail = e;
        // Byte 20 lies in the second half of the 32 bytes and byte 3, changed below, in the first.
        // XOR with a value other than zero is certain to change the byte, whatever it was.
        tail.U.Data()[20] ^= 0x55;
        Entries head = e;
        head.U.Data()[3] ^= 0x55;
        EXPECT_EQ(ThrownID([&] { OpenWith(head, kID, "u"); }), kUnknownPassword);
        if (e.R == 2) {
            EXPECT_EQ(ThrownID([&] { OpenWith(tail, kID, "u"); }), kUnknownPassword);
        } else {
            EXPECT_TRUE(OpenWith(tail, kID, "u")->HasUserAccess());
        }
    }
}

// ---------------------------------------------------------------------------
// Strings and streams

TEST_F(GASecurityHandlerTest, AESAddsTheVectorAndPadsToWholeBlocks) {
    const std::unique_ptr<H> h = CreateWith("u", "o", GADocSecuritySettings(3, 0, 0, 0, 1));
    // Pairs of plain and encrypted size. Padding adds at least one byte, so text that already
    // fills its blocks gets a whole block more: 15 bytes become 16 + 16 = 32, but 16 bytes become
    // 16 + 32 = 48.
    const std::pair<size_t, size_t> cases[] = {{0, 32}, {5, 32}, {15, 32}, {16, 48}, {31, 48}, {32, 64}};
    for (const auto& c : cases) {
        const std::string plain(c.first, 'x');
        const std::string asString = Crypted(*h, plain, 12, true);
        EXPECT_EQ(asString.size(), c.second) << c.first;
        EXPECT_EQ(Crypted(*h, asString, 12, false), plain);
        const std::string asStream = Encrypted(*h, plain, 12);
        EXPECT_EQ(asStream.size(), c.second) << c.first;
        EXPECT_EQ(Decrypted(*h, asStream, 12), plain);
        // Each encryption gets a vector of its own.
        EXPECT_NE(asString.substr(0, 16), asStream.substr(0, 16));
    }
}

TEST_F(GASecurityHandlerTest, ObjectNumberAndGenerationArePartOfTheKey) {
    for (int32_t level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const std::unique_ptr<H> h = CreateWith("u", "o", GADocSecuritySettings(level, 0, 0, 0, 1));
        GBuffer secret = Bytes("0123456789abcdef0123");
        h->EncryptString(secret, 12, 0);
        for (const std::pair<uint32_t, uint32_t>& other : {std::make_pair(13u, 0u), std::make_pair(12u, 1u)}) {
            // Decryption works in place, so each attempt starts from a fresh copy of the encrypted
            // bytes. Wrong padding may look valid by chance; then no exception comes and the text
            // must at least differ, which is why both outcomes are accepted.
            GBuffer b = secret;
            // AES under the wrong key mostly fails on the padding.
            try {
                h->DecryptString(b, other.first, other.second);
                EXPECT_NE(Str(b), "0123456789abcdef0123");
            } catch (const GException&) {
            }
        }
        GBuffer b = secret;
        h->DecryptString(b, 12, 0);
        EXPECT_EQ(Str(b), "0123456789abcdef0123");
    }
}

TEST_F(GASecurityHandlerTest, DamagedAESDataEndsInAnException) {
    const std::unique_ptr<H> h = CreateWith("u", "o", GADocSecuritySettings(3, 0, 0, 0, 1));
    // None of these sizes is a multiple of 16. The first three do not even hold a complete vector;
    // the others have one, followed by an incomplete block at the end.
    for (size_t size : {size_t(1), size_t(5), size_t(15), size_t(17), size_t(20), size_t(47)}) {
        const std::string damaged(size, '\x5a');
        EXPECT_THROW(Crypted(*h, damaged, 3, false), GException) << size;
        EXPECT_THROW(Decrypted(*h, damaged, 3), GException) << size;
    }
}

TEST_F(GASecurityHandlerTest, CryptFiltersChooseWhatIsEncrypted) {
    const std::unique_ptr<H> made = CreateWith("u", "o", GADocSecuritySettings(3, 0, 0, 0, 1));
    const std::string stream = Encrypted(*made, "stream data", 9);
    Entries e = EntriesOf(*made);

    // Version 4 without crypt filters: nothing is encrypted.
    e.streamMethod = H::kGACryptIdentity;
    // The methods are not covered by the password check, so the changed entries still open with
    // "u". The version stays 4, and the key length is still 16 although no data is encrypted with
    // it.
    e.stringMethod = H::kGACryptIdentity;
    std::unique_ptr<H> h = OpenWith(e, kID, "u");
    EXPECT_EQ(h->GetKeyLength(), 16);
    EXPECT_EQ(Crypted(*h, "plain", 9, false), "plain");
    EXPECT_EQ(Crypted(*h, "plain", 9, true), "plain");
    // With the identity method the source stream itself comes back, not a wrapper around it. The
    // three names stand for one object, so it is deleted once, by ReadAllOwned.
    GInStream* source = MemoryStream("plain");
    GInStream* result = h->MakeDecryptStream(source, 9, 0);
    EXPECT_EQ(result, source);
    EXPECT_EQ(h->MakeEncryptStream(result, 9, 0), source);
    EXPECT_EQ(ReadAllOwned(result), "plain");

    // Streams through AES, strings as they are.
    e.streamMethod = H::kGACryptAES;
    // The two methods are independent: the same handler must decrypt the AES stream made above and
    // leave a string of the same object untouched.
    h = OpenWith(e, kID, "u");
    EXPECT_EQ(Decrypted(*h, stream, 9), "stream data");
    EXPECT_EQ(Crypted(*h, "plain", 9, false), "plain");

    // A crypt filter without method leaves data alone too.
    e.streamMethod = H::kGACryptNone;
    e.stringMethod = H::kGACryptNone;
    h = OpenWith(e, kID, "u");
    EXPECT_EQ(Decrypted(*h, "plain", 9), "plain");
    EXPECT_EQ(Crypted(*h, "plain", 9, true), "plain");
}

TEST_F(GASecurityHandlerTest, RC4StringsDoNotWriteIntoBorrowedBytes) {
    const std::unique_ptr<H> h = CreateWith("u", "o", GADocSecuritySettings(2, 0, 0, 0, 1));
    const std::string encrypted = Crypted(*h, "borrowed", 4, true);
    EXPECT_EQ(encrypted.size(), 8u);
    const std::string kept = encrypted;
    GBuffer view;
    // The buffer is attached to the string's own bytes. RC4 keeps the length, so a result written
    // in place would fit and silently replace the contents of encrypted; the comparison with the
    // separate copy at the end would reveal that.
    view.Attach(encrypted.data(), static_cast<int32_t>(encrypted.size()));
    h->DecryptString(view, 4, 0);
    EXPECT_EQ(Str(view), "borrowed");
    EXPECT_EQ(encrypted, kept);
}
