/*
 * Sends one HTML mail through the kit's mailer and reports progress meanwhile. Send fills in
 * server, login, addresses, subject and body as a chain in which the first code other than 0 skips
 * the remaining steps, so nothing is connected after a bad setting. It then adds the attachments,
 * connects, sends and disconnects. The progress fields of myMailer are filled just before that,
 * and its FireEvent reads them to place the progressor. SetLogin only stores its values, so it has
 * to be called before the Send that needs them.
 */
#include "GNIPWorksSendEmailImp.h"

#include "GASCIIEncoding.h"
#include "GNErrorTranslation.h"
#include "GNNetworkMessages.h"
#include "GNNetworkModule.h"
#include "GNTexts.h"
#include "GProgressor.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

enum : int32_t {
    kMailAttachmentCount = 1,
    kMailSendTo = 16,
    kMailPort = 26,
    kMailServer = 27,
    kMailHtml = 29,
    kMailPassword = 39,
    kMailFrom = 43,
    kMailSubject = 45,
    kMailUser = 47,
    kMailAddAttachment = 2,
    kMailConnect = 4,
    kMailDisconnect = 5,
    kMailReset = 10,
    kMailSend = 11,
};

constexpr int kBytesSentEvent = 6 - 1;
constexpr int32_t kNetCodePlain = 1;
constexpr int32_t kNetCodeCoded = 3;
constexpr int32_t kNetCodeFormat = 7;
constexpr int32_t kNetCodeEncode = 4;

// Returns a value only so that the check can run as the initializer of fStarted.
bool StartedForMail() {
    GNCheckNetworkStarted();
    return true;
}

GBuffer Joined(std::initializer_list<GBuffer> parts) {
    GBuffer out;
    for (const GBuffer& part : parts) out.Append(part);
    return out;
}

// An address with a line break or an angle bracket would end the envelope
// or a header early, or name another address.
bool IsPlainAddress(const GString& address) {
    // In UTF-8 these four characters never occur as part of a longer sequence, so comparing single
    // bytes is enough. An empty address passes.
    const GBuffer bytes = GNConverted(address, GUTF8Encoding::Instance());
    for (int32_t i = 0; i < bytes.Length(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '<' || bytes[i] == '>') return false;
    return true;
}

}  // namespace

GBuffer GNIPWorksSendEmailImp::EncodedWord(const GString& text) {
    const GBuffer bytes = GNConverted(text, GUTF8Encoding::Instance());
    // Without this an empty name or subject would become an encoded word with nothing in it.
    if (bytes.IsEmpty()) return GBuffer();
    NetCode code;
    code.SetInt(kNetCodeFormat, 1);
    code.SetText(kNetCodePlain, bytes.CString(), bytes.Length());
    // A failed coding gives the same empty result as an empty text, so callers cannot tell the two
    // apart.
    if (code.Do(kNetCodeEncode) != 0) return GBuffer();
    int32_t length = 0;
    const char* coded = code.GetText(kNetCodeCoded, &length);
    return Joined({GBuffer("=?UTF-8?B?"), GBuffer(coded, length), GBuffer("?=")});
}

int GNIPWorksSendEmailImp::myMailer::FireEvent(int operation, int count, void* params[], int lengths[]) {
    if (operation != kBytesSentEvent || progressor == nullptr || count < 1 || params[0] == nullptr) return 0;
    const int64_t sent = *static_cast<const int64_t*>(params[0]);
    // Maps the bytes sent onto the span from start to end. With start 10, end 110 and total 400,
    // 100 bytes sent give 0.25 and position 35. A total of 0, which would divide by zero, and a
    // count beyond the total both give end.
    const double f = total == 0 || static_cast<uint64_t>(sent) >= total ? 1.0
                                                                        : static_cast<double>(sent) / static_cast<double>(total);
    progressor->SetPosition(start + static_cast<int32_t>(f * (static_cast<double>(end) - start)));
    return 0;
}

// Members are initialized in the order of declaration, so a throw from the check comes before
// fMailer creates its kit handle.
GNIPWorksSendEmailImp::GNIPWorksSendEmailImp() : fStarted(StartedForMail()) {}

