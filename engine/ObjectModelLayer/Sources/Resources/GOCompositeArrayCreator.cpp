/*
 * Packs glyph metrics into PDF number arrays with a small state machine. GOCompositeArrayCreator
 * takes its defaults from glyph 0, then lets the encoding walk its CIDs into an ArrayCreator.
 * ProcessCID turns the glyph into an item and ProcessItem holds back a single, a range or a list
 * until a later CID shows how it goes on. GetArray has to come last, because it writes what is
 * still pending.
 */
#include "GOCompositeArrayCreator.h"

#include <cmath>

#include "GANumber.h"

namespace {

// The item of a glyph from its metrics and whether it equals the defaults.
void GOArrayCreatorItemOf(const GFGlyphMetrics& metrics, uint32_t glyph, double defaultWidth, double, double,
                          GOGlyphWItem& item, bool& isDefault) {
    double w0, w1y, vx, vy;
    metrics.Get(glyph, w0, w1y, vx, vy);
    item = GOGlyphWItem(w0);
    isDefault = w0 == defaultWidth;
}

void GOArrayCreatorItemOf(const GFGlyphMetrics& metrics, uint32_t glyph, double, double defaultW1y,
                          double defaultVy, GOGlyphW2Item& item, bool& isDefault) {
    double w0, w1y, vx, vy;
    metrics.Get(glyph, w0, w1y, vx, vy);
    item = GOGlyphW2Item(w1y, vx, vy);
    // A glyph 600 wide with vx 300 passes the vx test: half the width is what a PDF reader assumes
    // for a CID without a W2 entry. The comparison uses unrounded values.
    isDefault = w1y == defaultW1y && vx == w0 / 2 && vy == defaultVy;
}

}  // namespace

double GORoundMetric(double value) { return std::round(value); }

template <class Item>
ArrayCreator<Item>::ArrayCreator(const GFFont& font, const GADoc& document, double defaultWidth, double defaultW1y,
                                 double defaultVy)
    : fMetrics(font), fDocument(document), fArray(document, kGADirect), fDefaultWidth(defaultWidth),
      fDefaultW1y(defaultW1y), fDefaultVy(defaultVy), fState(kNone), fFirst(0), fLast(0), fRunStart(0),
      fRunLength(0) {}

template <class Item>
ArrayCreator<Item>::~ArrayCreator() = default;

template <class Item>
void ArrayCreator<Item>::ComputeItem(uint32_t glyph, Item& item, bool& isDefault) {
    // The item type picks the overload, so widths test w0 alone and vertical metrics test w1y, vx
    // and vy.
    GOArrayCreatorItemOf(fMetrics, glyph, fDefaultWidth, fDefaultW1y, fDefaultVy, item, isDefault);
}

template <class Item>
void ArrayCreator<Item>::ProcessCID(uint32_t cid, uint32_t glyph) {
    Item item;
    bool isDefault = false;
    ComputeItem(glyph, item, isDefault);
    ProcessItem(cid, item, isDefault);
}

template <class Item>
void ArrayCreator<Item>::StartSingle(uint32_t cid, const Item& item) {
    fState = kSingle;
    fFirst = cid;
    fCurrent = item;
}

