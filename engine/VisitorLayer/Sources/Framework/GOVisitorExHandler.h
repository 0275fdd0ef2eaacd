#pragma once
// The exception handler of the action families. A failure of the action on
// one object is recorded in the current report database as a "Failure"
// record that names the action (message 4309100, "ActionTitle",
// "FailureDescription", "AdditionalFailureDescription") and the walk goes
// on; without a current database its message text goes to the error
// reporter instead. Memory exhaustion is recorded and then thrown on, abort
// requests are always thrown on, and a disabled handler throws every
// exception on unchanged.
//
// Its logging part answers the action's identity code and the category
// "Failure"; it records at warning level 3 without sign-off. A visitor that
// is a step of an action of the chain (see GOVisitorBase::SetOwningAction)
// records its failures as that action's, into the action's one failure
// configuration.
#include <cstdint>

#include "GODefaultExHandler.h"
#include "GrDefaultLogging.h"

class GOVisitorBase;
class GrRecordConfiguration;
class GrReportDatabase;

class GOVisitorExHandler : public GODefaultExHandler, public GrDefaultLogging {
public:
    explicit GOVisitorExHandler(GOVisitorBase* visitor);
    GOVisitorExHandler(const GOVisitorExHandler&) = delete;
    GOVisitorExHandler& operator=(const GOVisitorExHandler&) = delete;
    ~GOVisitorExHandler() override;

    void HandleCurrentException() override;
    void HandleMemoryException(GMemoryException& exception) override;
    void HandleException(GException& exception) override;
    using GODefaultExHandler::HandleException;

    void SetVisitor(GOVisitorBase* visitor) { fVisitor = visitor; }
    GOVisitorBase* GetVisitor() const { return fVisitor; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }
    bool IsEnabled() const { return fEnabled; }

    // The logging part.
    int32_t GetActionID() const override;
    int32_t GetCategory() const override;

    // The configuration the failures are recorded under in the current
    // database: made at the first failure and reused while that database's
    // configurations live; null without a current database.
    GrRecordConfiguration* GetFailureConfiguration();

private:
    void RecordFailure(GException& exception);
    // A failure configuration of the database for the same action, made by
    // the handler of another of its steps; null when there is none.
    GrRecordConfiguration* FindActionFailures(const GrReportDatabase& database) const;

    GOVisitorBase* fVisitor;
    bool fEnabled = true;
    GrRecordConfiguration* fFailureConfiguration = nullptr;
    uint64_t fFailureGeneration = 0;
};
