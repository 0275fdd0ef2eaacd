/*
 * Exercises GPKCS7 in both directions: it signs data held outside the signature and checks
 * signatures that carry only their own encoding. ProbeStream feeds the data in small pieces,
 * counts the calls and can throw midway, so tests can see when the class reads and what it does
 * with a failure. Sign and VerifyWithUs wrap the two constructors, while Inspect and OpenSSLVerify
 * judge the same bytes with the OpenSSL library and tool, so that a mistake shared by our signing
 * and verifying code would still show. The later tests cover certificate lifetime, chain trust,
 * mismatched keys, failing reads and damaged encodings, where the engine's own exception IDs are
 * part of what is checked.
 */
#include "GPKCS7.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CryptTestFixtures.h"
#include "GBuffer.h"
#include "GCryptException.h"
#include "GException.h"
#include "GInStream.h"
#include "GMemoryInStream.h"
#include "GPrivateKey.h"
#include "GString.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "GX509Certificate.h"
#include "GX509Subject.h"
#include "OvTestSupport.h"
#include "StringTestSupport.h"

namespace {

using strtest::BufferOf;
using strtest::Str;
using strtest::Utf8;

using crypttest::ReadFile;
using crypttest::RunOpenSSL;
using crypttest::WriteFile;

using ovtest::HexText;

// An in-memory stream that counts what is asked of it and can fail after
// a number of bytes, as a damaged file would.
class ProbeStream : public GInStream {
public:
    // A negative failAfter means the stream never fails; zero makes the very first read throw.
    explicit ProbeStream(std::string data, int64_t failAfter = -1) : fData(std::move(data)), fFailAfter(failAfter) {}
    // Gives out no copy, so the data can only be reached through this object and the counters see
    // every read.
    GInStream* Clone() override { return nullptr; }
    // Hands out at most seven bytes a call and -1 at the end. The limit is tested before a read,
    // not within it: with failAfter 100 and reads of seven, position 98 still passes, so 105 bytes
    // are delivered before the throw.
    int32_t Read(GBuffer& out, int32_t max) override {
        ++reads;
        out.Clear();
        if (fFailAfter >= 0 && static_cast<int64_t>(fPosition) >= fFailAfter) throw GSimpleException(2454);
        if (fPosition >= fData.size()) return -1;
        size_t n = fData.size() - fPosition;
        if (n > static_cast<size_t>(max)) n = static_cast<size_t>(max);
        if (n > 7) n = 7;  // short reads are not the end of the data
        out.Append(fData.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    // Keeps the read counter and the failure limit, so a second pass fails at the same position as
    // the first.
    void Rewind() override {
        ++rewinds;
        fPosition = 0;
    }
    int reads = 0;
    int rewinds = 0;

private:
    std::string fData;
    size_t fPosition = 0;
    int64_t fFailAfter;
};

// Nothing here checks that the two belong together; the mismatch test relies on that and combines
// the key of one signer with the certificate of another.
struct Signer {
    GPrivateKey key;
    GX509Certificate certificate;
};

Signer LoadSigner(const std::string& keyFile, const std::string& certificateFile) {
    return Signer{GPrivateKey(BufferOf(ReadFile(keyFile)), GBuffer()), GX509Certificate(BufferOf(ReadFile(certificateFile)))};
}

GTable<GX509Certificate> Certificates(const std::vector<std::string>& files) {
    GTable<GX509Certificate> table;
    for (const std::string& file : files) table.Append(GX509Certificate(BufferOf(ReadFile(file))));
    return table;
}

// Goes through the signing constructor and returns the encoding as a separate string, so the
// result stays valid after the stream and the signature object are gone.
std::string Sign(const std::string& data, const char* digest, const Signer& signer,
                 const GTable<GX509Certificate>& further = GTable<GX509Certificate>()) {
    ProbeStream stream(data);
    GPKCS7 signature(&stream, GBuffer(digest), signer.key, signer.certificate, further);
    return Str(signature.GetEncoded());
}

// Checks integrity only, since Verify is called without a root table. A decoding exception is not
// caught here and would fail the calling test instead of counting as false.
bool VerifyWithUs(const std::string& der, const std::string& data) {
    ProbeStream stream(data);
    GPKCS7 signature(&stream, BufferOf(der));
    return signature.Verify();
}

// Ties the name that GPKCS7 accepts to the identifier OpenSSL should find in the result and to the
// digest expected inside the signature.
struct DigestCase {
    const char* name;
    int nid;
    const char* abcVector;  // published digest of "abc"
};

const DigestCase kDigests[] = {
    {"SHA-1", NID_sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"SHA-256", NID_sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"SHA-384", NID_sha384,
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"SHA-512", NID_sha512,
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d44236"
     "43ce80e2a9ac94fa54ca49f"},
    {"RIPEMD-160", NID_ripemd160, "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
};

// The digest algorithm of the first SignerInfo, whether it has signed
// attributes, and the digest its RSA signature carries.
struct SignerInfoFacts {
    int digestNid = NID_undef;
    // OpenSSL's stack count is -1 for an absent stack, so -1 and 0 both mean that there are no
    // signed attributes.
    int signedAttributes = -1;
    // Holds the DER wrapper that names the algorithm, followed by the digest itself, so the digest
    // is found at the end.
    std::string recoveredDigestInfo;
};

// Reads the encoding with OpenSSL alone. If a step fails, the fields not yet filled keep their
// defaults, and the caller's comparisons then fail.
SignerInfoFacts Inspect(const std::string& der) {
    SignerInfoFacts facts;
    // d2i_PKCS7 moves the pointer it is given past what it has read, hence a separate variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    PKCS7* p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(der.size()));
    if (!p7) return facts;
    STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(p7);
    if (infos && sk_PKCS7_SIGNER_INFO_num(infos) == 1) {
        PKCS7_SIGNER_INFO* info = sk_PKCS7_SIGNER_INFO_value(infos, 0);
        facts.digestNid = OBJ_obj2nid(info->digest_alg->algorithm);
        facts.signedAttributes = sk_X509_ATTRIBUTE_num(info->auth_attr);
        // Both the certificate and its public key are borrowed from p7, as is the signer list.
        // They must not be freed here and are valid only until PKCS7_free.
        X509* certificate = PKCS7_cert_from_signer_info(p7, info);
        EVP_PKEY_CTX* context = certificate ? EVP_PKEY_CTX_new(X509_get0_pubkey(certificate), nullptr) : nullptr;
        size_t length = 0;
        // The first recover call has no output buffer and only asks for the size. No digest is set
        // on the context, so OpenSSL strips the padding and returns the whole wrapper rather than
        // just the digest.
        if (context && EVP_PKEY_verify_recover_init(context) == 1 &&
            EVP_PKEY_CTX_set_rsa_padding(context, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_verify_recover(context, nullptr, &length, info->enc_digest->data, info->enc_digest->length) ==
                1) {
            std::string out(length, '\0');
            if (EVP_PKEY_verify_recover(context, reinterpret_cast<unsigned char*>(out.data()), &length,
                                        info->enc_digest->data, info->enc_digest->length) == 1) {
                // The size asked for first is an upper bound, the key's length. With a 2048-bit
                // key that is 256 bytes, while the SHA-1 wrapper is only 35, so the rest has to be
                // cut off.
                out.resize(length);
                facts.recoveredDigestInfo = out;
            }
        }
        // Accepts null, which covers the case where no certificate was found.
        EVP_PKEY_CTX_free(context);
    }
    PKCS7_free(p7);
    return facts;
}

// Returns the tool's exit code, zero when the signature holds. The data goes in through -content
// because the signature does not contain it, and -binary keeps line endings from being translated.
int OpenSSLVerify(const crypttest::Fixtures& f, const std::string& der, const std::string& data, bool chain,
                  std::string* output = nullptr) {
    ovtest::ScratchDir scratch;
    WriteFile(scratch.File("sig.der"), der);
    WriteFile(scratch.File("data.bin"), data);
    std::vector<std::string> arguments = {"cms",      "-verify", "-binary", "-inform",          "DER",
                                          "-in",      scratch.File("sig.der"), "-content", scratch.File("data.bin"),
                                          "-out",     scratch.File("out.bin")};
    if (chain) {
        arguments.push_back("-CAfile");
        arguments.push_back(f.caCert);
    } else {
        // Skips only the check of the signer's certificate chain; the signature over the data is
        // still checked.
        arguments.push_back("-noverify");
    }
    return RunOpenSSL(arguments, output);
}

TEST(GPKCS7Test, DigestNameOutsideTheFiveThrowsBeforeReading) {
    // Near misses in case, hyphen and trailing space stand beside real but unsupported digests, so
    // the match has to be exact.
    const char* names[] = {"sha-1", "SHA1", "sha-256", "MD5", "SHA-224", "", "SHA-256 ", "RIPEMD160"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ProbeStream stream("abc");
        try {
            // Key and certificate are empty as well, which alone would give 10006. Getting 10003
            // shows that the digest name is judged first.
            GPKCS7 signature(&stream, GBuffer(name), GPrivateKey(), GX509Certificate(), GTable<GX509Certificate>());
            ADD_FAILURE() << "no exception";
        } catch (const GCryptException& e) {
            EXPECT_EQ(e.GetID(), 10003);
            EXPECT_EQ(Utf8(e.GetFullMessageText()), "Unsupported algorithm");
        }
        EXPECT_EQ(stream.reads, 0);
        EXPECT_EQ(stream.rewinds, 0);
    }
}

TEST(GPKCS7Test, SignsWithEachDigestAndTheOpenSSLToolAgrees) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const GTable<GX509Certificate> further = Certificates({f->caCert});
    for (const DigestCase& digest : kDigests) {
        SCOPED_TRACE(digest.name);
        const std::string der = Sign("abc", digest.name, signer, further);
        ASSERT_FALSE(der.empty());

        // The digest is the named one, taken over the bytes as they are,
        // with no signed attributes in between.
        const SignerInfoFacts facts = Inspect(der);
        EXPECT_EQ(facts.digestNid, digest.nid);
        // Without signed attributes the RSA signature covers the digest of the data directly,
        // which is why the known digest can be looked for in the recovered bytes.
        EXPECT_LE(facts.signedAttributes, 0);
        const std::string vector = digest.abcVector;
        const std::string recovered = HexText(facts.recoveredDigestInfo);
        // Must stop the test here, because a shorter string would make the subtraction below wrap
        // around.
        ASSERT_GT(recovered.size(), vector.size());
        // Compares the tail only. For SHA-1 the 35 recovered bytes are 70 hex digits and the
        // digest is the last 40, so the comparison starts at digit 30.
        EXPECT_EQ(recovered.substr(recovered.size() - vector.size()), vector);

        std::string output;
        EXPECT_EQ(OpenSSLVerify(*f, der, "abc", false, &output), 0) << output;
        EXPECT_EQ(OpenSSLVerify(*f, der, "abc", true, &output), 0) << output;
        // A different last letter must be refused by the tool even with the chain check off, so
        // the refusal comes from the data.
        EXPECT_NE(OpenSSLVerify(*f, der, "abd", false), 0);
        EXPECT_TRUE(VerifyWithUs(der, "abc"));
        EXPECT_FALSE(VerifyWithUs(der, "abd"));
    }
}

TEST(GPKCS7Test, SignatureFailsAfterAnyOneByteOfTheDataChanges) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    std::string data;
    // Starts 7, 38, 69 and, as 31 is odd, runs through all 256 byte values before repeating. Zero
    // bytes and values above 127 are therefore part of the signed data.
    for (int i = 0; i < 3000; ++i) data.push_back(static_cast<char>((i * 31 + 7) & 0xFF));
    const std::string der = Sign(data, "SHA-256", signer);
    EXPECT_TRUE(VerifyWithUs(der, data));
    // First, middle and last byte, so data skipped at either end of the stream would show.
    for (size_t position : {size_t(0), size_t(1499), data.size() - 1}) {
        std::string changed = data;
        // Flips a single bit, the smallest change possible.
        changed[position] = static_cast<char>(changed[position] ^ 0x01);
        EXPECT_FALSE(VerifyWithUs(der, changed)) << position;
    }
    // A shorter and a longer text leave the common bytes alone, so these two catch a check that
    // stops early or ignores what follows.
    EXPECT_FALSE(VerifyWithUs(der, data.substr(0, data.size() - 1)));
    EXPECT_FALSE(VerifyWithUs(der, data + "x"));
}

TEST(GPKCS7Test, VerifiesSignaturesOfTheOpenSSLTool) {
    CRYPT_FIXTURES_OR_SKIP(f);
    ovtest::ScratchDir scratch;
    static const char kData[] = "%PDF-1.7 signed byte ranges\r\n\x00\xff binary";
    // The length is given explicitly because the text contains a zero byte, where construction
    // from a plain pointer would stop. Subtracting one drops the literal's own terminator.
    const std::string data(kData, sizeof kData - 1), dataFile = scratch.File("data.bin");
    WriteFile(dataFile, data);
    const std::string extras = scratch.File("extras.pem");
    WriteFile(extras, ReadFile(f->caCert) + ReadFile(f->otherCert));
    for (const char* md : {"sha1", "sha256", "sha512"}) {
        SCOPED_TRACE(md);
        const std::string sigFile = scratch.File(std::string("sig-") + md + ".der");
        std::string output;
        // The tool adds signed attributes by default, so here the signature covers those
        // attributes and they in turn carry the data's digest. Our own signatures do not take this
        // path.
        ASSERT_EQ(RunOpenSSL({"cms", "-sign", "-binary", "-outform", "DER", "-in", dataFile, "-signer", f->signerCert,
                              "-inkey", f->signerKey, "-md", md, "-certfile", extras, "-out", sigFile},
                             &output),
                  0)
            << output;
        const std::string der = ReadFile(sigFile);

        ProbeStream stream(data);
        GPKCS7 signature(&stream, BufferOf(der));
        EXPECT_TRUE(signature.Verify());
        // The encoding comes back exactly as it was given, not written anew.
        EXPECT_EQ(Str(signature.GetEncoded()), der);
        // The signer and, apart from it, the two further certificates.
        EXPECT_EQ(Utf8(signature.GetSigner().GetSubject().commonName), "Test Signer");
        // A set, so the test does not depend on the order of the certificates. It would hide
        // duplicates, which is why the count is compared separately.
        std::set<std::string> others;
        for (int32_t i = 0; i < signature.GetCertificates().Count(); ++i) {
            others.insert(Utf8(signature.GetCertificates()[i].GetSubject().commonName));
        }
        EXPECT_EQ(signature.GetCertificates().Count(), 2);
        EXPECT_EQ(others, (std::set<std::string>{"Test Root CA", "Other Signer"}));

        std::string changed = data;
        // Position 5 is the version's first digit, turning 1.7 into 2.7.
        changed[5] = '2';
        EXPECT_FALSE(VerifyWithUs(der, changed));
    }
}

TEST(GPKCS7Test, EncodingWithFieldPaddingReadsAndKeepsItsBytes) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const std::string der = Sign("contents", "SHA-1", signer);
    // The tag of a DER sequence, showing that the encoding is raw binary with its own length, so
    // bytes after its end can be told apart from it.
    ASSERT_EQ(static_cast<unsigned char>(der[0]), 0x30);
    // A signature field's contents are zero-padded to their reserved size.
    const std::string padded = der + std::string(512, '\0');
    ProbeStream stream("contents");
    GPKCS7 signature(&stream, BufferOf(padded));
    EXPECT_TRUE(signature.Verify());
    // The padding is ignored when decoding but stays in the returned encoding.
    EXPECT_EQ(Str(signature.GetEncoded()), padded);
    EXPECT_EQ(Utf8(signature.GetSigner().GetSubject().commonName), "Test Signer");
    // The signer's own certificate is not counted among the further ones, and none were passed
    // when signing.
    EXPECT_EQ(signature.GetCertificates().Count(), 0);
    // Rewinding makes repeated checks agree.
    EXPECT_TRUE(signature.Verify());
    // At least one rewind for each of the two checks; more would be allowed.
    EXPECT_GE(stream.rewinds, 2);
}

TEST(GPKCS7Test, SignerHandleOutlivesTheSignature) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const std::string der = Sign("x", "SHA-256", signer, Certificates({f->caCert}));
    // Declared outside the block so that they are still there when the stream and the signature
    // have been destroyed.
    GX509Certificate kept;
    GTable<GX509Certificate> keptTable;
    {
        ProbeStream stream("x");
        GPKCS7 signature(&stream, BufferOf(der));
        kept = signature.GetSigner();
        keptTable = signature.GetCertificates();
    }
    GBuffer pem;
    kept.GetPEM(pem);
    // Writing the certificate out again and comparing it byte for byte uses its whole content, not
    // just a handle that happens to be non-empty.
    EXPECT_EQ(Str(pem), ReadFile(f->signerCert));
    ASSERT_EQ(keptTable.Count(), 1);
    EXPECT_EQ(Utf8(keptTable[0].GetSubject().commonName), "Test Root CA");
}

// Integrity alone says nothing about who signed: the chain query does.
TEST(GPKCS7Test, ChainTrustIsReportedApartFromIntegrity) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const Signer other = LoadSigner(f->otherKey, f->otherCert);
    // The signature carries its root itself: that must not make it trusted.
    const std::string der = Sign("data", "SHA-256", signer, Certificates({f->caCert}));
    const std::string bare = Sign("data", "SHA-256", signer);
    const std::string selfSigned = Sign("data", "SHA-256", other);
    const GTable<GX509Certificate> root = Certificates({f->caCert});
    // Serves two purposes: it is a foreign root for the normal signer, but the signer's own
    // certificate for the self-signed signature.
    const GTable<GX509Certificate> unrelated = Certificates({f->otherCert});
    const GTable<GX509Certificate> none;

