#pragma once
// The user's settings: a tree of named, typed values in groups, kept by a
// store that reads and writes a text file of one tag per line, and a
// process-wide registry of stores by name.
//
// A group is owned by the entry (or store) that holds it, whatever its
// reference count; callers hold counted references and release them before
// the entry is removed or retyped or the store goes away.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileSpec.h"
#include "RefObject.h"
#include "Uni16String.h"

namespace KvelSys {

enum PreferenceType : int32_t {
    kPreferenceNone = 0,  // read with a type this program does not know
    kPreferenceGroup = 1,
    kPreferenceText = 2,
    kPreferenceUnicodeText = 3,
    kPreferenceInteger = 4,
    kPreferenceFloat = 5,
    kPreferenceBool = 6,
    kPreferenceBinary = 7,
    kPreferenceEncryptedUnicodeText = 8,
};

class PreferencesGroup;
typedef RefPointer<PreferencesGroup> PreferencesGroupRef;

// Getters give the type's default (empty, 0, 0.0, false) for a missing entry
// or one of another type and never create; setters act on the first entry of
// the name, or append one. Integer keys stand for their decimal text.
class PreferencesGroup : public RefObject {
public:
    ~PreferencesGroup() override = default;

    virtual int32_t GetType(const std::string& name) = 0;
    virtual PreferencesGroupRef GetGroup(const std::string& name) = 0;
    // Null, and the entry left alone, when the name holds another type.
    virtual PreferencesGroupRef GetOrCreateGroup(const std::string& name) = 0;
    virtual void RemoveValue(const std::string& name) = 0;
    virtual bool SetText(const std::string& name, const std::string& value) = 0;
    virtual std::string GetText(const std::string& name) = 0;
    virtual bool SetUnicodeText(const std::string& name, const Core::uni16string& value) = 0;
    virtual Core::uni16string GetUnicodeText(const std::string& name) = 0;
    // Kept enciphered, in memory as in the file; false, and nothing stored,
    // when it cannot be enciphered. A value that does not decipher reads empty.
    virtual bool SetEncryptedUnicodeText(const std::string& name, const Core::uni16string& value) = 0;
    virtual Core::uni16string GetEncryptedUnicodeText(const std::string& name) = 0;
    virtual bool SetInteger(const std::string& name, int32_t value) = 0;
    virtual int32_t GetInteger(const std::string& name) = 0;
    virtual bool SetFloat(const std::string& name, double value) = 0;
    virtual double GetFloat(const std::string& name) = 0;
    virtual bool SetBool(const std::string& name, bool value) = 0;
    virtual bool GetBool(const std::string& name) = 0;
    // Binary values are kept in memory only: the file holds them empty.
    virtual bool SetBinary(const std::string& name, const std::string& value) = 0;
    virtual std::string GetBinary(const std::string& name) = 0;

    int32_t GetType(int32_t key) { return GetType(KeyName(key)); }
    PreferencesGroupRef GetGroup(int32_t key) { return GetGroup(KeyName(key)); }
    PreferencesGroupRef GetOrCreateGroup(int32_t key) { return GetOrCreateGroup(KeyName(key)); }
    bool SetUnicodeText(int32_t key, const Core::uni16string& value) { return SetUnicodeText(KeyName(key), value); }
    Core::uni16string GetUnicodeText(int32_t key) { return GetUnicodeText(KeyName(key)); }
    bool SetInteger(int32_t key, int32_t value) { return SetInteger(KeyName(key), value); }
    int32_t GetInteger(int32_t key) { return GetInteger(KeyName(key)); }

private:
    static std::string KeyName(int32_t key) { return std::to_string(key); }
};

class BasicPreferenceGroup : public PreferencesGroup {
public:
    struct Entry {
        int32_t type = kPreferenceNone;
        std::string name;
        // Text, Binary, and the hexadecimal form of an enciphered text.
        std::string bytes;
        Core::uni16string text;
        int32_t integer = 0;
        double real = 0.0;
        bool flag = false;
        std::unique_ptr<BasicPreferenceGroup> group;
    };

