#pragma once
// One entry of a certified document's edit log: what was done (its
// description in each language), on which pages and where on them, the
// change categories it affects, and which application made it under which
// record id of its log. A sign-off marks a record made by a sign-off action;
// the certificate event marks a record about the certificates themselves.
#include <cstdint>
#include <vector>

#include "GName.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"

// A description in one language ("enUS", ...).
class GcwEditLogDescription {
public:
    GcwEditLogDescription(const GString& language, const GString& text) : fLanguage(language), fText(text) {}

    const GString& GetLanguage() const { return fLanguage; }
    const GString& GetText() const { return fText; }
    bool IsEnglish() const;

    bool operator==(const GcwEditLogDescription& other) const {
        return fLanguage == other.fLanguage && fText == other.fText;
    }
    bool operator!=(const GcwEditLogDescription& other) const { return !(*this == other); }

private:
    GString fLanguage;
    GString fText;
};

// A page a change touched and the areas changed on it, in the order given.
struct GcwEditLogRegion {
    // The page index as the reporter of the change gives it; -1 for a change
    // made while no page was current.
    int32_t page = -1;
    std::vector<GRectBase<double>> rects;
};

class GcwEditLogRecord {
public:
    typedef GTable<GcwEditLogDescription> Descriptions;
    typedef std::vector<GcwEditLogRegion> Regions;

    // The text of the identifier in every language the engine knows, one
    // description for each language that has it (no fallback).
    explicit GcwEditLogRecord(int32_t textId);
    explicit GcwEditLogRecord(const Descriptions& descriptions);
    GcwEditLogRecord(const GcwEditLogRecord& other) = default;
    GcwEditLogRecord& operator=(const GcwEditLogRecord&) = delete;
    virtual ~GcwEditLogRecord();

    virtual void AddRegion(const GcwEditLogRegion& region);
    virtual Descriptions& GetDescriptions() { return fDescriptions; }
    virtual const Descriptions& GetDescriptions() const { return fDescriptions; }
    virtual Regions& GetRegions() { return fRegions; }
    virtual const Regions& GetRegions() const { return fRegions; }

    // The same descriptions in the same order.
    bool HasDescriptions(const Descriptions& descriptions) const;

    // Appends a region for the page unless the last region is for it.
    void AddPage(int32_t page);
    // Appends the area to the last region (none without one).
    void AddArea(const GRectBase<double>& area);

    bool IsSignOff() const { return fSignOff; }
    void SetSignOff(bool signOff) { fSignOff = signOff; }

    // 1 for a record about the certificates themselves, else 0.
    int32_t GetCertificateEvent() const { return fCertificateEvent; }
    void SetCertificateEvent(int32_t event) { fCertificateEvent = event; }

    // The change mask; every category until told otherwise.
    uint32_t GetCategory() const { return fCategory; }
    void SetCategory(uint32_t category) { fCategory = category; }
    void AddCategory(uint32_t bits) { fCategory |= bits; }

    // The application's identifier in decimal followed by "A" ("1A").
    const GName& GetApplicationName() const { return fApplicationName; }
    void SetApplicationName(const GName& name) { fApplicationName = name; }
    int32_t GetRecordId() const { return fRecordId; }
    void SetRecordId(int32_t id) { fRecordId = id; }

private:
    Descriptions fDescriptions;
    Regions fRegions;
    bool fSignOff = false;
    int32_t fCertificateEvent = 0;
    uint32_t fCategory = 0xFFFFFFFFu;
    GName fApplicationName{""};
    int32_t fRecordId = 0;
};
