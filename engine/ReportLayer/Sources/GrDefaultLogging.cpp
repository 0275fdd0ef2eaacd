#include "GrDefaultLogging.h"

#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrReportCategory.h"
#include "GrReportDatabase.h"
#include "GrValueBuffer.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "GrValueStringID.h"
#include "GrValueTable.h"

class GrDefaultLogging::OverrideScope {
public:
    OverrideScope(GrDefaultLogging& logging, GrRecordConfiguration* configuration) : fLogging(logging) {
        fLogging.fOverride = true;
        fLogging.fOverrideConfiguration = configuration;
    }
    ~OverrideScope() {
        fLogging.fOverride = false;
        fLogging.fOverrideConfiguration = nullptr;
    }
    OverrideScope(const OverrideScope&) = delete;
    OverrideScope& operator=(const OverrideScope&) = delete;

private:
    GrDefaultLogging& fLogging;
};

GrDefaultLogging::GrDefaultLogging(const GrDefaultLogging& other)
    : fLevel(other.fLevel),
      fFailureLevel(other.fFailureLevel),
      fAllowSignOff(other.fAllowSignOff),
      fFallbackIdentifiers(other.fFallbackIdentifiers),
      fDatabase(other.fDatabase),
      fContext(other.fContext),
      fConstants(other.fConstants),
      fConfiguration(other.fConfiguration) {}

GrDefaultLogging::~GrDefaultLogging() = default;

int32_t GrDefaultLogging::GetLevel() const { return fLevel; }

int32_t GrDefaultLogging::SetLevel(int32_t level) {
    if (level != fLevel) {
        fLevel = level;
        fConfiguration = nullptr;
    }
    return level;
}

void GrDefaultLogging::SetFailureLevel(int32_t level) { fFailureLevel = level; }

int32_t GrDefaultLogging::GetFailureLevel() const { return fFailureLevel; }

void GrDefaultLogging::SetAllowSignOff(bool allow) {
    if (allow != fAllowSignOff) {
        fAllowSignOff = allow;
        fConfiguration = nullptr;
    }
}

bool GrDefaultLogging::GetAllowSignOff() const { return fAllowSignOff; }

// Context, constants and configurations belong to the store of the database
// that made them: a part prepared in another database starts afresh.
bool GrDefaultLogging::Prepared() const {
    return fContext && fConstants && fDatabase && fDatabase == GrReportDatabase::GetCurrent();
}

void GrDefaultLogging::PrepareConfiguration() {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if ((fLevel == 1 && fFailureLevel == 1) || !database || Prepared()) return;
    GrRecordConfigStore& store = database->GetConfigurationStore();
    fDatabase = database;
    fConfiguration = nullptr;
    fPending.clear();
    fConstants = store.NewConstants();
    fConstants->SetOwnedValue(GName("Category"),
                              GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(GetCategory())))));
    fConstants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(GetActionID())));
    fContext = store.NewContext();
    SetUpMessages();
}

void GrDefaultLogging::FinishLogging() {}

bool GrDefaultLogging::LogsSelectedObjectsOnly() const { return false; }

void GrDefaultLogging::SetMessageID(int32_t id) {
    if (fContext && Prepared()) fContext->SetStringID(id);
}

void GrDefaultLogging::SetUpMessages() {}

void GrDefaultLogging::EnableLogging(bool on) {
    if (on) {
        if (GetLevel() == 1) SetLevel(2);
    } else {
        SetLevel(1);
    }
    SetAllowSignOff(false);
}

bool GrDefaultLogging::ShouldLog(const GrRecordConfiguration* configuration) const {
    return configuration && fLevel != 1 && GrReportDatabase::GetCurrent();
}

bool GrDefaultLogging::IsLoggingActive() {
    return fLevel != 1 && GrReportDatabase::GetCurrent() && GetConfiguration();
}

GrRecordConfiguration* GrDefaultLogging::GetConfiguration() {
    if (fOverride) return fOverrideConfiguration;
    if (!Prepared()) return nullptr;
    if (!fConfiguration)
        fConfiguration = fDatabase->GetConfigurationStore().GetOrCreate(fContext, fConstants, fLevel, fAllowSignOff);
    return fConfiguration;
}

GrRecordConfiguration* GrDefaultLogging::CreateConfiguration(int32_t level) {
    return CreateConfiguration(level, GetCategory());
}

GrRecordConfiguration* GrDefaultLogging::CreateConfiguration(int32_t level, int32_t category) {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return nullptr;
    GrRecordConfiguration* configuration = database->GetConfigurationStore().CreateConfiguration(level, fAllowSignOff);
    if (GrRecordConstants* constants = configuration ? configuration->GetConstants() : nullptr) {
        constants->SetOwnedValue(GName("Category"),
                                 GAutoPtr<GrValue>(new GrValueBuffer(GBuffer(GrReportCategory::GetName(category)))));
        constants->SetOwnedValue(GName("ActionID"), GAutoPtr<GrValue>(new GrValueNumber(GetActionID())));
    }
    return configuration;
}

void GrDefaultLogging::SetConfigurationMessage(GrRecordConfiguration* configuration, int32_t id) {
    if (configuration && configuration->GetContext()) configuration->GetContext()->SetStringID(id);
}

