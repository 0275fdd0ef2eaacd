#pragma once
// Measures the text objects a walk meets (normally one per character, after
// the content was split into characters) and appends one record per text
// to a report: baseline, size, extent above and below the baseline,
// spacings and direction, all in page units. Texts inside forms are carried
// to the page by the matrix of the content that holds them.
#include "GOVInform.h"

class GOTextBase;
class GtxTextInfoReport;

class GtxGatherTextItemsVisitor : public GOVDefaultInform {
public:
    // With `selectedOnly` unselected texts are passed over. The report is
    // not owned.
    GtxGatherTextItemsVisitor(bool selectedOnly, GtxTextInfoReport* report);
    GtxGatherTextItemsVisitor(const GtxGatherTextItemsVisitor& other);
    ~GtxGatherTextItemsVisitor() override;

    GOVisitorBase* Clone() const override { return new GtxGatherTextItemsVisitor(*this); }
    // The visitor is no action of its own: it has no descriptive text.
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    // Every text the walk meets counts, not only those an earlier step of
    // the run selected: the flag alone filters.
    void VisitText(GOText* object) override;
    void VisitClipText(GOClipText* object) override;

    // Appends the record of one text part; nothing for a text without glyphs.
    void VisitTextPart(GOTextBase* text);

    GtxTextInfoReport* GetReport() const { return fReport; }
    bool IsSelectedOnly() const { return fSelectedOnly; }

private:
    GtxTextInfoReport* fReport;
    bool fSelectedOnly;
};
