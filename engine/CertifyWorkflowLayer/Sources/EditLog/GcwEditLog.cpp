#include "GcwEditLog.h"

#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GASCIIEncoding.h"
#include "GAString.h"
#include "GException.h"
#include "GcwEditLogKeys.h"
#include "GcwHistoryValues.h"

namespace {

namespace K = GcwEditLogKeys;
namespace V = GcwHistoryValues;

constexpr double kGcwEditLogVersion = 1.0;

GAString GcwText(const GADoc& doc, const GString& text) { return GAString(doc, text, kGADirect); }

GANumber GcwReal(const GADoc& doc, double value) { return GANumber(doc, value, kGADirect); }

GAName GcwName(const GADoc& doc, const GString& text) {
    GBuffer bytes;
    text.ConvertTo(bytes, GASCIIEncoding::Instance());
    return GAName(doc, bytes, kGADirect);
}

GADict GcwApplicationDict(const GADoc& doc, const GcwApplicationInfo& info) {
    const GADict dict(doc, kGADirect);
    dict.Put(GName(K::kCryptic), GcwText(doc, info.identifier));
    dict.Put(GName(K::kShortUser), GcwText(doc, info.product));
    dict.Put(GName(K::kLongUser), GcwText(doc, info.name));
    dict.Put(GName(K::kVersion), GcwText(doc, info.longVersion.IsEmpty() ? info.version : info.longVersion));
    return dict;
}

GADict GcwRecordDict(const GADoc& doc, const GcwEditLogRecord& record) {
    const GADict dict(doc, kGADirect);
    dict.Put(GName(K::kVersion), GcwReal(doc, kGcwEditLogVersion));
    dict.Put(GName(K::kAppID), GAName(doc, record.GetApplicationName().GetText(), kGADirect));
    const GAArray descriptions(doc, kGADirect);
    const GcwEditLogRecord::Descriptions& texts = record.GetDescriptions();
    for (int32_t i = 0; i < texts.Count(); ++i) {
        const GADict description(doc, kGADirect);
        description.Put(GName(K::kDesc), GcwText(doc, texts[i].GetText()));
        description.Put(GName(K::kLanguage), GcwName(doc, texts[i].GetLanguage()));
        descriptions.Append(description);
    }
    dict.Put(GName(K::kDescription), descriptions);
    if (record.GetRegions().empty()) return dict;
    const GAArray regions(doc, kGADirect);
    for (const GcwEditLogRegion& region : record.GetRegions()) {
        const GADict entry(doc, kGADirect);
        entry.Put(GName(K::kPage), GcwReal(doc, region.page));
        if (!region.rects.empty()) {
            const GAArray rects(doc, kGADirect);
            for (const GRectBase<double>& r : region.rects) {
                const GAArray rect(doc, kGADirect);
                for (double value : {r.left, r.bottom, r.right, r.top}) rect.Append(GcwReal(doc, value));
                rects.Append(rect);
            }
            entry.Put(GName(K::kRects), rects);
        }
        regions.Append(entry);
    }
    dict.Put(GName(K::kRegions), regions);
    return dict;
}

// One application entry: false when it is not all there.
bool GcwReadApplication(const GAObject& value, GcwApplicationInfo& out) {
    if (value.GetType() != kGADict) return false;
    const GADict dict(value);
    return V::GetText(dict, K::kShortUser, out.product) && V::GetText(dict, K::kLongUser, out.name) &&
           V::GetText(dict, K::kVersion, out.version);
}

bool GcwReadRegion(const GADict& dict, GcwEditLogRegion& out) {
    if (!V::GetInteger(dict, K::kPage, out.page)) return false;
    if (V::Get(dict, K::kRects).GetType() == kGANull) return true;
    GAArray rects;
    if (!V::GetArray(dict, K::kRects, rects)) return false;
    for (int32_t i = 0; i < rects.GetCount(); ++i) {
        GAArray rect;
        double v[4];
        if (!V::GetArray(rects, i, rect)) return false;
        for (int32_t j = 0; j < 4; ++j)
            if (!V::GetNumber(rect, j, v[j])) return false;
        out.rects.push_back(GRectBase<double>(v[0], v[1], v[2], v[3]));
    }
    return true;
}

// One record: false when anything in it is missing or of another type.
bool GcwReadRecord(const GADict& dict, std::unique_ptr<GcwEditLogRecord>& out) {
    GBuffer application;
    GAArray descriptions;
    if (!V::GetName(dict, K::kAppID, application) || !V::GetArray(dict, K::kDescription, descriptions)) return false;
    GcwEditLogRecord::Descriptions texts;
    for (int32_t i = 0; i < descriptions.GetCount(); ++i) {
        GADict description;
        GString text;
        GString language;
        if (!V::GetDict(descriptions, i, description) || !V::GetText(description, K::kDesc, text) ||
            !V::GetNameText(description, K::kLanguage, language))
            return false;
        texts.Append(GcwEditLogDescription(language, text));
    }
    out.reset(new GcwEditLogRecord(texts));
    out->SetApplicationName(GName(application));
    if (V::Get(dict, K::kRegions).GetType() == kGANull) return true;
    GAArray regions;
    if (!V::GetArray(dict, K::kRegions, regions)) return false;
    for (int32_t i = 0; i < regions.GetCount(); ++i) {
        GADict entry;
        GcwEditLogRegion region;
        if (!V::GetDict(regions, i, entry) || !GcwReadRegion(entry, region)) return false;
        out->AddRegion(region);
    }
    return true;
}

}  // namespace

