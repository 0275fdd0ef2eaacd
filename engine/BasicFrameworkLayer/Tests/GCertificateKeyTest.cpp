/*
 * Checks certificate, private key and PKCS#12 handling against what the OpenSSL tool produces.
 * Most tests take fixture paths through f, read those files into buffers, build the object under
 * test and compare its PEM output byte for byte with the fixture text. The PKCS#12 tests go
 * further: the loaded key and certificate sign data, and the signature is then verified. Failure
 * cases pin exact exception numbers and message texts, so rewording a message in the string table
 * breaks tests here.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdint>
#include <string>

#include "CryptTestFixtures.h"
#include "GBuffer.h"
#include "GCryptException.h"
#include "GCryptStrings.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GPKCS7.h"
#include "GPathName.h"
#include "GPrivateKey.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GX509Certificate.h"
#include "GX509Subject.h"
#include "LoadPKCS12File.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::BufferOf;
using strtest::PathOf;
using strtest::Str;
using strtest::Utf8;

using crypttest::ReadFile;
using crypttest::RunOpenSSL;
using crypttest::WriteFile;

// The ids form two runs of eight, 10000 to 10007 and 10050 to 10057, which gives the count of 16.
// An id in the gap, such as 10008, yields an empty string instead of an error. Misspellings in the
// texts are part of the comparison, so correcting one means changing the table and this list
// together.
TEST(GCryptStringsTest, BuiltInEnglishTexts) {
    const struct {
        int32_t id;
        const char* text;
    } expected[] = {
        {10000, "An error occured while encrypting/decrypting"},
        {10001, "Unsupported PKCS#7 object"},
        {10002, "Unsupported private key"},
        {10003, "Unsupported algorithm"},
        {10004, "Decoding error"},
        {10005, "Data contains unknown ASN.1 Object ID"},
        {10006, "Invalid argument"},
        {10007, "Encoding error"},
        {10050, "%1 : %2"},
        {10051, "could not open %1"},
        {10052, "%1 did not contain a valid pkcs12 structure"},
        {10053, "error while parsing %1"},
        {10054, "error while parsing private key from %1"},
        {10055, "%1 did not contain a private key"},
        {10056, "error while parsing public key certificate from %1"},
        {10057, "%1 did not contain a public key certificate"},
    };
    EXPECT_EQ(kGCryptStringCount, 16);
    for (const auto& e : expected) EXPECT_EQ(Utf8(GStringTable::GetString(e.id)), e.text) << e.id;
    EXPECT_TRUE(GStringTable::GetString(10008).IsEmpty());
}

// The full text is built as context, message, then detail. The context and its ": " appear only
// when a context is set, and the parentheses only when there is a detail. GetMessageText leaves
// the detail out, and a copied exception still carries it.
TEST(GCryptExceptionTest, DetailFollowsTheMessageInParentheses) {
    EXPECT_EQ(Utf8(GCryptException(10004).GetFullMessageText()), "Decoding error");
    const GCryptException withDetail(10004, GBuffer("error:0680007B:asn1 encoding routines::header too long"));
    EXPECT_EQ(Utf8(withDetail.GetFullMessageText()),
              "Decoding error (error:0680007B:asn1 encoding routines::header too long)");
    EXPECT_EQ(Utf8(withDetail.GetMessageText()), "Decoding error");
    const GCryptException copy(withDetail);
    EXPECT_EQ(Str(copy.GetDetail()), Str(withDetail.GetDetail()));
    {
        // The scope adds the "Signature1: " prefix, so the exception is both created and read
        // while the scope is alive.
        const GString context("Signature1");
        GExceptionContextScope scope(context);
        const GCryptException inContext(10002, GBuffer("bad decrypt"));
        EXPECT_EQ(Utf8(inContext.GetFullMessageText()), "Signature1: Unsupported private key (bad decrypt)");
    }
}

TEST(GX509CertificateTest, SubjectFields) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const GX509Certificate signer(BufferOf(ReadFile(f->signerCert)));
    const GX509Subject& subject = signer.GetSubject();
    EXPECT_EQ(Utf8(subject.commonName), "Test Signer");
    EXPECT_EQ(Utf8(subject.organization), "Ostrix Test");
    EXPECT_EQ(Utf8(subject.organizationalUnit), "Prepress");
    EXPECT_EQ(Str(subject.country), "DE");
    // A second call returns the same object, so a reference taken earlier stays usable as long as
    // the certificate lives.
    EXPECT_EQ(&signer.GetSubject(), &subject);

    // No unit and no country; an organisation outside ASCII.
    const GX509Certificate otherCertificate(BufferOf(ReadFile(f->otherCert)));
    const GX509Subject& other = otherCertificate.GetSubject();
    EXPECT_EQ(Utf8(other.commonName), "Other Signer");
    // The bytes C3 BC are the UTF-8 form of U+00FC. The hex escape ends by itself because the next
    // letter, l, is not a hex digit; a letter from a to f there would be swallowed into the
    // escape.
    EXPECT_EQ(Utf8(other.organization), "M\xC3\xBCller Druck");
    EXPECT_TRUE(other.organizationalUnit.IsEmpty());
    EXPECT_TRUE(other.country.IsEmpty());
}

// The certificate text is doubled on input but must come out once, so only a single certificate is
// taken from a buffer holding several. Comparing with the file's whole text also pins line lengths
// and the final newline.
TEST(GX509CertificateTest, PEMRoundTripMatchesTheOpenSSLTool) {
    CRYPT_FIXTURES_OR_SKIP(f);
    for (const std::string& file : {f->signerCert, f->caCert, f->otherCert}) {
        const std::string text = ReadFile(file);
        // Text around the certificate is skipped.
        const GX509Certificate certificate(BufferOf("Bag Attributes\n" + text + text));
        EXPECT_FALSE(certificate.IsEmpty());
        GBuffer pem;
        certificate.GetPEM(pem);
        EXPECT_EQ(Str(pem), text);
    }
}

// Constructing from unusable text does not throw; it gives an empty certificate, the same state as
// default construction. The last entry has proper PEM markers, but AAAA decodes to three zero
// bytes, which is no certificate. GetPEM must overwrite the stale buffer, and GetSubject must
// still return a subject with empty fields.
TEST(GX509CertificateTest, EmptyCertificatesAnswerEmpty) {
    for (const GX509Certificate& certificate :
         {GX509Certificate(), GX509Certificate(GBuffer("no certificate here")), GX509Certificate(GBuffer()),
          GX509Certificate(GBuffer("-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"))}) {
        EXPECT_TRUE(certificate.IsEmpty());
        GBuffer pem("stale");
        certificate.GetPEM(pem);
        EXPECT_TRUE(pem.IsEmpty());
        EXPECT_TRUE(certificate.GetSubject().commonName.IsEmpty());
        EXPECT_TRUE(certificate.GetSubject().country.IsEmpty());
    }
}

TEST(GPrivateKeyTest, ReadsPlainAndEncryptedKeys) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const std::string plain = ReadFile(f->signerKey);
    const std::string encrypted = ReadFile(f->encryptedSignerKey);
    // Guards the fixture itself: if this key were stored in the clear, the encrypted cases below
    // would pass without decrypting anything.
    ASSERT_NE(encrypted.find("ENCRYPTED"), std::string::npos);
    const struct {
        const char* what;
        std::string text;
        std::string password;
    } cases[] = {
        {"plain", plain, ""},
        {"plain, password unused", plain, "anything"},
        {"encrypted", encrypted, "secret"},
        {"text and password end at a zero byte", encrypted + std::string("\0garbage", 8), std::string("secret\0x", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GPrivateKey key(BufferOf(c.text), BufferOf(c.password));
        EXPECT_FALSE(key.IsEmpty());
        GBuffer pem;
        key.GetPEM(pem, GBuffer("ignored"));
        // Written unencrypted, as the tool writes it.
        EXPECT_EQ(Str(pem), plain);
    }
}

// Unlike an unreadable certificate, an unreadable key throws from its constructor. The detail flag
// says whether a library error text accompanies the message: empty input carries none, the others
// do. A default-constructed key is still allowed and writes an empty PEM.
TEST(GPrivateKeyTest, UnreadableKeysThrow10002) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const std::string encrypted = ReadFile(f->encryptedSignerKey);
    const struct {
        const char* what;
        std::string text;
        std::string password;
        bool detail;
    } cases[] = {
        {"wrong password", encrypted, "Secret", true},
        {"no password", encrypted, "", true},
        {"not a key", "hello", "", true},
        {"a certificate", ReadFile(f->signerCert), "", true},
        {"empty", "", "", false},
        {"damaged", encrypted.substr(0, encrypted.size() / 2), "secret", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            GPrivateKey key(BufferOf(c.text), BufferOf(c.password));
            ADD_FAILURE() << "no exception";
        } catch (const GCryptException& e) {
            EXPECT_EQ(e.GetID(), 10002);
            EXPECT_EQ(!e.GetDetail().IsEmpty(), c.detail);
            // rfind with start position 0 can match only at the beginning, which makes this a
            // prefix test; the detail may follow.
            EXPECT_EQ(Utf8(e.GetFullMessageText()).rfind("Unsupported private key", 0), 0u);
        }
    }
    GBuffer pem("stale");
    GPrivateKey().GetPEM(pem, GBuffer());
    EXPECT_TRUE(pem.IsEmpty());
    EXPECT_TRUE(GPrivateKey().IsEmpty());
}

TEST(LoadPKCS12FileTest, ModernAndLegacyFilesOpenWithTheirPassword) {
    CRYPT_FIXTURES_OR_SKIP(f);
    for (const std::string& file : {f->modernP12, f->legacyP12}) {
        SCOPED_TRACE(file);
        const GPair<GX509Certificate, GPrivateKey> contents = LoadPKCS12File(PathOf(file), GBuffer("pw"));
        GBuffer pem;
        contents.first.GetPEM(pem);
        EXPECT_EQ(Str(pem), ReadFile(f->signerCert));
        contents.second.GetPEM(pem, GBuffer());
        EXPECT_EQ(Str(pem), ReadFile(f->signerKey));

        // What the certify workflow does with them.
        const GBuffer data("byte ranges");
        GMemoryInStream stream(data);
        GPKCS7 signature(&stream, GBuffer("SHA-1"), contents.second, contents.first, GTable<GX509Certificate>());
        // Signing has already read from the first stream, so verification gets a fresh one over
        // the same bytes.
        GMemoryInStream again(data);
        EXPECT_TRUE(GPKCS7(&again, signature.GetEncoded()).Verify());
    }
    // The old ciphers served that one file only: the process's default
    // library context still does not offer them.
    EVP_CIPHER* rc2 = EVP_CIPHER_fetch(nullptr, "RC2-40-CBC", nullptr);
    EXPECT_EQ(rc2, nullptr);
    // Freeing a null cipher does nothing, so this line is correct whether or not the fetch
    // succeeded.
    EVP_CIPHER_free(rc2);
}

// Returns the message of the expected failure, after checking that its number is 2450. If the load
// succeeds, the failure is recorded and an empty string returned, so the caller's comparison fails
// as well.
std::string LoadFailure(const std::string& file, const char* password) {
    try {
        LoadPKCS12File(PathOf(file), GBuffer(password));
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 2450);
        return Utf8(e.GetFullMessageText());
    }
    ADD_FAILURE() << "no exception";
    return std::string();
}

// A wrong password is reported differently from a broken file: the container was recognised, so
// the text says "error while parsing", then the path, " : " and the library's own error. The empty
// password must fail in the same way as a wrong one.
TEST(LoadPKCS12FileTest, WrongPasswordNamesTheFileAndTheLibraryError) {
    CRYPT_FIXTURES_OR_SKIP(f);
    for (const std::string& file : {f->modernP12, f->legacyP12}) {
        for (const char* password : {"PW", ""}) {
            const std::string text = LoadFailure(file, password);
            const std::string prefix = "error while parsing " + file + " : ";
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            // The search starts just past the prefix, so a match at that very position proves that
            // the library text follows the separator directly.
            EXPECT_EQ(text.find("error:", prefix.size()), prefix.size()) << text;
        }
    }
}

TEST(LoadPKCS12FileTest, FailuresNameTheFile) {
    CRYPT_FIXTURES_OR_SKIP(f);
    ovtest::ScratchDir scratch;
    const std::string garbage = scratch.File("garbage.p12");
    WriteFile(garbage, "this is not a PKCS#12 file");
    const std::string truncated = scratch.File("truncated.p12");
    const std::string modern = ReadFile(f->modernP12);
    WriteFile(truncated, modern.substr(0, modern.size() / 2));
    // Only a path is made here and no file is written, which separates "could not open" from the
    // empty file below, which opens but holds nothing.
    const std::string missing = scratch.File("missing.p12");
    const std::string empty = scratch.File("empty.p12");
    WriteFile(empty, "");

    EXPECT_EQ(LoadFailure(missing, "pw"), "could not open " + missing);
    EXPECT_EQ(LoadFailure(garbage, "pw"), garbage + " did not contain a valid pkcs12 structure");
    EXPECT_EQ(LoadFailure(truncated, "pw"), truncated + " did not contain a valid pkcs12 structure");
    EXPECT_EQ(LoadFailure(empty, "pw"), empty + " did not contain a valid pkcs12 structure");
    EXPECT_EQ(LoadFailure(f->signerCert, "pw"), f->signerCert + " did not contain a valid pkcs12 structure");
    // The message names the part that is absent: a file with only a key lacks the certificate, and
    // one with only a certificate lacks the key.
    EXPECT_EQ(LoadFailure(f->keyOnlyP12, "pw"), f->keyOnlyP12 + " did not contain a public key certificate");
    EXPECT_EQ(LoadFailure(f->certOnlyP12, "pw"), f->certOnlyP12 + " did not contain a private key");
}

// Changes one byte at a time, at every fifth position, starting from the intact bytes each time.
// Loading may succeed or fail, since not each changed byte need matter, but a failure must be a
// GException numbered 2450; any other exception type fails the test.
TEST(LoadPKCS12FileTest, DamagedFilesNeverCrash) {
    CRYPT_FIXTURES_OR_SKIP(f);
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("damaged.p12");
    for (const std::string& source : {f->modernP12, f->legacyP12}) {
        const std::string original = ReadFile(source);
        for (size_t i = 0; i < original.size(); i += 5) {
            std::string damaged = original;
            // XOR with a nonzero value changes the byte whatever it was, for example 0x30 becomes
            // 0x6A.
            damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
            WriteFile(file, damaged);
            try {
                LoadPKCS12File(PathOf(file), GBuffer("pw"));
            } catch (const GException& e) {
                EXPECT_EQ(e.GetID(), 2450);
            }
        }
    }
}

}  // namespace
