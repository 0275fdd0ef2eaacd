#pragma once
// Reports every object that lies close to the page edge without bleeding
// far enough beyond it, as GOVSelectCloseToPageEdge decides (identity
// 4504). The check runs over that selection built from its own twelve
// values, and stores them as the selection does.
#include <cstdint>

#include "GOVCheck.h"
#include "GOVPageEdgeTuple.h"
#include "GOVSelectCloseToPageEdge.h"

class GOVCheckCloseToPageEdge : public GOVDefaultCheck {
public:
    static constexpr int32_t kIdentity = 4504;

    GOVCheckCloseToPageEdge();
    GOVCheckCloseToPageEdge(double closeLeft, double closeRight, double closeTop, double closeBottom,
                            bool closeMirror, int32_t extendChoice, double extendLeft, double extendRight,
                            double extendTop, double extendBottom, bool extendMirror, bool dubiousCheck);
    explicit GOVCheckCloseToPageEdge(const GOVPageEdgeTuple& values);
    GOVCheckCloseToPageEdge(const GOVCheckCloseToPageEdge& other);

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckCloseToPageEdge(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogElement(GOElement* object) override;

    GOVPageEdgeTuple GetTuple() const { return EdgeSelection().GetTuple(); }
    const GOVSelectCloseToPageEdge& EdgeSelection() const {
        return *static_cast<const GOVSelectCloseToPageEdge*>(GetSelection());
    }

private:
    GOVSelectCloseToPageEdge& EdgeSelection() { return *static_cast<GOVSelectCloseToPageEdge*>(GetSelection()); }
};
