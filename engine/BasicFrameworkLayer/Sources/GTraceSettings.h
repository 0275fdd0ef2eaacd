#pragma once
// The trace settings: a table of named trace switches, each saying whether
// a part of the engine logs and whether it asserts, and the options of the
// trace output. One object per process, made at engine start-up from an
// optional settings file and kept until shut-down; the file is not read
// again when it changes.
//
// The file lies in "PalvenneDebug" in the engine's private temporary folder
// and is named after the program without its extension, with the extension
// "tpr". It is in the preferences text form:
//
//   #BEGINPREFS
//   "Defaults"
//   #BEGINDICT
//   "Log" "true"
//   #ENDDICT
//   "ParserAS"
//   #BEGINDICT
//   "Assert" "1"
//   #ENDDICT
//   #ENDPREFS
//
// The group "Defaults" sets the options: "Log", "LogAssert", "LogDetail"
// (the log flag of plain switches, of assertion switches, whose names end in
// "AS", and of detail switches, whose names end in "DE"), "AssertOnLog",
// "AssertOnAssert", "AssertOnDetail" (their assert flags), "Indent",
// "Prefix", "LogLocation", "LogTime" and "AlwaysUseNewFile". Every other
// group is a switch of that name, with the keys "Log" and "Assert" over the
// defaults of its kind. Booleans are "true", "false", "1" or "0" in any
// case; an empty or other value leaves the default.
//
// The file is a developer's aid and never stops the engine: a missing,
// unreadable or malformed file, or one larger than kMaxFileSize, leaves the
// defaults (a file cut short keeps what came before the fault).
#include <cstdint>

#include "GDict.h"
#include "GPathName.h"
#include "GString.h"

class GTraceSettings {
public:
    // Bits of a switch's flag word.
    static constexpr uint32_t kLogFlag = 1;
    static constexpr uint32_t kAssertFlag = 2;
    // Larger settings files are ignored.
    static constexpr int64_t kMaxFileSize = 1 << 20;

    using Table = GDict<GString, GDict<GString, GString>>;

    // Reads the program's settings file (SettingsFilePath) when there is one.
    GTraceSettings();
    // Reads the given settings file when it exists.
    explicit GTraceSettings(const GPathName& file);
    GTraceSettings(const GTraceSettings&) = delete;
    GTraceSettings& operator=(const GTraceSettings&) = delete;
    ~GTraceSettings();

    // "PalvenneDebug/<program>.tpr" in the temporary folder; the empty path
    // when the temporary folder or the program's name cannot be had.
    static GPathName SettingsFilePath();

    // The process-wide settings, or null outside engine start-up and
    // shut-down. Installing deletes the settings installed before; null
    // uninstalls.
    static GTraceSettings* Instance();
    static void SetInstance(GTraceSettings* settings);

    // The switches read from the file: name -> kLogFlag | kAssertFlag.
    const GDict<GString, uint32_t>& Switches() const { return fSwitches; }
    // The flags of a switch read from the file; false when it is not there.
    bool FindSwitch(const GString& name, uint32_t& flags) const;
    // Whether the switch logs (asserts): its flags from the file, else the
    // defaults of its kind.
    bool IsLogging(const GString& name) const;
    bool IsAsserting(const GString& name) const;

    bool Log() const { return fLog; }
    bool LogAssert() const { return fLogAssert; }
    bool LogDetail() const { return fLogDetail; }
    bool AssertOnLog() const { return fAssertOnLog; }
    bool AssertOnAssert() const { return fAssertOnAssert; }
    bool AssertOnDetail() const { return fAssertOnDetail; }
    bool AlwaysUseNewFile() const { return fAlwaysUseNewFile; }
    // In the platform's default 8-bit encoding.
    const GString& Indent() const { return fIndent; }
    const GString& Prefix() const { return fPrefix; }
    bool LogLocation() const { return fLogLocation; }
    bool LogTime() const { return fLogTime; }

private:
    enum Kind { kPlain, kAssertion, kDetail };

    static Kind KindOf(const GString& name);
    // The default flags of a kind of switch.
    uint32_t DefaultFlags(Kind kind) const;

    void Read(const GPathName& file);
    void Apply(Table& table);
    void ReadBoolean(const GDict<GString, GString>& group, const char* key, bool& value) const;
    void ReadText(const GDict<GString, GString>& group, const char* key, GString& value) const;

    GDict<GString, uint32_t> fSwitches;
    GString fTrue;
    GString fFalse;
    GString fOne;
    GString fZero;
    bool fLog;
    bool fLogAssert;
    bool fLogDetail;
    bool fAssertOnLog;
    bool fAssertOnAssert;
    bool fAssertOnDetail;
    bool fAlwaysUseNewFile;
    GString fIndent;
    GString fPrefix;
    bool fLogLocation;
    bool fLogTime;
};
