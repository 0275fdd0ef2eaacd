#include "GmtCMMData.h"

#include <cstring>

#include "GCColorManipulation.h"
#include "GICCProfileReader.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kCMMTextNoProfiles = 11022010;
constexpr int32_t kCMMTextNone = 11022015;
constexpr int32_t kCMMTextDefault = 11022016;

GString CMMText(int32_t id) { return GStringTable::GetString(id); }

bool CMMIsSource(int32_t slot) { return slot % 2 == 0; }

int32_t CMMSpaceOf(int32_t slot) { return slot / 2; }

bool CMMValidSlot(int32_t slot) { return slot >= 0 && slot < GotColorManagementCategoryDatabase::kSlotCount; }

GmtICCProfileChoice CMMNamed(int32_t id) { return GmtICCProfileChoice(nullptr, CMMText(id)); }

GString CMMDescription(GICCProfileReader& reader) {
    GString description;
    reader.GetDescription(description);
    return description;
}

}  // namespace

const int32_t GmtCMMCategoryData::kSpaceClasses[kSpaceCount] = {2, 3, 4, 8};

bool GmtICCProfileChoice::SameProfile(GICCProfileReader* a, GICCProfileReader* b) {
    if (a == b) return a != nullptr;
    if (!a || !b) return false;
    const GBuffer& x = a->GetData();
    const GBuffer& y = b->GetData();
    const int32_t header = GICCProfileReader::kHeaderSize;
    if (x.Length() < header || y.Length() < header) return false;
    if (std::memcmp(x.Data(), y.Data(), static_cast<size_t>(header)) != 0) return false;
    return CMMDescription(*a) == CMMDescription(*b);
}

bool GmtICCProfileChoice::operator==(const GmtICCProfileChoice& other) const {
    if (fName != other.fName || fFirst != other.fFirst || fSecond != other.fSecond) return false;
    if (!fReader && !other.fReader) return true;
    return SameProfile(fReader.get(), other.fReader.get());
}

GmtCMMCategoryData::GmtCMMCategoryData(bool actionList, bool sameAsSource, const GPathName* folder)
    : GotColorManagementCategoryDatabase(sameAsSource), fActionList(actionList) {
    for (int32_t space = 0; space < kSpaceCount; ++space) {
        GTable<GCInstalledProfile> listed;
        if (folder)
            GCColorManipulation::GetProfilesIn(*folder, kSpaceClasses[space], listed);
        else
            GCColorManipulation::Instance().GetProfiles(kSpaceClasses[space], listed);
        for (int32_t i = 0; i < listed.Count(); ++i) {
            std::shared_ptr<GICCProfileReader> reader(listed[i].Open());
            if (reader && reader->HasProfile()) fInstalled[space].push_back(reader);
        }
    }
}

GmtCMMCategoryData::~GmtCMMCategoryData() = default;

const GmtICCProfileChoice& GmtCMMCategoryData::GetSlot(int32_t slot) const {
    static const GmtICCProfileChoice none;
    return CMMValidSlot(slot) ? fSlots[slot] : none;
}

int32_t GmtCMMCategoryData::GetInstalledCount(int32_t space) const {
    return space >= 0 && space < kSpaceCount ? static_cast<int32_t>(fInstalled[space].size()) : 0;
}

int32_t GmtCMMCategoryData::GetAdditionalCount(int32_t space) const {
    return space >= 0 && space < kSpaceCount ? static_cast<int32_t>(fAdditional[space].size()) : 0;
}

void GmtCMMCategoryData::SetSlot(int32_t slot, const GmtICCProfileChoice& choice) {
    fSlots[slot] = choice;
    if (CMMIsSource(slot) && sameAsSource) fSlots[slot + 1] = choice;
}

void GmtCMMCategoryData::SetCMMMode(int32_t mode) {
    cmmMode = mode;
    if (fActionList) {
        fDefaultOffered = mode == 0;
        return;
    }
    if (mode != 1) return;
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (!fSlots[slot].HasProfile()) SelectProfileChoice(0, slot);
}

void GmtCMMCategoryData::GetProfileChoices(int32_t slot, GTable<GString>& names) const {
    names.RemoveAll();
    if (!CMMValidSlot(slot)) return;
    const int32_t space = CMMSpaceOf(slot);
    if (fActionList) {
        if (fDefaultOffered) {
            names.Append(CMMText(kCMMTextDefault));
            names.Append(GString());
        }
        names.Append(CMMText(kCMMTextNone));
        names.Append(GString());
    }
    for (const GmtICCProfileChoice& choice : fAdditional[space]) names.Append(choice.GetName());
    if (!fAdditional[space].empty()) names.Append(GString());
    for (const std::shared_ptr<GICCProfileReader>& reader : fInstalled[space]) names.Append(CMMDescription(*reader));
    if (!fActionList && names.Count() == 0) names.Append(CMMText(kCMMTextNoProfiles));
}

