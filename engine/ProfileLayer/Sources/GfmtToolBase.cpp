/*
 * Wraps the LoadSettings and SaveSettings of a component. Load and Save set the group, and Save
 * the module id too, in members that the list helpers read, and clear them afterwards; so
 * WriteList and ReadList work only from inside those two hooks. Lists of paths and flags are
 * turned into texts first and share WriteTexts and ReadTexts.
 */
#include "GfmtToolBase.h"

#include <cstdio>

#include "GException.h"
#include "GPrefModule.h"

GfmtToolBase::GfmtToolBase() : fModuleId(0), fModified(false) {}

GfmtToolBase::~GfmtToolBase() {}

void GfmtToolBase::Load(const GBuffer& group) {
    // Cleared before the hook runs, so a SetModified call made during LoadSettings is kept.
    fModified = false;
    fGroup = group;
    try {
        LoadSettings();
    } catch (const GException&) {
        // A damaged setting leaves what was read so far; the others still load.
    }
    fGroup.SetLength(0);
}

void GfmtToolBase::Save(int32_t moduleId, const GBuffer& group) {
    if (!fModified) return;
    fModified = false;
    fModuleId = moduleId;
    fGroup = group;
    try {
        SaveSettings();
    } catch (const GException&) {
    }
    fModuleId = 0;
    fGroup.SetLength(0);
}

// Index 3 of "Path" gives "Path3". Sixteen characters hold any 32-bit number with its sign and the
// closing zero.
GBuffer GfmtToolBase::ListKey(const char* name, int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(index));
    GBuffer key(name);
    key.Append(digits);
    return key;
}

GBuffer GfmtToolBase::Key(const char* name) { return GBuffer(name); }

// Example: with Path0 to Path4 stored, writing two texts sets Path0 and Path1, then removes Path2,
// Path3 and Path4 and stops at the missing Path5.
void GfmtToolBase::WriteTexts(const char* name, const GTable<GString>& texts) {
    for (int32_t i = 0; i < texts.Count(); ++i) GPrefModule::SetString(fModuleId, fGroup, ListKey(name, i), texts[i]);
    // A shorter list must not leave the old tail behind to be read back.
    for (int32_t i = texts.Count(); GPrefModule::HasValue(fModuleId, fGroup, ListKey(name, i)); ++i)
        GPrefModule::RemoveValue(fModuleId, fGroup, ListKey(name, i));
}

void GfmtToolBase::ReadTexts(const char* name, GTable<GString>& texts) const {
    texts.RemoveAll();
    for (int32_t i = 0;; ++i) {
        const GBuffer key = ListKey(name, i);
        // The first gap ends the list: with Path0, Path1 and Path3 present, two elements are read.
        if (!GPrefModule::HasAnywhere(fGroup, key)) break;
        texts.Append(GPrefModule::GetString(fGroup, key));
    }
}

void GfmtToolBase::WriteList(const char* name, const GTable<GString>& list) { WriteTexts(name, list); }

void GfmtToolBase::WriteList(const char* name, const GTable<GPathName>& list) {
    GTable<GString> texts;
    for (int32_t i = 0; i < list.Count(); ++i) texts.Append(list[i].GetString());
    WriteTexts(name, texts);
}

void GfmtToolBase::WriteList(const char* name, const GTable<bool>& list) {
    GTable<GString> texts;
    for (int32_t i = 0; i < list.Count(); ++i) texts.Append(GString(list[i] ? "true" : "false"));
    WriteTexts(name, texts);
}

void GfmtToolBase::ReadList(const char* name, GTable<GString>& list) const { ReadTexts(name, list); }

void GfmtToolBase::ReadList(const char* name, GTable<GPathName>& list) const {
    GTable<GString> texts;
    ReadTexts(name, texts);
    list.RemoveAll();
    for (int32_t i = 0; i < texts.Count(); ++i) {
        GPathName path;
        path.SetPath(texts[i]);
        list.Append(path);
    }
}

void GfmtToolBase::ReadList(const char* name, GTable<bool>& list) const {
    GTable<GString> texts;
    ReadTexts(name, texts);
    list.RemoveAll();
    // Compared exactly, so any text other than "true" reads as false.
    for (int32_t i = 0; i < texts.Count(); ++i) list.Append(texts[i] == GString("true"));
}
