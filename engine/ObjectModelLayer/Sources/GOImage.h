#pragma once
// An image XObject placed by Do.
#include "GAFilter.h"
#include "GOImageInterface.h"
#include "GTable.h"
#include "GOXObject.h"

class GOColorSpaceResource;

class GOImage : public GOXObject, public GOImageInterface {
public:
    using GOXObject::GOXObject;

    static constexpr int32_t kKind = 29;
    // The kinds of every object of this class.
    static const GOTypeSet& ClassTypeSet();

    const GOTypeSet& GetTypeSet() const override;
    void Accept(GOVisitor& visitor) override;

    // Gives the filters (in encoding order) the parameters of new data of
    // these measures, replacing in place those that cannot code it: a
    // CCITT filter for anything but 1-bit gray and a DCT filter for
    // anything but 8 bits and at most 4 components become Flate filters.
    // JPEG 2000 filters get the colour specification of the space.
    static void PrepareFilters(GTable<GAFilter>& filters, int32_t width, int32_t height, int32_t components,
                               int32_t bits, GOColorSpaceResource* space);
};
