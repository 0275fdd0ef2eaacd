#include "GOVisitorExHandler.h"

#include "GException.h"
#include "GName.h"
#include "GOErrorReporter.h"
#include "GOVisitorBase.h"
#include "GString.h"
#include "GrRecordConfiguration.h"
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

int32_t GOVisitorExHandler::GetActionID() const { return fVisitor ? fVisitor->GetIdentityCode() : -1; }

int32_t GOVisitorExHandler::GetCategory() const { return kGOVExFailureCategory; }

GrRecordConfiguration* GOVisitorExHandler::GetFailureConfiguration() {
    GrReportDatabase* database = GrReportDatabase::GetCurrent();
    if (!database) return nullptr;
    // A committed database empties its configuration store: a configuration
    // of an older generation is gone.
    if (fFailureConfiguration && fFailureGeneration == database->GetGeneration()) return fFailureConfiguration;
    fFailureConfiguration = CreateConfiguration(kGOVExFailureLevel, kGOVExFailureCategory);
    SetConfigurationMessage(fFailureConfiguration, kGOVExFailureMessage);
    fFailureGeneration = database->GetGeneration();
    return fFailureConfiguration;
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
    GString title;
    if (fVisitor) fVisitor->GetName(title);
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
