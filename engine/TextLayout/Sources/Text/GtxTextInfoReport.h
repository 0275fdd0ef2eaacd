#pragma once
// What was measured of each text object of a page, in page coordinates, in the
// order it was met: the records an editable text makes its glyphs from.
#include <cstdint>
#include <memory>
#include <vector>

#include "GtxGeometry.h"

class GOTextBase;

class GtxTextInfo {
public:
    virtual ~GtxTextInfo();

    GOTextBase* textPart = nullptr;  // not owned
    int32_t selected = 0;
    GtxPoint start;
    GtxPoint end;
    GtxPoint spaceOrigin;
    double size = 0.0;
    double mHeight = 0.0;
    double ascent = 0.0;
    double descent = 0.0;
    double characterSpacing = 0.0;
    double wordSpacing = 0.0;
    double angle = 0.0;  // radians
};

class GtxTextInfoReport {
public:
    GtxTextInfoReport() = default;
    GtxTextInfoReport(const GtxTextInfoReport&) = delete;
    GtxTextInfoReport& operator=(const GtxTextInfoReport&) = delete;
    virtual ~GtxTextInfoReport();

    void Add(std::unique_ptr<GtxTextInfo> info) { fInfos.push_back(std::move(info)); }
    void Clear() { fInfos.clear(); }
    int32_t Count() const { return static_cast<int32_t>(fInfos.size()); }
    const GtxTextInfo& At(int32_t index) const { return *fInfos[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<GtxTextInfo>> fInfos;
};