// A gap in the CIDs ends the pending entry. With CIDs 10 to 13 of widths 500, 600, 600, 600, CID
// 10 is a single, 11 opens a list holding 500, 12 makes the trailing run two long and 13 makes it
// three, so 10 [500] is written and 11 to 13 go on as a range.
template <class Item>
void ArrayCreator<Item>::ProcessItem(uint32_t cid, const Item& item, bool isDefault) {
    if (isDefault) {
        // A default CID has no entry, so no range or list may reach across it.
        FlushRun();
        return;
    }
    fIncoming = item;
    switch (fState) {
        case kNone: StartSingle(cid, item); break;
        case kSingle:
            // Two equal items at the start already make a range; the count of three applies only
            // to a run inside a list.
            if (cid == fFirst + 1 && fIncoming.IsEqual(fCurrent)) {
                fState = kRange;
                fLast = cid;
            } else if (cid == fFirst + 1) {
                // fList takes only settled items. The newest stays in fCurrent with its repeat
                // count, since it may still grow into a range of its own.
                fList.RemoveAll();
                fList.Append(fCurrent);
                fCurrent = fIncoming;
                fRunStart = cid;
                fRunLength = 1;
                fState = kList;
            } else {
                FlushRun();
                StartSingle(cid, item);
            }
            break;
        case kRange:
            if (cid == fLast + 1 && fIncoming.IsEqual(fCurrent)) {
                fLast = cid;
            } else {
                FlushRun();
                StartSingle(cid, item);
            }
            break;
        case kList:
            if (cid == fRunStart + fRunLength && fIncoming.IsEqual(fCurrent)) {
                if (++fRunLength == 3) {
                    WriteListEntry(fFirst, fList);
                    fList.RemoveAll();
                    fFirst = fRunStart;
                    fLast = cid;
                    fState = kRange;
                }
            } else if (cid == fRunStart + fRunLength) {
                for (uint32_t i = 0; i < fRunLength; ++i) fList.Append(fCurrent);
                fCurrent = fIncoming;
                fRunStart = cid;
                fRunLength = 1;
            } else {
                FlushRun();
                StartSingle(cid, item);
            }
            break;
    }
}

template <class Item>
void ArrayCreator<Item>::FlushRun() {
    switch (fState) {
        case kNone: break;
        case kSingle: WriteRangeEntry(fFirst, fFirst, fCurrent); break;
        case kRange: WriteRangeEntry(fFirst, fLast, fCurrent); break;
        case kList:
            // The trailing run is not in fList yet; without this step the last CIDs of the list
            // would lose their metrics.
            for (uint32_t i = 0; i < fRunLength; ++i) fList.Append(fCurrent);
            WriteListEntry(fFirst, fList);
            fList.RemoveAll();
            break;
    }
    fState = kNone;
}

template <class Item>
void ArrayCreator<Item>::WriteRangeEntry(uint32_t first, uint32_t last, const Item& item) {
    fArray.Append(GANumber(fDocument, first, kGADirect));
    fArray.Append(GANumber(fDocument, last, kGADirect));
    GTable<double> values;
    item.AppendTo(values);
    for (int32_t i = 0; i < values.Count(); ++i) fArray.Append(GANumber(fDocument, GORoundMetric(values[i]), kGADirect));
}

template <class Item>
void ArrayCreator<Item>::WriteListEntry(uint32_t first, const GTable<Item>& items) {
    fArray.Append(GANumber(fDocument, first, kGADirect));
    GAArray list(fDocument, kGADirect);
    GTable<double> values;
    for (int32_t i = 0; i < items.Count(); ++i) items[i].AppendTo(values);
    for (int32_t i = 0; i < values.Count(); ++i) list.Append(GANumber(fDocument, GORoundMetric(values[i]), kGADirect));
    fArray.Append(list);
}

template <class Item>
GAArray ArrayCreator<Item>::GetArray() {
    // Flushing leaves the state at kNone, so a second call appends nothing more.
    FlushRun();
    return fArray;
}

// The member templates are defined in this source file, so other sources can link only against the
// item types instantiated here.
template class ArrayCreator<GOGlyphWItem>;
template class ArrayCreator<GOGlyphW2Item>;

GOCompositeArrayCreator::GOCompositeArrayCreator(const GFEncodingComposite& encoding, const GADoc& document)
    : fEncoding(encoding), fDefaultWidth(0), fDefaultW1y(0), fDefaultVy(0), fDocument(document) {
    double vx;
    // vx is dropped because the default x is half of each glyph's own width, not a fixed number.
    GFGlyphMetrics(encoding.GetFont()).Get(0, fDefaultWidth, fDefaultW1y, vx, fDefaultVy);
}

GAArray GOCompositeArrayCreator::CreateWidths() {
    ArrayCreator<GOGlyphWItem> creator(fEncoding.GetFont(), fDocument, fDefaultWidth, fDefaultW1y, fDefaultVy);
    fEncoding.WalkCIDs(creator);
    return creator.GetArray();
}

GAArray GOCompositeArrayCreator::CreateVerticalMetrics() {
    ArrayCreator<GOGlyphW2Item> creator(fEncoding.GetFont(), fDocument, fDefaultWidth, fDefaultW1y, fDefaultVy);
    fEncoding.WalkCIDs(creator);
    return creator.GetArray();
}
