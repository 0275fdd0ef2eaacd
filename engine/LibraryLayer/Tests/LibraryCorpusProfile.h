#pragma once
// The profile the library's corpus tests run with.
#include <cstdint>
#include <utility>

#include "GString.h"
#include "GmNewProfileDefaults.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"

namespace libtest {

// The corpus profile: new-profile defaults with fixes off and the checks of
// the security, document-format, dates, annotation, action and
// compressed-object-stream categories on, each at the error level. The
// format checks this build only declares come with it.
inline void CorpusProfileSettings(GmProfile& profile) {
    WriteNewProfileDefaults(profile);
    const std::pair<int32_t, int32_t> settings[] = {
        {GmProfileBuild::kKeyDisableFixes, 1},
        // Security: any encryption is the problem.
        {1002, 1}, {5000, 1}, {5004, 1}, {5100, 1},
        // Document format: ASCII data, damage, linearisation, binding;
        // version, compression and trapping are only declared.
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
    for (const auto& setting : settings) profile.SetSettingText(setting.first, GString(setting.second));
    profile.SetVersion(2, 0);
}

}  // namespace libtest
