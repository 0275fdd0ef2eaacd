#pragma once
// The address of a node of a tree model: the child indices from the
// root's child down to the node. The valid empty path is the root; an
// invalid path names no node (the parent of the root, an unset anchor).
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace KvelUI {

class KvelUITreePath {
public:
    KvelUITreePath() = default;
    KvelUITreePath(std::initializer_list<int32_t> indices) : fIndices(indices) {}
    virtual ~KvelUITreePath() = default;
    KvelUITreePath(const KvelUITreePath&) = default;
    KvelUITreePath& operator=(const KvelUITreePath&) = default;

    uint32_t GetLength() const { return static_cast<uint32_t>(fIndices.size()); }
    // Out of range raises std::out_of_range.
    int32_t& At(uint32_t i) { return fIndices.at(i); }
    int32_t At(uint32_t i) const { return fIndices.at(i); }
    // The path must not be empty.
    int32_t& Back() { return fIndices.back(); }
    int32_t Back() const { return fIndices.back(); }

    void Append(int32_t index) { fIndices.push_back(index); }
    // On the empty path: the parent of the root, invalid.
    void RemoveLast();
    void Invalidate();

    bool IsValid() const { return fValid; }
    bool IsRoot() const { return fValid && fIndices.empty(); }
    // The path of an ancestor of other's node; the valid flags do not count.
    bool IsProperPrefixOf(const KvelUITreePath& other) const;

    // On the indices only; a prefix sorts before the longer path.
    bool operator==(const KvelUITreePath& other) const { return fIndices == other.fIndices; }
    bool operator!=(const KvelUITreePath& other) const { return fIndices != other.fIndices; }
    bool operator<(const KvelUITreePath& other) const { return fIndices < other.fIndices; }

    const std::vector<int32_t>& GetIndices() const { return fIndices; }

private:
    std::vector<int32_t> fIndices;
    bool fValid = true;
};

}  // namespace KvelUI
