#pragma once
// Logs the changes made to a certified document while its session is
// recorded: the object layer's change signals about the document become
// records of the session's edit log, each with a text and the change
// categories it may have touched, which the workflow hears about (it
// invalidates the certificates that cover them). Callers add and remove
// records of their own, and may suspend the logging around their work:
// while suspended, signals are dropped and the categories of added records
// wait for the outermost Resume.
#include <cstdint>

#include "GADict.h"
#include "GADoc.h"
#include "GADocDeletePagesMessage.h"
#include "GADocDidChangePagesMessage.h"
#include "GADocInsertPagesMessage.h"
#include "GADocReplacePagesMessage.h"
#include "GAObject.h"
#include "GAPageAnnotMessage.h"
#include "GNonCopyable.h"
#include "GPair.h"
#include "GReceiver.h"

class GcwEditLog;
class GcwEditLogRecord;
class GcwSessionHost;

class GcwEditLogger : public GReceiver<GADoc>,
                      public GReceiver<GPair<GADoc, int32_t>>,
                      public GReceiver<GPair<GADoc, GADict>>,
                      public GReceiver<GPair<GADoc, GAObject>>,
                      public GReceiver<GAPageAddAnnotMessage>,
                      public GReceiver<GAPageRemoveAnnotMessage>,
                      public GReceiver<GADocDidChangePagesMessage>,
                      public GReceiver<GADocInsertPagesMessage>,
                      public GReceiver<GADocDeletePagesMessage>,
                      public GReceiver<GADocReplacePagesMessage>,
                      public GNonCopyable {
public:
    // Kinds of the record added last.
    enum Kind : int32_t { kGeneral = 0, kAnnotationAdded = 1, kAnnotationChanged = 2, kAnnotationRemoved = 3 };

    // `manager` gives the watched document at every message; not connected.
    GcwEditLogger(GcwSessionHost* manager, GcwEditLog& log);
    ~GcwEditLogger() override;

    void Start();
    // Nothing when not started.
    void Stop();
    bool IsStarted() const { return fStarted; }
    void Suspend() { ++fSuspension; }
    void Resume();
    bool IsSuspended() const { return fSuspension > 0; }

    // The record's id in the log.
    int32_t AddRecord(int32_t application, const GcwEditLogRecord& record, int32_t kind = kGeneral);
    bool RemoveRecord(int32_t application, int32_t recordId);

    void Receive(int32_t id, const GADoc& message) override;
    void Receive(int32_t id, const GPair<GADoc, int32_t>& message) override;
    void Receive(int32_t id, const GPair<GADoc, GADict>& message) override;
    void Receive(int32_t id, const GPair<GADoc, GAObject>& message) override;
    void Receive(int32_t id, const GAPageAddAnnotMessage& message) override;
    void Receive(int32_t id, const GAPageRemoveAnnotMessage& message) override;
    void Receive(int32_t id, const GADocDidChangePagesMessage& message) override;
    void Receive(int32_t id, const GADocInsertPagesMessage& message) override;
    void Receive(int32_t id, const GADocDeletePagesMessage& message) override;
    void Receive(int32_t id, const GADocReplacePagesMessage& message) override;

    // The category mask of a page change of the kind (722).
    static uint32_t PageChangeMask(int32_t kind);
    // A Widget with flags 4 and the rectangle [0 0 0 0] or [-10 -10 -10 -10].
    static bool IsInvisibleWidget(const GADict& annotation);

private:
    // Whether a message about `doc` is to be logged now.
    bool Accepts(const GADoc& doc) const;
    void Report(uint32_t mask);
    void Log(int32_t textId, uint32_t mask, int32_t page, int32_t kind = kGeneral);
    bool IsWorkflowSignature(const GADict& annotation) const;
    // Connects (or disconnects) every receiver, in the order of the signals.
    void Link(bool connect);

    GcwSessionHost* fManager;  // not owned
    GcwEditLog& fLog;
    int32_t fLastKind = kGeneral;
    uint32_t fPending = 0;
    int32_t fSuspension = 0;
    bool fStarted = false;
};
