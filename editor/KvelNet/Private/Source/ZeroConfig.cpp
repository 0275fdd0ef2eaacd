/*
 * Finds services on the network through the DNS-SD library, which is loaded at run time so that
 * the program also starts without it. A browser starts a browse, and its SelectLoop polls the
 * library's socket on a timer and lets ProcessResult call back. Announced services enter fServices
 * without an address; at the end of a batch a ZeroConfigResolve is started for each unresolved
 * one, which passes text, port and address to OnResolved and then deletes itself. Listeners get
 * kRemoved or kAllResolved and can compare their own list through CollectNew and CollectRemoved.
 */
#include "ZeroConfig.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netdb.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include <boost/regex.hpp>

#include "Localization.h"
#include "Thread.h"
#include "Uni16Conversions.h"

namespace KvelNet {

using KvelSys::Core::uni16string;

namespace {

using BrowseFunction = DNSServiceErrorType (*)(DNSServiceRef*, DNSServiceFlags, uint32_t, const char*, const char*,
                                               DNSServiceBrowseReply, void*);
using ResolveFunction = DNSServiceErrorType (*)(DNSServiceRef*, DNSServiceFlags, uint32_t, const char*, const char*,
                                                const char*, DNSServiceResolveReply, void*);
using DeallocateFunction = void (*)(DNSServiceRef);
using SocketFunction = int (*)(DNSServiceRef);
using ProcessFunction = DNSServiceErrorType (*)(DNSServiceRef);

// The binding's state, changed only under its mutex (made before the
// first holder of the program acquires it).
struct Binding {
    const std::unique_ptr<Mutex> mutex{Mutex::Create()};
    void* handle = nullptr;
    // Counts Acquire calls: going from 0 to 1 loads the library, going back to 0 unloads it.
    int32_t users = 0;
    void* registerService = nullptr;  // resolved, never called
    BrowseFunction browse = nullptr;
    ResolveFunction resolve = nullptr;
    DeallocateFunction deallocate = nullptr;
    SocketFunction socketOf = nullptr;
    ProcessFunction process = nullptr;
};

Binding& TheBinding() {
    // Built on first use, so it exists for callers that run while globals are still being
    // constructed.
    static Binding binding;
    return binding;
}

class Locked {
public:
    // The destructor unlocks on each way out, early returns and exceptions included.
    explicit Locked(Binding& binding) : fMutex(*binding.mutex) { fMutex.Lock(); }
    ~Locked() { fMutex.Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    Mutex& fMutex;
};

// Keeps the library loaded for the whole run when it is present.
const DNSServiceLibrary::Holder gProgramHolder;

template <class T>
T Entry(T function) {
    // Reached when the library or one of its functions is missing. An int is thrown, so a handler
    // for Exception does not catch it.
    if (function == nullptr) throw 0;
    return function;
}

template <class T>
T Snapshot(T Binding::*member) {
    // Copies the member under the lock and gives the lock back before the function is called, so
    // callbacks from the library do not run with the mutex held. The copied pointer is good only
    // while the library stays loaded, so the caller has to make sure of a user count above 0
    // during the call.
    Binding& binding = TheBinding();
    const Locked lock(binding);
    return binding.*member;
}

std::string Dotted(uint32_t address) {
    // The address is in host order, highest byte first: 0xC0A80105 gives 192.168.1.5.
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string Unescaped(std::string part) {
    // The library escapes dots and spaces in names, the space as its decimal code: "Room\0322\.1"
    // becomes "Room 2.1".
    for (size_t at; (at = part.find("\\.")) != std::string::npos;) part.replace(at, 2, ".");
    for (size_t at; (at = part.find("\\032")) != std::string::npos;) part.replace(at, 4, " ");
    return part;
}

void BrowseReply(DNSServiceRef reference, DNSServiceFlags flags, uint32_t, DNSServiceErrorType, const char* name,
                 const char* type, const char* domain, void* context) {
    if (context == nullptr) return;
    // A browse reply carries only name, type and domain. Text, address and port stay empty until a
    // resolve supplies them.
    const ServiceInfo info(AnsiStringToUni16(name != nullptr ? name : ""), uni16string(), 0, 0,
                           AnsiStringToUni16(type != nullptr ? type : ""), AnsiStringToUni16(domain != nullptr ? domain : ""));
    static_cast<ZeroConfigServiceBrowser*>(context)->OnBrowseReply(reference, flags, info);
}

void ResolveReply(DNSServiceRef, DNSServiceFlags, uint32_t, DNSServiceErrorType error, const char* fullName,
                  const char* host, uint16_t port, uint16_t textLength, const unsigned char* text, void* context) {
    if (context == nullptr) return;
    // The resolve deletes itself in OnReply, so nothing here may use the context afterwards.
    static_cast<ZeroConfigResolve*>(context)->OnReply(error, fullName, host, port, textLength, text);
}

}  // namespace

void DNSServiceLibrary::Acquire() {
    Binding& binding = TheBinding();
    const Locked lock(binding);
    // Only the first user loads the library. When dlopen fails the user is counted all the same,
    // so that Release stays balanced, and the next attempt comes only after the count has been
    // back at 0.
    if (binding.users == 0) {
        binding.handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (binding.handle != nullptr) {
            binding.registerService = dlsym(binding.handle, "DNSServiceRegister");
            // A name that dlsym cannot find leaves a null pointer; this shows when the function is
            // called, where Entry throws, and not at load time.
            binding.browse = reinterpret_cast<BrowseFunction>(dlsym(binding.handle, "DNSServiceBrowse"));
            binding.resolve = reinterpret_cast<ResolveFunction>(dlsym(binding.handle, "DNSServiceResolve"));
            binding.deallocate = reinterpret_cast<DeallocateFunction>(dlsym(binding.handle, "DNSServiceRefDeallocate"));
            binding.socketOf = reinterpret_cast<SocketFunction>(dlsym(binding.handle, "DNSServiceRefSockFD"));
            binding.process = reinterpret_cast<ProcessFunction>(dlsym(binding.handle, "DNSServiceProcessResult"));
        }
    }
    ++binding.users;
}

void DNSServiceLibrary::Release() {
    Binding& binding = TheBinding();
    const Locked lock(binding);
    // A Release without a matching Acquire is ignored, so the count does not go below 0.
    if (binding.users <= 0) return;
    if (--binding.users == 0 && binding.handle != nullptr) {
        dlclose(binding.handle);
        // The pointers lead into code that is no longer mapped. With null in their place IsLoaded
        // answers false and Entry throws instead of jumping there.
        binding.handle = nullptr;
        binding.registerService = nullptr;
        binding.browse = nullptr;
        binding.resolve = nullptr;
        binding.deallocate = nullptr;
        binding.socketOf = nullptr;
        binding.process = nullptr;
    }
}

bool DNSServiceLibrary::IsLoaded() { return Snapshot(&Binding::handle) != nullptr; }

DNSServiceErrorType DNSServiceLibrary::Browse(DNSServiceRef* reference, DNSServiceFlags flags, uint32_t interfaceIndex,
                                              const char* type, const char* domain, DNSServiceBrowseReply reply,
                                              void* context) {
    return Entry(Snapshot(&Binding::browse))(reference, flags, interfaceIndex, type, domain, reply, context);
}

DNSServiceErrorType DNSServiceLibrary::Resolve(DNSServiceRef* reference, DNSServiceFlags flags, uint32_t interfaceIndex,
                                               const char* name, const char* type, const char* domain,
                                               DNSServiceResolveReply reply, void* context) {
    return Entry(Snapshot(&Binding::resolve))(reference, flags, interfaceIndex, name, type, domain, reply, context);
}

void DNSServiceLibrary::Deallocate(DNSServiceRef reference) { Entry(Snapshot(&Binding::deallocate))(reference); }

int DNSServiceLibrary::SocketOf(DNSServiceRef reference) { return Entry(Snapshot(&Binding::socketOf))(reference); }

DNSServiceErrorType DNSServiceLibrary::ProcessResult(DNSServiceRef reference) {
    return Entry(Snapshot(&Binding::process))(reference);
}

SelectLoop::SelectLoop() : KvelSys::Timer(2.0) {}

SelectLoop::~SelectLoop() { fEntries.clear(); }

void SelectLoop::Add(DNSServiceRef reference, int socket) { fEntries.insert({reference, socket}); }

DNSServiceRef SelectLoop::GetReferenceOf(int socket) const {
    // The key has no reference in it, so the lookup depends on fEntries being ordered by socket
    // alone.
    auto found = fEntries.find({nullptr, socket});
    return found != fEntries.end() ? found->first : nullptr;
}

void SelectLoop::OnTimer() {
    if (fEntries.empty()) return;
    for (int rounds = 0; rounds < 2; ++rounds) {
        fd_set ready;
        FD_ZERO(&ready);
        int highest = -1;
        size_t count = 0;
        for (const auto& entry : fEntries) {
            // The select set's own limits: a socket outside it is not polled.
            if (entry.second < 0 || entry.second >= FD_SETSIZE || count >= kMaxSockets) continue;
            FD_SET(entry.second, &ready);
            highest = std::max(highest, entry.second);
            ++count;
        }
        // No entry had a usable socket, so there is nothing to ask select about.
        if (highest < 0) return;
        // A zero time makes select return at once, so the timer does not hold up its thread. It is
        // set again in each round because select may change it.
        timeval none = {0, 0};
        if (select(highest + 1, &ready, nullptr, nullptr, &none) <= 0) return;
        // Only the first ready entry is served in a tick; the others stay readable, so a later
        // tick finds them.
        for (const auto& entry : fEntries) {
            if (entry.second >= 0 && entry.second < FD_SETSIZE && FD_ISSET(entry.second, &ready)) {
                // The reply may delete this loop: nothing touches it after.
                DNSServiceLibrary::ProcessResult(entry.first);
                return;
            }
        }
    }
}

ServiceInfo::ServiceInfo() {
    // An object built without values shows the localized no-server text in its name, text, type
    // and domain.
    const uni16string none = KvelSys::Localization::GetLocalizedString("Rndz/eror/NO_SERVER", "KvelNet", std::string());
    fName = fText = fType = fDomain = none;
}

ServiceInfo::ServiceInfo(const uni16string& name, const uni16string& text, uint32_t address, int32_t port,
                         const uni16string& type, const uni16string& domain)
    : fName(name), fText(text), fPort(port), fType(type), fDomain(domain) {
    // Address 0 stands for not known yet and is not stored, so the address set stays empty.
    if (address != 0) fAddresses.insert(address);
}

std::string ServiceInfo::GetAddressText(size_t index) const {
    // An index past the end gives an empty string, so callers can count up until nothing comes
    // back.
    if (index >= fAddresses.size()) return std::string();
    return Dotted(*std::next(fAddresses.begin(), static_cast<std::ptrdiff_t>(index)));
}

uni16string ServiceInfo::GetAddressText16(size_t index) const { return AnsiStringToUni16(GetAddressText(index)); }

void ServiceInfo::MergeAddresses(const std::set<uint32_t>& addresses) { fAddresses.insert(addresses.begin(), addresses.end()); }

void ServiceInfo::RemoveAddresses(const std::set<uint32_t>& addresses) {
    // Addresses that are not in the set are passed over.
    for (uint32_t address : addresses) fAddresses.erase(address);
}

bool ServiceInfo::operator==(const ServiceInfo& other) const {
    return fAddresses == other.fAddresses && fPort == other.fPort && fName == other.fName && fText == other.fText &&
           fType == other.fType && fDomain == other.fDomain;
}

bool SplitFullServiceName(const std::string& fullName, std::string& instance, std::string& type, std::string& domain) {
    // Splits at dots that have no backslash before them: "Printer\.A._http._tcp.local." gives the
    // instance "Printer\.A", the type "_http._tcp." and the domain "local.", and the instance is
    // then unescaped to "Printer.A". Type and domain keep their closing dot, while the dot after
    // the instance is dropped.
    static const boost::regex kName(R"((.*[^\\])\.(.*[^\\]\..*[^\\]\.)(.*[^\\]\.))");
    boost::smatch parts;
    // The whole name has to match; otherwise the three outputs keep their old values.
    if (!boost::regex_match(fullName, parts, kName)) return false;
    instance = Unescaped(parts[1].str());
    type = Unescaped(parts[2].str());
    domain = Unescaped(parts[3].str());
    return true;
}

uni16string TextOfRecord(const unsigned char* record, uint16_t length) {
    uni16string text;
    // A TXT record starts with a length byte, which is skipped: a 5 followed by "hello" has length
    // 6 and gives "hello". A record of 0 or 1 bytes holds no text.
    if (record == nullptr || length <= 1) return text;
    KvelSys::Core::Utf8ToUni16String(std::string(reinterpret_cast<const char*>(record) + 1, length - 1u), text);
    return text;
}

ZeroConfigResolve::ZeroConfigResolve(ZeroConfigServiceBrowser* browser) : fBrowser(browser) {
    // Registers with the browser, whose destructor cancels the resolves that are still
    // outstanding.
    if (fBrowser != nullptr) fBrowser->AdoptResolve(this);
}

ZeroConfigResolve::~ZeroConfigResolve() {
    Stop();
    if (fBrowser != nullptr) fBrowser->ForgetResolve(this);
}

void ZeroConfigResolve::Stop() {
    // The loop goes before the reference, because it polls the socket that belongs to the
    // reference and Deallocate closes it. With the members reset, a second Stop does nothing.
    delete fLoop;
    fLoop = nullptr;
    if (fReference != nullptr && fActive) DNSServiceLibrary::Deallocate(fReference);
    fReference = nullptr;
    fActive = false;
}

int32_t ZeroConfigResolve::Resolve(const uni16string& type, const uni16string& name, const uni16string& domain) {
    // Checked before any call into the library, because the wrappers throw when it is not loaded.
    if (!DNSServiceLibrary::IsLoaded()) return -1;
    // Ends an earlier request, so that its reference is not overwritten and lost.
    Stop();
    const std::string narrowName = Uni16ToAnsi(name), narrowType = Uni16ToAnsi(type), narrowDomain = Uni16ToAnsi(domain);
    const DNSServiceErrorType error = DNSServiceLibrary::Resolve(&fReference, 0, 0, narrowName.c_str(), narrowType.c_str(),
                                                                 narrowDomain.c_str(), ResolveReply, this);
    // The reference decides whether there is something to poll; the error code only decides the
    // result.
    if (fReference != nullptr) {
        fActive = true;
        fLoop = new SelectLoop;
        fLoop->Add(fReference, DNSServiceLibrary::SocketOf(fReference));
        fLoop->Start();
    }
    return error != 0 ? -1 : 0;
}

void ZeroConfigResolve::OnReply(DNSServiceErrorType error, const char* fullName, const char* host, uint16_t networkPort,
                                uint16_t textLength, const unsigned char* text) {
    std::string instance, type, domain;
    // Without a browser, or with a name that does not split, there is nobody or nothing to report
    // and the reply is dropped.
    if (error == 0 && fBrowser != nullptr && fullName != nullptr && host != nullptr &&
        SplitFullServiceName(fullName, instance, type, domain)) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        // The lookup runs on the calling thread and holds it until the resolver answers. It is
        // limited to IPv4, and only the first result is used.
        if (getaddrinfo(host, nullptr, &hints, &found) == 0 && found != nullptr && found->ai_family == AF_INET &&
            found->ai_addrlen >= sizeof(sockaddr_in)) {
            // Converted to host order, which is what ServiceInfo stores and Dotted expects; the
            // port gets the same treatment below.
            const uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
            const uni16string name = AnsiStringToUni16(instance);
            const ServiceInfo info(name, TextOfRecord(text, textLength), address, ntohs(networkPort),
                                   AnsiStringToUni16(type), AnsiStringToUni16(domain));
            // The address has been copied by now, so the list is freed before OnResolved, which
            // can go on to call listeners.
            freeaddrinfo(found);
            fBrowser->OnResolved(name, info);
        } else if (found != nullptr) {
            // Frees a result that was found but did not fit; after a failed lookup found is still
            // null.
            freeaddrinfo(found);
        }
    }
    // A resolve lives for one reply: usable or not, it ends here, and the members must not be used
    // afterwards.
    Delete();
}

ZeroConfigServiceBrowser::ZeroConfigServiceBrowser() = default;

ZeroConfigServiceBrowser::~ZeroConfigServiceBrowser() {
    Stop();
    // A resolve still waiting for its reply must not reach a browser that is
    // gone: it is cancelled with it.
    const std::set<ZeroConfigResolve*> outstanding = fResolves;
    // Walks a copy, because a resolve that goes away is meant to leave fResolves, which would
    // upset a walk over the set itself. Detach comes before Delete, so that the resolve no longer
    // turns to the browser being destroyed.
    for (ZeroConfigResolve* resolve : outstanding) {
        resolve->Detach();
        resolve->Delete();
    }
}

int32_t ZeroConfigServiceBrowser::Browse(const uni16string& type, const uni16string& domain) {
    if (!DNSServiceLibrary::IsLoaded()) return -1;
    // Also empties fServices, so a new browse does not mix its services with those of the last
    // one.
    Stop();
    fType = type;
    fDomain = domain;
    const std::string narrowType = Uni16ToAnsi(type), narrowDomain = Uni16ToAnsi(domain);
    const DNSServiceErrorType error =
        DNSServiceLibrary::Browse(&fReference, 0, 0, narrowType.c_str(), narrowDomain.c_str(), BrowseReply, this);
    fBrowsing = fReference != nullptr;
    if (fBrowsing) {
        fLoop = new SelectLoop;
        fLoop->Add(fReference, DNSServiceLibrary::SocketOf(fReference));
        fLoop->Start();
    }
    return error != 0 ? -1 : 0;
}

// The caller does not have to keep the pointer: a started resolve deletes itself on its reply. One
// that did not start has to be deleted by the caller, as ResolveUnresolved does.
ZeroConfigResolve* ZeroConfigServiceBrowser::CreateResolve() { return new ZeroConfigResolve(this); }

void ZeroConfigServiceBrowser::Stop() {
    // Same order as in ZeroConfigResolve::Stop: first the loop that polls the socket, then the
    // reference that owns it.
    delete fLoop;
    fLoop = nullptr;
    if (fReference != nullptr) {
        DNSServiceLibrary::Deallocate(fReference);
        fReference = nullptr;
        fBrowsing = false;
    }
    fServices.clear();
}

namespace {
// Shared by every browser of the process.
bool gPendingAdd = false;
bool gPendingRemove = false;
}  // namespace

void ZeroConfigServiceBrowser::OnBrowseReply(DNSServiceRef, DNSServiceFlags flags, const ServiceInfo& info) {
    auto found = fServices.find(info.GetName());
    // For a known service the stored entry replaces the reply, which has no addresses. A removal
    // thus takes out all stored addresses and the entry disappears, while an add changes nothing.
    // It has to be a copy, because RemoveService erases from the very set it would otherwise be
    // walking.
    const ServiceInfo value = found != fServices.end() ? found->second : info;
    if ((flags & kAdd) != 0) {
        AddService(value);
        gPendingAdd = true;
    } else {
        RemoveService(value);
        gPendingRemove = true;
    }
    // The library marks replies that have more behind them. With three adds flagged more, more and
    // last, the resolves start once, after the third.
    if ((flags & kMoreComing) == 0) {
        if (gPendingAdd) {
            ResolveUnresolved();
            gPendingAdd = false;
        }
        if (gPendingRemove) {
            // Reset before the broadcast, so that whatever a listener sets off does not find the
            // old flag.
            gPendingRemove = false;
            BroadcastMessage(kRemoved);
        }
    }
}

void ZeroConfigServiceBrowser::AddService(const ServiceInfo& info) {
    auto found = fServices.find(info.GetName());
    if (found == fServices.end())
        fServices.emplace(info.GetName(), info);
    else
        found->second.MergeAddresses(info.GetAddresses());
}

void ZeroConfigServiceBrowser::RemoveService(const ServiceInfo& info) {
    auto found = fServices.find(info.GetName());
    if (found == fServices.end()) return;
    // The entry goes only when its last address is gone. One that had no address yet is erased at
    // once.
    found->second.RemoveAddresses(info.GetAddresses());
    if (found->second.GetAddresses().empty()) fServices.erase(found);
}

void ZeroConfigServiceBrowser::ResolveUnresolved() {
    std::vector<ServiceInfo> unresolved;
    for (const auto& entry : fServices)
        if (entry.second.IsUnresolved()) unresolved.push_back(entry.second);
    // Works on copies, so the walk does not depend on fServices staying unchanged while resolves
    // are started.
    for (const ServiceInfo& info : unresolved) {
        ZeroConfigResolve* resolve = CreateResolve();
        // One that could not start never gets a reply to delete it.
        if (resolve != nullptr && resolve->Resolve(info.GetType(), info.GetName(), info.GetDomain()) != 0) resolve->Delete();
    }
}

void ZeroConfigServiceBrowser::OnResolved(const uni16string& name, const ServiceInfo& resolved) {
    auto found = fServices.find(name);
    // A service removed meanwhile leaves the table as it is.
    if (found == fServices.end()) return;
    // Name, type and domain stay as browsing reported them, since later replies look the service
    // up by that name. Text, port and addresses come from the resolve; the address argument is 0
    // because the whole set is merged in next.
    ServiceInfo value(found->second.GetName(), resolved.GetText(), 0, resolved.GetPort(), found->second.GetType(),
                      found->second.GetDomain());
    value.MergeAddresses(resolved.GetAddresses());
    found->second = value;
    // One unresolved service holds the message back. Once none is left, each further resolve that
    // arrives sends it again.
    for (const auto& entry : fServices)
        if (entry.second.IsUnresolved()) return;
    BroadcastMessage(kAllResolved);
}

// Compares whole entries, so a known service whose port, text or addresses changed is reported as
// new. Unresolved ones are left out until their details arrive.
void ZeroConfigServiceBrowser::CollectNew(const std::vector<ServiceInfo>& known, std::vector<ServiceInfo>& out) const {
    for (const auto& entry : fServices)
        if (!entry.second.IsUnresolved() && std::find(known.begin(), known.end(), entry.second) == known.end())
            out.push_back(entry.second);
}

// Compares names only, unlike CollectNew: a service that merely changed its port is not reported
// as removed.
void ZeroConfigServiceBrowser::CollectRemoved(const std::vector<ServiceInfo>& known, std::vector<ServiceInfo>& out) const {
    for (const ServiceInfo& info : known)
        if (fServices.count(info.GetName()) == 0) out.push_back(info);
}

}  // namespace KvelNet
