#pragma once
// Typed views over two kinds of shared settings whose root group holds one
// child group per entry: ink properties ("InkProperties") and size settings
// ("SizeSetting"). They read the groups of either back end and change
// nothing but the setting's default and inherit flags, on request.
#include <memory>

#include "SettingsModel.h"

namespace SettingsConfigurator {

// Ink type codes from the "Type" item's text.
enum InkType : int32_t {
    kInkStandard = 1,
    kInkOpaque = 2,
    kInkVarnish = 3,
    kInkTechnical = 4,
    kInkWhite = 5,
    kInkInherit = 6,
    kInkBlack = 7,
};

class InkProperty {
public:
    InkProperty() = default;
    explicit InkProperty(const RefPtr<Group>& group) : fGroup(group) {}
    uni16string GetName() const;
    InkType GetType() const;
    // Zeros and false when "Color" or its colour group is missing.
    bool GetCMYK(double& cyan, double& magenta, double& yellow, double& black) const;
    bool GetRGB(double& red, double& green, double& blue) const;
    bool GetLab(double& l, double& a, double& b) const;
    const RefPtr<Group>& GetGroup() const { return fGroup; }

private:
    RefPtr<Group> fGroup;
};

// Width and height in metres.
class SizeSetting {
public:
    SizeSetting() = default;
    explicit SizeSetting(const RefPtr<Group>& group) : fGroup(group) {}
    uni16string GetName() const;
    double GetWidth() const;
    double GetHeight() const;
    const RefPtr<Group>& GetGroup() const { return fGroup; }

private:
    RefPtr<Group> fGroup;
};

// A position among the entries; empty (equal only to another empty one)
// when the array has no setting or the setting no root group.
template <typename Entry>
class SettingEntryIterator {
public:
    SettingEntryIterator() = default;
    explicit SettingEntryIterator(const GroupIterator& position) : fPosition(new GroupIterator(position)) {}
    SettingEntryIterator(const SettingEntryIterator& other)
        : fPosition(other.fPosition ? new GroupIterator(*other.fPosition) : nullptr) {}
    SettingEntryIterator& operator=(const SettingEntryIterator& other) {
        if (this != &other) fPosition.reset(other.fPosition ? new GroupIterator(*other.fPosition) : nullptr);
        return *this;
    }

    bool operator!=(const SettingEntryIterator& other) const {
        if (!fPosition || !other.fPosition) return static_cast<bool>(fPosition) != static_cast<bool>(other.fPosition);
        return *fPosition != *other.fPosition;
    }
    bool operator==(const SettingEntryIterator& other) const { return !(*this != other); }
    SettingEntryIterator& operator++() {
        if (fPosition) ++*fPosition;
        return *this;
    }
    SettingEntryIterator operator++(int) {
        SettingEntryIterator before(*this);
        ++*this;
        return before;
    }
    Entry operator*() const { return fPosition ? Entry(**fPosition) : Entry(); }
    bool IsEmpty() const { return !fPosition; }

private:
    std::unique_ptr<GroupIterator> fPosition;
};

using InkPropertyIterator = SettingEntryIterator<InkProperty>;
using SizeSettingIterator = SettingEntryIterator<SizeSetting>;

class InkPropertyArray {
public:
    // The collection's "InkProperties" setting, made when it has none.
    explicit InkPropertyArray(Collection& collection);
    explicit InkPropertyArray(const RefPtr<Setting>& setting) : fSetting(setting) {}
    virtual ~InkPropertyArray() = default;
    virtual bool IsDefault();
    virtual bool SetDefault(bool isDefault);
    virtual bool DoesInherit();
    virtual bool SetInherit(bool inherit);

    InkPropertyIterator Begin();
    InkPropertyIterator End();
    // The direct child of the root group of that name; `group` unchanged
    // when there is none.
    bool FindInkProperty(const uni16string& name, RefPtr<Group>& group);
    const RefPtr<Setting>& GetSetting() const { return fSetting; }

private:
    RefPtr<Setting> fSetting;
};

class SizeSettingArray {
public:
    explicit SizeSettingArray(const RefPtr<Setting>& setting) : fSetting(setting) {}
    virtual ~SizeSettingArray() = default;
    virtual bool IsDefault();
    virtual bool SetDefault(bool isDefault);
    virtual bool DoesInherit();
    virtual bool SetInherit(bool inherit);

    SizeSettingIterator Begin();
    SizeSettingIterator End();

private:
    RefPtr<Setting> fSetting;
};

}  // namespace SettingsConfigurator