GNIPWorksSendEmailImp::~GNIPWorksSendEmailImp() = default;

void GNIPWorksSendEmailImp::SetLogin(const GString& user, const GString& password) {
    fUser = user;
    fPassword = password;
}

bool GNIPWorksSendEmailImp::Send(const GBuffer& server, uint16_t port, const GString& senderAddress,
                                 const GString& senderName, const GString& recipientAddress,
                                 const GString& recipientName, const GString& subject, const GString& body,
                                 const std::vector<GPathName>& attachments, GProgressor* progressor) {
    int32_t code = 0;
    int32_t context = 0;
    // The same mailer object serves each Send, so the reset has to come before the new settings.
    fMailer.Do(kMailReset);
    code = fMailer.SetText(kMailServer, server);
    // Only server and port failures get a context of their own; for other failures
    // GNMailFailureText is given 0 and the code.
    if (code != 0) context = kGNMailServerContext;
    if (code == 0) {
        code = fMailer.SetInt(kMailPort, port);
        if (code != 0) context = kGNMailPortContext;
    }
    // An empty user or password is not set at all, which allows sending without a login.
    if (code == 0 && !fUser.IsEmpty()) code = fMailer.SetText(kMailUser, GNAscii(fUser));
    if (code == 0 && !fPassword.IsEmpty()) code = fMailer.SetText(kMailPassword, GNAscii(fPassword));
    // Both checks must come before the addresses are joined into the header texts below.
    if (code == 0 && !IsPlainAddress(senderAddress)) code = INETKIT_ERR_NO_SENDER;
    if (code == 0 && !IsPlainAddress(recipientAddress)) code = INETKIT_ERR_NO_RECIPIENT;
    if (code == 0) {
        const GBuffer address = GNAscii(senderAddress);
        code = fMailer.SetText(kMailFrom,
                         senderName.IsEmpty()
                             ? address
                             : Joined({EncodedWord(senderName), GBuffer("<"), address, GBuffer(">")}));
    }
    if (code == 0) {
        const GBuffer address = GNAscii(recipientAddress);
        code = fMailer.SetText(kMailSendTo,
                         recipientName.IsEmpty()
                             ? Joined({GBuffer("<"), address, GBuffer(">")})
                             : Joined({GBuffer("\""), EncodedWord(recipientName), GBuffer("\" <"), address,
                                       GBuffer(">")}));
    }
    if (code == 0) code = fMailer.SetText(kMailSubject, EncodedWord(subject));
    if (code == 0) code = fMailer.SetText(kMailHtml, GNConverted(body, GUTF8Encoding::Instance()));
    if (code == 0) {
        // The count is set to 0 before the loop so that the list starts empty and holds just this
        // call's files.
        fMailer.SetInt(kMailAttachmentCount, 0);
        for (const GPathName& attachment : attachments) {
            const GBuffer path = GNConverted(attachment.GetPlatformPath(), GUTF8Encoding::Instance());
            fMailer.Do(kMailAddAttachment, path.CString());
        }
        // A copy is converted because ConvertToUnicode works in place and body is const. The unit
        // count covers the body alone, so it is only an estimate of the bytes to send; FireEvent
        // limits the fraction to 1 for that reason.
        GString units = body;
        units.ConvertToUnicode();
        fMailer.total = static_cast<uint64_t>(units.UnitLength());
        fMailer.progressor = progressor;
        if (progressor != nullptr) {
            // Sending fills what is left between the current position and the range, so earlier
            // progress is kept.
            fMailer.start = progressor->GetPosition();
            fMailer.end = progressor->GetRange();
            progressor->SetText(GStringTable::GetString(kGNMailSending));
        }
        fMailer.Do(kMailConnect);
        code = fMailer.Do(kMailSend);
        // Set whether or not the send succeeded, so the progressor ends at its range either way.
        if (progressor != nullptr) progressor->SetPosition(fMailer.end);
        // The progressor belongs to the caller and may not outlive this call, so later events must
        // not reach it.
        fMailer.progressor = nullptr;
        fMailer.Do(kMailDisconnect);
    }
    // Runs on success too, replacing the text of an earlier failure.
    fLastError = GNMailFailureText(context, code);
    return code == 0;
}
