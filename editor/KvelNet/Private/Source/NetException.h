#pragma once
// The network module's exceptions: every failure of its threads, sockets and
// look-ups is one of this family, thrown by value and caught by reference to
// KvelNet::Exception.
#include <cstdint>
#include <exception>
#include <string>

namespace KvelNet {

// A four-character code as a 32-bit number, the first character in the most
// significant byte.
constexpr uint32_t FourCharCode(const char (&code)[5]) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

class Exception : public std::exception {
public:
    explicit Exception(std::string message = std::string()) : fMessage(std::move(message)) {}
    ~Exception() override = default;

    // The text of GetMessage.
    const char* what() const noexcept override;
    virtual Exception* Clone() const = 0;
    virtual uint32_t GetTypeCode() const = 0;
    virtual const char* GetTypeName() const = 0;
    // The display name, ". " and the message (left out when it is empty or
    // its first byte is not ASCII), then ". ".
    virtual std::string GetDescription() const;
    // The message, or the display name when there is none.
    virtual std::string GetMessage() const;

protected:
    const std::string& OwnMessage() const { return fMessage; }

private:
    std::string fMessage;
};

class ErrorException : public Exception {
public:
    explicit ErrorException(std::string message = std::string(), int32_t errorCode = 0)
        : Exception(std::move(message)), fErrorCode(errorCode) {}

    Exception* Clone() const override { return new ErrorException(*this); }
    uint32_t GetTypeCode() const override { return FourCharCode("eror"); }
    const char* GetTypeName() const override { return "Error exception"; }
    // The base description, then, for a code other than 0, "(code) " and the
    // system's text for the code.
    std::string GetDescription() const override;
    // The system's text for the error code; empty when it has none.
    virtual std::string GetSystemErrorText() const;

    int32_t GetErrorCode() const { return fErrorCode; }

private:
    int32_t fErrorCode;
};

class NoObjectException : public Exception {
public:
    explicit NoObjectException(std::string message = std::string()) : Exception(std::move(message)) {}
    Exception* Clone() const override { return new NoObjectException(*this); }
    uint32_t GetTypeCode() const override { return FourCharCode("nobj"); }
    const char* GetTypeName() const override { return "No object exception"; }
};

class UnknownException : public Exception {
public:
    explicit UnknownException(std::string message = std::string()) : Exception(std::move(message)) {}
    Exception* Clone() const override { return new UnknownException(*this); }
    uint32_t GetTypeCode() const override { return FourCharCode("unkn"); }
    const char* GetTypeName() const override { return "Unknown exception"; }
};

class AddressException : public ErrorException {
public:
    explicit AddressException(std::string message = std::string(), int32_t errorCode = 0)
        : ErrorException(std::move(message), errorCode) {}
    Exception* Clone() const override { return new AddressException(*this); }
    uint32_t GetTypeCode() const override { return FourCharCode("adde"); }
    const char* GetTypeName() const override { return "Address lookup error"; }
};

}  // namespace KvelNet
