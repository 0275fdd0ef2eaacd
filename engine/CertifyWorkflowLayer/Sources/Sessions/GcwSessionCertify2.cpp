#include "GcwSessionCertify2.h"

#include "GAObjectImp.h"
#include "GAStream.h"
#include "GException.h"
#include "GMD4Digest.h"
#include "GUTF8Encoding.h"
#include "GcwHistoryValues.h"
#include "GcwSession.h"
#include "VP2Root.h"
#include "VP2Session.h"

namespace {

GString GcwText(const std::string& utf8) { return GString(utf8, GUTF8Encoding::Instance()); }
std::string GcwUTF8(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

}  // namespace

bool GcwSessionCertify2::DateOf(const std::tm& time, GDate& out) {
    out = GcwHistoryValues::NoDate();
    if (VP2::IsUnset(time)) return false;
    out.FromTm(time);
    return true;
}

GcwSessionCertify2::GcwSessionCertify2(const GADoc& doc, VP2::Session* session) : fDoc(doc), fSession(session) {}

GcwSessionCertify2::~GcwSessionCertify2() = default;

void GcwSessionCertify2::GetComment(GString& out) const {
    out.Clear();
    if (fSession) out = GcwText(fSession->Comment().GetDefaultText());
}

bool GcwSessionCertify2::GetStartTime(GDate& out) const {
    if (!fSession) return GcwSessionCertify2::DateOf(VP2::Time{}, out);
    return GcwSessionCertify2::DateOf(fSession->GetStartTime(), out);
}

bool GcwSessionCertify2::GetEndTime(GDate& out) const {
    if (!fSession) return GcwSessionCertify2::DateOf(VP2::Time{}, out);
    return GcwSessionCertify2::DateOf(fSession->GetEndTime(), out);
}

void GcwSessionCertify2::GetSessionEnv(GString& out) const {
    out.Clear();
    if (!fSession) return;
    std::string text = fSession->ApplDescription().GetDefaultText();
    if (text.empty()) text = fSession->ToolDescription().GetDefaultText();
    out = GcwText(text);
}

void GcwSessionCertify2::GetUserInfo(GcwUserInfo& out) const {
    const VP2::User none;
    const VP2::User& user = fSession && fSession->GetUser() ? *fSession->GetUser() : none;
    out.userName = GcwText(user.name);
    out.company = GcwText(user.company);
    out.street = GcwText(user.street);
    out.city = GcwText(user.city);
    out.state = GcwText(user.state);
    out.country = GcwText(user.country);
    out.phone = GcwText(user.phone);
    out.fax = GcwText(user.fax);
    out.email = GcwText(user.email);
    out.message = GcwText(user.message.GetDefaultText());
    out.postalCode = GcwText(user.postal_code);
}

void GcwSessionCertify2::SetUserFromPreferences(const GcwUserInfo& preferences, VP2::Root& root) {
    GcwUserInfo current;
    GetUserInfo(current);
    if (!GcwSession::UsersDiffer(current, preferences)) return;
    VP2::UserPtr user(new VP2::User());
    user->name = GcwUTF8(preferences.userName);
    user->company = GcwUTF8(preferences.company);
    user->street = GcwUTF8(preferences.street);
    user->city = GcwUTF8(preferences.city);
    user->state = GcwUTF8(preferences.state);
    user->country = GcwUTF8(preferences.country);
    user->phone = GcwUTF8(preferences.phone);
    user->fax = GcwUTF8(preferences.fax);
    user->email = GcwUTF8(preferences.email);
    user->message.SetDefaultText(GcwUTF8(preferences.message));
    user->postal_code = GcwUTF8(preferences.postalCode);
    root.SetUser(user);
}

bool GcwSessionCertify2::DigestStream(const GAObject& stream, GBuffer& out) {
    out = GBuffer();
    if (!stream.IsValid() || stream.GetType() != kGAStream) return false;
    std::unique_ptr<GInStream> data(GAStream(stream).GetInStream(true));
    GMD4Digest digest;
    GBuffer block;
    while (data->Read(block, 4096) > 0) digest.Update(block);
    uint8_t bytes[16];
    digest.Final(bytes);
    out = GBuffer(reinterpret_cast<const char*>(bytes), 16);
    return out.Length() == 16;
}