    struct Case {
        const char* what;
        const std::string* signature;
        const char* data;
        // Null selects the system store, while an empty table means that no root is trusted at
        // all.
        const GTable<GX509Certificate>* roots;
        bool integrity;
        bool trusted;
    };
    // The changed-data case has the right root and still expects no trust: a chain counts only if
    // the signature itself holds.
    const Case cases[] = {
        {"issued by the trusted root", &der, "data", &root, true, true},
        {"no root in the store", &der, "data", &none, true, false},
        {"another root in the store", &der, "data", &unrelated, true, false},
        {"the system store", &der, "data", nullptr, true, false},
        {"root in the store, signature without chain", &bare, "data", &root, true, true},
        {"changed data", &der, "dat4", &root, false, false},
        {"self-signed signer trusted directly", &selfSigned, "data", &unrelated, true, true},
        {"self-signed signer not trusted", &selfSigned, "data", &root, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeStream stream(c.data);
        GPKCS7 signature(&stream, BufferOf(*c.signature));
        // Starts as the opposite of the expected answer, so a Verify that leaves it unset fails
        // the comparison below.
        bool trusted = !c.trusted;
        EXPECT_EQ(signature.Verify(trusted, c.roots), c.integrity);
        EXPECT_EQ(trusted, c.trusted);
        // Asks again on the same object without roots; the integrity verdict must not depend on
        // trust or on the earlier call.
        EXPECT_EQ(signature.Verify(), c.integrity);
    }
}

TEST(GPKCS7Test, KeyThatDoesNotMatchTheCertificateThrows) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const Signer other = LoadSigner(f->otherKey, f->otherCert);
    ProbeStream stream("abc");
    try {
        // Both handles are valid on their own, so the error can only come from comparing them.
        GPKCS7 signature(&stream, GBuffer("SHA-256"), other.key, signer.certificate, GTable<GX509Certificate>());
        ADD_FAILURE() << "no exception";
    } catch (const GCryptException& e) {
        EXPECT_EQ(e.GetID(), 10000);
        EXPECT_FALSE(e.GetDetail().IsEmpty());
    }
    // Empty handles are no key and no certificate.
    for (int which = 0; which < 2; ++which) {
        try {
            // The first round has an empty key with a real certificate, the second a real key with
            // an empty certificate.
            GPKCS7 signature(&stream, GBuffer("SHA-256"), which ? signer.key : GPrivateKey(),
                             which ? GX509Certificate() : signer.certificate, GTable<GX509Certificate>());
            ADD_FAILURE() << "no exception";
        } catch (const GCryptException& e) {
            EXPECT_EQ(e.GetID(), 10006);
        }
    }
}

