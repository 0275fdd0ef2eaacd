#pragma once
// Turns one clipping object of the content model into a region of device
// pixels for a clip manager: single clip paths, text used as a clip, groups
// of clips that apply together (intersected), groups of glyph clips (united)
// and marked clip sequences. It leaves the region of every clipping object
// it walked in the manager's one-entry cache, the object it was started on
// last.
#include <cstdint>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GTable.h"
#include "RessImpl.h"

class GprClipManager;

class GprClipAnalyzer : public GOVDefault {
public:
    using RessHandle = VOZOrivu::Private::RessHandle;

    struct ClipGroupEntry {
        static constexpr uint8_t kIntersect = 0;
        static constexpr uint8_t kUnite = 1;
        RessHandle region;
        uint8_t mode = kIntersect;
    };

    explicit GprClipAnalyzer(GprClipManager* manager);
    ~GprClipAnalyzer() override;
    GprClipAnalyzer(const GprClipAnalyzer&) = delete;
    GprClipAnalyzer& operator=(const GprClipAnalyzer&) = delete;

    void VisitClipText(GOClipText* clip) override;
    void VisitClipPath(GOClipPath* clip) override;
    void BeginTextClippingGroup(GOTextClippingGroup* group) override;
    void BeginClippingGroup(GOClippingGroup* group) override;
    void EndClippingGroup(GOClippingGroup* group) override;
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    // Combines the region into the top group under its mode; nothing when no
    // group is open.
    void CombineIntoTop(GOClippingObject* clip, const RessHandle& region);
    int32_t GetGroupDepth() const { return fGroups.Count(); }

private:
    // The region of the outline in the manager's bounds, cached for the clip
    // and combined into the top group.
    void Finish(GOClippingObject* clip, const RessHandle& region);
    void Push(const RessHandle& region, uint8_t mode);

    GprClipManager* fManager;
    GTable<ClipGroupEntry> fGroups;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};
