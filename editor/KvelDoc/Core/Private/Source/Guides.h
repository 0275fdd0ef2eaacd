#pragma once
// The document's guides: horizontal and vertical construction lines, kept
// as a flat list of records owned by the document. In a file each guide is a
// long, zero-thickness path flagged as a guide.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KvelDoc {

class Document;

class Guide {
public:
    // Any orientation but 0 is horizontal; the records made here use 1.
    enum : int32_t { kVertical = 0, kHorizontal = 1 };

    // A horizontal guide at 0.
    Guide() = default;
    // The position in 1/1000 pt: an x for a vertical guide, a y for a
    // horizontal one.
    Guide(int32_t orientation, int32_t position) : fOrientation(orientation), fPosition(position) {}

    int32_t GetOrientation() const { return fOrientation; }
    bool IsVertical() const { return fOrientation == kVertical; }
    bool IsHorizontal() const { return fOrientation != kVertical; }
    int32_t GetPosition() const { return fPosition; }
    void SetPosition(int32_t position) { fPosition = position; }

    bool operator==(const Guide& other) const {
        return fOrientation == other.fOrientation && fPosition == other.fPosition;
    }
    bool operator!=(const Guide& other) const { return !(*this == other); }

private:
    int32_t fOrientation = kHorizontal;
    int32_t fPosition = 0;
};

// The guides of one document, in the order they were placed or read.
class GuideList {
public:
    using Guides = std::vector<Guide>;

    explicit GuideList(Document* document) : fDocument(document) {}
    GuideList(const GuideList&) = delete;
    GuideList& operator=(const GuideList&) = delete;

    size_t GetCount() const { return fGuides.size(); }
    Guides& GetGuides() { return fGuides; }
    const Guides& GetGuides() const { return fGuides; }
    Guides::const_iterator begin() const { return fGuides.begin(); }
    Guides::const_iterator end() const { return fGuides.end(); }
    Document* GetDocument() const { return fDocument; }

    // Tells the document's listeners that the guides changed: one
    // document-level change 0x2000. Nothing without a document.
    void Changed();
    // Empties the list, then Changed.
    void Clear();

    // The file held guides that could not be read into the list (no
    // content reader): a write-back must then keep them as they are.
    bool HasUnreadStoredGuides() const { return fUnreadStored; }
    void SetUnreadStoredGuides(bool value) { fUnreadStored = value; }

private:
    Guides fGuides;
    Document* fDocument;
    bool fUnreadStored = false;
};

}  // namespace KvelDoc
