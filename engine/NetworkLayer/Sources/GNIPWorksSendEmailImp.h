#pragma once
// The mail sender over the kit's HTML mailer. Names and the subject travel
// as RFC 2047 encoded words in UTF-8.
#include "GNInternetKit.h"
#include "GNSendEmailImp.h"

class GNIPWorksSendEmailImp : public GNSendEmailImp {
public:
    // Throws 10111147 unless the network services are started.
    GNIPWorksSendEmailImp();
    ~GNIPWorksSendEmailImp() override;

    void SetLogin(const GString& user, const GString& password) override;
    bool Send(const GBuffer& server, uint16_t port, const GString& senderAddress, const GString& senderName,
              const GString& recipientAddress, const GString& recipientName, const GString& subject,
              const GString& body, const std::vector<GPathName>& attachments, GProgressor* progressor) override;
    GString GetLastError() const override { return fLastError; }

    // "=?UTF-8?B?...?=" of the text's UTF-8 bytes, one word however long;
    // the empty text for an empty one.
    static GBuffer EncodedWord(const GString& text);

    class myMailer : public HTMLMailer {
    public:
        int FireEvent(int operation, int count, void* params[], int lengths[]) override;
        GProgressor* progressor = nullptr;
        int32_t start = 0;
        int32_t end = 0;
        uint64_t total = 0;
    };

private:
    bool fStarted;  // the services were started when it was made; comes first
    myMailer fMailer;
    GString fLastError;
    GString fUser;
    GString fPassword;
};
