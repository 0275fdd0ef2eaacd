// The output intent of a profile (switch 1029): its check and fix, and the
// document's default colour spaces; and the default-colour-space check that
// the ICC-colour check and the ICC tagging category ask for.
#include <algorithm>

#include "GOPDFXSupport.h"
#include "GOVChangeDefaultColors.h"
#include "GOVChangePDFXOutputIntent.h"
#include "GOVCheckDefaultColors.h"
#include "GOVCheckPDFXOutputIntent.h"
#include "GOVSelectByColorSpace.h"
#include "GOVSelectDefaultColors.h"
#include "GOVSelectPDFXOutputIntent.h"
#include "GTable.h"
#include "GmCategoryBuilders.h"
#include "GmProfile.h"
#include "GmProfileData.h"
#include "GmProfileVisitorBuilder.h"
#include "GmTempFile.h"
#include "GmVisitorList.h"

namespace {

namespace build = GmProfileBuild;

// The colour-space code of ICC-based colour.
constexpr int32_t kGmOutputIntentICCBased = 6;
// The temporary files of the profiles the builders hand over.
constexpr const char* kGmOutputIntentTemplate = "pdfxProfile_XXX.icm";

using GmOutputIntentProfile = GSharedObject<GOColorSpaceResource>;

// The profile stored under the key, when it is one of the colour model (or
// of any with GOPDFXSupport::kAnyColorModel); none otherwise.
GmOutputIntentProfile GmOutputIntentLoad(const GmProfile& profile, int32_t key, const GPathName& file,
                                         int32_t colorModel) {
    // The stored data reach the reader by way of the file. Returning before the read when
    // extraction fails keeps an earlier profile, still in a shared file, from being taken for this
    // one.
    if (!ExtractProfileData(profile, key, file)) return GmOutputIntentProfile();
    return GOPDFXSupport::ReadICCProfileFile(file, colorModel);
}

GmOutputIntentProfile GmOutputIntentLoad(const GmProfile& profile, int32_t key, int32_t colorModel) {
    // The temporary file is a local, so its path stays valid until the profile has been read. A
    // caller that loads several profiles uses the other overload to share one file.
    const GmTempFile file(kGmOutputIntentTemplate);
    return GmOutputIntentLoad(profile, key, file.GetPath(), colorModel);
}

// The characterization texts of three consecutive keys.
struct GmOutputIntentTexts {
    GString identifier, registryName, condition;
};

// The keys must stay adjacent: a read from 35004 takes the identifier from 35004, the registry
// name from 35005 and the condition from 35006.
GmOutputIntentTexts GmOutputIntentRead(const GmProfile& profile, int32_t firstKey) {
    return {build::ReadText(profile, firstKey), build::ReadText(profile, firstKey + 1),
            build::ReadText(profile, firstKey + 2)};
}

// Works out the reference texts and profile once and hands the same values to the selection, the
// fix and the check, so that the fix aims at the output intents the check looks for.
void GmOutputIntentPart(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes, bool fixesAllowed,
                        bool log) {
    const int32_t version = build::ReadInt(profile, 39003);
    const bool needCharacterization = build::ReadSwitch(profile, 31008);
    const bool unnamedCharacterization = build::ReadSwitch(profile, 31009);
    const bool needProfile = build::ReadSwitch(profile, 31006);
    const bool unnamedProfile = build::ReadSwitch(profile, 31007);
    const bool fixCharacterization = fixesAllowed && build::ReadSwitch(profile, 31202);
    const bool fixProfile = fixesAllowed && build::ReadSwitch(profile, 31200);

    GmOutputIntentTexts texts;
    // A required and named characterization comes from 35004 onwards; one that is not required but
    // is to be written comes from 35007 onwards. If one is required but any will do, the texts
    // stay empty and the selection and the check get no name to compare.
    if (needCharacterization && !unnamedCharacterization)
        texts = GmOutputIntentRead(profile, 35004);
    else if (!needCharacterization && fixCharacterization)
        texts = GmOutputIntentRead(profile, 35007);
    GmOutputIntentProfile reference;
    // The profile follows the same two cases, but both read key 31201. When any profile will do,
    // the reference stays empty.
    if ((needProfile && !unnamedProfile) || (!needProfile && fixProfile))
        reference = GmOutputIntentLoad(profile, 31201, GOPDFXSupport::kAnyColorModel);

    if (fixCharacterization || fixProfile) {
        fixes.Append(new GOVSelectPDFXOutputIntent(version, needCharacterization, needProfile, texts.identifier,
                                                   texts.registryName, texts.condition, reference));
        // Each part gets two flags: whether to fix it, and whether there is a definite value for
        // it. If a characterization is required but unnamed while 31202 is on, the first is true
        // and the second false, since no texts were read.
        GmCategoryBuilders::MakeOutputIntentFix(
            fixes, version, fixCharacterization, fixCharacterization && (!needCharacterization || !unnamedCharacterization),
            fixProfile, fixProfile && (!needProfile || !unnamedProfile), 0, texts.identifier, texts.registryName,
            texts.condition, reference, log);
    }
    // The check needs its own selection, because the one above went to the fix list; it is
    // appended whether or not a fix was built.
    checks.Append(new GOVSelectPDFXOutputIntent(version, needCharacterization, needProfile, texts.identifier,
                                                texts.registryName, texts.condition, reference));
    build::AddCheck(checks, profile, 31001,
                    new GOVCheckPDFXOutputIntent(version, needCharacterization, needProfile, texts.identifier,
                                                 texts.registryName, texts.condition, reference));
}

void GmOutputIntentDefaultColors(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes,
                                 bool fixesAllowed) {
    if (fixesAllowed && build::ReadSwitch(profile, 31203)) {
        // Each slot takes only a profile of its own colour model: a CMYK
        // profile must not become the default gray space.
        const GmTempFile file(kGmOutputIntentTemplate);
        // The three loads share one file, so each profile has to be read back before the next is
        // written over it. A slot whose load fails is handed on empty.
        const GmOutputIntentProfile gray = GmOutputIntentLoad(profile, 31204, file.GetPath(), 2);
        const GmOutputIntentProfile rgb = GmOutputIntentLoad(profile, 31205, file.GetPath(), 3);
        const GmOutputIntentProfile cmyk = GmOutputIntentLoad(profile, 31206, file.GetPath(), 4);
        fixes.Append(build::NewSelectAll());
        build::AddFix(fixes, profile, new GOVChangeDefaultColors(gray.Get(), rgb.Get(), cmyk.Get()));
    }
    // The check is built even when the fix is on, and its selection gets the same argument as the
    // check itself.
    checks.Append(new GOVSelectDefaultColors(0));
    build::AddCheck(checks, profile, 31011, new GOVCheckDefaultColors(0));
}

}  // namespace

