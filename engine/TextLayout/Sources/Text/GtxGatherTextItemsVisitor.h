#pragma once
// Measures every text object a walk meets (one character each, once the
// text was split) in page coordinates: where its baseline runs, how large it
// is and how far it reaches above and below the baseline, one record per
// object into a report, in visiting order.
#include <cstdint>

#include "GOVInform.h"

class GOTextBase;
class GtxTextInfoReport;

class GtxGatherTextItemsVisitor : public GOVDefaultInform {
public:
    // The report is not owned; with `selectedOnly` unselected texts are skipped.
    GtxGatherTextItemsVisitor(bool selectedOnly, GtxTextInfoReport* report);
    GtxGatherTextItemsVisitor(const GtxGatherTextItemsVisitor& other);
    ~GtxGatherTextItemsVisitor() override;

    GOVisitorBase* Clone() const override { return new GtxGatherTextItemsVisitor(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void VisitText(GOText* object) override;
    void VisitClipText(GOClipText* object) override;
    // Appends the record of the part, or nothing for a text without glyphs.
    void VisitTextPart(GOTextBase* part);

    GtxTextInfoReport* Report() const { return fReport; }
    bool SelectedOnly() const { return fSelectedOnly; }

private:
    GtxTextInfoReport* fReport;
    bool fSelectedOnly;
};
