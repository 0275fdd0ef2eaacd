#pragma once
// The editors' own error, carrying a message id and nothing else, and the
// editors' texts.
#include <cstdint>

#include "GException.h"

constexpr int32_t kGmtTextProfileTooRecent = 11022900;
constexpr int32_t kGmtTextListConfigurationErrors = 11022020;

class GmtSimpleException : public GException {
public:
    explicit GmtSimpleException(int32_t id) : GException(id) {}
};

// Registers the editors' texts for "enUS" in WinAnsiEncoding; ids that
// already have a text keep it.
void GmtRegisterEditorStrings();