    // Holds the reference of its owner.
    BasicPreferenceGroup() { AddReference(); }
    BasicPreferenceGroup(const BasicPreferenceGroup&) = delete;
    BasicPreferenceGroup& operator=(const BasicPreferenceGroup&) = delete;

    using PreferencesGroup::GetGroup;
    using PreferencesGroup::GetInteger;
    using PreferencesGroup::GetOrCreateGroup;
    using PreferencesGroup::GetType;
    using PreferencesGroup::GetUnicodeText;
    using PreferencesGroup::SetInteger;
    using PreferencesGroup::SetUnicodeText;

    int32_t GetType(const std::string& name) override;
    PreferencesGroupRef GetGroup(const std::string& name) override;
    PreferencesGroupRef GetOrCreateGroup(const std::string& name) override;
    void RemoveValue(const std::string& name) override;
    bool SetText(const std::string& name, const std::string& value) override;
    std::string GetText(const std::string& name) override;
    bool SetUnicodeText(const std::string& name, const Core::uni16string& value) override;
    Core::uni16string GetUnicodeText(const std::string& name) override;
    bool SetEncryptedUnicodeText(const std::string& name, const Core::uni16string& value) override;
    Core::uni16string GetEncryptedUnicodeText(const std::string& name) override;
    bool SetInteger(const std::string& name, int32_t value) override;
    int32_t GetInteger(const std::string& name) override;
    bool SetFloat(const std::string& name, double value) override;
    double GetFloat(const std::string& name) override;
    bool SetBool(const std::string& name, bool value) override;
    bool GetBool(const std::string& name) override;
    bool SetBinary(const std::string& name, const std::string& value) override;
    std::string GetBinary(const std::string& name) override;

    std::vector<Entry>& Entries() { return fEntries; }
    const std::vector<Entry>& Entries() const { return fEntries; }

private:
    Entry* Find(const std::string& name, int32_t type);
    // The first entry of the name, or a new one, retyped (its old value freed).
    Entry& Place(const std::string& name, int32_t type);

    std::vector<Entry> fEntries;
};

class Preferences {
public:
    virtual ~Preferences() = default;
    virtual bool Load() = 0;
    virtual bool Save() = 0;
    virtual PreferencesGroupRef GetRootGroup() = 0;
};

// A store on a preferences file; without a file it takes the user's
// preferences file. Saving writes a new file beside the old one and renames
// it over it, with mode 0600.
class PreferencesBasic : public Preferences {
public:
    PreferencesBasic() = default;
    bool SetFile(const FileSpec& file);
    const FileSpec& GetFile() const { return fFile; }

    // Reads the file once. A missing file gives an empty tree; a file that
    // does not begin with a group, or nests groups past the limit, gives
    // false (and what was read before).
    bool Load() override;
    // Loads first when it was never loaded. False, and the old file as it
    // was, when anything fails, also when the file could not be read, so
    // that a tree that never held the file's values is never written over it.
    bool Save() override;
    PreferencesGroupRef GetRootGroup() override;

    // Groups nested deeper than this in a file end the reading.
    static constexpr int kMaxGroupDepth = 64;

private:
    bool SetDefaultFile();
    BasicPreferenceGroup& Root();

    std::unique_ptr<BasicPreferenceGroup> fRoot;
    FileSpec fFile;
    bool fLoaded = false;
    bool fUnreadable = false;
};

// The text of a group in the file's format, each line ended by CR LF.
std::string WritePreferenceGroup(const BasicPreferenceGroup& group);
// Reads a group from the text; false as Load gives it.
bool ReadPreferenceGroup(const std::string& text, BasicPreferenceGroup& group);

void RegisterPreferences(const std::string& name, Preferences* store);
void UnregisterPreferences(const std::string& name);
bool LoadRegisteredPreferences(const std::string& name);
Preferences* FindPreferences(const std::string& name);
PreferencesGroupRef GetPreferencesRootGroup(const std::string& name);
void RegisterUserPreferences(Preferences* store);
PreferencesGroupRef GetUserPreferences();
void SaveAndReleaseAllPreferences();

}  // namespace KvelSys
