#pragma once
// "Check number of paths on page": reports every page whose number of
// paths (the sub-paths of its paths and clipping paths, as
// GOVSelectPageByNumberOfPaths counts them) breaks the requirement against
// the reference: 1 less than, 2 at most, 3 equal, 4 not equal, 5 at least,
// 6 more than. Its selection tests the opposite comparison, which the
// report shows; a requirement of another code reports nothing. Stored: key
// 1 the requirement, key 2 the reference.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVCheckNumberOfPathsOnPage : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4743;

    GOVCheckNumberOfPathsOnPage(int32_t compareOperator, int32_t compareValue);
    GOVCheckNumberOfPathsOnPage(const GOVCheckNumberOfPathsOnPage& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckNumberOfPathsOnPage(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    // The selection decides at the end of the page, so the page is
    // reported there.
    void LogPage(GOPage*) override {}
    void EndPage(GOPage* page) override;

    // The comparison that breaks a requirement (1 and 5, 2 and 6, 3 and 4
    // exchanged); 0 for any other code.
    static int32_t Opposite(int32_t compareOperator);

    int32_t GetCompareOperator() const { return fCompareOperator; }
    int32_t GetCompareValue() const { return fCompareValue; }
    std::string DescribeArguments() const;

private:
    void Install();

    int32_t fCompareOperator;
    int32_t fCompareValue;
};
