#pragma once
// The optional content of an annotated report: one group per report item
// that lies on pages, bound to the item's highlights, and one empty group,
// on when the file is opened, that shows no highlight at all. The report's
// groups form one radio-button group, so switching an item's group on
// switches every other one off. A page overlay belongs to the groups of the
// items that are not on its page, so it dims the page whichever of them is
// shown.
//
// The document's own optional content stays as it is: the report only
// appends. Groups are made when first asked for, in that order.
#include <cstdint>

#include "GADict.h"
#include "GAArray.h"
#include "GNonCopyable.h"
#include "GString.h"

class GODocument;
class GrAnnotatedReportHighlights;
class GrReportItem;

class GrAnnotatedReportLayers : public GNonCopyable {
public:
    // Neither is owned.
    GrAnnotatedReportLayers(GODocument* document, GrAnnotatedReportHighlights* highlighter);
    ~GrAnnotatedReportLayers();

    // Each is made where it is missing or of another kind.
    GADict GetProperties();
    GAArray GetOnArray();
    GAArray GetOffArray();
    GAArray GetGroupsArray();
    // This report's radio-button group, appended to "RBGroups" when made.
    GAArray GetRadioGroup();

    // A new group of the name, listed on or off and in the radio group.
    GADict MakeGroup(const GString& name, bool on);
    // The item's new group, bound to its highlight on each of its pages and
    // to the overlays of the other pages. Once per item.
    GADict GetItemGroup(const GrReportItem& item);
    // Made on the first call with its overlay.
    GADict GetEmptyGroup();

private:
    GADict GetDefaultConfiguration();
    GAArray GetArray(const GADict& dict, const char* key);

    GODocument* fDocument;
    GrAnnotatedReportHighlights* fHighlighter;
    GAArray fRadioGroup;
    GADict fEmptyGroup;
    int32_t fItemGroups = 0;
};
