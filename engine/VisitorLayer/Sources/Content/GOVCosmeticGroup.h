#pragma once
// An action-list entry that only gathers the actions after it under a
// heading of the action-list editor. A run passes it by: it visits nothing,
// changes nothing and records nothing. The action-list tools recognise it by
// its family code and identity, and set the member count and position when
// they write a list from the editor's tree.
#include <cstdint>

#include "GOProcessingStrategy.h"
#include "GOVisitorBase.h"
#include "GOVisitorExHandler.h"
#include "GString.h"

class GOVCosmeticGroup : public GOVisitorBase {
public:
    static constexpr int32_t kIdentity = 4724;

    GOVCosmeticGroup();
    GOVCosmeticGroup(const GOVCosmeticGroup& other);
    ~GOVCosmeticGroup() override;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCosmeticGroup(*this); }
    int32_t GetFamily() const override { return kFamilyCosmeticGroup; }
    bool ChangesDocument() const override { return false; }
    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }
    void GetName(GString& out) const override;
    // The group's heading.
    void GetDescription(GString& out) const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    // An empty name becomes "Group Actions" again.
    void ApplyParameters() override;

    int32_t GetMemberCount() const { return fMemberCount; }
    void SetMemberCount(int32_t count) { fMemberCount = count; }
    int32_t GetPosition() const { return fPosition; }
    void SetPosition(int32_t position) { fPosition = position; }
    bool IsExpanded() const { return fExpanded; }
    void SetExpanded(bool expanded) { fExpanded = expanded; }
    const GString& GetGroupName() const { return fName; }
    // An empty name becomes "Group Actions".
    void SetGroupName(const GString& name);
    const GString& GetComment() const { return fComment; }
    void SetComment(const GString& comment) { fComment = comment; }

private:
    GOProcessingStrategyDefault fStrategy;
    GOVisitorExHandler fHandler;
    int32_t fMemberCount = 0;
    GString fName;
    GString fComment;
    int32_t fPosition = 0;
    bool fExpanded = true;
};
