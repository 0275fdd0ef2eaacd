#include "SettingArrays.h"

namespace SettingsConfigurator {

namespace {

bool ReadColour(const RefPtr<Group>& entry, const char* space, const std::vector<const char*>& items,
                const std::vector<double*>& outputs) {
    for (double* output : outputs) *output = 0;
    if (!entry) return false;
    const RefPtr<Group> colour = entry->GetGroup(std::string("Color"));
    if (!colour) return false;
    const RefPtr<Group> values = colour->GetGroup(std::string(space));
    if (!values) return false;
    for (size_t i = 0; i < items.size(); ++i) *outputs[i] = values->GetFloat(items[i]);
    return true;
}

uni16string NameOf(const RefPtr<Group>& group) { return group ? group->GetName() : uni16string(); }
double FloatOf(const RefPtr<Group>& group, const char* item) { return group ? group->GetFloat(item) : 0; }

// What the two arrays share, over the setting they hold.
bool IsDefaultOf(const RefPtr<Setting>& setting) { return setting && setting->IsDefault(); }
bool SetDefaultOf(const RefPtr<Setting>& setting, bool isDefault) {
    return setting && setting->SetDefault(isDefault);
}
bool DoesInheritOf(const RefPtr<Setting>& setting) { return setting && setting->DoesInherit(); }
bool SetInheritOf(const RefPtr<Setting>& setting, bool inherit) {
    if (!setting) return false;
    setting->SetInherit(inherit);
    return true;
}

template <typename Iterator>
Iterator EntryPosition(const RefPtr<Setting>& setting, bool atBegin) {
    if (!setting) return Iterator();
    const RefPtr<Group> root = setting->GetRootGroup();
    if (!root) return Iterator();
    return Iterator(atBegin ? root->GroupsBegin() : root->GroupsEnd());
}

}  // namespace

uni16string InkProperty::GetName() const { return NameOf(fGroup); }

InkType InkProperty::GetType() const {
    if (!fGroup) return kInkInherit;
    const std::string type = fGroup->GetText("Type");
    static const std::pair<const char*, InkType> kTypes[] = {{"Standard", kInkStandard}, {"Opaque", kInkOpaque},
                                                             {"Varnish", kInkVarnish},   {"Technical", kInkTechnical},
                                                             {"White", kInkWhite},       {"Inherit", kInkInherit},
                                                             {"Black", kInkBlack}};
    for (const auto& entry : kTypes)
        if (type == entry.first) return entry.second;
    return kInkInherit;
}

bool InkProperty::GetCMYK(double& cyan, double& magenta, double& yellow, double& black) const {
    return ReadColour(fGroup, "CMYK", {"Cyan", "Magenta", "Yellow", "Black"}, {&cyan, &magenta, &yellow, &black});
}

bool InkProperty::GetRGB(double& red, double& green, double& blue) const {
    return ReadColour(fGroup, "RGB", {"Red", "Green", "Blue"}, {&red, &green, &blue});
}

bool InkProperty::GetLab(double& l, double& a, double& b) const {
    return ReadColour(fGroup, "Lab", {"L", "a", "b"}, {&l, &a, &b});
}

uni16string SizeSetting::GetName() const { return NameOf(fGroup); }
double SizeSetting::GetWidth() const { return FloatOf(fGroup, "Width"); }
double SizeSetting::GetHeight() const { return FloatOf(fGroup, "Height"); }

InkPropertyArray::InkPropertyArray(Collection& collection) : fSetting(collection.GetSetting("InkProperties")) {
    if (!fSetting) fSetting = collection.CreateSetting("InkProperties");
}

bool InkPropertyArray::IsDefault() { return IsDefaultOf(fSetting); }
bool InkPropertyArray::SetDefault(bool isDefault) { return SetDefaultOf(fSetting, isDefault); }
bool InkPropertyArray::DoesInherit() { return DoesInheritOf(fSetting); }
bool InkPropertyArray::SetInherit(bool inherit) { return SetInheritOf(fSetting, inherit); }
InkPropertyIterator InkPropertyArray::Begin() { return EntryPosition<InkPropertyIterator>(fSetting, true); }
InkPropertyIterator InkPropertyArray::End() { return EntryPosition<InkPropertyIterator>(fSetting, false); }

bool InkPropertyArray::FindInkProperty(const uni16string& name, RefPtr<Group>& group) {
    if (!fSetting) return false;
    const RefPtr<Group> root = fSetting->GetRootGroup();
    if (!root) return false;
    const RefPtr<Group> found = root->GetGroup(name);
    if (!found) return false;
    group = found;
    return true;
}

bool SizeSettingArray::IsDefault() { return IsDefaultOf(fSetting); }
bool SizeSettingArray::SetDefault(bool isDefault) { return SetDefaultOf(fSetting, isDefault); }
bool SizeSettingArray::DoesInherit() { return DoesInheritOf(fSetting); }
bool SizeSettingArray::SetInherit(bool inherit) { return SetInheritOf(fSetting, inherit); }
SizeSettingIterator SizeSettingArray::Begin() { return EntryPosition<SizeSettingIterator>(fSetting, true); }
SizeSettingIterator SizeSettingArray::End() { return EntryPosition<SizeSettingIterator>(fSetting, false); }

}  // namespace SettingsConfigurator
