/*
 * Tests the web address behind each URI link that a walk hands in by asking libcurl for its
 * headers, and logs a hit when the transfer fails. LogAnnotation drives this: it looks the address
 * up in fAnswers, calls IsReachable only for one not met yet, and passes the text for the report
 * through WithoutUserInfo. The proxy settings exist twice, as fields and as published parameters,
 * and the parameter methods copy them one way or the other. The library start count and the
 * time-out override are shared by the whole process; StartTransfers belongs before the first
 * transfer and StopTransfers after the last.
 */
#include "GOVCheckURL.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>

#include "GADict.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOAnnotLink.h"
#include "GOAnnotation.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GPrefModule.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GValue.h"
#include "GmLock.h"

namespace {

constexpr int32_t kGOVCheckURLName = 473810;
constexpr int32_t kGOVCheckURLMessage = 4310920;
constexpr uint32_t kGOVCheckURLCategory = 3072u;
constexpr int32_t kGOVCheckURLDefaultTimeout = 10;
constexpr int32_t kGOVCheckURLMaxConnectTimeout = 5;
// A sealed password under key 5 is this prefix and the sealed bytes in hex.
const char kGOVSealedPrefix[] = "sealed:";

// GetTimeoutSeconds reads this without a lock, hence the atomic; 0 means that no override is in
// force.
std::atomic<int32_t> gGOVURLTimeoutOverride{0};
std::mutex gGOVURLStartLock;
// Starts not yet matched by a stop; read and changed only under gGOVURLStartLock.
int32_t gGOVURLStarts = 0;

std::string GOVURLText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

// libcurl takes a return value other than the number of bytes offered as a write error and fails
// the transfer, so the full size is returned although nothing is kept.
size_t GOVURLDiscard(char*, size_t size, size_t count, void*) { return size * count; }

// Releases the handle however the transfer ends.
struct GOVURLHandle {
    CURL* handle = curl_easy_init();
    GOVURLHandle() = default;
    // Copying is ruled out because two owners of one handle would clean it up twice.
    GOVURLHandle(const GOVURLHandle&) = delete;
    GOVURLHandle& operator=(const GOVURLHandle&) = delete;
    ~GOVURLHandle() {
        if (handle) curl_easy_cleanup(handle);
    }
};

// Two lower-case digits per byte, high half first: 0x4f becomes "4f". The cast to uint8_t keeps
// both digit indexes within 0 to 15 even where char is signed.
std::string GOVURLHex(const GBuffer& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = static_cast<uint8_t>(bytes.Data()[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reverses GOVURLHex and takes only its lower-case digits: "4f" gives 4 * 16 + 15 = 79. An odd
// length or any other character returns false with `out` untouched, since it is assigned only
// after the whole text has been read.
bool GOVURLUnhex(const std::string& text, GBuffer& out) {
    if (text.size() % 2 != 0) return false;
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char c = text[j];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    out = GBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return true;
}

}  // namespace

GOVCheckURL::GOVCheckURL() {
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckURLCategory);
    PublishParameters();
}

// fAnswers and fTransfers are not copied, so a copy starts with no remembered answers and a count
// of 0.
GOVCheckURL::GOVCheckURL(const GOVCheckURL& other)
    : GOVDefaultCheck(other),
      fUseProxy(other.fUseProxy),
      fProxyServerAddress(other.fProxyServerAddress),
      fProxyPortNumber(other.fProxyPortNumber),
      fProxyUser(other.fProxyUser),
      fProxyPassword(other.fProxyPassword) {}

void GOVCheckURL::Register() { GOVRegistry::RegisterPrototype(new GOVCheckURL()); }

void GOVCheckURL::StartTransfers() {
    std::lock_guard<std::mutex> hold(gGOVURLStartLock);
    // Only the step from 0 to 1 sets the library up; later starts just raise the count, and each
    // of them needs its own stop.
    if (gGOVURLStarts++ == 0) curl_global_init(CURL_GLOBAL_DEFAULT);
}

void GOVCheckURL::StopTransfers() {
    std::lock_guard<std::mutex> hold(gGOVURLStartLock);
    // The release happens on the step from 1 to 0. A stop without a start finds 0 and changes
    // nothing, so the count cannot go negative.
    if (gGOVURLStarts > 0 && --gGOVURLStarts == 0) curl_global_cleanup();
}

void GOVCheckURL::SetTimeoutOverride(int32_t seconds) { gGOVURLTimeoutOverride = seconds > 0 ? seconds : 0; }

// The override wins over the preference, and the preference over the default. Zero or a negative
// preference counts as unset, so the result is always positive; libcurl would read a total
// time-out of 0 as no limit.
int32_t GOVCheckURL::GetTimeoutSeconds() {
    const int32_t forced = gGOVURLTimeoutOverride;
    if (forced > 0) return forced;
    const int32_t setting = GPrefModule::GetInt(GBuffer("URLCheck"), GBuffer("TimeoutSeconds"));
    return setting > 0 ? setting : kGOVCheckURLDefaultTimeout;
}

GOVisitorBase* GOVCheckURL::Clone() const {
    GOVCheckURL* clone = new GOVCheckURL(*this);
    // The copy constructor does not publish the parameters itself, so the clone does it here from
    // the copied fields.
    clone->PublishParameters();
    return clone;
}

void GOVCheckURL::GetName(GString& out) const { GStringTable::GetString(kGOVCheckURLName, out); }
void GOVCheckURL::GetDescription(GString& out) const { GStringTable::GetString(kGOVCheckURLName, out); }

void GOVCheckURL::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fUseProxy);
    stored.PutString(2, fProxyServerAddress);
    stored.PutLong(3, fProxyPortNumber);
    stored.PutString(4, fProxyUser);
    // The password never goes into a stored list in clear; when it cannot
    // be sealed it is left out.
    GBuffer sealed;
    // An empty password is stored as an empty string without the prefix and never reaches Seal.
    if (fProxyPassword.IsEmpty())
        stored.PutString(5, GString());
    else if (GmLock::Seal(fProxyPassword.Converted(GUTF8Encoding::Instance()), sealed))
        stored.PutString(5, GString((kGOVSealedPrefix + GOVURLHex(sealed)).c_str(), GUTF8Encoding::Instance()));
}

