#pragma once
// The editable document: the root of the visiting scheme, the owner of its
// undo history, its error list and its security settings.
#include <cstdint>
#include <memory>

#include "Actions.h"
#include "ErrorAggregator.h"
#include "Security.h"
#include "StatusReporting.h"
#include "Visitor.h"

namespace KvelDoc {

class Document : public Visitable {
public:
    Document();
    // Drops its pending changes and stops being current; the history is
    // cleared ('AlCl') before the error list goes.
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void Accept(VisitorBase& visitor) override { AcceptAs(*this, visitor); }

    ActionList& GetActionList() { return *fActionList; }
    ErrorAggregator& GetErrorAggregator() { return *fErrorAggregator; }
    KvelSys::StatusReporting& GetStatusReporting() { return *fStatusReporting; }

    Security::Permissions GetPermissions() const { return fSecurity.fPermissions; }
    // Every required bit is granted, or the owner password is known.
    bool HasPermission(Security::Permissions required) const;
    bool HasOwnerPassword() const { return !fSecurity.fOwnerPassword.empty(); }

    // Without change tracking never; else whether the last done step is
    // not the one recorded at the last save.
    bool IsModified() const;
    bool GetModifiedFlag() const { return fModified; }
    void SetModifiedFlag(bool modified) { fModified = modified; }
    // The serial number of the step current at the last save; 0 at the
    // start of the history, -1 modified from the opening.
    int32_t GetSavedUndoPosition() const { return fSavedUndoPosition; }
    void SetSavedUndoPosition(int32_t serial) { fSavedUndoPosition = serial; }

protected:
    Security fSecurity;

private:
    std::unique_ptr<ErrorAggregator> fErrorAggregator;
    std::unique_ptr<KvelSys::StatusReporting> fStatusReporting;
    std::unique_ptr<ActionList> fActionList;
    int32_t fSavedUndoPosition = 0;
    bool fModified = false;
};

}  // namespace KvelDoc
