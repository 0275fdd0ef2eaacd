#pragma once
// The colour-management settings that the editors fill in: for the
// colour-management action of an action list and for a preflight profile,
// one category for all objects (or all but images) and one for images, each
// with eight profile slots (Gray, RGB, CMYK, Lab; source and target) and the
// choice lists the editors show in their profile menus. The conversion
// visitors read them through the colour-management database interfaces.
#include <cstdint>
#include <memory>
#include <vector>

#include "GPathName.h"
#include "GString.h"
#include "GTable.h"
#include "GotColorManagementCategoryDatabase.h"
#include "GotColorManagementDatabase.h"

class GICCProfileReader;

// A choice of ICC profile: a shared profile reader or none, and the name it
// is shown by (the profile's description, or a text such as "(None)").
class GmtICCProfileChoice {
public:
    GmtICCProfileChoice() = default;
    GmtICCProfileChoice(std::shared_ptr<GICCProfileReader> reader, const GString& name)
        : fReader(std::move(reader)), fName(name) {}

    bool HasProfile() const { return fReader != nullptr; }
    GICCProfileReader* GetReader() const { return fReader.get(); }
    const std::shared_ptr<GICCProfileReader>& GetSharedReader() const { return fReader; }
    const GString& GetName() const { return fName; }

    // Equal names and both without profile or both the same profile.
    bool operator==(const GmtICCProfileChoice& other) const;
    bool operator!=(const GmtICCProfileChoice& other) const { return !(*this == other); }

    // The same reader, or two with data whose 128-byte headers and
    // descriptions are equal.
    static bool SameProfile(GICCProfileReader* a, GICCProfileReader* b);

private:
    std::shared_ptr<GICCProfileReader> fReader;
    GString fName;
    int32_t fFirst = -1;
    int32_t fSecond = 0;
};

// One category of settings; the two variants differ in their menus.
class GmtCMMCategoryData : public GotColorManagementCategoryDatabase {
public:
    static constexpr int32_t kSpaceCount = 4;
    // The colour-space class of each pair of slots: Gray, RGB, CMYK, Lab.
    static const int32_t kSpaceClasses[kSpaceCount];

    ~GmtCMMCategoryData() override;

    // Action lists: default-offered = (mode is 0). Profiles: mode 1 gives
    // every slot without a profile its first menu entry.
    void SetCMMMode(int32_t mode) override;
    void GetProfileChoices(int32_t slot, GTable<GString>& names) const override;
    int32_t GetProfileChoiceIndex(int32_t slot) const override;
    GString GetProfileNote(int32_t slot) const override { return GString(); }
    void SelectProfileChoice(int32_t index, int32_t slot) override;
    // When set, each source slot and the source option go to the targets.
    void SetSameAsSource(bool value) override;
    // A chosen profile (the call owns it; none empties an action-list slot
    // and leaves a profile slot): an installed one it equals, else one of the
    // additional choices, which it joins when new.
    void SelectProfile(std::unique_ptr<GICCProfileReader> reader, int32_t slot);

    const GmtICCProfileChoice& GetSlot(int32_t slot) const;
    bool IsDefaultOffered() const { return fDefaultOffered; }
    int32_t GetInstalledCount(int32_t space) const;
    int32_t GetAdditionalCount(int32_t space) const;
    // Every field and slot of the other category; itself: nothing.
    void CopyFrom(const GmtCMMCategoryData& other);

protected:
    // The installed profiles of the system, or (for tests and tools) those
    // of a folder.
    GmtCMMCategoryData(bool actionList, bool sameAsSource, const GPathName* folder);

private:
    void SetSlot(int32_t slot, const GmtICCProfileChoice& choice);
    // The choice of the installed or additional profile equal to the reader.
    GmtICCProfileChoice Adopt(std::shared_ptr<GICCProfileReader> reader, int32_t space);

    bool fActionList;
    mutable GmtICCProfileChoice fSlots[kSlotCount];
    std::vector<std::shared_ptr<GICCProfileReader>> fInstalled[kSpaceCount];
    std::vector<GmtICCProfileChoice> fAdditional[kSpaceCount];
    bool fDefaultOffered = false;
};

class GmtCMMCategoryDataActionList : public GmtCMMCategoryData {
public:
    explicit GmtCMMCategoryDataActionList(bool sameAsSource, const GPathName* folder = nullptr)
        : GmtCMMCategoryData(true, sameAsSource, folder) {}
};

class GmtCMMCategoryDataProfile : public GmtCMMCategoryData {
public:
    explicit GmtCMMCategoryDataProfile(bool sameAsSource, const GPathName* folder = nullptr)
        : GmtCMMCategoryData(false, sameAsSource, folder) {}
};

// The whole setting: the first category serves all objects while the
// same-settings flag is set, else all but images; the second serves images.
template <class Category>
class GmtCMMDataOf : public GotColorManagementDatabase {
public:
    explicit GmtCMMDataOf(bool allObjectsSame, const GPathName* folder = nullptr)
        : GotColorManagementDatabase(allObjectsSame), fObjects(true, folder), fImages(true, folder) {}
    Category* GetObjectsCategory() override { return &fObjects; }
    Category* GetImagesCategory() override { return &fImages; }
    void CopyObjectsToImages() override { fImages.CopyFrom(fObjects); }
    void CopyImagesToObjects() override { fObjects.CopyFrom(fImages); }

private:
    Category fObjects;
    Category fImages;
};

using GmtCMMDataActionList = GmtCMMDataOf<GmtCMMCategoryDataActionList>;
using GmtCMMDataProfile = GmtCMMDataOf<GmtCMMCategoryDataProfile>;
