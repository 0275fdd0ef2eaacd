#pragma once
// Test helpers for models: a leaf model that counts its deaths, and a
// listener that writes every message it hears into a log.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "KvelUIListModel.h"
#include "KvelUITreeModel.h"
#include "KvelUIValueModels.h"
#include "Listener.h"

namespace kveluitest {

std::string CodeText(uint32_t code);

class LeafModel : public KvelUI::KvelUIModel {
public:
    explicit LeafModel(int* deaths = nullptr) : fDeaths(deaths) {}
    ~LeafModel() override {
        if (fDeaths) ++*fDeaths;
    }

private:
    int* fDeaths;
};

// Each message becomes one line: the code, and for 'limc' and 'trmc' the
// event's fields ("limc 0 3 3", "trmc 2 [0] 2 2", "trmc 3 invalid -1 -1").
class MessageLog : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster* sender, uint32_t messageCode,
                         KvelSys::BroadcastParameter* payload) override;

    std::vector<std::string> lines;
    // Runs after the line is written, inside the broadcast.
    std::function<void(uint32_t)> onMessage;
    bool answer = true;
};

std::string PathText(const KvelUI::KvelUITreePath& path);

// An integer model that answers its changes with 'modc' and keeps every
// value written to it.
class CountingIntModel : public KvelUI::KvelUIIntModel {
public:
    int32_t GetValue() override { return fValue; }
    void SetValue(int32_t value) override {
        fWrites.push_back(value);
        if (value == fValue) return;
        fValue = value;
        Changed();
    }
    int32_t fValue = 0;
    std::vector<int32_t> fWrites;
};

}  // namespace kveluitest
