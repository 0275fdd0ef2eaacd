/*
 * Builds an error's text from two parts: a context captured at construction and a message looked
 * up from the id on demand. GetFullMessage joins them through the virtual GetMessage, so a
 * subclass with its own text keeps the context prefix. Each object owns its context.
 */
#include "GException.h"

#include "GLocalizedMessage.h"
#include "GString.h"

namespace {
constexpr int32_t kGeneralExceptionID = 2450;
constexpr int32_t kOutOfMemoryID = 2451;
}

GException::GException() : fID(kGeneralExceptionID), fContext(nullptr) { CaptureContext(false); }

GException::GException(int32_t id) : fID(id), fContext(nullptr) {
    // Skipped for 2451 because describing the context allocates, and memory has just run out;
    // fContext stays null.
    if (id != kOutOfMemoryID) CaptureContext(true);
}

GException::GException(const GException& other) : fID(other.fID), fContext(nullptr) {
    // Captures the copying thread's current top context instead of duplicating other.fContext, as
    // assignment does, so the two can differ after a pop.
    if (fID != kOutOfMemoryID) CaptureContext(true);
}

GException& GException::operator=(const GException& other) {
    if (this != &other) {
        fID = other.fID;
        ClearContext();
        if (other.fContext) fContext = new GLocalizedMessage(*other.fContext);
    }
    return *this;
}

GException::~GException() { ClearContext(); }

void GException::ClearContext() {
    delete fContext;
    // Nulled because the allocation that follows in operator= may throw, and the destructor would
    // then delete the pointer again.
    fContext = nullptr;
}

void GException::CaptureContext(bool guardMemory) {
    ClearContext();
    fContext = GExceptionContext::DescribeTop(guardMemory);
}

void GException::GetMessage(GLocalizedMessage& out) const { out = GLocalizedMessage(fID); }

void GException::GetFullMessage(GLocalizedMessage& out) const {
    GLocalizedMessage own;
    GetMessage(own);
    if (!fContext || fContext->IsEmpty()) {
        out = own;
        return;
    }
    // With context "a.pdf" and message "Failed" the result reads "a.pdf: Failed".
    GLocalizedMessage full(*fContext);
    full.Append(GLocalizedMessage(GString(": ")));
    full.Append(own);
    out = full;
}

GString GException::GetMessageText() const {
    GLocalizedMessage message;
    GetMessage(message);
    return message.GetText();
}

GString GException::GetFullMessageText() const {
    GLocalizedMessage message;
    GetFullMessage(message);
    return message.GetText();
}

GCustomException::GCustomException(int32_t id, const GString* text)
    : GException(id), fText(text ? new GString(*text) : nullptr) {}

GCustomException::GCustomException(int32_t id, const GString& text) : GException(id), fText(new GString(text)) {}

GCustomException::GCustomException(const GCustomException& other)
    : GException(other), fText(other.fText ? new GString(*other.fText) : nullptr) {}

GCustomException& GCustomException::operator=(const GCustomException& other) {
    if (this != &other) {
        // Copied before anything changes, so a failed allocation here leaves this object as it
        // was.
        GString* text = other.fText ? new GString(*other.fText) : nullptr;
        GException::operator=(other);
        delete fText;
        fText = text;
    }
    return *this;
}

GCustomException::~GCustomException() { delete fText; }

void GCustomException::GetMessage(GLocalizedMessage& out) const {
    if (fText)
        out = GLocalizedMessage(*fText);
    else
        GException::GetMessage(out);
}
