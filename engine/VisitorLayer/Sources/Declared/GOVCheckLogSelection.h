#pragma once
// Reports every selected object, with the texts of its message parameter.
// Declared so that profiles and action lists can build it; it cannot run
// yet (see GOVDeclaredVisitor).
#include <string>
#include <vector>

#include "GOVDeclaredVisitor.h"
#include "GString.h"
#include "GUTF8Encoding.h"

class GOVCheckLogSelection : public GOVDeclaredVisitor {
public:
    GOVCheckLogSelection() : GOVDeclaredVisitor("GOVCheckLogSelection", kFamilyCheck, 2079, {}) {}
    GOVisitorBase* Clone() const override { return new GOVCheckLogSelection(*this); }

    void SetMessageTexts(const std::vector<GString>& texts) { fTexts = texts; }
    const std::vector<GString>& GetMessageTexts() const { return fTexts; }

    // "() texts=N \"first\"" when texts are set.
    std::string DescribeArguments() const override {
        std::string out = GOVDeclaredVisitor::DescribeArguments();
        if (fTexts.empty()) return out;
        out += " texts=" + std::to_string(fTexts.size());
        for (const GString& text : fTexts)
            if (text != fTexts.front()) return out + " (mixed)";
        return out + " \"" + fTexts.front().ToStdString(GUTF8Encoding::Instance()) + "\"";
    }

private:
    std::vector<GString> fTexts;
};
