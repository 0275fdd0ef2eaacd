#pragma once
// The base of the checks that report the elements a purpose selection
// (GOVPurposeSelect) picks: one identity per purpose, no settings of their
// own (the identity tells the purpose), and a message and report line per
// identity; the purposes for text and line art and for images name the
// object kind in their message.
#include <cstdint>
#include <string>

#include "GOVCheck.h"

class GOVPurposeSelect;

class GOVPurposeCheck : public GOVDefaultCheck {
public:
    // What one family of checks has: per purpose its identity, name text,
    // message and report line (0 for none), and its selection.
    struct Family {
        int32_t purposeCount;
        const int32_t* identities;
        const int32_t* names;
        const int32_t* messages;
        const int32_t* lines;
        // A new selection of the purpose (any purpose: one outside the
        // family's selects nothing).
        GOVPurposeSelect* (*makeSelection)(int32_t purpose);
    };

    GOVPurposeCheck(const Family& family, int32_t purpose);

    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    // The selection is made again from the identity.
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogElement(GOElement* object) override;
    void LogDocument(GODocument*) override {}

    // The family's identity of the purpose, -1 outside it; the purpose of
    // an identity, -1 for none of the family's.
    int32_t IdentityOf(int32_t purpose) const;
    int32_t PurposeOf(int32_t identity) const;
    int32_t GetPurpose() const;
    const GOVPurposeSelect* GetPurposeSelection() const;
    std::string DescribeArguments() const;

protected:
    virtual void Hit();
    // The report line of a purpose without a line of its own.
    virtual void WriteOtherLine(int32_t word, int32_t purpose);

    const Family& fFamily;
};
