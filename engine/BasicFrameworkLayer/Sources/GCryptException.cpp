/*
 * Carries an optional library text beside the message number and adds it to the displayed message.
 * Copying duplicates that text, so each exception object keeps its own.
 */
#include "GCryptException.h"

#include "GASCIIEncoding.h"
#include "GLocalizedMessage.h"
#include "GString.h"

GCryptException::GCryptException(int32_t id) : GException(id) {}

GCryptException::GCryptException(int32_t id, const GBuffer& detail) : GException(id) {
    // An owned copy: the detail often points into a buffer that dies with
    // the throwing frame.
    fDetail.Assign(detail.Data(), detail.Length());
}

GCryptException::GCryptException(const GCryptException& other) : GException(other) {
    fDetail.Assign(other.fDetail.Data(), other.fDetail.Length());
}

// The self-check keeps fDetail from being assigned from its own bytes.
GCryptException& GCryptException::operator=(const GCryptException& other) {
    if (this != &other) {
        GException::operator=(other);
        fDetail.Assign(other.fDetail.Data(), other.fDetail.Length());
    }
    return *this;
}

GCryptException::~GCryptException() {}

// The base fills `out` first, so the detail, decoded as ASCII, lands behind it; without one, no
// empty parentheses appear.
void GCryptException::GetFullMessage(GLocalizedMessage& out) const {
    GException::GetFullMessage(out);
    if (fDetail.IsEmpty()) return;
    GString text(" (");
    text.Append(GString(fDetail, GASCIIEncoding::Instance()));
    text.Append(GString(")"));
    out.Append(GLocalizedMessage(text));
}
