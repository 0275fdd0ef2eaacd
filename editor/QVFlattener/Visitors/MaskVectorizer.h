#pragma once
// Sampled areas (stencil masks, image masks, the part of an image on one
// side of a threshold) traced into outlines: the image is read band by
// band through its sampler, each cell classed inside or outside, and the
// boundaries between the runs of consecutive bands chained into closed
// polygons, returned as one path in the image's unit square (even-odd).
//
// Work is bounded: two fixed transition lists (a band with more changes
// than they hold is refused), a chain pool of 16-bit indices (an image
// needing more open chains than they name is refused), and at most 100,000
// runs over the whole image. A refusal, or any error while tracing, gives
// null, and the callers use an empty path.
#include <cstdint>
#include <vector>

#include "KvelDB.h"

class GOPath;
class ImageSampler;

namespace QVTrapper {

class Vectorizer {
public:
    static constexpr int32_t kTransitionBytes = 100000;
    static constexpr int32_t kTransitionEntries = kTransitionBytes / 4;
    static constexpr int32_t kEnd = 2147483647;
    static constexpr int32_t kRunLimit = 100000;
    static constexpr int32_t kPoolStart = 256;
    static constexpr int32_t kPoolLimit = 65536;

    // Paint error 82 when the buffers cannot be had.
    Vectorizer(ImageSampler* sampler, bool reduce);
    virtual ~Vectorizer();
    Vectorizer(const Vectorizer&) = delete;
    Vectorizer& operator=(const Vectorizer&) = delete;

    // Mode 1: cells above the threshold are inside; other modes: below.
    GOPath* Vectorize(int32_t mode, int32_t threshold);

    int32_t GetStep() const { return fStep; }

private:
    struct ChainItem {
        uint16_t next = 0;
        KvelDB::Path* chain = nullptr;
        int32_t lastRow = 0;
        int32_t lastColumn = 0;
    };
    enum Phase { kFirst, kMiddle, kLast };

    void ReduceBand(int32_t y, uint8_t* band);
    void ScanRow(int32_t y, int32_t* list);
    int32_t MergeRows(const int32_t* current, const int32_t* previous, Phase phase, int32_t y);
    uint16_t OpenChain(uint16_t after);
    void FinishChain(uint16_t after);
    void Receive(ChainItem& item, int32_t row, int32_t column);
    void Release();

    std::vector<int32_t> fTransitions[2];
    std::vector<uint8_t> fRow;
    std::vector<ChainItem> fPool;
    uint16_t fFree = 0;
    KvelDB::Sequence* fResult = nullptr;
    ImageSampler* fSampler;
    int32_t fWidth = 0;
    int32_t fHeight = 0;
    bool fSimplify = false;
    bool fReduce = false;
    bool fSmooth = false;
    int32_t fStep = 1;
    int32_t fCells = 0;
    std::vector<uint8_t> fBands[3];
    uint8_t* fPrevious = nullptr;
    uint8_t* fCurrent = nullptr;
    uint8_t* fNext = nullptr;
    int32_t fMode = 0;
    int32_t fThreshold = 0;
};

}  // namespace QVTrapper
