#pragma once
// Zero-configuration discovery: the DNS Service Discovery library, loaded at
// run time when present ("libdns_sd.so.1"), a select loop that hands its
// replies to the thread that started an operation, one reply per timer
// tick, and a browser that keeps the announced services of one type and
// resolves each new one to an address, a port and its text record.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Broadcaster.h"
#include "Timer.h"
#include "Uni16String.h"

namespace KvelNet {

using DNSServiceRef = struct DNSServiceOpaque*;
using DNSServiceFlags = uint32_t;
using DNSServiceErrorType = int32_t;
using DNSServiceBrowseReply = void (*)(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType, const char*,
                                       const char*, const char*, void*);
using DNSServiceResolveReply = void (*)(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType, const char*,
                                        const char*, uint16_t, uint16_t, const unsigned char*, void*);

// The process-wide binding: loaded by the first holder, unloaded by the
// last. A call through an entry point the loaded library lacks throws the
// integer 0.
class DNSServiceLibrary {
public:
    static constexpr const char* kLibraryName = "libdns_sd.so.1";

    class Holder {
    public:
        Holder() { Acquire(); }
        ~Holder() { Release(); }
        Holder(const Holder&) = delete;
        Holder& operator=(const Holder&) = delete;
    };

    static void Acquire();
    static void Release();
    static bool IsLoaded();
    static DNSServiceErrorType Browse(DNSServiceRef* reference, DNSServiceFlags flags, uint32_t interfaceIndex,
                                      const char* type, const char* domain, DNSServiceBrowseReply reply, void* context);
    static DNSServiceErrorType Resolve(DNSServiceRef* reference, DNSServiceFlags flags, uint32_t interfaceIndex,
                                       const char* name, const char* type, const char* domain,
                                       DNSServiceResolveReply reply, void* context);
    static void Deallocate(DNSServiceRef reference);
    static int SocketOf(DNSServiceRef reference);
    static DNSServiceErrorType ProcessResult(DNSServiceRef reference);
};

// Polls the sockets of outstanding operations every 2 seconds and lets the
// library deliver one reply per tick.
class SelectLoop : public KvelSys::Timer {
public:
    static constexpr size_t kMaxSockets = 64;

    SelectLoop();
    ~SelectLoop() override;
    // Kept out when an entry of that socket exists.
    void Add(DNSServiceRef reference, int socket);
    size_t GetEntryCount() const { return fEntries.size(); }
    DNSServiceRef GetReferenceOf(int socket) const;
    // One reply at most; a reply may delete this loop, so the tick ends
    // right after it.
    virtual void OnTimer();
    void Fire() override { OnTimer(); }

private:
    struct BySocket {
        bool operator()(const std::pair<DNSServiceRef, int>& a, const std::pair<DNSServiceRef, int>& b) const {
            return a.second < b.second;
        }
    };
    std::set<std::pair<DNSServiceRef, int>, BySocket> fEntries;
    DNSServiceLibrary::Holder fLibrary;
};

class ServiceInfo {
public:
    // The absence of a server, named by the localised "no server" text.
    ServiceInfo();
    ServiceInfo(const KvelSys::Core::uni16string& name, const KvelSys::Core::uni16string& text, uint32_t address,
                int32_t port, const KvelSys::Core::uni16string& type, const KvelSys::Core::uni16string& domain);

