/*
 * Reads the structure tree in two directions. Walk goes down from the root through K and hands
 * each element to the caller, HasEntryAbove climbs from an element through P, and ParentEntry
 * searches the parent tree for a number. All three keep a GOVVisited of their own for the length
 * of one call, so nothing is remembered between calls. Resolve works apart from them, on type
 * names and the role map, and NameOf turns a missing or wrongly typed name into an empty string
 * that the callers can test.
 */
#include "GOVStructureTree.h"

#include <set>
#include <utility>
#include <vector>

#include "GAArray.h"
#include "GADoc.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODocument.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// PDF 1.4's standard structure types, in the order the reference lists
// them: grouping, block-level, inline-level and illustration elements.
const char* const kGOVStructureTypes14[] = {
    "Document",  "Part",      "Art",      "Sect",  "Div",   "BlockQuote", "Caption", "TOC", "TOCI", "Index",
    "NonStruct", "Private",   "P",        "H",     "H1",    "H2",         "H3",      "H4",  "H5",   "H6",
    "L",         "LI",        "Lbl",      "LBody", "Table", "TR",         "TH",      "TD",  "Span", "Quote",
    "Note",      "Reference", "BibEntry", "Code",  "Link",  "Figure",     "Formula", "Form"};
// What later versions added and ISO 32000-1 lists.
const char* const kGOVStructureTypes17[] = {"THead", "TBody", "TFoot",   "Annot", "Ruby", "RB",
                                            "RT",    "RP",    "Warichu", "WT",    "WP"};

// Indirect objects by number and generation; a direct object cannot be met
// twice on a walk from its container.
class GOVVisited {
public:
    // Answers true the first time an indirect object is met and false afterwards. Direct and
    // invalid objects always get true, so callers check validity themselves.
    bool First(const GAObject& object) {
        if (!object.IsValid() || !object.IsIndirect()) return true;
        // The generation fills the low 16 bits, so object 12 generation 0 gives 786432 and
        // generation 1 gives 786433. Keys stay distinct as long as generations fit in 16 bits.
        const uint64_t key = (static_cast<uint64_t>(object.GetObjectNumber()) << 16) | object.GetGeneration();
        return fSeen.insert(key).second;
    }

private:
    std::set<uint64_t> fSeen;
};

bool GOVIsReference(const GADict& dict) {
    // Tested before the type, so a dictionary with an MCID counts as a reference even when it has
    // no Type entry.
    if (dict.Has(GName("MCID"))) return true;
    GAObject type;
    dict.Get(type, GName("Type"));
    const std::string name = GOVStructureTree::NameOf(type);
    return name == "MCR" || name == "OBJR";
}

}  // namespace

bool GOVStructureTree::IsStandardType(const std::string& type, bool pdfa1) {
    for (const char* standard : kGOVStructureTypes14)
        if (type == standard) return true;
    if (pdfa1) return false;
    for (const char* standard : kGOVStructureTypes17)
        if (type == standard) return true;
    return false;
}

// On return, resolved holds the last name reached, also on failure. With a map of A to B and B to
// P, A gives kStandard and P; with A to B and B to A, it gives kCircular and A.
GOVStructureTree::Role GOVStructureTree::Resolve(const GADict& roleMap, const std::string& type, bool pdfa1,
                                                 std::string& resolved) {
    std::set<std::string> met;
    resolved = type;
    // The standard test comes before the lookup, so a map entry for a standard type is never
    // followed. THead ends here at once when pdfa1 is false, but is looked up in the map when it
    // is true.
    while (!IsStandardType(resolved, pdfa1)) {
        if (!met.insert(resolved).second) return Role::kCircular;
        if (!roleMap.IsValid() || resolved.empty()) return Role::kUnmapped;
        GAObject next;
        roleMap.Get(next, GName(GBuffer(resolved.data(), static_cast<int32_t>(resolved.size()))));
        const std::string name = NameOf(next);
        if (name.empty()) return Role::kUnmapped;
        resolved = name;
    }
    return Role::kStandard;
}

