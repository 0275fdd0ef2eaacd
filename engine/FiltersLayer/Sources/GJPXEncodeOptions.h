#pragma once
// The settings of the JPX encoder's codestream. The constructor sets the
// defaults the engine uses; makers change single fields afterwards.
#include <cstdint>

#include "GTable.h"

class GJPXEncodeOptions {
public:
    // Progression orders.
    static constexpr int32_t kLRCP = 0;
    static constexpr int32_t kRLCP = 1;
    static constexpr int32_t kRPCL = 2;
    static constexpr int32_t kPCRL = 3;
    static constexpr int32_t kCPRL = 4;

    // rate: the target size as a fraction of the uncompressed samples (1 or
    // more: no rate limit).
    explicit GJPXEncodeOptions(double rate);

    double rate;
    // 0: reversible integer transforms ("int", lossless at an unlimited
    // rate); otherwise the irreversible real ones ("real").
    int32_t mode;
    int32_t progression;
    // Rates of the quality layers below the last one, ascending, each below
    // the rate.
    GTable<double> layerRates;
    // Resolution levels (decomposition levels + 1).
    int32_t resolutionLevels;
    int32_t imageAreaX;
    int32_t imageAreaY;
    int32_t tileGridX;
    int32_t tileGridY;
    int32_t tileWidth;
    int32_t tileHeight;
    // Powers of two.
    int32_t precinctWidth;
    int32_t precinctHeight;
    // Powers of two from 4 to 1,024, at most 4,096 samples in all.
    int32_t codeBlockWidth;
    int32_t codeBlockHeight;
    // The multi-component transform over the first three components of
    // images with three components or more.
    bool multiComponentTransform;
    bool sop;
    bool eph;
    bool lazy;
    bool termall;
    bool segsym;
    bool vcausal;
    bool pterm;
    bool resetprob;
    // 0 to 7.
    int32_t guardBits;
};
