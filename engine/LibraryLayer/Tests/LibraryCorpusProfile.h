#pragma once
// The profile the library's corpus tests run with.
#include <cstddef>
#include <cstdint>

#include "GString.h"
#include "GmNewProfileDefaults.h"
#include "GmProfile.h"
#include "GmProfileVisitorBuilder.h"
#include "GmtDefaultProfileChecks.h"

namespace libtest {

// The corpus profile: the shipped default profile's settings over a new
// profile's defaults.
inline void CorpusProfileSettings(GmProfile& profile) {
    WriteNewProfileDefaults(profile);
    size_t count = 0;
    const GmtProfileSetting* settings = GmtDefaultProfileChecks(count);
    for (size_t i = 0; i < count; ++i) profile.SetSettingText(settings[i].key, GString(settings[i].value));
    profile.SetVersion(2, 0);
}

// Every check the corpus profile has on records errors, its warnings
// included: for runs that need many errors.
inline void AllChecksAtTheErrorLevel(GmProfile& profile) {
    size_t count = 0;
    const GmtProfileSetting* settings = GmtDefaultProfileChecks(count);
    for (size_t i = 0; i < count; ++i) {
        const int32_t level = GmProfileBuild::ReportLevelKeyOf(settings[i].key);
        if (level > 0) profile.SetSettingText(level, GString("1"));
    }
}

}  // namespace libtest