int32_t GmtCMMCategoryData::GetProfileChoiceIndex(int32_t slot) const {
    if (!CMMValidSlot(slot)) return 0;
    const int32_t space = CMMSpaceOf(slot);
    const GmtICCProfileChoice& choice = fSlots[slot];
    int32_t b = -1;
    for (size_t i = 0; i < fInstalled[space].size() && b < 0; ++i)
        if (GmtICCProfileChoice::SameProfile(choice.GetReader(), fInstalled[space][i].get()))
            b = static_cast<int32_t>(i);
    int32_t a = -1;
    for (size_t i = 0; i < fAdditional[space].size() && a < 0; ++i)
        if (fAdditional[space][i] == choice) a = static_cast<int32_t>(i);
    const int32_t c = static_cast<int32_t>(fAdditional[space].size());
    if (!fActionList) {
        if (b >= 0) return c == 0 ? b : c + b + 1;
        return a >= 0 ? a : 0;
    }
    const int32_t shift = fDefaultOffered ? 2 : 0;
    if (b >= 0) return b + (c > 0 ? c + 3 : 2) + shift;
    if (!choice.HasProfile() && choice.GetName() == CMMText(kCMMTextNone)) return fDefaultOffered ? 2 : 0;
    if (fDefaultOffered && !choice.HasProfile() && choice.GetName() == CMMText(kCMMTextDefault)) return 0;
    if (a >= 0) return a + (fDefaultOffered ? 4 : 2);
    fSlots[slot] = CMMNamed(kCMMTextNone);
    return 0;
}

void GmtCMMCategoryData::SelectProfileChoice(int32_t index, int32_t slot) {
    if (!CMMValidSlot(slot)) return;
    const int32_t space = CMMSpaceOf(slot);
    if (fActionList) {
        index -= fDefaultOffered ? 4 : 2;
        if (index == -4 || index == -2) {
            SetSlot(slot, CMMNamed(index == -4 ? kCMMTextDefault : kCMMTextNone));
            return;
        }
    }
    const int32_t c = static_cast<int32_t>(fAdditional[space].size());
    const int32_t installed = c == 0 ? index : index - c - 1;
    if (index >= 0 && installed >= 0 && installed < static_cast<int32_t>(fInstalled[space].size())) {
        const std::shared_ptr<GICCProfileReader>& reader = fInstalled[space][static_cast<size_t>(installed)];
        SetSlot(slot, GmtICCProfileChoice(reader, CMMDescription(*reader)));
    } else if (c > 0 && index >= 0 && index < c) {
        SetSlot(slot, fAdditional[space][static_cast<size_t>(index)]);
    } else {
        SetSlot(slot, CMMNamed(kCMMTextNone));
    }
}

void GmtCMMCategoryData::SetSameAsSource(bool value) {
    sameAsSource = value;
    if (!value) return;
    for (int32_t slot = 0; slot < kSlotCount; slot += 2) fSlots[slot + 1] = fSlots[slot];
    overrideTargetProfiles = overrideSourceProfiles;
}

GmtICCProfileChoice GmtCMMCategoryData::Adopt(std::shared_ptr<GICCProfileReader> reader, int32_t space) {
    for (const std::shared_ptr<GICCProfileReader>& installed : fInstalled[space])
        if (GmtICCProfileChoice::SameProfile(reader.get(), installed.get()))
            return GmtICCProfileChoice(installed, CMMDescription(*installed));
    const GmtICCProfileChoice choice(reader, CMMDescription(*reader));
    for (const GmtICCProfileChoice& additional : fAdditional[space])
        if (additional == choice) return additional;
    fAdditional[space].push_back(choice);
    return choice;
}

void GmtCMMCategoryData::SelectProfile(std::unique_ptr<GICCProfileReader> reader, int32_t slot) {
    if (!CMMValidSlot(slot)) return;
    if (reader && !reader->HasProfile()) reader.reset();
    if (!reader) {
        if (fActionList)
            SetSlot(slot, CMMNamed(kCMMTextNone));
        else
            SetSlot(slot, fSlots[slot]);
        return;
    }
    SetSlot(slot, Adopt(std::shared_ptr<GICCProfileReader>(reader.release()), CMMSpaceOf(slot)));
}

void GmtCMMCategoryData::CopyFrom(const GmtCMMCategoryData& other) {
    if (&other == this) return;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) fSlots[slot] = other.fSlots[slot];
    for (int32_t space = 0; space < kSpaceCount; ++space) {
        fAdditional[space].clear();
        fAdditional[space] = other.fAdditional[space];
    }
    fDefaultOffered = other.fDefaultOffered;
    sameAsSource = other.sameAsSource;
    renderingIntent = other.renderingIntent;
    SetCMMMode(other.cmmMode);
    overrideSourceProfiles = other.overrideSourceProfiles;
    overrideTargetProfiles = other.overrideTargetProfiles;
}
