#pragma once
// The change logger of a run on a document whose edits the certify workflow
// logs: consecutive changes by actions with the same descriptions make one
// edit-log record, listing the pages they touched and the areas changed on
// each; the finished record goes to the workflow core, which owns it from
// then on. While the document is not logging its edits nothing is done.
#include <cstdint>
#include <memory>

#include "GOVChangeLogger.h"

class GADoc;
class GcwEditLogRecord;
class GcwtCertifyWorkflowCoreImp;

class GOVChangeLoggerCertify : public GOVChangeLogger {
public:
    // Without a core the installed certify workflow serves, when it is the
    // workflow core.
    explicit GOVChangeLoggerCertify(GcwtCertifyWorkflowCoreImp* core = nullptr);
    // Destroys a record not yet handed on.
    ~GOVChangeLoggerCertify() override;

    void BeginRun() override;
    void LogChange(GOVisitorBase* visitor) override;
    void LogBoxChange(GOVisitorBase* visitor, const GRectBase<double>& before,
                      const GRectBase<double>& after) override;
    void LogSignOff(GOVisitorBase* visitor) override;
    void EndRun() override;

    // The record that collects the present run of changes, or null.
    const GcwEditLogRecord* GetCurrentRecord() const { return fRecord.get(); }

private:
    GcwtCertifyWorkflowCoreImp* Core() const;
    // The current document when its edits are logged, else null.
    const GADoc* LoggingDocument() const;
    // Steps common to every change: true when a new record was started.
    bool Record(GOVisitorBase* visitor, const GADoc& document);
    // A change without areas: true when it started a new record.
    bool ChangeOnPage(GOVisitorBase* visitor);
    // Hands the current record on to the core.
    void SubmitRecord(const GADoc& document);

    GcwtCertifyWorkflowCoreImp* fCore;
    std::unique_ptr<GcwEditLogRecord> fRecord;
};