TEST(GPKCS7Test, AFailingReadOfTheDataPassesThroughUnchanged) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    // Longer than both failure limits below, so the stream throws before it reaches its end.
    std::string data(5000, 'd');
    {
        ProbeStream stream(data, 100);
        try {
            GPKCS7 signature(&stream, GBuffer("SHA-256"), signer.key, signer.certificate, GTable<GX509Certificate>());
            // Handlers are tried in order, so the crypt exception must be listed first; the
            // general handler would otherwise take a wrapped error as well.
            ADD_FAILURE() << "no exception";
        } catch (const GCryptException&) {
            ADD_FAILURE() << "the stream's own exception was replaced";
        } catch (const GException& e) {
            EXPECT_EQ(e.GetID(), 2454);
        }
    }
    const std::string der = Sign(data, "SHA-256", signer);
    ProbeStream stream(data, 4000);
    // Stands outside the try block: building the object from an encoding is expected to succeed,
    // and the read error to appear only in Verify.
    GPKCS7 signature(&stream, BufferOf(der));
    try {
        signature.Verify();
        ADD_FAILURE() << "no exception";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 2454);
    }
}

// The constructor itself has to throw. Nothing calls Verify, so an error put off until then would
// be reported as missing.
void ExpectDecodingError(const std::string& bytes) {
    ProbeStream stream("abc");
    try {
        GPKCS7 signature(&stream, BufferOf(bytes));
        ADD_FAILURE() << "no exception for " << HexText(bytes.substr(0, 40));
    } catch (const GCryptException& e) {
        EXPECT_EQ(e.GetID(), 10004);
    }
}

