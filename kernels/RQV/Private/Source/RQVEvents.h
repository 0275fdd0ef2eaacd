#pragma once
// The front advanced by its events in order of radius: the collapse of one
// element and the meeting of two, each ending graph segments at its
// point, relinking the front and re-queueing the collapses it changed.
#include <cstdint>
#include <initializer_list>

#include "RQVGraphAssembly.h"

namespace RQV {

constexpr uint32_t kNoHandle = 0xFFFFFFFFu;

// Events handled per element allocated before a run counts as cycling and
// ends with TAccessException.
constexpr uint32_t kEventsPerElement = 64;

class TEventRun {
public:
    TEventRun(TOffsetResult& result, TWavefrontEngine& engine) : result(result), engine(engine), data(result.data) {}

    void ScheduleCollapse(TFrontElement& e, double radius, const ADT::TDoublePoint& point);
    void ScheduleMeeting(TFrontElement& first, TFrontElement& second, double radius, const ADT::TDoublePoint& point);
    // Each element's collapse computed first, then the ones found queued.
    void Reschedule(std::initializer_list<TFrontElement*> elements);
    void Withdraw(TFrontElement* e);
    void WithdrawMeeting(uint32_t handle);

    // The collapses of every component of three or more elements at their
    // local minima of radius.
    void QueueInitialCollapses();
    void ProcessEvents();
    void HandleMeeting(TFrontElement& q, TFrontElement& p, const ADT::TDoublePoint& point, double radius);
    void HandleCollapse(TFrontElement& e, const ADT::TDoublePoint& point, double radius);

    void RemoveElement(TFrontElement& e);
    TFrontElement* SkipElement(TFrontElement& e, TFrontElement& f);
    TFrontComponent* SplitComponent(TFrontElement& first, TFrontElement& last);
    void RemoveComponent(TFrontComponent& c);
    void Relabel(TFrontElement& from, TFrontElement& to, TFrontComponent* component);

    // 0 dies, 1 lives, 2 lives with a new direction: a corner at the
    // collapse point against a neighbouring element.
    int32_t WedgeUpdate(TFrontCorner& corner, const TFrontElement& neighbour, const ADT::TIntPoint& at);
    // The wedge's bounds narrowed by the rays back and forward.
    int32_t Narrow(TFrontCorner& corner, const RQV::TIntSegment& back, const RQV::TIntSegment& forward,
                   const ADT::TIntPoint& at, bool shareRays);

    TOffsetResult& result;
    TWavefrontEngine& engine;
    TEngineData& data;
    uint32_t handled = 0;

private:
    TCircle* NewCircle();
    void Queue(TCircle* c);
    void CancelMeeting(TFrontCorner& corner, TFrontElement& holder, TFrontElement& e, TFrontElement*& a,
                       TFrontElement*& b);
};

}  // namespace RQV
