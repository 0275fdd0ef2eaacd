#pragma once
// Splits a message text into literal text and variables. A variable is
// written "%Name%"; "%%" is a percent sign; a bracket group before the name
// picks its summary: "[]" every value, "[...]" the range, none one value.
// A "%" followed by no name is dropped and what follows stays text.
#include "GString.h"

class GrContextParserClient;

class GrContextParser {
public:
    GrContextParser() = delete;
    static void Parse(const GString& text, GrContextParserClient& client);
};
