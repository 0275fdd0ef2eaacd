#pragma once
// The reporting part of every visitor: its warning level (1 "Ignore" means
// that the visitor records nothing), the level of its anticipated-failure
// records and whether the user may sign its records off; the visitor's
// record context, constants and configuration in the current report
// database; and the operations that record a hit on the object being
// visited into the record of the current page, document or database.
//
// Context, constants and configuration belong to the configuration store of
// the database that made them, which empties it when it commits: they are
// kept with the store generation they were taken in and made again when
// that generation is no longer current.
#include <cstdint>

#include "GAutoPtr.h"
#include "GRectBase.h"

class GBuffer;
class GName;
class GOColorSpaceResource;
class GOContentObject;
class GOObject;
class GString;
template <class T>
class GTable;
class GrObjectID;
class GrRecord;
class GrRecordConfiguration;
class GrRecordConstants;
class GrRecordContext;
class GrReportDatabase;
class GrValue;

class GrDefaultLogging {
public:
    GrDefaultLogging() = default;
    GrDefaultLogging(const GrDefaultLogging&) = default;
    GrDefaultLogging& operator=(const GrDefaultLogging&) = default;

    virtual int32_t GetLevel() const;
    // Stores a different level and forgets the configuration; answers the value.
    virtual int32_t SetLevel(int32_t level);
    virtual void SetFailureLevel(int32_t level);
    virtual int32_t GetFailureLevel() const;
    // Stores a different flag and forgets the configuration.
    virtual void SetAllowSignOff(bool allow);
    virtual bool GetAllowSignOff() const;
    // Called before the visitor walks a document: makes the visitor's record
    // context and constants in the current database, then SetUpMessages.
    // Nothing when both levels are 1, without a current database, or when
    // they were made in the store as it is.
    virtual void PrepareConfiguration();
    // Called after the visitor walked a document.
    virtual void FinishLogging();
    virtual ~GrDefaultLogging();
    // Fixes record hits only on selected objects.
    virtual bool LogsSelectedObjectsOnly() const;
    // Stores the message identifier in the visitor's record context.
    virtual void SetMessageID(int32_t id);
    // The visitor's identity code.
    virtual int32_t GetActionID() const = 0;
    // Sets the visitor's message identifiers; called at the end of PrepareConfiguration.
    virtual void SetUpMessages();
    // The identifier of the object being visited.
    virtual void MakeObjectID(GAutoPtr<GrObjectID>& out);
    // The visitor's record category (0 "None", 2 "Fix", 3 "Check", ...).
    virtual int32_t GetCategory() const = 0;

    // On: a level of 1 becomes 2, other levels stay; off: the level becomes 1.
    // Either way the records may no longer be signed off.
    void EnableLogging(bool on);

    // Whether content-object identifiers carry a fallback place; copied with
    // the visitor.
    bool UsesFallbackIdentifiers() const { return fFallbackIdentifiers; }

    // Not null, level not 1, and a current database.
    bool ShouldLog(const GrRecordConfiguration* configuration) const;
    bool IsLoggingActive();
    // The override while one is set; else the visitor's configuration in
    // the current database, made when missing; null when it cannot be.
    GrRecordConfiguration* GetConfiguration();
    // A further configuration in the current database with a new context
    // and new constants ("Category", "ActionID"); null without one.
    GrRecordConfiguration* CreateConfiguration(int32_t level, int32_t category);
    GrRecordConfiguration* CreateConfiguration(int32_t level);
    static void SetConfigurationMessage(GrRecordConfiguration* configuration, int32_t id);
    static void SetConfigurationText(GrRecordConfiguration* configuration, const GBuffer& language,
                                     const GString& text);
    // Whether the configuration's message refers to the variable.
    bool UsesVariable(const GName& name);

    // The record of the configuration for the place being visited: of the
    // current page, else of the current document, else of the database.
    GrRecord* RecordForCurrentPlace();
    // Records the value (taken; deleted when not recorded) for the
    // reporting object.
    bool LogValue(const GName& name, GAutoPtr<GrValue> value);
    // One hit: the number 0 under "Instances".
    bool LogInstance();
    void LogConfiguration(GrRecordConfiguration* configuration);
    // A hit under the configuration with a named text or text id.
    void LogConfigurationWithText(GrRecordConfiguration* configuration, const GBuffer& name, const GString& text);
    void LogConfigurationWithTextId(GrRecordConfiguration* configuration, const GBuffer& name, int32_t id);
    // The box of the reporting object (else of the annotation, else of
    // the page) under "ObjectInfo".
    bool LogObjectInfo();
    void LogObjectInfoWith(GrRecordConfiguration* configuration);
    // The bounding box of a content object of a kind that has one; all
    // zeros otherwise.
    static void ObjectBox(GOObject* object, GRectBase<double>& out);