void GOVCheckURL::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeBool(stored, 1, fUseProxy);
    GOVDocumentSupport::TakeString(stored, 2, fProxyServerAddress);
    GOVDocumentSupport::TakeLong(stored, 3, fProxyPortNumber);
    GOVDocumentSupport::TakeString(stored, 4, fProxyUser);
    GString password;
    if (GOVDocumentSupport::TakeString(stored, 5, password)) {
        const std::string text = GOVURLText(password);
        GBuffer sealed, plain;
        // The size of the array includes its closing null character, which is not part of the
        // stored text, so 7 characters are compared and cut off.
        const size_t prefix = sizeof(kGOVSealedPrefix) - 1;
        // The order of the tests matters: substr runs only once the prefix has matched, so the
        // text is at least that long and substr cannot throw. Unhex must succeed before Open sees
        // the bytes.
        if (text.compare(0, prefix, kGOVSealedPrefix) == 0 && GOVURLUnhex(text.substr(prefix), sealed) &&
            GmLock::Open(sealed, plain))
            fProxyPassword = GString(plain, GUTF8Encoding::Instance());
        else
            fProxyPassword = password;
    }
    // The fields have changed, so the published parameters are brought into line with them.
    UpdateParameters();
}

// The parameter names here must stay the same as in UpdateParameters and ApplyParameters, which
// find the values by these names.
void GOVCheckURL::PublishParameters() {
    SetParameter(GBuffer("UseProxy"), GValue(fUseProxy));
    SetParameter(GBuffer("ProxyServerAddress"), GValue(fProxyServerAddress));
    SetParameter(GBuffer("ProxyPortNumber"), GValue(fProxyPortNumber));
    SetParameter(GBuffer("ProxyUser"), GValue(fProxyUser));
    SetParameter(GBuffer("ProxyPassword"), GValue(fProxyPassword));
}

void GOVCheckURL::UpdateParameters() {
    ReplaceParameter(GBuffer("UseProxy"), GValue(fUseProxy));
    ReplaceParameter(GBuffer("ProxyServerAddress"), GValue(fProxyServerAddress));
    ReplaceParameter(GBuffer("ProxyPortNumber"), GValue(fProxyPortNumber));
    ReplaceParameter(GBuffer("ProxyUser"), GValue(fProxyUser));
    ReplaceParameter(GBuffer("ProxyPassword"), GValue(fProxyPassword));
}

// Goes the other way from UpdateParameters: the fields take over what the parameters hold.
void GOVCheckURL::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "UseProxy", fUseProxy);
    GOVDocumentSupport::ReadParameter(*this, "ProxyServerAddress", fProxyServerAddress);
    GOVDocumentSupport::ReadParameter(*this, "ProxyPortNumber", fProxyPortNumber);
    GOVDocumentSupport::ReadParameter(*this, "ProxyUser", fProxyUser);
    GOVDocumentSupport::ReadParameter(*this, "ProxyPassword", fProxyPassword);
}

