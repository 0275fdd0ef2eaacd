#pragma once
// The actions of an annotated report's bookmarks: going to a page, switching
// an item's highlight on (or every highlight off) through optional content,
// and opening a web address. An item's switching action, and with it its
// group and highlights, is made the first time a bookmark needs it and then
// shared by all of the item's bookmarks.
#include <cstdint>

#include "GADict.h"
#include "GDict.h"
#include "GNonCopyable.h"

class GBuffer;
class GODocument;
class GrAnnotatedReportLayers;
class GrReportItem;

class GrAnnotatedReportActions : public GNonCopyable {
public:
    // Neither is owned.
    GrAnnotatedReportActions(GODocument* document, GrAnnotatedReportLayers* layers);
    ~GrAnnotatedReportActions();

    // A new indirect action dictionary of the kind.
    GADict MakeAction(const char* kind);
    GADict MakeURIAction(const GBuffer& address);
    // To the page (numbered from 1) at its MediaBox's top left corner, the
    // zoom kept; a corner that is no finite number is left to the viewer.
    GADict MakeGoToAction(int32_t page);
    // Switches the group on (and, through the radio group, the others off).
    GADict MakeSetOCGStateAction(const GADict& group);
    // Switches the empty group on: no highlight shows.
    GADict GetHideAction();
    GADict GetItemAction(const GrReportItem& item);
    // Goes to the page, then shows the item's highlight.
    GADict MakeShowItemAction(const GrReportItem& item, int32_t page);

private:
    GODocument* fDocument;
    GrAnnotatedReportLayers* fLayers;
    GDict<const GrReportItem*, GADict> fItemActions;
    GADict fHideAction;
};
