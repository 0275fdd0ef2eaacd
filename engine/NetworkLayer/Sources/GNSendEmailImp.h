#pragma once
// The engine's mail sender: one HTML message with attachments through an
// SMTP server, optionally with a login. Failures do not throw: Send answers
// false and GetLastError tells why.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"

class GProgressor;

class GNSendEmailImp : public GNonCopyable {
public:
    virtual ~GNSendEmailImp();
    // An empty user or password is not sent.
    virtual void SetLogin(const GString& user, const GString& password) = 0;
    virtual bool Send(const GBuffer& server, uint16_t port, const GString& senderAddress, const GString& senderName,
                      const GString& recipientAddress, const GString& recipientName, const GString& subject,
                      const GString& body, const std::vector<GPathName>& attachments, GProgressor* progressor) = 0;
    virtual GString GetLastError() const = 0;
};
