#pragma once
// The answers to the file browser's "Don't show this message again"
// questions, kept in the preference group
// "FileManagerTools_ControlPanelDialogStates". Writing one sends the
// preferences-changed signal (105).
#include <cstdint>

// 0 no, 1 ask each time, 2 yes; stored as "false", "ask" and "true".
enum GTriState : int32_t {
    kTriStateFalse = 0,
    kTriStateAsk = 1,
    kTriStateTrue = 2,
};

class GfmtPreferences {
public:
    static GfmtPreferences& Instance();

    GTriState GetUseLocalInstead() const;
    GTriState GetRemoveFromFavoritesWarning() const;
    GTriState GetEditLotsOfFilesWarning() const;
    void SetUseLocalInstead(GTriState state);
    void SetRemoveFromFavoritesWarning(GTriState state);
    void SetEditLotsOfFilesWarning(GTriState state);

    static const char* const kGroup;

    // A remembered answer of any group: "true" reads 2, "false" 0, any other
    // text or none 1 (compared exactly). Writing stores 2 as "true", 0 as
    // "false" and anything else as "ask" in the user's module (the shared one
    // for a shared group), then sends signal 105.
    static GTriState ReadState(const char* group, const char* key);
    static void WriteState(const char* group, const char* key, int32_t state);

private:
    GfmtPreferences() {}
    static GTriState Read(const char* key) { return ReadState(kGroup, key); }
    static void Write(const char* key, GTriState state) { WriteState(kGroup, key, state); }
};
