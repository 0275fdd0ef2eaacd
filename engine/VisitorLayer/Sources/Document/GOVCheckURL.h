#pragma once
// Check that the web addresses of URI links can be reached (identity 4762).
// For every selected link annotation whose action is a URI action it asks
// for the address's headers, directly or through the configured proxy, and
// records a hit for every address whose transfer fails; any answer of the
// server, whatever its status, counts as reachable.
//
// The addresses come from the document, so the transfers are fenced in:
// only http and https (also on redirects, which are not followed), a
// connect and a total time-out (the setting "TimeoutSeconds" of the
// preferences group "URLCheck", 10 seconds when unset), no signals. Each
// address is fetched once per run; every link to it still records its own
// hit. The proxy password is stored sealed and is never reported; neither
// is the user part of an address.
#include <cstdint>
#include <map>
#include <string>

#include "GOVCheck.h"
#include "GString.h"

class GOVCheckURL : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4762;

    GOVCheckURL();
    GOVCheckURL(const GOVCheckURL& other);

    static void Register();
    // The network library's process-wide set-up, once at engine start, and
    // its release when the engine stops.
    static void StartTransfers();
    static void StopTransfers();
    // Overrides the time-out setting for the process (0: the setting again).
    static void SetTimeoutOverride(int32_t seconds);
    static int32_t GetTimeoutSeconds();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 1; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    // A new run (a new walk of a document) asks every address again.
    void PrepareRun() override;
    void VisitDocument(GODocument* object) override;
    void LogAnnotation(GOAnnotation* object) override;
    // Its hits are links: the selected document itself is never one.
    void LogDocument(GODocument*) override {}

    bool GetUseProxy() const { return fUseProxy; }
    const GString& GetProxyServerAddress() const { return fProxyServerAddress; }
    int32_t GetProxyPortNumber() const { return fProxyPortNumber; }
    const GString& GetProxyUser() const { return fProxyUser; }
    const GString& GetProxyPassword() const { return fProxyPassword; }
    void SetProxy(bool use, const GString& address, int32_t port, const GString& user, const GString& password);

    // One header-only transfer of the address under this check's proxy
    // settings; whether the server answered.
    bool IsReachable(const std::string& address) const;
    // The address as reports show it: without the user part of its
    // authority ("user:password@").
    static std::string WithoutUserInfo(const std::string& address);
    // How many transfers this check made since its run began.
    int32_t GetTransferCount() const { return fTransfers; }

private:
    bool fUseProxy = false;
    GString fProxyServerAddress;
    int32_t fProxyPortNumber = 0;
    GString fProxyUser;
    GString fProxyPassword;
    // The answers of this run, by address.
    std::map<std::string, bool> fAnswers;
    int32_t fTransfers = 0;
};