void GOVCheckURL::SetProxy(bool use, const GString& address, int32_t port, const GString& user,
                           const GString& password) {
    fUseProxy = use;
    fProxyServerAddress = address;
    fProxyPortNumber = port;
    fProxyUser = user;
    fProxyPassword = password;
    UpdateParameters();
}

void GOVCheckURL::SetUpMessages() { SetMessage(kGOVCheckURLMessage); }

void GOVCheckURL::PrepareRun() {
    fAnswers.clear();
    fTransfers = 0;
    GOVDefaultCheck::PrepareRun();
}

void GOVCheckURL::VisitDocument(GODocument* object) {
    // Cleared before the base class takes over, so that no link met during its walk is judged by
    // an answer from an earlier document.
    fAnswers.clear();
    fTransfers = 0;
    GOVDefaultCheck::VisitDocument(object);
}

bool GOVCheckURL::IsReachable(const std::string& address) const {
    // Declared first, so the handle is released on every return path, after the strings declared
    // below it are gone.
    GOVURLHandle transfer;
    CURL* handle = transfer.handle;
    if (!handle) return false;
    const long timeout = GetTimeoutSeconds();
    // Connecting may take at most 5 seconds and never longer than the whole transfer: a time-out
    // of 3 gives 3 for both, one of 30 gives 5 to connect and 30 in total.
    const long connect = timeout < kGOVCheckURLMaxConnectTimeout ? timeout : kGOVCheckURLMaxConnectTimeout;
    // Each option is set only if all before it were accepted. One refusal leaves `set` false, the
    // transfer is then not started, and the address counts as not reachable, so a transfer never
    // runs without its limits.
    bool set = curl_easy_setopt(handle, CURLOPT_URL, address.c_str()) == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_NOBODY, 1L) == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &GOVURLDiscard) == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Without this libcurl may use signals for time-outs in name lookups, which is unsuitable for
    // a process with several threads.
    set = set && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connect) == CURLE_OK;
    set = set && curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeout) == CURLE_OK;
    const std::string proxy = GOVURLText(fProxyServerAddress);
    // Declared outside the proxy branch so that it can still be overwritten after the transfer.
    std::string credentials;
    if (fUseProxy) {
        set = set && curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK;
        set = set && curl_easy_setopt(handle, CURLOPT_PROXYPORT, static_cast<long>(fProxyPortNumber)) == CURLE_OK;
        if (!fProxyUser.IsEmpty()) {
            credentials = GOVURLText(fProxyUser) + ":" + GOVURLText(fProxyPassword);
            set = set && curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, credentials.c_str()) == CURLE_OK;
        }
    }
    // No option asks libcurl to fail on HTTP errors, so a 404 also ends in CURLE_OK.
    const bool answered = set && curl_easy_perform(handle) == CURLE_OK;
    // The credentials do not outlive the transfer in this buffer.
    for (char& c : credentials) c = 0;
    return answered;
}

std::string GOVCheckURL::WithoutUserInfo(const std::string& address) {
    const size_t scheme = address.find("://");
    if (scheme == std::string::npos) return address;
    const size_t start = scheme + 3;
    const size_t end = address.find_first_of("/?#", start);
    // Searching backwards finds the last "@" of the authority, so a password that itself contains
    // "@" is removed whole.
    const size_t at = address.rfind('@', end == std::string::npos ? std::string::npos : end);
    if (at == std::string::npos || at < start) return address;
    return address.substr(0, start) + address.substr(at + 1);
}

void GOVCheckURL::LogAnnotation(GOAnnotation* object) {
    GOAnnotLink* link = dynamic_cast<GOAnnotLink*>(object);
    if (!link || link->GetExternalActionKind() != GOAnnotLink::kActionURI) return;
    GADict action;
    link->GetAction(action);
    // A missing or non-string URI raises the object layer's error here.
    GAString uri;
    action.GetString(uri, GName("URI"));
    GBuffer bytes;
    uri.GetBytes(bytes);
    // Built from pointer and length; the empty literal stands in for a null pointer, which
    // std::string must not be given.
    const std::string address(bytes.Data() ? reinterpret_cast<const char*>(bytes.Data()) : "",
                              static_cast<size_t>(bytes.Length()));
    auto known = fAnswers.find(address);
    if (known == fAnswers.end()) {
        ++fTransfers;
        // Failures are remembered as well as successes, so a dead address costs its time-out only
        // once however many links use it.
        known = fAnswers.emplace(address, IsReachable(address)).first;
    }
    if (known->second) return;
    const std::string shown = WithoutUserInfo(address);
    LogHitWithText(GBuffer("BadURL"), GString(GBuffer(shown.data(), static_cast<int32_t>(shown.size())),
                                              GUTF8Encoding::Instance()));
}
