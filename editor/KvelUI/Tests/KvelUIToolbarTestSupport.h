#pragma once
// A toolbar imp that keeps the items, both orders, style and size in
// memory, as a native toolbar would.
#include <memory>
#include <vector>

#include "KvelUIToolbar.h"

namespace kveluitest {

class MemoryToolbarImp : public KvelUI::KvelUIToolbarImp {
public:
    explicit MemoryToolbarImp(KvelUI::KvelUIToolbar* toolbar) : KvelUIToolbarImp(toolbar) {}
    void AttachToWindow(KvelUI::KvelUIWindow* window) override { fWindows.push_back(window); }
    void DetachFromWindow(KvelUI::KvelUIWindow*) override {}
    void* GetPlatformToolbar(KvelUI::KvelUIWindow*) override { return nullptr; }
    void SetStyle(int32_t style) override { fStyle = style; }
    void SetSize(int32_t size) override { fSize = size; }
    void AddItem(KvelUI::KvelUIToolbarItem* item) override {
        fPrototypes.emplace_back(item->Clone());
        fItems.emplace_back(item);
    }
    void SetDefaultItems(const std::vector<uint32_t>& identifiers) override {
        fDefaults = identifiers;
        if (fOrder.empty()) fOrder = identifiers;
    }
    void SetItems(const std::vector<uint32_t>& identifiers) override { fOrder = identifiers; }
    void Update(KvelUI::KvelUIWindow* window) override { fUpdated.push_back(window); }
    int32_t GetStyle() override { return fStyle; }
    int32_t GetSize() override { return fSize; }
    std::vector<uint32_t> GetItems() override { return fOrder; }

    std::vector<std::unique_ptr<KvelUI::KvelUIToolbarItem>> fItems;
    std::vector<std::unique_ptr<KvelUI::KvelUIToolbarItem>> fPrototypes;
    std::vector<uint32_t> fDefaults;
    std::vector<uint32_t> fOrder;
    std::vector<KvelUI::KvelUIWindow*> fWindows;
    std::vector<KvelUI::KvelUIWindow*> fUpdated;
    int32_t fStyle = 2;
    int32_t fSize = 0;
};

}  // namespace kveluitest
