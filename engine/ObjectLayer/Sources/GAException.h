#pragma once
// The failures of the PDF object layer and the file layer. Each carries the
// id of a message registered by RegisterObjectLayerMessages; the text is
// looked up when the exception is shown. A thrower whose message has the
// placeholders "%1" to "%3" passes their texts along.
#include <cstdint>

#include "GException.h"
#include "GString.h"
#include "GTable.h"

class GAException : public GException {
public:
    explicit GAException(int32_t id);
    // The texts fill "%1", "%2" and "%3" of the message, in this order.
    GAException(int32_t id, const GString& first);
    GAException(int32_t id, const GString& first, const GString& second);
    GAException(int32_t id, const GString& first, const GString& second, const GString& third);
    GAException(const GAException& other) = default;
    GAException& operator=(const GAException& other) = default;
    ~GAException() override;

    void GetMessage(GLocalizedMessage& out) const override;

    int32_t ArgumentCount() const { return fArguments.Count(); }
    const GString& ArgumentAt(int32_t index) const { return fArguments[index]; }

private:
    GTable<GString> fArguments;
};

class GASimpleException : public GAException {
public:
    explicit GASimpleException(int32_t id) : GAException(id) {}
};

// A failure below the object model (file access, cross-reference data).
class GAExLowLevel : public GAException {
public:
    explicit GAExLowLevel(int32_t id) : GAException(id) {}
    GAExLowLevel(int32_t id, const GString& first, const GString& second, const GString& third)
        : GAException(id, first, second, third) {}
};

// Typed access to an object of another type (message 1000000).
class GAExWrongObjectType : public GAException {
public:
    GAExWrongObjectType() : GAException(kID) {}
    static constexpr int32_t kID = 1000000;
};

// A failure of a file-backed object or of the file behind it.
class GAExLowLevelNative : public GAExLowLevel {
public:
    explicit GAExLowLevelNative(int32_t id) : GAExLowLevel(id) {}
    GAExLowLevelNative(int32_t id, const GString& first, const GString& second, const GString& third)
        : GAExLowLevel(id, first, second, third) {}
};
