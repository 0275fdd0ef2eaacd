#pragma once
// The reporting part of every visitor: its warning level (1 "Ignore" means
// that the visitor records nothing), the level of its anticipated-failure
// records and whether the user may sign its records off.
//
// This is the settings side only: no report database is current yet, so
// preparing a configuration does nothing and nothing is recorded.
#include <cstdint>

class GrDefaultLogging {
public:
    GrDefaultLogging() = default;
    GrDefaultLogging(const GrDefaultLogging&) = default;
    GrDefaultLogging& operator=(const GrDefaultLogging&) = default;

    virtual int32_t GetLevel() const;
    // Stores a different level; answers the value.
    virtual int32_t SetLevel(int32_t level);
    virtual void SetFailureLevel(int32_t level);
    virtual int32_t GetFailureLevel() const;
    virtual void SetAllowSignOff(bool allow);
    virtual bool GetAllowSignOff() const;
    // Called before the visitor walks a document: would make the visitor's
    // record context and constants in the current database, then call
    // SetUpMessages. Without a current database there is nothing to prepare.
    virtual void PrepareConfiguration();
    // Called after the visitor walked a document.
    virtual void FinishLogging();
    virtual ~GrDefaultLogging();
    // Fixes record hits only on selected objects.
    virtual bool LogsSelectedObjectsOnly() const;
    // The visitor's identity code.
    virtual int32_t GetActionID() const = 0;
    // Sets the visitor's message identifiers; called at the end of PrepareConfiguration.
    virtual void SetUpMessages();
    // The visitor's record category (0 "None", 2 "Fix", 3 "Check", ...).
    virtual int32_t GetCategory() const = 0;

    // On: a level of 1 becomes 2, other levels stay; off: the level becomes 1.
    // Either way the records may no longer be signed off.
    void EnableLogging(bool on);

    // Whether content-object identifiers carry a fallback place; copied with
    // the visitor.
    bool UsesFallbackIdentifiers() const { return fFallbackIdentifiers; }

private:
    int32_t fLevel = 1;
    int32_t fFailureLevel = 2;
    bool fAllowSignOff = false;
    bool fFallbackIdentifiers = false;
};
