/*
 * Reads a certificate from PEM text or shares one that the library already holds, and gives it
 * back as PEM or as subject fields. Text that does not parse leaves the certificate empty without
 * an exception, so callers have to test GetX509 for null. The subject is read on first request and
 * then kept.
 */
#include "GOpenSSLX509CertificateImp.h"

#include <openssl/bio.h>
#include <openssl/obj_mac.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include "GOpenSSLInitializer.h"
#include "GOpenSSLUtilities.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

GOpenSSLInitializer gCertificateInitializer;

// Certificates are not encrypted; should a text claim to be, the library
// must not fall back to asking on the terminal.
int RefusePassphrase(char*, int, int, void*) { return 0; }

// The first entry of `nid` in the name as text; empty when the name lacks it.
GString NameText(X509_NAME* name, int nid) {
    // -1 starts the search before the first entry.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) return GString();
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    // Allocates the converted text, which has to be freed on each path below; a negative length
    // means nothing was allocated.
    const int length = data ? ASN1_STRING_to_UTF8(&utf8, data) : -1;
    if (length < 0) {
        GOpenSSLUtilities::ClearErrors();
        return GString();
    }
    GString text;
    try {
        // Names come in several string types (printable, UTF-8, BMP ...);
        // all of them arrive here as UTF-8.
        text.Assign(utf8, length, GUTF8Encoding::Instance());
    } catch (...) {
        OPENSSL_free(utf8);
        throw;
    }
    OPENSSL_free(utf8);
    return text;
}

// Like NameText, but gives the entry's bytes as stored, with no conversion to UTF-8.
GBuffer NameBytes(X509_NAME* name, int nid) {
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0) return GBuffer();
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    if (!data) return GBuffer();
    return GBuffer(ASN1_STRING_get0_data(data), ASN1_STRING_length(data));
}

}  // namespace

GOpenSSLX509CertificateImp::GOpenSSLX509CertificateImp() : fSubjectKnown(false), fCertificate(nullptr) {}

GOpenSSLX509CertificateImp::GOpenSSLX509CertificateImp(const GBuffer& pem)
    : fSubjectKnown(false), fCertificate(nullptr) {
    fPEM.Assign(pem.Data(), pem.Length());
    if (pem.IsEmpty()) return;
    GOpenSSLUtilities::ClearErrors();
    // The channel reads fPEM's bytes in place, so fPEM must not change until it is freed.
    BIO* bio = BIO_new_mem_buf(fPEM.Data(), fPEM.Length());
    if (bio) {
        fCertificate = PEM_read_bio_X509(bio, nullptr, RefusePassphrase, nullptr);
        BIO_free(bio);
    }
    // Drops the parse error, so that a later library call does not report it.
    GOpenSSLUtilities::ClearErrors();
}

GOpenSSLX509CertificateImp::GOpenSSLX509CertificateImp(X509* certificate)
    : fSubjectKnown(false), fCertificate(nullptr) {
    // The pointer is stored only once the reference is taken, so the destructor's X509_free gives
    // back a reference this object owns.
    if (certificate && X509_up_ref(certificate)) fCertificate = certificate;
}

GOpenSSLX509CertificateImp::~GOpenSSLX509CertificateImp() { X509_free(fCertificate); }

// Encodes the certificate anew instead of returning fPEM, so it also works for a wrapped one, and
// text around the certificate is not repeated. An empty certificate gives empty output; a failure
// throws 10007.
void GOpenSSLX509CertificateImp::GetPEM(GBuffer& out) {
    out.Clear();
    if (!fCertificate) return;
    GOpenSSLUtilities::ClearErrors();
    GOpenSSLUtilities::BIOPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), fCertificate) != 1) GOpenSSLUtilities::ThrowCryptException(10007);
    GOpenSSLUtilities::CopyChannelText(bio.get(), out);
}

const GX509Subject& GOpenSSLX509CertificateImp::GetSubject() {
    if (fSubjectKnown || !fCertificate) return fSubject;
    X509_NAME* name = X509_get_subject_name(fCertificate);
    if (name) {
        fSubject.commonName = NameText(name, NID_commonName);
        fSubject.organization = NameText(name, NID_organizationName);
        fSubject.organizationalUnit = NameText(name, NID_organizationalUnitName);
        fSubject.country = NameBytes(name, NID_countryName);
    }
    // Set last: if reading a name throws, the next call reads the subject again. Fields the name
    // lacks stay empty.
    fSubjectKnown = true;
    return fSubject;
}
