#pragma once
// A font check whose settings are integers (some of them yes-or-no flags):
// setting i is stored under key i and published under its name, and the
// identity and the message follow the settings each time they change.
#include <cstdint>
#include <vector>

#include "GOVFontCheck.h"

class GOVFontSettingsCheck : public GOVFontCheck {
public:
    struct Setting {
        // Null: stored but not published.
        const char* name;
        int32_t value;
        bool isBoolean;
    };

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    int32_t GetSetting(size_t index) const { return fSettings[index].value; }

protected:
    GOVFontSettingsCheck(std::vector<Setting> settings, int32_t notCheckableMessage);
    GOVFontSettingsCheck(const GOVFontSettingsCheck& other) = default;
    virtual int32_t IdentityOfSettings() const = 0;
    virtual int32_t MessageOfSettings() const = 0;
    // Takes identity and message from the settings; the constructor of the
    // class that answers for them calls it.
    void TakeSettings();

private:
    std::vector<Setting> fSettings;
    int32_t fNotCheckableMessage;
};
