#pragma once
// A text with a number: a validation message with the line it is about, or
// an entry of the report generator's lists of numbered texts.
#include <cstdint>

#include "GString.h"

class GOVMessageItem {
public:
    GOVMessageItem(int32_t number, const GString& text) : fText(text), fNumber(number) {}
    explicit GOVMessageItem(int32_t number) : fNumber(number) {}

    const GString& GetText() const { return fText; }
    int32_t GetNumber() const { return fNumber; }

private:
    GString fText;
    int32_t fNumber;
};
