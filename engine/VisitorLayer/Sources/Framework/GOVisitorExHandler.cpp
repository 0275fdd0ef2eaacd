#include "GOVisitorExHandler.h"

#include "GException.h"
#include "GName.h"
#include "GOErrorReporter.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GrRecordConfiguration.h"
#include "GTable.h"
#include "GrRecordContext.h"
#include "GrRecordConstants.h"
#include "GrReportDatabase.h"
#include "GrValueNumber.h"
#include "GrValueString.h"

namespace {
constexpr int32_t kGOVExFailureCategory = 13;
constexpr int32_t kGOVExFailureLevel = 3;
constexpr int32_t kGOVExFailureMessage = 4309100;
}  // namespace

GOVisitorExHandler::GOVisitorExHandler(GOVisitorBase* visitor) : fVisitor(visitor) {
    SetLevel(kGOVExFailureLevel);
    SetFailureLevel(kGOVExFailureLevel);
    SetAllowSignOff(false);
}

GOVisitorExHandler::~GOVisitorExHandler() = default;

void GOVisitorExHandler::HandleCurrentException() {
    if (!fEnabled) throw;
    GODefaultExHandler::HandleCurrentException();
}

void GOVisitorExHandler::HandleMemoryException(GMemoryException& exception) {
    RecordFailure(exception);
    throw;
}

void GOVisitorExHandler::HandleException(GException& exception) { RecordFailure(exception); }

int32_t GOVisitorExHandler::GetActionID() const {
    if (!fVisitor) return -1;
    return fVisitor->GetOwningActionID() != 0 ? fVisitor->GetOwningActionID() : fVisitor->GetIdentityCode();
}

int32_t GOVisitorExHandler::GetCategory() const { return kGOVExFailureCategory; }

GrRecordConfiguration* GOVisitorExHandler::GetFailureConfiguration() {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return nullptr;
    // A committed database empties its configuration store: a configuration
    // of an older generation is gone.
    if (fFailureConfiguration && fFailureGeneration == database->GetGeneration()) return fFailureConfiguration;
    // The steps of one action share the failure configuration that the
    // first of them to fail made: the action's failure on one object is one
    // record, not one per step.
    fFailureConfiguration = fVisitor && fVisitor->GetOwningActionID() != 0 ? FindActionFailures(*database) : nullptr;
    if (!fFailureConfiguration) {
        fFailureConfiguration = CreateConfiguration(kGOVExFailureLevel, kGOVExFailureCategory);
        SetConfigurationMessage(fFailureConfiguration, kGOVExFailureMessage);
    }
    fFailureGeneration = database->GetGeneration();
    return fFailureConfiguration;
}

GrRecordConfiguration* GOVisitorExHandler::FindActionFailures(const GrReportDatabase& database) const {
    GTable<GrRecordConfiguration*> configurations;
    database.CollectConfigurations(configurations);
    for (int32_t i = 0; i < configurations.Count(); ++i) {
        GrRecordConfiguration* configuration = configurations[i];
        if (!configuration->GetContext() || configuration->GetContext()->GetStringID() != kGOVExFailureMessage ||
            !configuration->GetConstants() || configuration->GetCategory() != kGOVExFailureCategory)
            continue;
        const auto* action =
            dynamic_cast<const GrValueNumber*>(configuration->GetConstants()->Get(GName("ActionID")));
        if (action && static_cast<int32_t>(action->GetValue()) == GetActionID()) return configuration;
    }
    return nullptr;
}

void GOVisitorExHandler::RecordFailure(GException& exception) {
    if (!GrReportDatabase::GetCurrent()) {
        if (GOErrorReporter* reporter = GOGetErrorReporter()) reporter->Report(exception.GetMessageText());
        return;
    }
    GrRecordConfiguration* configuration = GetFailureConfiguration();
    if (!configuration) return;
    ConfigurationScope scope(*this, configuration);
    // The failure counts as a hit: a record without one loses its object
    // when the database is completed, and the failure with it.
    LogInstance();
    // Named as the action of the chain: a step of it (the selection a check
    // expands into, an operator around it) is nothing the operator chose.
    GString title;
    if (fVisitor && fVisitor->GetOwningActionID() != 0)
        title = fVisitor->GetOwningActionName();
    else if (fVisitor)
        fVisitor->GetName(title);
    LogValue(GName("ActionTitle"), GAutoPtr<GrValue>(new GrValueString(title)));
    const GString full = exception.GetFullMessageText();
    GString description;
    if (full != exception.GetMessageText()) {
        description = full;
    } else if (const GCustomException* custom = dynamic_cast<const GCustomException*>(&exception)) {
        if (custom->GetCustomText()) description = *custom->GetCustomText();
    }
    // The engine's text of the message, with its parameters, tells the
    // operator what failed; only a message without text is shown by its
    // number.
    if (description.IsEmpty()) description = exception.GetMessageText();
    if (description.IsEmpty()) {
        LogValue(GName("FailureDescription"), GAutoPtr<GrValue>(new GrValueNumber(exception.GetID())));
        LogValue(GName("AdditionalFailureDescription"), GAutoPtr<GrValue>(new GrValueString(GString())));
    } else {
        LogValue(GName("FailureDescription"), GAutoPtr<GrValue>(new GrValueString(description)));
        LogValue(GName("AdditionalFailureDescription"), GAutoPtr<GrValue>(new GrValueNumber(exception.GetID())));
    }
}
