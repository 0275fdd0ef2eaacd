#pragma once
// A compact, ordered description of the objects on a page, made by walking
// the page (GOVPageSignatureGenerator): an object is named by the index of
// its entry, and found again in a new signature of the page, also after the
// document was closed and opened again, by matching the stored signature
// against the new one. Matching tolerates the different ways one clip can
// be written (once and referred to later, groups of one, empty groups), not
// a change of the painted objects.
//
// A signature read from bytes comes from the report database and is hostile
// input: it must start with the begin-page entry, every stored reference
// must point to an earlier entry, and nothing follows references by
// recursion or without a bound.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "GBuffer.h"
#include "GTable.h"

class GOObject;

class GOPageSignature {
public:
    enum Code : int32_t {
        kBeginClippingGroup = 0,
        kEndClippingGroup = 1,
        kBeginTextClippingGroup = 2,
        kEndTextClippingGroup = 3,
        kBeginMarkedClipSequence = 4,
        kEndMarkedClipSequence = 5,
        kClipPath = 6,
        kClipText = 7,
        kXObject = 8,
        kBeginForm = 9,
        kEndForm = 10,
        kBeginFormContent = 11,
        kEndFormContent = 12,
        kBeginPage = 13,
        kEndPage = 14,
        kBeginPageContent = 15,
        kEndPageContent = 16,
        kPath = 17,
        kPSXObject = 18,
        kSubPath = 19,
        kClipSubPath = 20,
        kText = 21,
        kImage = 22,
        kInlineImage = 23,
        kMark = 24,
        kBeginMarkedContainer = 25,
        kEndMarkedContainer = 26,
        kBeginMarkedContainerContent = 27,
        kEndMarkedContainerContent = 28,
        kBeginCompatibility = 29,
        kEndCompatibility = 30,
        kShading = 31,
        kUnknownObject = 32,
        kNoClip = 33,
        kClipReference = 34,
        kInlinePS = 35
    };
    static constexpr int32_t kCorruptMessage = 1122200;

    struct Entry {
        int32_t code;
        int32_t value;
        GOObject* object;  // not owned; null in a signature read from bytes
    };
    typedef std::multimap<int32_t, int32_t> Mapping;

    GOPageSignature();
    // Reads the byte form; GOSimpleException kCorruptMessage (and no
    // entries) when it is damaged.
    explicit GOPageSignature(const GBuffer& bytes);
    virtual ~GOPageSignature();

    void Clear();
    void AddEntry(int32_t code, int32_t value, GOObject* object);
    int32_t GetCount() const { return static_cast<int32_t>(fEntries.size()); }
    const Entry& GetEntry(int32_t index) const { return fEntries[static_cast<size_t>(index)]; }

    // The byte form: per entry its code, and for the codes with a value the
    // value (4 bytes, little-endian); then a checksum. Empty for no entries.
    void Serialize(GBuffer& out) const;
    // The value of the first begin-page entry.
    void SetPageIndex(int32_t index);
    // The first entry of the object, or -1.
    int32_t IndexOfObject(const GOObject* object);

    // Pairs the entries of `b` with those of `a` (M: a index -> b index);
    // false when the painted objects differ. With `partial` M holds the
    // leaf pairs also when the rest fails.
    static bool Match(const GOPageSignature& a, const GOPageSignature& b, Mapping& m, bool partial);
    // The objects of `b` that the entries `indices` of `a` stand for.
    static void MapObjects(const GOPageSignature& a, const GOPageSignature& b, const GTable<int32_t>& indices,
                           GTable<GOObject*>& out);

    // Whether the byte form carries a value for the code.
    static bool HasStoredValue(int32_t code);
    static bool IsStructural(int32_t code);

private:
    std::vector<Entry> fEntries;
    std::unique_ptr<std::map<const GOObject*, int32_t>> fIndex;
};