    const KvelSys::Core::uni16string& GetName() const { return fName; }
    const KvelSys::Core::uni16string& GetText() const { return fText; }
    const KvelSys::Core::uni16string& GetType() const { return fType; }
    const KvelSys::Core::uni16string& GetDomain() const { return fDomain; }
    int32_t GetPort() const { return fPort; }
    const std::set<uint32_t>& GetAddresses() const { return fAddresses; }
    // The index-th address (ascending) as dotted text; empty past the end.
    std::string GetAddressText(size_t index) const;
    KvelSys::Core::uni16string GetAddressText16(size_t index) const;
    bool IsUnresolved() const { return fAddresses.empty() && fPort == 0; }
    void MergeAddresses(const std::set<uint32_t>& addresses);
    void RemoveAddresses(const std::set<uint32_t>& addresses);
    bool operator==(const ServiceInfo& other) const;
    bool operator!=(const ServiceInfo& other) const { return !(*this == other); }

private:
    KvelSys::Core::uni16string fName;
    KvelSys::Core::uni16string fText;
    std::set<uint32_t> fAddresses;
    int32_t fPort = 0;
    KvelSys::Core::uni16string fType;
    KvelSys::Core::uni16string fDomain;
};

// A full service name split into instance, type and domain with the two
// escapes "\." and "\032" undone; false when it does not split.
bool SplitFullServiceName(const std::string& fullName, std::string& instance, std::string& type, std::string& domain);
// The text of a text record: its bytes after the first length byte, as
// UTF-8; empty for a record of length 1 or less.
KvelSys::Core::uni16string TextOfRecord(const unsigned char* record, uint16_t length);

class ZeroConfigServiceBrowser;

class ZeroConfigResolve {
public:
    explicit ZeroConfigResolve(ZeroConfigServiceBrowser* browser);
    virtual ~ZeroConfigResolve();
    ZeroConfigResolve(const ZeroConfigResolve&) = delete;
    ZeroConfigResolve& operator=(const ZeroConfigResolve&) = delete;

    int32_t Resolve(const KvelSys::Core::uni16string& type, const KvelSys::Core::uni16string& name,
                    const KvelSys::Core::uni16string& domain);
    virtual void Stop();
    virtual void Delete() { delete this; }
    ZeroConfigServiceBrowser* GetBrowser() const { return fBrowser; }
    // The browser goes away: no reply reaches it any more.
    void Detach() { fBrowser = nullptr; }
    // What the library's reply does (public for the reply function).
    void OnReply(DNSServiceErrorType error, const char* fullName, const char* host, uint16_t networkPort,
                 uint16_t textLength, const unsigned char* text);

private:
    DNSServiceRef fReference = nullptr;
    bool fActive = false;
    ZeroConfigServiceBrowser* fBrowser;
    DNSServiceLibrary::Holder fLibrary;
    SelectLoop* fLoop = nullptr;
};

class ZeroConfigServiceBrowser : public KvelSys::Broadcaster {
public:
    static constexpr uint32_t kAllResolved = 0x5A436173;  // 'ZCas'
    static constexpr uint32_t kRemoved = 0x5A437273;      // 'ZCrs'
    // Reply flags of the library.
    static constexpr DNSServiceFlags kMoreComing = 0x1;
    static constexpr DNSServiceFlags kAdd = 0x2;

    ZeroConfigServiceBrowser();
    // Stops, and cancels the resolves still outstanding.
    ~ZeroConfigServiceBrowser() override;

    // 0, or -1 without the library or when it refused.
    int32_t Browse(const KvelSys::Core::uni16string& type, const KvelSys::Core::uni16string& domain);
    virtual ZeroConfigResolve* CreateResolve();
    virtual void Stop();
    virtual void OnBrowseReply(DNSServiceRef reference, DNSServiceFlags flags, const ServiceInfo& info);
    virtual void AddService(const ServiceInfo& info);
    virtual void RemoveService(const ServiceInfo& info);
    void ResolveUnresolved();
    void OnResolved(const KvelSys::Core::uni16string& name, const ServiceInfo& resolved);
    void CollectNew(const std::vector<ServiceInfo>& known, std::vector<ServiceInfo>& out) const;
    void CollectRemoved(const std::vector<ServiceInfo>& known, std::vector<ServiceInfo>& out) const;

    const std::map<KvelSys::Core::uni16string, ServiceInfo>& GetServices() const { return fServices; }
    bool IsBrowsing() const { return fBrowsing; }
    // Resolves call these as they begin and end.
    void AdoptResolve(ZeroConfigResolve* resolve) { fResolves.insert(resolve); }
    void ForgetResolve(ZeroConfigResolve* resolve) { fResolves.erase(resolve); }

private:
    std::map<KvelSys::Core::uni16string, ServiceInfo> fServices;
    DNSServiceRef fReference = nullptr;
    bool fBrowsing = false;
    KvelSys::Core::uni16string fType;
    KvelSys::Core::uni16string fDomain;
    DNSServiceLibrary::Holder fLibrary;
    SelectLoop* fLoop = nullptr;
    std::set<ZeroConfigResolve*> fResolves;
};

}  // namespace KvelNet
