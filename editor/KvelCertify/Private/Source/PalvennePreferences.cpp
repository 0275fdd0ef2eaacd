/*
 * Mirrors an engine settings table into the editor's preference groups and reads it back. The base
 * class holds the values in memory; a change goes there first, then to the sub-group named after
 * the engine group. Values cross between engine strings and the editor's Unicode text by way of
 * UTF-8. Without an editor group the module works on memory alone.
 */
#include "PalvennePreferences.h"

#include <algorithm>
#include <string>

#include "GUTF8Encoding.h"
#include "Uni16Conversions.h"

namespace KvelCertify {

namespace {

std::string PpName(const GBuffer& bytes) { return GBufferToStdString(bytes); }

KvelSys::Core::uni16string PpText(const GString& value) {
    KvelSys::Core::uni16string text;
    KvelSys::Core::Utf8ToUni16String(value.ToStdString(GUTF8Encoding::Instance()), text);
    return text;
}

GString PpValue(const KvelSys::Core::uni16string& text) {
    return GString(KvelSys::Core::Uni16ToUtf8String(text).c_str(), GUTF8Encoding::Instance());
}

// Removes the entries of the name from the editor's group.
void PpErase(KvelSys::PreferencesGroup* group, const std::string& name) {
    // The entry list is reached through BasicPreferenceGroup; for another group type nothing is
    // erased.
    auto* basic = dynamic_cast<KvelSys::BasicPreferenceGroup*>(group);
    if (!basic) return;
    auto& entries = basic->Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&name](const KvelSys::BasicPreferenceGroup::Entry& e) { return e.name == name; }),
                  entries.end());
}

}  // namespace

PalvennePreferences::PalvennePreferences(KvelSys::PreferencesGroupRef group)
    : GPrefModule(GUTF8Encoding::Instance()), fGroup(group) {
    // Virtual dispatch in a constructor stops at this class, so a subclass's override of Load
    // would not run here.
    Load();
}

PalvennePreferences::~PalvennePreferences() = default;

void PalvennePreferences::Set(const GBuffer& group, const GBuffer& key, const GString& value) {
    GPrefModule::Set(group, key, value);
    if (!fGroup) return;
    KvelSys::PreferencesGroupRef sub = fGroup->GetOrCreateGroup(PpName(group));
    if (sub) sub->SetUnicodeText(PpName(key), PpText(value));
}

void PalvennePreferences::Remove(const GBuffer& group, const GBuffer& key) {
    GPrefModule::Remove(group, key);
    if (!fGroup) return;
    KvelSys::PreferencesGroupRef sub = fGroup->GetGroup(PpName(group));
    if (sub) PpErase(sub.Get(), PpName(key));
}

void PalvennePreferences::RemoveGroup(const GBuffer& group) {
    GPrefModule::RemoveGroup(group);
    if (fGroup) PpErase(fGroup.Get(), PpName(group));
}

void PalvennePreferences::Load() {
    // Emptied first, so a module without a readable group ends up with no values.
    MutableGroups().RemoveAll();
    auto* basic = fGroup ? dynamic_cast<KvelSys::BasicPreferenceGroup*>(fGroup.Get()) : nullptr;
    if (!basic) return;
    for (const auto& entry : basic->Entries()) {
        if (entry.type != KvelSys::kPreferenceGroup || !entry.group) continue;
        const GBuffer group(entry.name.c_str());
        for (const auto& value : entry.group->Entries()) {
            // The base class's Set is named outright, because the override would write each value
            // back into the entries this loop is walking.
            if (value.type == KvelSys::kPreferenceUnicodeText)
                GPrefModule::Set(group, GBuffer(value.name.c_str()), PpValue(value.text));
            else if (value.type == KvelSys::kPreferenceText)
                GPrefModule::Set(group, GBuffer(value.name.c_str()),
                                 GString(value.bytes.c_str(), GUTF8Encoding::Instance()));
        }
    }
}

void PalvennePreferences::Save() {
    if (!fGroup) return;
    GTable<GBuffer> groups;
    GetGroupNames(groups);
    // Nothing is erased here, so entries in the editor's group that the table lacks stay as they
    // are.
    for (int32_t i = 0; i < groups.Count(); ++i) {
        GTable<GBuffer> keys;
        GetKeys(groups[i], keys);
        KvelSys::PreferencesGroupRef sub = fGroup->GetOrCreateGroup(PpName(groups[i]));
        if (!sub) continue;
        for (int32_t k = 0; k < keys.Count(); ++k)
            sub->SetUnicodeText(PpName(keys[k]), PpText(Get(groups[i], keys[k])));
    }
}

}  // namespace KvelCertify
