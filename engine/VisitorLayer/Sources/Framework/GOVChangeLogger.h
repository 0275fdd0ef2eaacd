#pragma once
// The process-wide sink of the changes that fixes make: the certified edit
// history installs its own logger for a run that certifies the document.
// GetChangeLogger never answers null: with none installed a logger that
// does nothing is made and installed, and while change logging is switched
// off (for auxiliary visitors whose changes must not enter the history) a
// static logger that does nothing stands in.
#include "GRectBase.h"

class GOVisitorBase;

class GOVChangeLogger {
public:
    virtual ~GOVChangeLogger();
    // A run that changes the document starts.
    virtual void BeginRun() = 0;
    // The visitor changed something.
    virtual void LogChange(GOVisitorBase* visitor) = 0;
    // The visitor changed a graphic element whose box was `before` and is
    // now `after`.
    virtual void LogBoxChange(GOVisitorBase* visitor, const GRectBase<double>& before,
                              const GRectBase<double>& after) = 0;
    // The visitor signed findings off (or withdrew a sign-off).
    virtual void LogSignOff(GOVisitorBase* visitor) = 0;
    // The run ends.
    virtual void EndRun() = 0;
};

class GOVChangeLoggerNull : public GOVChangeLogger {
public:
    void BeginRun() override;
    void LogChange(GOVisitorBase* visitor) override;
    void LogBoxChange(GOVisitorBase* visitor, const GRectBase<double>& before,
                      const GRectBase<double>& after) override;
    void LogSignOff(GOVisitorBase* visitor) override;
    void EndRun() override;
};

// The process-wide sink of changed boxes; the engine's start installs one
// that does nothing and its shut-down removes it.
class GOVBBoxLogger {
public:
    virtual ~GOVBBoxLogger();
    virtual void LogBoxes(const GRectBase<double>& before, const GRectBase<double>& after) = 0;
};

class GOVBBoxLoggerNull : public GOVBBoxLogger {
public:
    void LogBoxes(const GRectBase<double>& before, const GRectBase<double>& after) override;
};

// The installed change logger, or the stand-ins described above.
GOVChangeLogger* GetChangeLogger();
// Deletes the installed logger (if any) and installs `logger` (or none).
void SetChangeLogger(GOVChangeLogger* logger);
// Switches change logging; answers the previous state.
bool SetChangeLoggingEnabled(bool enabled);

// The box of the four corners of `box`: how boxes are handed to the loggers.
GRectBase<double> GOVNormalizedBox(const GRectBase<double>& box);

// The installed box logger, or null.
GOVBBoxLogger* GetBBoxLogger();
// Deletes the installed logger (if any) and installs `logger` (or none).
void SetBBoxLogger(GOVBBoxLogger* logger);
