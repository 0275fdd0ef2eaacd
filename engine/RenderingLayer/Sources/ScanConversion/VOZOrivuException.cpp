/*
 * Builds an exception that keeps its message as raw text and as an engine string, a null pointer
 * counting as empty text.
 */
#include "VOZOrivuException.h"

#include "GLocalizedMessage.h"
#include "GUTF8Encoding.h"

namespace VOZOrivu {

Exception::Exception(const char* text) : Exception(std::string(text ? text : "")) {}

// fString is built from the member fText, so fText has to stay declared first.
Exception::Exception(const std::string& text)
    : GException(), fText(text), fString(fText, GUTF8Encoding::Instance()) {}

void Exception::GetMessage(GLocalizedMessage& out) const { out = GLocalizedMessage(fString); }

}  // namespace VOZOrivu
