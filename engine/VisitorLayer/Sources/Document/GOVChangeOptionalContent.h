#pragma once
// Fix that repairs the optional-content configurations (identity 4763):
// names missing configurations ("Config_" and a counter), makes duplicate
// names unique (a number appended), removes Order trees that do not list
// every layer and the application-specific usage entries. The bit mask of
// the constructor turns the four repairs on (1, 2, 4, 8).
#include <cstdint>
#include <vector>

#include "GOVChange.h"

class GrRecordConfiguration;

class GOVChangeOptionalContent : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4763;

    explicit GOVChangeOptionalContent(int32_t options = 15);
    GOVChangeOptionalContent(const GOVChangeOptionalContent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeDocument(GODocument* document) override;

    // The options as the constructor takes them.
    int32_t GetOptions() const {
        return (fAddMissingNames ? 1 : 0) | (fMakeNamesUnique ? 2 : 0) | (fRemoveOrder ? 4 : 0) | (fRemoveAS ? 8 : 0);
    }

    // The configurations of the four messages, made by SetUpMessages.
    std::vector<GrRecordConfiguration*> GetMessageConfigurations() const {
        return {fNamed, fRenamed, fOrderRemoved, fASRemoved};
    }

private:
    bool fAddMissingNames;
    bool fMakeNamesUnique;
    bool fRemoveOrder;
    bool fRemoveAS;
    GrRecordConfiguration* fNamed = nullptr;
    GrRecordConfiguration* fRenamed = nullptr;
    GrRecordConfiguration* fOrderRemoved = nullptr;
    GrRecordConfiguration* fASRemoved = nullptr;
};
