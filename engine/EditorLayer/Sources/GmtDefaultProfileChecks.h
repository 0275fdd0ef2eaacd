#pragma once
// The settings that make the shipped default profile out of a new
// profile's defaults: fixes off, and the checks of the categories whose
// work this build has on: security, document format, dates, annotations of
// every kind but widgets, actions and compressed object streams. Findings
// that only describe the file are warnings; a file that needs repair on
// open and encryption that refuses printing or changes are errors. Some
// of the checks are only declared; a run reports those as not available.
#include <cstddef>
#include <cstdint>

struct GmtProfileSetting {
    int32_t key;
    int32_t value;
};

// The settings in the order they are applied, and their number.
const GmtProfileSetting* GmtDefaultProfileChecks(size_t& count);