TEST(GPKCS7Test, HostileEncodingsEndInTheEngineException) {
    ExpectDecodingError("");
    ExpectDecodingError("not DER at all");
    ExpectDecodingError(std::string("\x30\x84\x7f\xff\xff\xff\x06\x09", 8));  // claims 2 GB
    ExpectDecodingError(std::string("\x30\x80\x30\x80\x30\x80\x30\x80", 8));  // nesting without end

    // Decodable objects that hold no signature to check never verify.
    const std::string noContent("\x30\x0b\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x02", 13);
    const std::string dataType("\x30\x11\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x07\x01\xa0\x04\x04\x02\x41\x42", 19);
    for (const std::string& der : {noContent, dataType}) {
        ProbeStream stream("AB");
        GPKCS7 signature(&stream, BufferOf(der));
        // A decodable object without a signer gives an empty handle and an empty table, not an
        // exception.
        EXPECT_TRUE(signature.GetSigner().IsEmpty());
        EXPECT_EQ(signature.GetCertificates().Count(), 0);
        EXPECT_FALSE(signature.Verify());
        // Starts true to prove that Verify clears it even when there is nothing to check.
        bool trusted = true;
        EXPECT_FALSE(signature.Verify(trusted, nullptr));
        EXPECT_FALSE(trusted);
    }
}

