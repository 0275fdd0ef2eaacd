/*
 * Reorders a page's separations from the list in its PDF page dictionary. ApplyPageSeparationOrder
 * goes from the content to the engine page, reads the dictionary and passes a copy to
 * ApplySeparationOrder, which gives each separation a position, then empties the set and refills
 * it in that order.
 */
#include "PdfPageInfo.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "GADict.h"
#include "GName.h"
#include "GOPage.h"
#include "Page.h"
#include "PdfBindings.h"
#include "Separation.h"
#include "ValueConversions.h"

namespace KvelDoc {

void ApplySeparationOrder(const Dictionary& info, KvelColor::SeparationSet& separations) {
    if (info.GetValueKind("Separations") != ValueKind::kList) return;
    const List& named = info.GetListValue("Separations");
    std::map<KvelSys::Core::uni16string, size_t> positions;
    size_t next = 0;
    for (size_t i = 0; i < named.size(); ++i) {
        if (named.GetValueKind(i) != ValueKind::kDictionary) continue;
        const Dictionary& entry = named.GetDictionaryValue(i);
        if (!entry.HasStringValue("Name")) continue;
        KvelSys::Core::uni16string name;
        AppendUtf8(entry.GetStringValue("Name"), name);
        // A repeated name keeps its first position; the number it uses up leaves a harmless gap,
        // since only the relative order counts.
        positions.emplace(name, next++);
    }
    std::map<size_t, const KvelColor::Separation*> ordered;
    for (const auto& entry : separations) {
        const KvelColor::Separation& separation = entry.GetSeparation();
        const auto found = positions.find(separation.GetName());
        // Unnamed separations count on from the last listed position: with B and A listed, a set
        // of A, C, B gets 1, 2, 0 and becomes B, A, C.
        ordered[found != positions.end() ? found->second : next++] = &separation;
    }
    // Checked before Clear, so a refused set keeps its contents.
    if (separations.IsAll()) throw std::logic_error("Can't add a separation when the \"All\" flag is enabled.");
    separations.Clear();
    for (const auto& entry : ordered) separations.FindOrAdd(*entry.second);
}

void ApplyPageSeparationOrder(Content& content) {
    auto* page = dynamic_cast<PageContent*>(&content);
    if (page == nullptr || page->GetPage() == nullptr || !page->GetPage()->GetPdfPage()) return;
    GOPage* engine = page->GetPage()->GetPdfPage()->GetPage();
    if (engine == nullptr) return;
    // The binding gave a reference of its own.
    struct Release {
        GOPage* page;
        ~Release() { page->Release(); }
    } release{engine};
    GAObject info;
    engine->GetDict().Get(info, GName("ZRNInfo"));
    if (!info.IsValid() || info.GetType() != kGADict) return;
    ApplySeparationOrder(CopyDictionary(GADict(info)), content.GetColorList());
}

}  // namespace KvelDoc
