#pragma once
// The one family of failures of the version-2 history: each carries a
// numeric type and a fixed English message. It is deliberately not an
// engine exception, so that the workflow's callers catch the family's base
// and nothing else gets mixed into it.
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace VP2 {

class Exception : public std::exception {
public:
    int32_t GetType() const { return fType; }
    // The message, valid as long as the object lives.
    const char* what() const noexcept override { return fMessage.c_str(); }
    const std::string& GetMessage() const { return fMessage; }

protected:
    Exception(int32_t type, std::string message) : fType(type), fMessage(std::move(message)) {}

private:
    int32_t fType;
    std::string fMessage;
};

// Types 0 to 8; any other type has an empty message.
class SimpleException : public Exception {
public:
    static constexpr int32_t kToolkitNotInitialized = 0;
    static constexpr int32_t kInvalidCertificateState = 1;
    static constexpr int32_t kTicketPropertyMissing = 2;
    static constexpr int32_t kTicketPropertyInvalid = 3;
    static constexpr int32_t kNoActiveSession = 4;
    static constexpr int32_t kSessionAlreadyActive = 5;
    static constexpr int32_t kNoPrivateDataReaderWriter = 6;
    static constexpr int32_t kCertificateClassNotRegistered = 7;
    static constexpr int32_t kSortNeedsAllCertificates = 8;

    explicit SimpleException(int32_t type);

    // The fixed text of a type, empty outside 0 to 8.
    static const char* MessageOf(int32_t type);
};

// Types 9 to 14: the type's prefix followed by the property's name (an XMP
// path or a field name); any other type has an empty message.
class PropertyException : public Exception {
public:
    static constexpr int32_t kRequiredPropertyMissing = 9;
    static constexpr int32_t kWrongForm = 10;
    static constexpr int32_t kDuplicateUserId = 11;
    static constexpr int32_t kInvalidUserIdRef = 12;
    static constexpr int32_t kInvalidSessionId = 13;
    static constexpr int32_t kInvalidSessionIdRef = 14;

    PropertyException(int32_t type, const std::string& name);

    const std::string& GetName() const { return fName; }

    // The prefix of a type, empty outside 9 to 14.
    static const char* PrefixOf(int32_t type);

private:
    std::string fName;
};

// What the XMP toolkit reported: its error code and its message.
struct XMPError {
    int32_t id = 0;
    std::string message;
};

// Type 15: an error of the XMP toolkit met while reading.
class XMPException : public Exception {
public:
    static constexpr int32_t kType = 15;

    explicit XMPException(const XMPError& error);

    const XMPError& GetError() const { return fError; }

private:
    XMPError fError;
};

}  // namespace VP2
