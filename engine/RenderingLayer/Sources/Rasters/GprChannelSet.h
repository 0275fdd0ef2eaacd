/*
 * Keeps the list of spot channels that goes with a raster and declares the queries that sort a
 * colour space by its type and component count. A raster makes its planes from the spot count when
 * it is filled, so a colorant added later gets no plane there.
 */
#pragma once
// Stand-in until the channel set lands: the members the rasters use.
#include <cstdint>
#include <vector>

#include "GBuffer.h"
#include "GRefCount.h"
#include "GSharedObject.h"
#include "GTable.h"
#include "GprComponentVector.h"

class GOColorSpaceResource;

struct GprChannelValues {
    GprComponentVector process;
    GprComponentVector spots;
};

struct GprImageChannelValues {
    GprComponentVector process;
    GprComponentVector spots;
    // A plain pointer: the struct takes no reference on the space.
    GOColorSpaceResource* processSpace = nullptr;
};

class GprChannelSet : public GRefCount {
public:
    GprChannelSet();
    ~GprChannelSet() override;
    GOColorSpaceResource* GetProcessColorSpace() const;
    int32_t GetSpotCount() const { return static_cast<int32_t>(fSpots.size()); }
    // Spots are numbered in the order of these calls.
    void AddSpotColorant(const GBuffer& name, GOColorSpaceResource* space, int32_t component);
    GprImageChannelValues ImageChannelValues(const GprComponentVector& samples, GOColorSpaceResource* space,
                                             GOColorSpaceResource* destination);

private:
    std::vector<GBuffer> fSpots;
};

bool GprIsCMYKSpace(GOColorSpaceResource* space);
bool GprIsSubtractive(GOColorSpaceResource* space);
int32_t GprColorModelKind(GOColorSpaceResource* space);
int32_t GprComponentCount(GOColorSpaceResource* space);