bool GrDefaultLogging::UsesVariable(const GName& name) {
    if (fLevel == 1) return false;
    GrRecordConfiguration* configuration = GetConfiguration();
    return configuration && configuration->GetContext() && configuration->GetContext()->HasVariable(name);
}

bool GrDefaultLogging::LogValue(const GName& name, GAutoPtr<GrValue> value) {
    if (!GrReportDatabase::GetCurrent()) return false;
    GrRecordConfiguration* configuration = GetConfiguration();
    if (!configuration) return false;
    fLogged.push_back(GrLoggedValue{configuration, name, std::shared_ptr<const GrValue>(value.Release())});
    return true;
}

bool GrDefaultLogging::LogInstance() {
    if (fLevel == 1) return true;
    return LogValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(0)));
}

void GrDefaultLogging::LogConfiguration(GrRecordConfiguration* configuration) {
    if (!ShouldLog(configuration)) return;
    OverrideScope scope(*this, configuration);
    LogInstance();
}

void GrDefaultLogging::LogConfigurationWithText(GrRecordConfiguration* configuration, const GBuffer& name,
                                                const GString& text) {
    if (!ShouldLog(configuration)) return;
    OverrideScope scope(*this, configuration);
    if (LogInstance()) LogValue(GName(name), GAutoPtr<GrValue>(new GrValueString(text)));
}

void GrDefaultLogging::LogConfigurationWithTextId(GrRecordConfiguration* configuration, const GBuffer& name,
                                                  int32_t id) {
    if (!ShouldLog(configuration)) return;
    OverrideScope scope(*this, configuration);
    if (LogInstance()) LogValue(GName(name), GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::LogHitWithText(const GBuffer& name, const GString& text) {
    if (!LogHit()) return false;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueString(text)));
}

bool GrDefaultLogging::LogHitWithTextId(const GBuffer& name, int32_t id) {
    if (!LogHit()) return false;
    if (!UsesVariable(GName(name))) return true;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::LogHitWithTextIdList(const GBuffer& name, const GTable<int32_t>& ids) {
    if (!LogHit()) return false;
    GAutoPtr<GrValueTable> table(new GrValueTable());
    for (int32_t i = 0; i < ids.Count(); ++i) table->Append(GAutoPtr<GrValue>(new GrValueStringID(ids[i])));
    return LogValue(GName(name), GAutoPtr<GrValue>(table.Release()));
}

bool GrDefaultLogging::LogHitWithTextList(const GBuffer& name, const GTable<GBuffer>& texts) {
    if (!LogHit()) return false;
    if (!UsesVariable(GName(name))) return true;
    GAutoPtr<GrValueTable> table(new GrValueTable());
    for (int32_t i = 0; i < texts.Count(); ++i)
        table->Append(GAutoPtr<GrValue>(new GrValueString(GString(texts[i].CString()))));
    return LogValue(GName(name), GAutoPtr<GrValue>(table.Release()));
}

bool GrDefaultLogging::LogHitWithNumber(const GBuffer& name, const int32_t& number) {
    if (fLevel == 1 || !GrReportDatabase::GetCurrent() || !GetConfiguration()) return false;
    if (!LogInstance()) return false;
    if (!UsesVariable(GName(name))) return false;
    return LogValue(GName(name), GAutoPtr<GrValue>(new GrValueNumber(number)));
}

bool GrDefaultLogging::SetPendingValue(const GBuffer& name, GAutoPtr<GrValue> value) {
    if (fLevel == 1 || !GrReportDatabase::GetCurrent()) return false;
    GrRecordConfiguration* configuration = GetConfiguration();
    if (!configuration || !configuration->GetContext() || !configuration->GetContext()->HasVariable(GName(name)))
        return false;
    fPending[std::make_pair(configuration, GName(name).GetID())] = std::shared_ptr<const GrValue>(value.Release());
    return true;
}

bool GrDefaultLogging::SetRecordValue(const GBuffer& name, const int32_t& id) {
    return SetPendingValue(name, GAutoPtr<GrValue>(new GrValueStringID(id)));
}

bool GrDefaultLogging::SetRecordText(const GBuffer& name, const GString& text) {
    return SetPendingValue(name, GAutoPtr<GrValue>(new GrValueString(text)));
}

bool GrDefaultLogging::SetRecordNumber(const GBuffer& name, int32_t number) {
    return SetPendingValue(name, GAutoPtr<GrValue>(new GrValueNumber(number)));
}

void GrDefaultLogging::SetConfigurationValue(GrRecordConfiguration* configuration, const GBuffer& name,
                                             const int32_t& id) {
    if (!configuration || fLevel == 1 || !GrReportDatabase::GetCurrent()) return;
    OverrideScope scope(*this, configuration);
    SetRecordValue(name, id);
}

const GrValue* GrDefaultLogging::GetPendingValue(const GrRecordConfiguration* configuration,
                                                 const GName& name) const {
    const auto found = fPending.find(std::make_pair(configuration, name.GetID()));
    return found == fPending.end() ? nullptr : found->second.get();
}

void GrDefaultLogging::ClearLoggedValues() { fLogged.clear(); }
