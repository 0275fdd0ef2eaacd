#pragma once
// The colours of one reading of a document in the editor's terms: colourant
// names as the PDF file spells them mapped to the document's separations,
// and engine colours turned into colour lists of those separations. The
// first time a colourant is met its separation is found or made (its
// appearance the space's full tint); later colours of the name reuse it.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "ColorConversions.h"
#include "ColorList.h"
#include "Uni16String.h"

class GOColorSpaceResource;
class GOColorSpec;

namespace KvelDoc {

class Document;

// Which component of an engine colour carries which separation (-1 for a
// separation present without a component); the all value is the
// registration component, the sparse flag the caller's flag, the all flag
// registration.
using SeparationIndexMap = KvelColor::ChannelList;

class ColorantMap {
public:
    explicit ColorantMap(Document& document);

    // The separation of a Separation space, added to the list; "All" and
    // "None" are returned as they are and add nothing.
    KvelSys::Core::uni16string SeparationFor(GOColorSpaceResource& space, SeparationSet& list);
    // The same for each colourant of a DeviceN space, in component order.
    std::vector<KvelSys::Core::uni16string> SeparationsFor(GOColorSpaceResource& space, SeparationSet& list);
    // The colour as a new list with the overprint flag; separations met are
    // added to `used`. `overprintModeOne` reaches the CMYK conversion of
    // colours given directly in DeviceCMYK; RGB colours are reported (they
    // become process tints), as is "All" among DeviceN colourants.
    TintList ConvertColor(const GOColorSpec& color, SeparationSet& used, bool overprint, bool overprintModeOne);
    SeparationIndexMap ComponentIndices(GOColorSpaceResource& space, SeparationSet& list, bool keepProcess);

    Document& GetDocument() const { return *fDocument; }

private:
    const KvelColor::Separation* Mapped(const KvelSys::Core::uni16string& name) const;
    const KvelColor::Separation& Define(const KvelSys::Core::uni16string& name,
                                        const KvelColor::Representation& representation);
    void Report(int32_t reason, int32_t level) const;

    Document* fDocument;
    std::map<KvelSys::Core::uni16string, const KvelColor::Separation*> fMap;
};

// The process tints an RGB, gray, Lab or CMYK colour (also through an
// Indexed or ICCBased space) reads as, as the reader converts it; nothing for
// a colour of any other family. Reports and records nothing.
std::optional<TintList> ProcessColorTints(const GOColorSpec& color, bool overprint, bool overprintModeOne);

// A colourant name's bytes as text: UTF-8 when they are, else the system
// code page.
KvelSys::Core::uni16string ColorantText(const GBuffer& bytes);

}  // namespace KvelDoc