    // The operations the document checks and fixes report through.
    void SetMessage(int32_t id) { SetMessageID(id); }
    // One hit; false with logging off or nowhere to record it.
    bool LogHit() { return GetLevel() != 1 && LogInstance(); }
    // A hit with a named value for the same object. The text and the list of
    // text ids are always attached; a text id and a list of texts only when
    // the message uses the name.
    bool LogHitWithText(const GBuffer& name, const GString& text);
    bool LogHitWithTextId(const GBuffer& name, int32_t id);
    bool LogHitWithTextIdList(const GBuffer& name, const GTable<int32_t>& ids);
    bool LogHitWithTextList(const GBuffer& name, const GTable<GBuffer>& texts);
    // A hit with a named value of any kind (taken; deleted when not
    // recorded), always attached; false with logging off or nowhere to
    // record it.
    bool LogHitWithValue(const GBuffer& name, GAutoPtr<GrValue> value);
    // The same with a colour space (named by its family); no space records
    // the hit without a value.
    bool LogHitWithValue(const GBuffer& name, GOColorSpaceResource* space);
    // A hit with a named number; when the message does not use the name the
    // hit stays recorded without it and the answer is false.
    bool LogHitWithNumber(const GBuffer& name, const int32_t& number);
    // Puts a named value of the run into the current configuration for its
    // message, replacing one put under the name before; false with logging
    // off, without a configuration, or when its message does not use the name.
    bool SetRecordValue(const GBuffer& name, const int32_t& id);
    bool SetRecordText(const GBuffer& name, const GString& text);
    bool SetRecordNumber(const GBuffer& name, int32_t number);
    // The ids as a list of texts.
    bool SetRecordTextIdList(const GBuffer& name, const GTable<int32_t>& ids);
    // SetRecordValue on the given configuration; afterwards no other
    // configuration is set, also when it throws.
    void SetConfigurationValue(GrRecordConfiguration* configuration, const GBuffer& name, const int32_t& id);

    // Makes a configuration the one a logger records under while it lives.
    class ConfigurationScope {
    public:
        ConfigurationScope(GrDefaultLogging& logger, GrRecordConfiguration* configuration);
        // The other logger's override, else its own configuration.
        ConfigurationScope(GrDefaultLogging& logger, GrDefaultLogging& source);
        ~ConfigurationScope();
        ConfigurationScope(const ConfigurationScope&) = delete;
        ConfigurationScope& operator=(const ConfigurationScope&) = delete;

    private:
        GrDefaultLogging& fLogger;
    };

protected:
    // The content-object identifier of `object`, with its fallback area
    // when the flag asks for one.
    GAutoPtr<GrObjectID> ContentObjectID(GOObject* object);
    // Advances the unique counter when the current content object is
    // another than last time.
    void NoteCurrentObject(GOContentObject* current);
    int32_t GetUniqueCounter() const { return fUnique; }
    GrRecordContext* GetRecordContext() const;

private:
    // The object hits are recorded for; `skip` when it is an unselected
    // one that this logger leaves alone.
    GOObject* ReportingObject(bool& skip) const;
    bool IsCurrentGeneration(uint64_t generation) const;
    bool SetRunValue(const GBuffer& name, GAutoPtr<GrValue> value);

    int32_t fLevel = 1;
    int32_t fFailureLevel = 2;
    GrRecordContext* fContext = nullptr;
    GrRecordConstants* fConstants = nullptr;
    // The store generation in which context and constants were made.
    uint64_t fPreparedGeneration = 0;
    // The last current object, by address and serial (an address alone can
    // be reused by a later object).
    const GOContentObject* fLastObject = nullptr;
    uint64_t fLastSerial = 0;
    int32_t fUnique = 0;
    bool fAllowSignOff = false;
    bool fFallbackIdentifiers = false;
    GrRecordConfiguration* fConfiguration = nullptr;
    uint64_t fConfigurationGeneration = 0;
    bool fOverride = false;
    GrRecordConfiguration* fOverrideConfiguration = nullptr;
};
