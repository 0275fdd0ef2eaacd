/*
 * Holds the copying rules of users and the two-way link between a session and its certificates.
 * The session shares ownership of a certificate, which points back with a plain link, so adding,
 * removing and destroying each have to keep that link right. Validation relies on id and start
 * byte beginning at -1.
 */
#include "VP2Session.h"

#include "VP2Exception.h"

namespace VP2 {

User::User(const User& other)
    : name(other.name),
      company(other.company),
      street(other.street),
      postal_code(other.postal_code),
      city(other.city),
      state(other.state),
      country(other.country),
      email(other.email),
      phone(other.phone),
      fax(other.fax),
      message(other.message) {}

User& User::operator=(const User& other) {
    // Without this check, assigning a user to itself would erase its id.
    if (this == &other) return *this;
    user_id.clear();
    name = other.name;
    company = other.company;
    street = other.street;
    postal_code = other.postal_code;
    city = other.city;
    state = other.state;
    country = other.country;
    email = other.email;
    phone = other.phone;
    fax = other.fax;
    message = other.message;
    return *this;
}

Session::~Session() {
    for (const CertificatePtr& certificate : fCertificates) {
        // A certificate since added to another session keeps the link to that one.
        if (certificate->GetSession() == this) certificate->SetSession(nullptr);
    }
}

void Session::AddCertificate(const CertificatePtr& certificate) {
    if (!certificate) return;
    fCertificates.insert(certificate);
    certificate->SetSession(this);
}

void Session::RemoveCertificate(const CertificatePtr& certificate) {
    // The argument is read again after the erase, so it must not be a reference to the set's own
    // element.
    if (fCertificates.erase(certificate) != 0 && certificate->GetSession() == this) certificate->SetSession(nullptr);
}

const Time& Session::GetEndTime() {
    // Until the session has ended, each call moves the time on, also for references returned
    // earlier.
    if (!fEnded) fEndTime = NowUTC();
    return fEndTime;
}

void Session::SetEndTime(const Time& time) {
    fEndTime = time;
    fEnded = true;
}

void Session::Validate() const {
    if (fSessionId < 0) throw PropertyException(PropertyException::kRequiredPropertyMissing, "session_id");
    if (fStartByte < 0) throw PropertyException(PropertyException::kRequiredPropertyMissing, "start_byte");
}

}  // namespace VP2
