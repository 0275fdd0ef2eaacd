#include "GmtDefaultProfileChecks.h"

#include "GmProfileVisitorBuilder.h"

namespace {

const GmtProfileSetting kGmtDefaultProfileChecks[] = {
    {GmProfileBuild::kKeyDisableFixes, 1},
    // Security: any encryption is the problem.
    {1002, 1}, {5000, 1}, {5004, 1}, {5100, 1},
    // Document format: ASCII data, damage, linearisation, binding; version,
    // compression and trapping are only declared.
    {1000, 1}, {3008, 1}, {3009, 1}, {3102, 1}, {3011, 1}, {3104, 1}, {3010, 1}, {3103, 1}, {3012, 1},
    {3105, 1}, {3000, 1}, {3100, 1}, {3007, 1}, {3101, 1}, {3014, 1}, {3015, 1}, {3106, 1},
    // Dates.
    {1001, 1}, {4018, 1}, {4106, 1},
    // Annotations: every kind but widgets, in one check; the external
    // links are only declared.
    {1025, 1}, {28000, 1}, {28001, 1}, {28002, 1}, {28003, 1}, {28100, 1}, {28007, 1}, {28008, 1},
    {28009, 1}, {28010, 1}, {28011, 1}, {34010, 1}, {34011, 1}, {28012, 1}, {28101, 1}, {28015, 1},
    {28103, 1},
    // Actions; JavaScript and unused destinations are only declared.
    {1026, 1}, {31017, 1}, {31104, 1}, {31012, 1}, {31101, 1}, {29004, 1}, {29104, 1},
    // Compressed object streams.
    {1030, 1}, {33002, 1}, {33101, 1},
};

}  // namespace

const GmtProfileSetting* GmtDefaultProfileChecks(size_t& count) {
    count = sizeof(kGmtDefaultProfileChecks) / sizeof(kGmtDefaultProfileChecks[0]);
    return kGmtDefaultProfileChecks;
}
