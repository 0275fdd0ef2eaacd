#pragma once
// The edit log of one session of a certified document: what was changed,
// in order, and by which applications. A session record keeps it as two
// entries, "EditLog" (the records) and "Applications" (the applications
// that made them, by application name).
#include <cstdint>
#include <memory>
#include <vector>

#include "GAObject.h"
#include "GDict.h"
#include "GName.h"
#include "GcwApplicationRegistry.h"
#include "GcwEditLogRecord.h"

class GADoc;

class GcwEditLog {
public:
    GcwEditLog();
    ~GcwEditLog();
    GcwEditLog(const GcwEditLog&) = delete;
    GcwEditLog& operator=(const GcwEditLog&) = delete;

    // Appends a copy of the record under the application (its description
    // taken from the application registry the first time) and a new record
    // id, which it answers.
    int32_t AddRecord(uint32_t application, const GcwEditLogRecord& record);
    // The first record with the id, or null.
    const GcwEditLogRecord* FindRecord(int32_t id) const;
    int32_t GetRecordCount() const { return static_cast<int32_t>(fRecords.size()); }
    // Index 0 to count - 1.
    const GcwEditLogRecord& GetRecord(int32_t index) const { return *fRecords[static_cast<size_t>(index)]; }
    // The application stored under the record's application name, or null.
    const GcwApplicationInfo* GetRecordApplication(int32_t index) const;
    // Removes the first record with the id; later records keep their order.
    bool RemoveRecord(int32_t id);
    // Empties records and applications.
    void Clear();

    // Writes the log into the target document: two new indirect
    // dictionaries into the slots, or the null object into both when the
    // log has no record.
    void Write(const GADoc& target, GAObject& editLog, GAObject& applications) const;
    // Reads a session record's two entries; an entry that is no dictionary
    // is ignored. A bad application entry empties the applications only, a
    // bad record or description empties the records only.
    void Read(const GAObject& editLog, const GAObject& applications);

    // The application name of an application identifier: its decimal
    // digits followed by "A".
    static GName ApplicationName(uint32_t application);

private:
    bool ReadApplications(const GADict& applications);
    bool ReadRecords(const GADict& editLog);

    int32_t fNextRecordId = 1;
    std::vector<std::unique_ptr<GcwEditLogRecord>> fRecords;
    GDict<GName, GcwApplicationInfo> fApplications;
};
