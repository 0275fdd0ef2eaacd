#pragma once
// A short message exchanged by UDP broadcast: a kind (id), a sub-id, a body
// of bytes and, on received messages, the sender's dotted address.
#include <cstdint>
#include <memory>

class GNetworkMessage {
public:
    GNetworkMessage(int32_t id, int32_t subId);
    // The text is the body.
    GNetworkMessage(const char* text, int32_t id, int32_t subId);
    GNetworkMessage(const GNetworkMessage& other);
    GNetworkMessage& operator=(const GNetworkMessage& other);
    virtual ~GNetworkMessage();

    virtual void SetIds(int32_t id, int32_t subId);
    virtual int32_t GetId() const { return fId; }
    // Null gives the empty text.
    virtual void SetSender(const char* text);
    // A copy of the sender with its terminating zero; `length` excludes it.
    virtual std::unique_ptr<char[]> GetSender(int32_t& length) const;
    virtual int32_t GetSubId() const { return fSubId; }
    // Null gives the empty body.
    virtual void SetBody(const char* text);
    // Copies the bytes and adds a zero byte.
    virtual void SetBodyBytes(const char* bytes, int32_t length);
    // A copy of the body with the zero byte; `length` excludes it.
    virtual std::unique_ptr<char[]> GetBody(int32_t& length) const;

    // The body without copying (a zero byte follows it).
    const char* BodyBytes() const { return fBody.get(); }
    int32_t BodyLength() const { return fBodyLength; }

private:
    int32_t fId;
    int32_t fSubId;
    std::unique_ptr<char[]> fBody;
    int32_t fBodyLength;
    std::unique_ptr<char[]> fSender;
    int32_t fSenderLength;
};
