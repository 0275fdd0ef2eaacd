#pragma once
// What decides how an image XObject converts: its PDF stream, the
// rendering-intent name of the element that draws it and that element's
// transfer functions. Fixes that rewrite images keep their results under
// this key, so an image drawn again under the same settings takes the
// first result, and one drawn under other settings is converted anew.
//
// The key holds counted references to the stream and to the functions: a
// stream freed while a cache still holds its key cannot be mistaken for a
// new stream that happens to take its place in memory.
#include <cstddef>
#include <vector>

#include "GAObject.h"
#include "GBuffer.h"
#include "GSharedObject.h"

class GOFunction;
class GOImageInterface;

class ImageKey {
public:
    // An empty key, equal only to other empty keys.
    ImageKey() = default;
    // The key of an image XObject element; an empty key for any other
    // image (inline images have no stream of their own to share).
    explicit ImageKey(GOImageInterface* image);
    ImageKey(const ImageKey&) = default;
    ImageKey& operator=(const ImageKey&) = default;
    ~ImageKey();

    bool IsEmpty() const { return !fStream.IsValid(); }

    // Same stream object, same intent name, and the same functions in the
    // same order (one function object, or functions of one PDF object).
    bool operator==(const ImageKey& other) const;
    bool operator!=(const ImageKey& other) const { return !(*this == other); }
    // A strict order consistent with ==.
    bool operator<(const ImageKey& other) const;
    size_t Hash() const;

    struct Hasher {
        size_t operator()(const ImageKey& key) const { return key.Hash(); }
    };

private:
    // What identifies a function: its PDF object when it has one, else the
    // function object itself.
    static const void* FunctionIdentity(const GOFunction* function);

    GAObject fStream{static_cast<GAObjectImp*>(nullptr)};
    GBuffer fIntent;
    std::vector<GSharedObject<GOFunction>> fTransfers;
};
