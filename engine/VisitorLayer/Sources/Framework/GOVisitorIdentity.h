#pragma once
// The identity part of an action: the code that names its class everywhere
// (registry, stored actions, editors, reports), its version, its name and
// description, and its identity in a stored action. A pointer to this part
// converts back to the whole visitor (GOVisitorBase).
#include <cstdint>

class GOContainerFile;
class GOValueDict;
class GString;

class GOVisitorIdentity {
public:
    GOVisitorIdentity() = default;
    GOVisitorIdentity(const GOVisitorIdentity&) = default;
    GOVisitorIdentity& operator=(const GOVisitorIdentity&) = default;
    virtual ~GOVisitorIdentity();

    virtual int32_t GetIdentityCode() const;
    // A class whose stored form changed answers a higher number.
    virtual int32_t GetVersion() const;
    // "Unknown action" unless the class names itself.
    virtual void GetName(GString& out) const;
    // The name unless the class describes its settings.
    virtual void GetDescription(GString& out) const;
    virtual void SetIdentityNumber(int32_t code);
    // The newest stored version this class can read: 1 without a stored
    // version table, -1 when none fits or the table is unreadable.
    virtual int32_t GetStoredVersion(const GOValueDict& stored) const = 0;
    // `container` is the container document of the stored action's file,
    // where settings that are no plain values (colours, profiles) are kept;
    // null when there is none.
    virtual void SaveIdentity(GOValueDict& stored, GOContainerFile* container = nullptr) = 0;
    virtual void LoadIdentity(const GOValueDict& stored, GOContainerFile* container = nullptr) = 0;
    // The first of the keys that the action list keeps for its own entries
    // in every stored action.
    virtual int32_t GetReservedKeyBase() const;

private:
    int32_t fIdentityCode = -1;
};
