#pragma once
// Switches a file database between alphabetic and manual ordering and moves
// the selected entries up or down in manual order. Codes to observers: 0
// the mode is about to change, 1 it changed, 10 the tool's settings changed.
#include <cstdint>

#include "GDict.h"
#include "GSubject.h"
#include "GfmFileDatabase.h"
#include "GfmtToolBase.h"

class GfmtMounting;
class GfmtSelection;

class GfmtOrdering : public GfmtToolBase, public GSubject {
public:
    static constexpr int32_t kModeWillChange = 0;
    static constexpr int32_t kModeChanged = 1;
    static constexpr int32_t kSettingsChanged = 10;
    // A move names the position before which the entry goes, counted before
    // it leaves its place: one up is -1, one down is +2.
    static constexpr int32_t kStepUp = -1;
    static constexpr int32_t kStepDown = 2;

    GfmtOrdering(GfmFileDatabase* database, GfmtSelection* selection, GfmtMounting* mounting);

    int32_t GetMode() const;
    void ToggleMode();
    bool CanMoveUp();
    bool CanMoveDown();
    void MoveUp();
    void MoveDown();

    // Databases (top-level positions) whose entries never move.
    void AddFixedDatabase(int32_t position);
    bool IsFixedDatabase(int32_t position) const;

    bool CanMove(const GfmIndexPath& indexPath, int32_t step);

protected:
    void LoadSettings() override;
    void SaveSettings() override;

private:
    void ChangeMode(int32_t mode);
    bool CanMoveAll(int32_t step);
    void MoveAll(int32_t step);

    GfmFileDatabase* fDatabase;
    GfmtSelection* fSelection;
    GfmtMounting* fMounting;
    GDict<int32_t, bool> fFixed;
};
