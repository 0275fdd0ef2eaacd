#pragma once
// Computes the "W" and "W2" arrays and the defaults "DW" and "DW2" of a
// CIDFont from the metrics of its program's glyphs. The defaults are those of
// glyph 0; CIDs whose metrics equal the defaults are left out, runs of three
// or more equal items become ranges (c1 c2 values), shorter runs stay in
// lists (c [values ...]).
#include <cstdint>

#include "GAArray.h"
#include "GADoc.h"
#include "GFEncoding.h"
#include "GFFont.h"
#include "GOGlyphArrayItem.h"
#include "GTable.h"

// Collects the entries of one array while the encoding walks its CIDs in
// increasing order.
template <class Item>
class ArrayCreator : public GFEncodingComposite::CIDGIDProcessor {
public:
    ArrayCreator(const GFFont& font, const GADoc& document, double defaultWidth, double defaultW1y,
                 double defaultVy);
    ~ArrayCreator() override;

    void ProcessCID(uint32_t cid, uint32_t glyph) override;
    // Flushes what is pending and returns the array.
    GAArray GetArray();

    // The item of a glyph and whether it equals the defaults; public so that
    // tests can feed items without a font program.
    void ProcessItem(uint32_t cid, const Item& item, bool isDefault);

private:
    enum State { kNone = 0, kSingle = 1, kRange = 2, kList = 3 };

    void ComputeItem(uint32_t glyph, Item& item, bool& isDefault);
    void FlushRun();
    void WriteRangeEntry(uint32_t first, uint32_t last, const Item& item);
    void WriteListEntry(uint32_t first, const GTable<Item>& items);
    void StartSingle(uint32_t cid, const Item& item);

    GFGlyphMetrics fMetrics;
    GADoc fDocument;
    GAArray fArray;
    double fDefaultWidth;
    double fDefaultW1y;
    double fDefaultVy;
    State fState;
    uint32_t fFirst;
    uint32_t fLast;
    uint32_t fRunStart;
    uint32_t fRunLength;
    Item fCurrent;
    Item fIncoming;
    GTable<Item> fList;
};

class GOCompositeArrayCreator {
public:
    // Reads glyph 0's metrics as the defaults; throws GFException when the
    // program has no glyph 0.
    GOCompositeArrayCreator(const GFEncodingComposite& encoding, const GADoc& document);

    GAArray CreateWidths();
    GAArray CreateVerticalMetrics();

    double GetDefaultWidth() const { return fDefaultWidth; }
    double GetDefaultW1y() const { return fDefaultW1y; }
    double GetDefaultVy() const { return fDefaultVy; }

private:
    const GFEncodingComposite& fEncoding;
    double fDefaultWidth;
    double fDefaultW1y;
    double fDefaultVy;
    GADoc fDocument;
};

// Rounds half away from zero, as every number of the arrays is written.
double GORoundMetric(double value);
