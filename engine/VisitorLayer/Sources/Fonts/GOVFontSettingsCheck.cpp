/*
 * Keeps a list of integer settings in step with their stored values, their named parameters and
 * the identity and message of the check. Loading and applying both change the values and then call
 * TakeSettings, which asks the subclass what they now mean.
 */
#include "GOVFontSettingsCheck.h"

#include <utility>

#include "GOVFontFacts.h"
#include "GOValueDict.h"

// The identity -1 and message 0 hold only until TakeSettings runs. It cannot be called here,
// because the functions it asks are pure virtual until the subclass is constructed.
GOVFontSettingsCheck::GOVFontSettingsCheck(std::vector<Setting> settings, int32_t notCheckableMessage)
    : GOVFontCheck(-1, 0, notCheckableMessage), fSettings(std::move(settings)), fNotCheckableMessage(notCheckableMessage) {
    GOVFontSettingsCheck::PublishParameters();
}

void GOVFontSettingsCheck::TakeSettings() {
    SetIdentityNumber(IdentityOfSettings());
    SetMessages(MessageOfSettings(), fNotCheckableMessage);
}

void GOVFontSettingsCheck::SaveParameters(GOValueDict& stored) {
    // The position in the list is the storage key, so reordering the settings changes the meaning
    // of stored values.
    for (size_t i = 0; i < fSettings.size(); ++i) stored.PutLong(static_cast<int32_t>(i), fSettings[i].value);
}

void GOVFontSettingsCheck::LoadParameters(const GOValueDict& stored) {
    for (size_t i = 0; i < fSettings.size(); ++i) stored.GetLong(static_cast<int32_t>(i), fSettings[i].value);
    TakeSettings();
    UpdateParameters();
}

void GOVFontSettingsCheck::PublishParameters() {
    for (const Setting& setting : fSettings)
        if (setting.name) GOVFontFacts::PublishSetting(*this, setting.name, setting.value, setting.isBoolean, false);
}

void GOVFontSettingsCheck::UpdateParameters() {
    for (const Setting& setting : fSettings)
        if (setting.name) GOVFontFacts::PublishSetting(*this, setting.name, setting.value, setting.isBoolean, true);
}

void GOVFontSettingsCheck::ApplyParameters() {
    for (Setting& setting : fSettings)
        if (setting.name) GOVFontFacts::ApplySetting(*this, setting.name, setting.value, setting.isBoolean);
    TakeSettings();
}
