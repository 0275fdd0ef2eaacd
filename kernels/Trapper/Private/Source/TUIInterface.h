#pragma once
// The callback object of the trap engine and its database: it converts the
// lengths of settings to engine units with a scale, and passes display
// calls (intermediate geometry on numbered layers) on to a listener when
// one is attached; without one they do nothing.
#include <cstdint>
#include <memory>

#include "TIntGeometry.h"
#include "TPointLocator.h"

namespace Trapper {

// A segment as the display calls get it: start and direction.
struct TSegmentRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
};

// What a display listens to; every operation does nothing by default.
class TUIListener {
public:
    virtual ~TUIListener();
    virtual void Clear() {}
    virtual void DrawPoint(int32_t, const ADT::TIntPoint&) {}
    virtual void DrawSegment(int32_t, const TSegmentRecord&) {}
};

class TUIInterface {
public:
    explicit TUIInterface(double scale = 1.0) : fScale(scale) {}
    TUIInterface(const TUIInterface&) = delete;
    TUIInterface& operator=(const TUIInterface&) = delete;
    virtual ~TUIInterface();

    virtual int32_t Query() { return 0; }
    virtual void Report2(int32_t, int32_t) {}
    virtual void DrawPoint(int32_t layer, const ADT::TIntPoint* point);
    virtual void DrawSegment(int32_t layer, const TSegmentRecord* segment);
    virtual void Report3(int32_t, int32_t, int32_t) {}
    virtual void Report2b(int32_t, int32_t) {}
    virtual void Report1(int32_t) {}
    virtual void Report1b(int32_t) {}
    // The run's points through DrawPoint and DrawSegment: the first and
    // the last point as points unless the run is closed, every segment
    // between them.
    virtual void DrawRun(int32_t layer, const GeoMapper::TGraph::TRun* run, int32_t, int32_t);

    void Flush() {}
    // The listener's clear, when one is attached.
    void ClearDisplay();
    void SetListener(std::shared_ptr<TUIListener> listener) { fListener = std::move(listener); }

    double GetScale() const { return fScale; }
    void SetScale(double scale) { fScale = scale; }
    // scale × x rounded to the nearest integer, ties to even; a result
    // outside 32 bits (or not a number) throws TAccessException.
    int32_t ConvertLength(double x) const;

    // The program-wide instances, made on first use with scale 1: one for
    // trap databases, one that the trap engines share.
    static const std::shared_ptr<TUIInterface>& DataBaseInterface();
    static const std::shared_ptr<TUIInterface>& EngineInterface();

private:
    double fScale;
    std::shared_ptr<TUIListener> fListener;
};

// Rounds to the nearest integer, ties to even; TAccessException outside
// 32 bits. Every product of a distance and a factor from outside goes
// through it.
int32_t RoundToInt32(double value);

}  // namespace Trapper