TEST(GPKCS7Test, DamagedSignaturesNeverCrash) {
    CRYPT_FIXTURES_OR_SKIP(f);
    const Signer signer = LoadSigner(f->signerKey, f->signerCert);
    const std::string der = Sign("abc", "SHA-256", signer, Certificates({f->caCert}));
    // Every strict prefix is incomplete DER.
    for (size_t n = 0; n < der.size(); n += (n < 64 ? 1 : 17)) ExpectDecodingError(der.substr(0, n));
    // Changed bytes end in the engine's exception or a verdict, nothing else.
    for (size_t i = 0; i < der.size(); i += 3) {
        // Low bit, high bit and all bits: a leading 0x30 becomes 0x31, 0xb0 and 0xcf, so tags,
        // lengths and values are each disturbed in different ways.
        for (unsigned char mask : {0x01, 0x80, 0xff}) {
            std::string damaged = der;
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            try {
                ProbeStream stream("abc");
                GPKCS7 signature(&stream, BufferOf(damaged));
                bool trusted = false;
                // The verdict is not compared, because what a changed byte does depends on where
                // it falls. The call only has to return or throw the expected exception.
                signature.Verify(trusted, nullptr);
                // Also reads the signer, which may be damaged or empty by now. An exception of
                // another type is not caught here and fails the test.
                signature.GetSigner().GetSubject();
            } catch (const GCryptException& e) {
                EXPECT_EQ(e.GetID(), 10004);
            }
        }
    }
}

}  // namespace