std::string GOVStructureTree::NameOf(const GAObject& object) {
    if (!object.IsValid() || object.GetType() != kGAName) return {};
    GBuffer bytes;
    GAName(object).GetString(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

std::string GOVStructureTree::TextOf(const GAObject& object, bool& ok) {
    // The flag lets the caller tell an empty string from an object that is no string, since both
    // give empty text.
    ok = object.IsValid() && object.GetType() == kGAString;
    if (!ok) return {};
    GString text;
    GAString(object).GetText(text);
    const GBuffer bytes = text.Converted(GUTF8Encoding::Instance());
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

std::string GOVStructureTree::ObjectText(const GAObject& object) {
    if (!object.IsValid() || !object.IsIndirect()) return "direct";
    return std::to_string(object.GetObjectNumber()) + " " + std::to_string(object.GetGeneration());
}

bool GOVStructureTree::GetRoot(GODocument& document, GADict& root) {
    GADict catalog;
    document.GetGADoc().GetCatalog(catalog);
    if (!catalog.IsValid()) return false;
    GAObject entry;
    catalog.Get(entry, GName("StructTreeRoot"));
    if (!entry.IsValid() || entry.GetType() != kGADict) return false;
    root = GADict(entry);
    return true;
}

void GOVStructureTree::Walk(const GADict& root, const std::function<bool(const Element& element)>& visit) {
    GOVVisited visited;
    // Marks the root first, so that a kid pointing back to an indirect root is not reported as an
    // element.
    visited.First(root);
    // Kids still to visit with the language state of their parent; pushed
    // in reverse so that they come off in document order.
    std::vector<std::pair<GAObject, bool>> pending;
    auto push = [&pending, &visited](const GAObject& kids, bool languageAbove) {
        if (!kids.IsValid()) return;
        if (kids.GetType() == kGADict) {
            pending.emplace_back(kids, languageAbove);
            return;
        }
        // An indirect kids array shared by two elements is expanded only for the one reached
        // first.
        if (kids.GetType() != kGAArray || !visited.First(kids)) return;
        const GAArray array(kids);
        // For kids A, B, C the stack receives C, B, A, and A comes off first. A's own kids are
        // then pushed above B, which keeps the walk depth first.
        for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
            GAObject kid;
            array.Get(kid, i);
            if (kid.IsValid() && kid.GetType() == kGADict) pending.emplace_back(kid, languageAbove);
        }
    };
    GAObject top;
    root.Get(top, GName("K"));
    push(top, false);
    while (!pending.empty()) {
        std::pair<GAObject, bool> next = std::move(pending.back());
        pending.pop_back();
        const GADict dict(next.first);
        // Elements are marked when taken off the stack, not when pushed, so one listed twice is
        // reported at its first place in walk order, with the language state of that parent.
        if (GOVIsReference(dict) || !visited.First(next.first)) continue;
        Element element;
        element.dict = dict;
        element.languageAbove = next.second;
        GAObject type;
        dict.Get(type, GName("S"));
        element.type = NameOf(type);
        GAObject kids;
        dict.Get(kids, GName("K"));
        if (kids.IsValid()) {
            if (kids.GetType() == kGANumber) element.hasContent = true;
            // Object references count as content here too, because GOVIsReference accepts both
            // kinds.
            if (kids.GetType() == kGADict) element.hasContent = GOVIsReference(GADict(kids));
            if (kids.GetType() == kGAArray) {
                const GAArray array(kids);
                // Looks only at direct entries and stops at the first content found: a number, or
                // a reference dictionary. Content of child elements does not count for this one.
                for (int32_t i = 0; i < array.GetCount() && !element.hasContent; ++i) {
                    GAObject kid;
                    array.Get(kid, i);
                    if (!kid.IsValid()) continue;
                    if (kid.GetType() == kGANumber) element.hasContent = true;
                    if (kid.GetType() == kGADict && GOVIsReference(GADict(kid))) element.hasContent = true;
                }
            }
        }
        if (!visit(element)) return;
        // The element's own Lang is added only here, for its kids; languageAbove never includes
        // it. Presence is enough, the value is not looked at.
        push(kids, next.second || dict.Has(GName("Lang")));
    }
}

bool GOVStructureTree::HasLanguage(const GADict& element) { return HasEntryAbove(element, "Lang"); }

bool GOVStructureTree::HasEntryAbove(const GADict& element, const char* key) {
    GOVVisited visited;
    GADict current = element;
    // Starts with the element itself, so its own entry counts. A circle of P entries ends when an
    // indirect element comes round again, and the answer is then false.
    while (current.IsValid() && visited.First(current)) {
        GAObject type;
        current.Get(type, GName("Type"));
        // Tested before the key, so an entry on the tree root does not count as one above the
        // element.
        if (NameOf(type) == "StructTreeRoot") return false;
        if (current.Has(GName(key))) return true;
        GAObject parent;
        current.Get(parent, GName("P"));
        if (!parent.IsValid() || parent.GetType() != kGADict) return false;
        current = GADict(parent);
    }
    return false;
}

bool GOVStructureTree::ParentOf(const GADict& root, int32_t key, GADict& element) {
    GAObject entry;
    // An entry that is an array, as for a page's marked content, is found by ParentEntry but
    // refused here, and element stays unchanged.
    if (!ParentEntry(root, key, entry) || !entry.IsValid() || entry.GetType() != kGADict) return false;
    element = GADict(entry);
    return true;
}

bool GOVStructureTree::ParentEntry(const GADict& root, int32_t key, GAObject& entry) {
    GAObject tree;
    root.Get(tree, GName("ParentTree"));
    GOVVisited visited;
    std::vector<GAObject> pending;
    if (tree.IsValid() && tree.GetType() == kGADict) pending.push_back(tree);
    // Searches node by node without using any key ranges, so a key that is absent costs a visit to
    // the whole tree on each call.
    while (!pending.empty()) {
        const GAObject node = pending.back();
        pending.pop_back();
        if (!visited.First(node)) continue;
        const GADict dict(node);
        GAObject nums;
        dict.Get(nums, GName("Nums"));
        if (nums.IsValid() && nums.GetType() == kGAArray) {
            const GAArray pairs(nums);
            // Nums alternates keys and values; requiring i + 1 leaves out a last key without a
            // value. With 5 entries only the pairs at 0 and 2 are read.
            for (int32_t i = 0; i + 1 < pairs.GetCount(); i += 2) {
                GAObject number;
                pairs.Get(number, i);
                if (!number.IsValid() || number.GetType() != kGANumber) continue;
                const GANumber parsed(number);
                if (!parsed.IsInteger() || parsed.GetInt64() != key) continue;
                pairs.Get(entry, i + 1);
                // True means the key was found, even if its value is not usable, so callers must
                // still check entry.
                return true;
            }
        }
        GAObject kids;
        dict.Get(kids, GName("Kids"));
        // Reached also after a Nums array without the key, so a node carrying both Nums and Kids
        // has both searched.
        if (!kids.IsValid() || kids.GetType() != kGAArray || !visited.First(kids)) continue;
        const GAArray array(kids);
        for (int32_t i = 0; i < array.GetCount(); ++i) {
            GAObject kid;
            array.Get(kid, i);
            if (kid.IsValid() && kid.GetType() == kGADict) pending.push_back(kid);
        }
    }
    return false;
}
