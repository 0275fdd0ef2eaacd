#pragma once
// The separations of a document: the order in which its inks are listed,
// each with its screen angle, and the definitions (colour and ink type) read
// for it. Inks are named, never held: the separations themselves live in the
// process-wide separation manager.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorList.h"
#include "Separation.h"
#include "Uni16String.h"

namespace KvelDoc {

// 0 Standard, 1 Black, 2 Opaque, 3 White, 4 Technical, 5 Varnish; any other
// code reads as Standard.
using InkType = int32_t;
enum : InkType {
    kInkStandard = 0,
    kInkBlack = 1,
    kInkOpaque = 2,
    kInkWhite = 3,
    kInkTechnical = 4,
    kInkVarnish = 5
};

class SeparationInfo {
public:
    // 45 degrees, in radians.
    static constexpr double kDefaultAngle = 0.7853981633974483;

    struct Entry {
        KvelSys::Core::uni16string fName;
        double fAngle = kDefaultAngle;

        Entry() = default;
        explicit Entry(const KvelSys::Core::uni16string& name, double angle = kDefaultAngle)
            : fName(name), fAngle(angle) {}
    };
    struct Definition {
        KvelColor::Representation fRepresentation;
        InkType fInkType = kInkStandard;
    };
    using Order = std::vector<Entry>;
    using iterator = Order::iterator;
    using const_iterator = Order::const_iterator;

    SeparationInfo();
    // One entry per list entry, in list order, at 45 degrees; an entry
    // without a separation throws std::runtime_error.
    template <class Policy>
    explicit SeparationInfo(const KvelColor::ColorList<Policy>& list) : SeparationInfo() {
        for (const auto& entry : list) Append(Entry(entry.GetSeparation().GetName()));
    }
    SeparationInfo(const SeparationInfo& other);
    // Leaves this one as it was when the copy cannot be made.
    SeparationInfo& operator=(const SeparationInfo& other);
    ~SeparationInfo();

    // The same names in the same order, compared exactly; angles and
    // definitions take no part.
    bool operator==(const SeparationInfo& other) const;
    bool operator!=(const SeparationInfo& other) const { return !(*this == other); }

    // Names compare ignoring case; `storedName` gets the spelling the key
    // was first given. False leaves the outputs as they were.
    bool GetDefinition(const KvelSys::Core::uni16string& name, KvelSys::Core::uni16string& storedName,
                       KvelColor::Representation& representation, InkType& inkType) const;
    // Creates the definition or overwrites its values (the key keeps its
    // first spelling).
    void SetDefinition(const KvelSys::Core::uni16string& name, const KvelColor::Representation& representation,
                       InkType inkType);

    iterator Begin();
    iterator End();
    const_iterator Begin() const;
    const_iterator End() const;
    size_t GetCount() const;
    void Append(const Entry& entry);
    // Before the position; the new entry's position.
    iterator Insert(const_iterator position, const Entry& entry);
    // The first entry whose registered separation (looked up ignoring
    // case) is named exactly `name`; End when none. Entries naming no
    // registered separation match nothing.
    const_iterator Find(const KvelSys::Core::uni16string& name) const;

    // Stable: entries whose separations are in the order come first, in the
    // order's sequence; the others follow as they were. An entry without a
    // separation throws std::runtime_error (the list is then left in some
    // permutation of its entries).
    template <class Policy>
    void SortColorList(KvelColor::ColorList<Policy>& list) const {
        using ListEntry = typename KvelColor::ColorList<Policy>::Entry;
        const_iterator end = End();
        auto rank = [this, end](const ListEntry& entry) -> size_t {
            const_iterator found = Find(entry.GetSeparation().GetName());
            return found == end ? static_cast<size_t>(-1) : static_cast<size_t>(found - Begin());
        };
        std::stable_sort(list.begin(), list.end(), [&rank](const ListEntry& x, const ListEntry& y) {
            // Both are checked, x first, before either is placed.
            x.GetSeparation();
            y.GetSeparation();
            return rank(x) < rank(y);
        });
    }

    // The order that results when incoming's inks join current's: current's
    // order kept as it is, each new name placed just before the next name of
    // incoming that current already has, or at the end. Definitions are
    // current's alone.
    static SeparationInfo Merge(const SeparationInfo& current, const SeparationInfo& incoming);

private:
    struct Impl;
    std::unique_ptr<Impl> fImpl;
};

}  // namespace KvelDoc
