/*
 * Gathers the separations of the paints in a stack and its nested stacks into one sorted set, and
 * derives the sparse and All flags from the paints' own. A work list drives the walk, and a set of
 * visited stacks keeps shared ones from being walked again.
 */
#include "PaintStack.h"

#include <set>

#include "Paint.h"

namespace KvelDoc {

BaseItem::~BaseItem() = default;

KvelColor::SeparationSet CollectColorSpace(const PaintStack& stack) {
    KvelColor::SeparationSet out;
    bool sparse = true, all = false, any = false;
    // Nested stacks are walked without recursion.
    std::vector<const PaintStack*> pending{&stack};
    std::set<const PaintStack*> seen;
    while (!pending.empty()) {
        const PaintStack* current = pending.back();
        pending.pop_back();
        // A stack met twice adds nothing new.
        if (!seen.insert(current).second) continue;
        for (const auto& item : current->items) {
            if (auto* nested = dynamic_cast<const PaintStack*>(item.get())) {
                pending.push_back(nested);
                continue;
            }
            auto* paintItem = dynamic_cast<const PaintItem*>(item.get());
            if (paintItem == nullptr || !paintItem->paint) continue;
            const KvelColor::SeparationSet space = paintItem->paint->GetColorSpace();
            any = true;
            sparse = sparse && space.IsSparse();
            all = all || space.IsAll();
            // The first entry found for a separation wins; later duplicates are dropped.
            for (const auto& entry : space)
                if (out.Find(entry.GetSeparation()) == out.end()) out.GetEntries().push_back(entry);
        }
    }
    KvelColor::Sort(out);
    // Without a single paint the result is not sparse, although the running flag started as true.
    out.SetSparse(any && sparse);
    if (all) {
        KvelColor::SeparationSet withAll;
        withAll.SetAll(true);
        withAll.SetSparse(out.IsSparse());
        withAll.GetEntries() = out.GetEntries();
        return withAll;
    }
    return out;
}

}  // namespace KvelDoc
