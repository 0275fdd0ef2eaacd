#include "GmtDefaultProfileChecks.h"

#include "GmProfileVisitorBuilder.h"

namespace {

// Report levels: 0 records a warning, 1 an error. What only describes the
// file is a warning; what stops or spoils output is an error: a file that
// needs repair on open, and encryption that forbids printing or changing
// the document.
constexpr int32_t kGmtWarning = 0;
constexpr int32_t kGmtError = 1;

const GmtProfileSetting kGmtDefaultProfileChecks[] = {
    {GmProfileBuild::kKeyDisableFixes, 1},
    // Security: any encryption is told; printing (at any quality) and
    // changing the document refused are errors.
    {1002, 1}, {5000, 1}, {5004, 1}, {5100, kGmtWarning},
    {5005, 1}, {5006, 1}, {5101, kGmtError}, {5013, 1}, {5014, 1}, {5105, kGmtError},
    // Document format: ASCII data, damage, linearisation, binding; version,
    // compression and trapping are only declared. Damage is the error.
    {1000, 1}, {3008, 1}, {3009, 1}, {3102, kGmtWarning}, {3011, 1}, {3104, kGmtError}, {3010, 1},
    {3103, kGmtWarning}, {3012, 1}, {3105, kGmtWarning}, {3000, 1}, {3100, kGmtWarning}, {3007, 1},
    {3101, kGmtWarning}, {3014, 1}, {3015, 1}, {3106, kGmtWarning},
    // Dates.
    {1001, 1}, {4018, 1}, {4106, kGmtWarning},
    // Annotations: every kind but widgets, in one check; the external
    // links are only declared.
    {1025, 1}, {28000, 1}, {28001, 1}, {28002, 1}, {28003, 1}, {28100, kGmtWarning}, {28007, 1}, {28008, 1},
    {28009, 1}, {28010, 1}, {28011, 1}, {34010, 1}, {34011, 1}, {28012, 1}, {28101, kGmtWarning}, {28015, 1},
    {28103, kGmtWarning},
    // Actions; JavaScript and unused destinations are only declared.
    {1026, 1}, {31017, 1}, {31104, kGmtWarning}, {31012, 1}, {31101, kGmtWarning}, {29004, 1},
    {29104, kGmtWarning},
    // Compressed object streams.
    {1030, 1}, {33002, 1}, {33101, kGmtWarning},
};

}  // namespace

const GmtProfileSetting* GmtDefaultProfileChecks(size_t& count) {
    count = sizeof(kGmtDefaultProfileChecks) / sizeof(kGmtDefaultProfileChecks[0]);
    return kGmtDefaultProfileChecks;
}
