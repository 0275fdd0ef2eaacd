#include "HTTPConnection.h"

#include <dlfcn.h>

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <sstream>

#include "InternetKit.h"
#include "MimeParser.h"
#include "NetException.h"

namespace KvelNet {

namespace {

// The five entry points of one kind of kit object.
struct KitEntryPoints {
    void* (*create)(INETKIT_EVENTSINK, void*) = nullptr;
    int (*destroy)(void*) = nullptr;
    int (*doMethod)(void*, int, int, void**, int*) = nullptr;
    int (*set)(void*, int, int, const void*, int) = nullptr;
    void* (*get)(void*, int, int, int*) = nullptr;

    bool Complete() const { return create && destroy && doMethod && set && get; }
};

// Written once at start-up, before any connection exists, and only read
// after.
KitEntryPoints gHTTP;
KitEntryPoints gHTTPS;
KitEntryPoints gNetCode;

template <class T>
void LookUp(void* library, const std::string& name, T& slot) {
    slot = reinterpret_cast<T>(dlsym(library, name.c_str()));
}

void LookUpKind(void* library, const std::string& kind, KitEntryPoints& points) {
    LookUp(library, kind + "_Create", points.create);
    LookUp(library, kind + "_Destroy", points.destroy);
    LookUp(library, kind + "_Do", points.doMethod);
    LookUp(library, kind + "_Set", points.set);
    LookUp(library, kind + "_Get", points.get);
}

const KitEntryPoints& Require(const KitEntryPoints& points) {
    if (!points.Complete()) throw ErrorException("The internet kit's entry points are not loaded", 0);
    return points;
}

bool HasLineEnd(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// A kit object of one kind, its events handed to OnEvent. An exception of
// the network family out of a handler is kept and raised once the kit has
// returned: it never unwinds through the kit.
class KitObject {
public:
    KitObject(const KitEntryPoints& points) : fPoints(Require(points)) {
        fHandle = fPoints.create(&KitObject::Sink, this);
        if (fHandle == nullptr) throw ErrorException("The internet kit could not make its object", 0);
    }
    virtual ~KitObject() { fPoints.destroy(fHandle); }
    KitObject(const KitObject&) = delete;
    KitObject& operator=(const KitObject&) = delete;

    int Do(int method, const std::string* argument) {
        void* params[1] = {argument != nullptr ? const_cast<char*>(argument->c_str()) : nullptr};
        int lengths[1] = {0};
        const int result = fPoints.doMethod(fHandle, method, argument != nullptr ? 1 : 0, params, lengths);
        RaisePending();
        return result;
    }
    int SetText(int property, const char* bytes, size_t length) {
        return fPoints.set(fHandle, property, 0, bytes, static_cast<int>(length));
    }
    int SetInt(int property, intptr_t value) { return fPoints.set(fHandle, property, 0, reinterpret_cast<void*>(value), 0); }
    std::string GetText(int property) {
        int length = 0;
        const char* bytes = static_cast<const char*>(fPoints.get(fHandle, property, 0, &length));
        return bytes != nullptr && length > 0 ? std::string(bytes, static_cast<size_t>(length)) : std::string();
    }

protected:
    virtual int OnEvent(int id, int count, void* params[], int lengths[]) = 0;

private:
    static int Sink(void* owner, int id, int count, void* params[], int lengths[]) {
        auto* object = static_cast<KitObject*>(owner);
        try {
            return object->OnEvent(id, count, params, lengths);
        } catch (const Exception& failure) {
            if (!object->fPending) object->fPending.reset(failure.Clone());
        } catch (...) {
            // Anything else a handler raises is dropped.
        }
        return 0;
    }
    void RaisePending() {
        if (!fPending) return;
        std::unique_ptr<Exception> pending = std::move(fPending);
        // Raised as its own class.
        struct Raiser {
            static void Raise(const Exception& e) {
                if (auto* address = dynamic_cast<const AddressException*>(&e)) throw *address;
                if (auto* error = dynamic_cast<const ErrorException*>(&e)) throw *error;
                if (auto* none = dynamic_cast<const NoObjectException*>(&e)) throw *none;
                throw UnknownException(e.GetMessage());
            }
        };
        Raiser::Raise(*pending);
    }

    const KitEntryPoints& fPoints;
    void* fHandle = nullptr;
    std::unique_ptr<Exception> fPending;
};

// The kit's event parameters by index, guarded against a short list.
intptr_t IntParam(int count, void* params[], int index) {
    return index < count && params != nullptr ? reinterpret_cast<intptr_t>(params[index]) : 0;
}
std::string TextParam(int count, void* params[], int lengths[], int index) {
    if (index >= count || params == nullptr || params[index] == nullptr) return std::string();
    const char* text = static_cast<const char*>(params[index]);
    const int length = lengths != nullptr ? lengths[index] : 0;
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string(text);
}

// The state both kinds of wrapper keep: the kit's last error, never cleared.
struct LastError {
    int32_t code = 0;
    std::string text;

    void Keep(int count, void* params[], int lengths[]) {
        code = static_cast<int32_t>(IntParam(count, params, 0));
        text = TextParam(count, params, lengths, 1);
        std::cout << text << std::endl;
        if (code == 0) code = -1;
    }
};

}  // namespace

// The kit's plain HTTP object with its events.
class MyHTTP : public KitObject {
public:
    MyHTTP() : KitObject(gHTTP) {}
    HTTPConnectionStatusCallback* fCallback = nullptr;
    LastError fLastError;

protected:
    int OnEvent(int id, int count, void* params[], int lengths[]) override {
        switch (id) {
        case 9:
            if (fCallback) fCallback->TransferStarted(IntParam(count, params, 0) != 0);
            break;
        case 4:
            if (fCallback) fCallback->TransferEnded(IntParam(count, params, 0) != 0);
            break;
        case 11:
            if (fCallback) {
                const auto* bytes = count > 1 ? static_cast<const long long*>(params[1]) : nullptr;
                fCallback->TransferProgress(IntParam(count, params, 0) != 0,
                                            bytes != nullptr ? static_cast<uint32_t>(*bytes) : 0u);
            }
            break;
        case 5: fLastError.Keep(count, params, lengths); break;
        default: break;
        }
        return 0;
    }
};

class MyHTTPS : public KitObject {
public:
    explicit MyHTTPS(bool acceptCertificate) : KitObject(gHTTPS), fAcceptCertificate(acceptCertificate) {}
    LastError fLastError;

protected:
    int OnEvent(int id, int count, void* params[], int lengths[]) override {
        switch (id) {
        case 5: fLastError.Keep(count, params, lengths); break;
        case 9:
            // Only the caller's explicit flag takes a certificate the kit refused.
            if (count > 4 && params[4] == nullptr && fAcceptCertificate) params[4] = reinterpret_cast<void*>(intptr_t{1});
            break;
        case 10: std::cout << TextParam(count, params, lengths, 0) << std::endl; break;
        default: break;
        }
        return 0;
    }

private:
    bool fAcceptCertificate;
};

namespace {

// What differs between the plain and the secure request.
struct Road {
    const char* scheme;
    int statusLine;
    int headers;
    int body;
    bool resultIsError;
};

const Road kPlainRoad = {"http://", 42, 46, 44, true};
const Road kSecureRoad = {"https://", 50, 54, 52, false};

HTTPResponse* SendOver(KitObject& kit, LastError& lastError, const Road& road, InternetAddress address,
                       const HTTPRequest& request) {
    if (request.GetPath().find_first_of(std::string("\r\n\t ", 4)) != std::string::npos ||
        request.GetPath().find('\0') != std::string::npos)
        throw ErrorException("Invalid request path", 0);
    kit.Do(11, nullptr);
    const std::string url = road.scheme + address.GetHostText(true, false) + request.GetPath();
    std::ostringstream headerText;
    request.GetHeader().Write(headerText);
    request.GetMessage().GetHeader().Write(headerText);
    std::string headers = headerText.str();
    headers.resize(headers.size() >= 2 ? headers.size() - 2 : 0);
    kit.SetText(27, headers.c_str(), headers.size());
    std::string body;
    if (request.GetMessage().GetContent() != nullptr) {
        std::ostringstream content;
        request.GetMessage().GetContent()->Write(content);
        body = content.str();
        kit.SetText(32, body.data(), body.size());
    } else {
        kit.SetText(32, nullptr, 0);
    }
    static const int kOperations[] = {7, 6, 9, 10};
    const int32_t kind = request.GetKind();
    try {
        if (kind >= 0 && kind <= 3) {
            const int result = kit.Do(kOperations[kind], &url);
            if (result != 0 && road.resultIsError) throw ErrorException(std::string(), result);
        }
    } catch (const Exception&) {
        throw;
    } catch (...) {
        if (!road.resultIsError) throw;
    }
    if (lastError.code != 0) throw ErrorException(lastError.text, lastError.code);
    std::string text;
    const std::string status = kit.GetText(road.statusLine);
    if (!status.empty()) text = status + "\r\n";
    text += kit.GetText(road.headers);
    text += "\r\n";
    text += kit.GetText(road.body);
    return new HTTPResponse(text);
}

class HTTPConnectionImp : public HTTPConnectionImpInterface {
public:
    explicit HTTPConnectionImp(const InternetAddress& address) : HTTPConnectionImpInterface(address) {
        const std::string settings[] = {"OutBufferSize=4096", "MaxTransferredData=0"};
        for (const std::string& setting : settings) fHTTP.Do(2, &setting);
    }
    HTTPResponse* Send(const HTTPRequest& request) override {
        return SendOver(fHTTP, fHTTP.fLastError, kPlainRoad, fAddress, request);
    }
    void SetStatusCallback(HTTPConnectionStatusCallback* callback) override { fHTTP.fCallback = callback; }

private:
    MyHTTP fHTTP;
};

class HTTPSConnectionImp : public HTTPConnectionImpInterface {
public:
    HTTPSConnectionImp(const InternetAddress& address, bool acceptCertificate)
        : HTTPConnectionImpInterface(address), fHTTPS(acceptCertificate) {}
    HTTPResponse* Send(const HTTPRequest& request) override {
        return SendOver(fHTTPS, fHTTPS.fLastError, kSecureRoad, fAddress, request);
    }
    void SetStatusCallback(HTTPConnectionStatusCallback*) override {}

private:
    MyHTTPS fHTTPS;
};

class NetCode : public KitObject {
public:
    NetCode() : KitObject(gNetCode) {}

protected:
    int OnEvent(int, int, void*[], int[]) override { return 0; }
};

}  // namespace

bool LoadInternetKitFunctions(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return false;
    LookUpKind(library, "HTTP", gHTTP);
    LookUpKind(library, "NetCode", gNetCode);
    LookUpKind(library, "HTTPS", gHTTPS);
    return true;
}

void HTTPHeader::SetAuthorization(const std::string& value) {
    if (value.empty())
        fFields.erase("Authorization");
    else
        fFields["Authorization"] = value;
}

void HTTPHeader::SetHost(const std::string& value) { fFields["Host"] = value; }

std::string HTTPHeader::GetField(const std::string& name) const {
    auto found = fFields.find(name);
    return found != fFields.end() ? found->second : std::string();
}

void HTTPHeader::Write(std::ostream& out) const {
    for (const auto& field : fFields)
        if (HasLineEnd(field.first) || HasLineEnd(field.second))
            throw ErrorException("Invalid header field (line end in its name or value)", 0);
    for (const auto& field : fFields) out << field.first << ": " << field.second << "\r\n";
}

std::string MakeBasicAuthorization(const std::string& user, const std::string& password) {
    NetCode code;
    const std::string plain = user + ":" + password;
    code.SetInt(7, 1);
    code.SetText(1, plain.data(), plain.size());
    code.Do(4, nullptr);
    std::string coded = code.GetText(3);
    coded.resize(std::min(coded.size(), coded.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=")));
    return "Basic " + coded;
}

void HTTPRequest::SetBasicAuthorization(bool enable, const std::string& user, const std::string& password) {
    fHeader.SetAuthorization(enable ? MakeBasicAuthorization(user, password) : std::string());
}

void InternetResponse::Reset() {
    fStatusCode = 0;
    fReason.clear();
}

void HTTPResponse::Reset() {
    InternetResponse::Reset();
    fVersion = "HTTP/1.0";
    fMessage.reset();
}

bool HTTPResponse::Parse(const std::string& text) {
    Reset();
    const size_t lineEnd = text.find("\r\n");
    const size_t blank = text.find(' ');
    if (lineEnd == std::string::npos || blank == std::string::npos) return false;
    fVersion = text.substr(0, blank);
    // A status line shorter than its usual parts is read within its bounds.
    const std::string code = text.substr(blank + 1, 3);
    fStatusCode = static_cast<int32_t>(std::strtol(code.c_str(), nullptr, 10));
    const size_t reason = blank + 5;
    if (reason < lineEnd) fReason = text.substr(reason, lineEnd - reason);
    const std::string rest = text.substr(lineEnd + 2);
    if (!rest.empty()) {
        fMessage.reset(MimeParser::ParseText(rest));
        if (!fMessage) return false;
    }
    return true;
}

HTTPConnection::HTTPConnection(const InternetAddress& address, int32_t setting, bool secure, bool acceptCertificate)
    : fSetting(setting) {
    if (secure)
        fImp.reset(new HTTPSConnectionImp(address, acceptCertificate));
    else
        fImp.reset(new HTTPConnectionImp(address));
}

HTTPConnection::~HTTPConnection() = default;

}  // namespace KvelNet
