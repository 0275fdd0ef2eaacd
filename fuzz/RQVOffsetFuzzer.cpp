// The region offset engine over arbitrary bytes decoded as a few small
// contours with owners, split flags and direction values, a mode, a
// distance and a tolerance: every input must end in a result or the
// kernel's own exceptions, never in a crash, a hang or undefined
// behaviour. Contours are small, so each run is short.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "RQVInputEngine.h"
#include "RQVMeetingSweep.h"
#include "TException.h"

namespace {

class TSink : public ADT::TIntPointVectorContourEngine {
public:
    using ADT::TIntPointVectorContourEngine::LineTo;
    using ADT::TIntPointVectorContourEngine::MoveTo;
    void MoveTo(const ADT::TIntPoint&) override { ++count; }
    void LineTo(const ADT::TIntPoint&) override { ++count; }
    void Close() override {}
    void EndOpen() override {}
    uint64_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovfuzz::Params params(data, size);
    const uint8_t flags = params.U8();
    RQV::TEngineData context;
    context.mode = flags & 1;
    context.pruning = (flags >> 1) & 1;
    context.distance = 1 + params.U8() % 64;
    context.tolerance = 0.5 + (params.U8() % 8) * 0.5;
    context.roundedDistance = static_cast<int32_t>(context.distance);
    try {
        {
            RQV::TInputEngine input(context);
            const int32_t contours = 1 + params.U8() % 4;
            for (int32_t c = 0; c < contours && params.Remaining() > 0; ++c) {
                const int32_t points = 1 + params.U8() % 16;
                for (int32_t i = 0; i < points; ++i) {
                    const uint8_t attributes = params.U8();
                    input.SetOwner(attributes & 3);
                    const ADT::TIntPoint p{int32_t(int8_t(params.U8())) * 4, int32_t(int8_t(params.U8())) * 4};
                    if (i == 0) {
                        input.MoveTo(p);
                        continue;
                    }
                    if (attributes & 4) input.SetSplitFlag(1);
                    if (attributes & 8)
                        input.SetDirectionValue(
                            ADT::TIntPoint{int32_t(int8_t(params.U8())), int32_t(int8_t(params.U8()))});
                    if (attributes & 16)
                        input.SetDirection(p);
                    else
                        input.LineTo(p);
                }
                input.Close();
            }
            if (flags & 4) {
                input.SetOwner(0);
                input.MoveTo(ADT::TIntPoint{-1000, -1000});
                input.LineTo(ADT::TIntPoint{1000, -1000});
                input.LineTo(ADT::TIntPoint{1000, 1000});
                input.LineTo(ADT::TIntPoint{-1000, 1000});
                input.Close();
            }
            input.ClipToWorkingBox(context.distance);
        }
        RQV::TOffsetResult result(context);
        TSink sink;
        for (uint32_t owner = 1; owner <= 3; ++owner) {
            RQV::DrawOwner(result, sink, owner);
            RQV::OwnerDistance(result, owner, nullptr);
        }
    } catch (const ADT::TAccessException&) {
    } catch (const ADT::TMemoryException&) {
    }
    return 0;
}
