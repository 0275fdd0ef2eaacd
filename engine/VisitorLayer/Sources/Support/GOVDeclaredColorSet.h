#pragma once
// What the colour-set check and fix share before they run: whether pure
// black and gray always belong to the set, the entries of the set (CMYK
// fractions, optionally a spot colour name) and the target of a
// replacement (an entry index, -1 DeviceGray, -2 DeviceCMYK).
// Declared so that profiles and action lists can build them; they cannot
// run yet (see GOVDeclaredVisitor).
#include <cstdint>
#include <string>
#include <vector>

#include "GOColorSet.h"
#include "GOColorSpaceResource.h"
#include "GOVDeclaredVisitor.h"

class GOVDeclaredColorSet : public GOVDeclaredVisitor {
public:
    void SetBlackAndGray(bool on) { fBlackAndGray = on; }
    bool GetBlackAndGray() const { return fBlackAndGray; }
    // The entry is copied.
    void AddEntry(const GOColorSetEntry& entry) { fEntries.push_back(entry); }
    const std::vector<GOColorSetEntry>& GetEntries() const { return fEntries; }
    void SetTarget(int32_t target) { fTarget = target; }
    int32_t GetTarget() const { return fTarget; }

    // "() blackAndGray=0 target=-1 entries=[(c m y k \"name\") ...]".
    std::string DescribeArguments() const override;
    // The same text for any colour-set action.
    static std::string DescribeSet(bool blackAndGray, int32_t target, const GOColorSetEntry* entries, size_t count);

protected:
    GOVDeclaredColorSet(const char* className, int32_t family, int32_t identity)
        : GOVDeclaredVisitor(className, family, identity, {}) {}

private:
    bool fBlackAndGray = false;
    int32_t fTarget = -1;
    std::vector<GOColorSetEntry> fEntries;
};
