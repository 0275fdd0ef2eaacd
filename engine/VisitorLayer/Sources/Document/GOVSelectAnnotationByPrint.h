#pragma once
// Selects an annotation whose Print flag is on ("PrintSet" true) or off
// (false, also without "F") (identity 3179). Stored: key 1 "PrintSet".
#include <cstdint>

#include "GOVDefaultSelect.h"

class GOVSelectAnnotationByPrint : public GOVDefaultSelect {
public:
    static constexpr int32_t kPrintFlag = 4;
    static constexpr int32_t kIdentity = 3179;

    explicit GOVSelectAnnotationByPrint(bool print = true);
    GOVSelectAnnotationByPrint(const GOVSelectAnnotationByPrint& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    // "Select annotations if set to printing" or "... not set ...".
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectAnnotation(GOAnnotation* object) override;

    bool GetPrint() const { return fPrint; }

private:
    bool fPrint;
};