GcwEditLog::GcwEditLog() = default;

GcwEditLog::~GcwEditLog() = default;

GName GcwEditLog::ApplicationName(uint32_t application) { return GName((std::to_string(application) + "A").c_str()); }

int32_t GcwEditLog::AddRecord(uint32_t application, const GcwEditLogRecord& record) {
    const GName name = ApplicationName(application);
    if (!fApplications.Contains(name)) {
        const GcwApplicationInfo* info = GcwApplicationRegistry::Find(static_cast<int32_t>(application));
        fApplications.Set(name, info ? *info : GcwApplicationInfo());
    }
    std::unique_ptr<GcwEditLogRecord> copy(new GcwEditLogRecord(record));
    const int32_t id = fNextRecordId++;
    copy->SetApplicationName(name);
    copy->SetRecordId(id);
    fRecords.push_back(std::move(copy));
    return id;
}

const GcwEditLogRecord* GcwEditLog::FindRecord(int32_t id) const {
    for (const std::unique_ptr<GcwEditLogRecord>& record : fRecords)
        if (record->GetRecordId() == id) return record.get();
    return nullptr;
}

const GcwApplicationInfo* GcwEditLog::GetRecordApplication(int32_t index) const {
    if (index < 0 || index >= GetRecordCount()) return nullptr;
    return fApplications.Lookup(GetRecord(index).GetApplicationName());
}

bool GcwEditLog::RemoveRecord(int32_t id) {
    for (auto it = fRecords.begin(); it != fRecords.end(); ++it) {
        if ((*it)->GetRecordId() != id) continue;
        fRecords.erase(it);
        return true;
    }
    return false;
}

void GcwEditLog::Clear() {
    fRecords.clear();
    fApplications.RemoveAll();
}

void GcwEditLog::Write(const GADoc& target, GAObject& editLog, GAObject& applications) const {
    if (fRecords.empty()) {
        editLog = GAObject();
        applications = GAObject();
        return;
    }
    const GADict log(target, kGAIndirect);
    const GADict apps(target, kGAIndirect);
    for (int32_t i = fApplications.FirstEntry(); i >= 0; i = fApplications.NextEntry(i))
        apps.Put(fApplications.KeyAt(i), GcwApplicationDict(target, fApplications.ValueAt(i)));
    const GAArray records(target, kGADirect);
    for (const std::unique_ptr<GcwEditLogRecord>& record : fRecords) records.Append(GcwRecordDict(target, *record));
    log.Put(GName(K::kRecords), records);
    log.Put(GName(K::kVersion), GcwReal(target, kGcwEditLogVersion));
    editLog = log;
    applications = apps;
}

bool GcwEditLog::ReadApplications(const GADict& applications) {
    GADictIterator entries(applications);
    GName key("");
    GAObject value;
    while (entries.NextKey(key)) {
        // Through Get, which resolves a reference.
        applications.Get(value, key);
        GcwApplicationInfo info;
        if (!GcwReadApplication(value, info)) return false;
        fApplications.Set(key, info);
    }
    return true;
}

bool GcwEditLog::ReadRecords(const GADict& editLog) {
    double version = 0;
    GAArray records;
    if (!V::GetNumber(editLog, K::kVersion, version) || !V::GetArray(editLog, K::kRecords, records)) return false;
    for (int32_t i = 0; i < records.GetCount(); ++i) {
        GADict dict;
        std::unique_ptr<GcwEditLogRecord> record;
        if (!V::GetDict(records, i, dict) || !GcwReadRecord(dict, record)) return false;
        record->SetRecordId(fNextRecordId++);
        fRecords.push_back(std::move(record));
    }
    return true;
}

void GcwEditLog::Read(const GAObject& editLog, const GAObject& applications) {
    if (applications.IsValid() && applications.GetType() == kGADict) {
        bool read = false;
        try {
            read = ReadApplications(GADict(applications));
        } catch (const GException&) {
        }
        if (!read) fApplications.RemoveAll();
    }
    if (editLog.IsValid() && editLog.GetType() == kGADict) {
        bool read = false;
        try {
            read = ReadRecords(GADict(editLog));
        } catch (const GException&) {
        }
        if (!read) fRecords.clear();
    }
}
