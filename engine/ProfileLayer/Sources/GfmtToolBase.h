#pragma once
// The common part of the file-database tool's components: each keeps its
// settings in one preference group (the tool's base group plus a suffix of
// the component). Load reads from whichever registered module holds a key;
// Save writes to one module, and only when something changed.
//
// Lists are stored one element per key, "<name><index>"; reading stops at
// the first missing index and writing removes the stale keys after the end.
#include <cstdint>

#include "GBuffer.h"
#include "GNonCopyable.h"
#include "GPathName.h"
#include "GString.h"
#include "GTable.h"

class GfmtToolBase : public GNonCopyable {
public:
    GfmtToolBase();
    virtual ~GfmtToolBase();

    // Reads the settings from the group; an engine exception inside is dropped.
    void Load(const GBuffer& group);
    // Writes the settings to the module and group when modified; an engine
    // exception inside is dropped.
    void Save(int32_t moduleId, const GBuffer& group);
    void SetModified() { fModified = true; }
    bool IsModified() const { return fModified; }

protected:
    virtual void LoadSettings() {}
    virtual void SaveSettings() {}

    // Valid during Load and Save only.
    const GBuffer& Group() const { return fGroup; }
    int32_t ModuleId() const { return fModuleId; }

    void WriteList(const char* name, const GTable<GPathName>& list);
    void WriteList(const char* name, const GTable<GString>& list);
    void WriteList(const char* name, const GTable<bool>& list);
    void ReadList(const char* name, GTable<GPathName>& list) const;
    void ReadList(const char* name, GTable<GString>& list) const;
    void ReadList(const char* name, GTable<bool>& list) const;

    // The key of a list element.
    static GBuffer ListKey(const char* name, int32_t index);
    static GBuffer Key(const char* name);

private:
    void WriteTexts(const char* name, const GTable<GString>& texts);
    void ReadTexts(const char* name, GTable<GString>& texts) const;

    int32_t fModuleId;
    GBuffer fGroup;
    bool fModified;
};
