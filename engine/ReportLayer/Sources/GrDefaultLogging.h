#pragma once
// The reporting part of every visitor: its warning level (1 "Ignore" means
// that the visitor records nothing), the level of its anticipated-failure
// records and whether the user may sign its records off; its record context
// and constants in the current report database, the configurations under
// which it records, and the operations through which it records hits and
// named values.
//
// The report database does not yet place records in document and page
// slices, so the values a visitor records are kept, in order, by the logging
// part itself (GetLoggedValues); the values put into a configuration for its
// message wait there too (GetPendingValue) until a record is written.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GString.h"
#include "GTable.h"

class GrRecordConfiguration;
class GrRecordConstants;
class GrRecordContext;
class GrReportDatabase;
class GrValue;

// One value recorded for the object being visited.
struct GrLoggedValue {
    GrRecordConfiguration* configuration;
    GName name;
    std::shared_ptr<const GrValue> value;
};

class GrDefaultLogging {
public:
    GrDefaultLogging() = default;
    // The copy shares context, constants and configurations with its source
    // and starts with nothing recorded.
    GrDefaultLogging(const GrDefaultLogging& other);
    GrDefaultLogging& operator=(const GrDefaultLogging&) = delete;

    virtual int32_t GetLevel() const;
    // Stores a different level and forgets the cached configuration; answers
    // the value.
    virtual int32_t SetLevel(int32_t level);
    virtual void SetFailureLevel(int32_t level);
    virtual int32_t GetFailureLevel() const;
    // Stores a different flag and forgets the cached configuration.
    virtual void SetAllowSignOff(bool allow);
    virtual bool GetAllowSignOff() const;
    // Called before the visitor walks a document: makes the visitor's record
    // context and constants ("Category", "ActionID") in the current database,
    // then calls SetUpMessages. Nothing without a current database, when
    // both levels are 1, or when they were made in that database already.
    virtual void PrepareConfiguration();
    // Called after the visitor walked a document.
    virtual void FinishLogging();
    virtual ~GrDefaultLogging();
    // Fixes record hits only on selected objects.
    virtual bool LogsSelectedObjectsOnly() const;
    // Stores the message of the visitor's own configuration.
    virtual void SetMessageID(int32_t id);
    // The visitor's identity code.
    virtual int32_t GetActionID() const = 0;
    // Sets the visitor's message identifiers and makes its further
    // configurations; called at the end of PrepareConfiguration.
    virtual void SetUpMessages();
    // The visitor's record category (0 "None", 2 "Fix", 3 "Check", ...).
    virtual int32_t GetCategory() const = 0;

    // On: a level of 1 becomes 2, other levels stay; off: the level becomes 1.
    // Either way the records may no longer be signed off.
    void EnableLogging(bool on);

    // Whether content-object identifiers carry a fallback place; copied with
    // the visitor.
    bool UsesFallbackIdentifiers() const { return fFallbackIdentifiers; }

    // Configurations.
    //
    // A configuration, logging on and a current database.
    bool ShouldLog(const GrRecordConfiguration* configuration) const;
    bool IsLoggingActive();
    // The override while one is set, else the visitor's own configuration,
    // made on first need; null without a current database or before
    // PrepareConfiguration.
    GrRecordConfiguration* GetConfiguration();
    // A further configuration of the visitor in the current database at the
    // level, of the visitor's category or the given one; null without a
    // current database.
    GrRecordConfiguration* CreateConfiguration(int32_t level);
    GrRecordConfiguration* CreateConfiguration(int32_t level, int32_t category);
    void SetConfigurationMessage(GrRecordConfiguration* configuration, int32_t id);
    // Whether the current configuration's message uses the variable.
    bool UsesVariable(const GName& name);

    // Recording. Each answers false when nothing was recorded because
    // logging is off, no database is current or there is no configuration.
    //
    // Records the value under the name for the visited object; the value is
    // deleted when it is not taken.
    bool LogValue(const GName& name, GAutoPtr<GrValue> value);
    // One hit: the number 0 under "Instances". True at once when logging is off.
    bool LogInstance();
    // A hit under the given configuration.
    void LogConfiguration(GrRecordConfiguration* configuration);
    void LogConfigurationWithText(GrRecordConfiguration* configuration, const GBuffer& name, const GString& text);
    void LogConfigurationWithTextId(GrRecordConfiguration* configuration, const GBuffer& name, int32_t id);

    // The operations the document checks and fixes use.
    void SetMessage(int32_t id) { SetMessageID(id); }
    bool LogHit() { return GetLevel() != 1 && LogInstance(); }
    // A hit with a named text; the text is put only when the message uses
    // the name (except for LogHitWithText).
    bool LogHitWithText(const GBuffer& name, const GString& text);
    bool LogHitWithTextId(const GBuffer& name, int32_t id);
    bool LogHitWithTextIdList(const GBuffer& name, const GTable<int32_t>& ids);
    bool LogHitWithTextList(const GBuffer& name, const GTable<GBuffer>& texts);
    // A hit with a named number; the hit stays recorded without the number
    // when the message does not use the name.
    bool LogHitWithNumber(const GBuffer& name, const int32_t& number);
    // Puts a named text id (or text) into the current configuration's values
    // for its message, replacing one put under the name before; false when
    // logging is off, there is no configuration or its message does not use
    // the name.
    bool SetRecordValue(const GBuffer& name, const int32_t& id);
    bool SetRecordText(const GBuffer& name, const GString& text);
    bool SetRecordNumber(const GBuffer& name, int32_t number);
    // SetRecordValue on the given configuration; afterwards no override is set.
    void SetConfigurationValue(GrRecordConfiguration* configuration, const GBuffer& name, const int32_t& id);

    // What the logging part recorded, in order, and the values waiting in a
    // configuration for its message (null when none).
    const std::vector<GrLoggedValue>& GetLoggedValues() const { return fLogged; }
    const GrValue* GetPendingValue(const GrRecordConfiguration* configuration, const GName& name) const;
    // Forgets what was recorded.
    void ClearLoggedValues();

private:
    // Sets the override for its life; clears it (not restores) at its end.
    class OverrideScope;
    bool Prepared() const;
    bool SetPendingValue(const GBuffer& name, GAutoPtr<GrValue> value);

    int32_t fLevel = 1;
    int32_t fFailureLevel = 2;
    bool fAllowSignOff = false;
    bool fFallbackIdentifiers = false;
    GrReportDatabase* fDatabase = nullptr;
    GrRecordContext* fContext = nullptr;
    GrRecordConstants* fConstants = nullptr;
    GrRecordConfiguration* fConfiguration = nullptr;
    bool fOverride = false;
    GrRecordConfiguration* fOverrideConfiguration = nullptr;
    std::vector<GrLoggedValue> fLogged;
    std::map<std::pair<const GrRecordConfiguration*, int32_t>, std::shared_ptr<const GrValue>> fPending;
};