void GmCategoryBuilders::MakeOutputIntentFix(GmVisitorList& list, int32_t versionCode, bool fixCharacterization,
                                             bool characterizationCondition, bool fixProfile, bool profileCondition,
                                             int32_t extra, const GString& identifier, const GString& registryName,
                                             const GString& condition, const GSharedObject<GOColorSpaceResource>& profile,
                                             bool log) {
    // The texts are copied because the parameters are constant and one branch below empties them.
    GString texts[3] = {identifier, registryName, condition};
    bool changeCharacterization = fixCharacterization;
    bool changeProfile = fixProfile;
    GSharedObject<GOColorSpaceResource> written = profile;
    // When both parts are to be fixed, both are written as given. When one part is fixed with a
    // definite value, the other is switched on too but emptied, so the new output intent does not
    // keep a leftover that belongs to another condition. For example, fixCharacterization with its
    // condition and without fixProfile sets changeProfile to true and the profile to null.
    if (fixCharacterization) {
        // The characterization alone: the output intent is written without
        // a profile.
        if (!fixProfile && characterizationCondition) {
            changeProfile = true;
            written = nullptr;
        }
    } else if (fixProfile && profileCondition) {
        // The profile alone, with an empty characterization.
        changeCharacterization = true;
        for (GString& text : texts) text = GString();
    }
    // The extra value is the fix's write-only-where-missing flag; the
    // profile's URLs stay empty.
    GOVisitorBase* fix = new GOVChangePDFXOutputIntent(versionCode, changeCharacterization, changeProfile, texts[0],
                                                       texts[1], texts[2], written.Get(), GTable<GString>(), extra != 0);
    // The visitor is appended directly, not through build::AddFix, so logging has to be switched
    // on here; the pointer is still used after the append, which relies on the list keeping this
    // very object.
    list.Append(fix);
    fix->EnableLogging(log);
}

void GmCategoryBuilders::BuildOutputIntent(GmProfile& profile, GmVisitorList& checks, GmVisitorList& fixes) {
    const bool fixesAllowed = build::FixesAllowed(profile);
    const bool log = build::LogFixes(profile);
    // The two switches are independent: with both on, the output intent's visitors come before
    // those of the default colours.
    if (build::ReadSwitch(profile, 31001)) GmOutputIntentPart(profile, checks, fixes, fixesAllowed, log);
    if (build::ReadSwitch(profile, 31011)) GmOutputIntentDefaultColors(profile, checks, fixes, fixesAllowed);
}

void GmCategoryBuilders::BuildDefaultColorSpaceCheck(GmProfile& profile, GmVisitorList& checks) {
    // Level 1 stands for no report, so it is the starting value that either source can raise.
    int32_t level = 1;
    bool signOff = false;
    if (build::ReadSwitch(profile, 1008) && build::ReadSwitch(profile, 11003)) {
        level = build::ReadReportLevel(profile, 11003);
        signOff = build::ReadSignOff(profile, 11003);
    }
    if (build::ReadSwitch(profile, 1010) && build::ReadSwitch(profile, 35001)) {
        // When both sources are on, one check serves them: the higher level wins, and sign-off is
        // kept if both allow it. Level 3 with sign-off from 11003 and level 2 without it from
        // 35001 give level 3 without sign-off.
        level = std::max(level, build::ReadReportLevel(profile, 35001));
        signOff = signOff && build::ReadSignOff(profile, 35001);
    }
    // Neither source asks for a report at this point, so not even the selection is appended.
    if (level == 1) return;
    checks.Append(new GOVSelectByColorSpace(kGmOutputIntentICCBased, kGmOutputIntentICCBased, kGmOutputIntentICCBased));
    GOVCheckDefaultColors* check = new GOVCheckDefaultColors();
    checks.Append(check);
    // The level and sign-off may combine two keys, so they are set on the check directly instead
    // of being looked up under one check key.
    check->SetLevel(level);
    check->SetAllowSignOff(signOff);
}
