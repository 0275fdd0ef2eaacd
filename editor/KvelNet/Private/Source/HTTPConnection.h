#pragma once
// HTTP and HTTPS requests over the internet kit's HTTP and HTTPS objects: a
// request of a method kind, a path, HTTP header fields and a MIME message
// (its fields go out as further header lines, its content is the body); the
// response's body comes back parsed as a MIME message.
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "InternetAddress.h"
#include "Mime.h"

namespace KvelNet {

// Loads the kit's library (a UTF-8 path) and looks up its HTTP, HTTPS and
// NetCode entry points by name; false, loading nothing, when the library
// cannot be loaded. A connection made before the entry points were loaded
// throws ErrorException.
bool LoadInternetKitFunctions(const std::string& path);

class HTTPConnectionStatusCallback {
public:
    virtual ~HTTPConnectionStatusCallback() = default;
    virtual void TransferStarted(bool receiving) = 0;
    virtual void TransferEnded(bool receiving) = 0;
    virtual void TransferProgress(bool receiving, uint32_t bytes) = 0;
};

// Field name to value, ordered by bytes, one value per name.
class HTTPHeader {
public:
    virtual ~HTTPHeader() = default;
    // An empty value removes the field.
    void SetAuthorization(const std::string& value);
    void SetHost(const std::string& value);
    void SetField(const std::string& name, const std::string& value) { fFields[name] = value; }
    void RemoveField(const std::string& name) { fFields.erase(name); }
    bool HasField(const std::string& name) const { return fFields.count(name) != 0; }
    // Empty when there is no such field.
    std::string GetField(const std::string& name) const;
    const std::map<std::string, std::string>& GetFields() const { return fFields; }
    // "name: value\r\n" per field in map order. Throws ErrorException, and
    // writes nothing, when a name or value holds CR or LF.
    void Write(std::ostream& out) const;

private:
    std::map<std::string, std::string> fFields;
};

// "Basic " and the Base64 form of "user:password", made by the kit.
std::string MakeBasicAuthorization(const std::string& user, const std::string& password);

class HTTPRequest {
public:
    // 0 GET, 1 HEAD, 2 POST, 3 PUT.
    explicit HTTPRequest(int32_t kind) : fKind(kind) {}
    virtual ~HTTPRequest() = default;
    HTTPRequest(const HTTPRequest&) = delete;
    HTTPRequest& operator=(const HTTPRequest&) = delete;

    int32_t GetKind() const { return fKind; }
    void SetPath(const std::string& path) { fPath = path; }
    const std::string& GetPath() const { return fPath; }
    HTTPHeader& GetHeader() { return fHeader; }
    const HTTPHeader& GetHeader() const { return fHeader; }
    MimeMessage& GetMessage() { return fMessage; }
    const MimeMessage& GetMessage() const { return fMessage; }
    void SetBasicAuthorization(bool enable, const std::string& user, const std::string& password);

private:
    int32_t fKind;
    std::string fPath;
    HTTPHeader fHeader;
    MimeMessage fMessage;
};

class InternetResponse {
public:
    virtual ~InternetResponse() = default;
    virtual bool Parse(const std::string& text) = 0;
    virtual void Reset();
    int32_t GetStatusCode() const { return fStatusCode; }
    const std::string& GetReason() const { return fReason; }

protected:
    int32_t fStatusCode = 0;
    std::string fReason;
};

class HTTPResponse : public InternetResponse {
public:
    HTTPResponse() = default;
    // Parses the text; a text that is not understood still gives a response.
    explicit HTTPResponse(const std::string& text) { Parse(text); }
    HTTPResponse(const HTTPResponse&) = delete;
    HTTPResponse& operator=(const HTTPResponse&) = delete;

    // The status line, then the MIME part after its CR LF. False for a text
    // without CR LF or blank, or whose MIME part gives no message.
    bool Parse(const std::string& text) override;
    void Reset() override;
    const std::string& GetVersion() const { return fVersion; }
    // Null without a body, or when it could not be parsed.
    MimeMessage* GetMessage() const { return fMessage.get(); }

private:
    std::string fVersion = "HTTP/1.0";
    std::unique_ptr<MimeMessage> fMessage;
};

class HTTPConnectionImpInterface {
public:
    explicit HTTPConnectionImpInterface(const InternetAddress& address) : fAddress(address) {}
    virtual ~HTTPConnectionImpInterface() = default;
    virtual HTTPResponse* Send(const HTTPRequest& request) = 0;
    virtual void SetStatusCallback(HTTPConnectionStatusCallback* callback) = 0;
    const InternetAddress& GetAddress() const { return fAddress; }

protected:
    InternetAddress fAddress;
};

class HTTPConnection {
public:
    // `setting` is kept and read by nothing. Throws ErrorException when the
    // kit's entry points are not loaded.
    HTTPConnection(const InternetAddress& address, int32_t setting, bool secure, bool acceptCertificate);
    virtual ~HTTPConnection();
    HTTPConnection(const HTTPConnection&) = delete;
    HTTPConnection& operator=(const HTTPConnection&) = delete;

    InternetAddress GetAddress() const { return fImp->GetAddress(); }
    int32_t GetSetting() const { return fSetting; }
    // Not owned; the secure connection reports no progress.
    void SetStatusCallback(HTTPConnectionStatusCallback* callback) { fImp->SetStatusCallback(callback); }
    // A new response owned by the caller, whatever its status; throws
    // ErrorException when the request fails, and on every later request of
    // a connection that has failed once.
    HTTPResponse* Send(const HTTPRequest& request) { return fImp->Send(request); }

private:
    int32_t fSetting;
    std::unique_ptr<HTTPConnectionImpInterface> fImp;
};

}  // namespace KvelNet
