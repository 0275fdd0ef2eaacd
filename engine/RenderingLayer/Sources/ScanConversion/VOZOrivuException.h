#pragma once
// The rendering tools' own failure: an engine exception whose message is a
// text of its own (a conversion that failed, a function whose data is
// unusable) rather than the text of a message id.
#include <string>

#include "GException.h"
#include "GString.h"

namespace VOZOrivu {

class Exception : public GException {
public:
    explicit Exception(const char* text);
    explicit Exception(const std::string& text);

    // The text as it was given, and as an engine string read as UTF-8.
    const std::string& Text() const { return fText; }
    const GString& TextString() const { return fString; }

    // The text in place of the general message of the default id.
    void GetMessage(GLocalizedMessage& out) const override;

private:
    std::string fText;
    GString fString;
};

}  // namespace VOZOrivu
