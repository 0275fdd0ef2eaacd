#pragma once
// The text layout layer's counted start and stop. The first start starts
// the visitor layer and answers its result; the stop that brings the count
// back to 0 deletes the layout factory and stops the visitor layer. A stop
// without a start changes nothing.
#include <cstdint>

class GtxTextLayout {
public:
    static bool Start();
    static void Stop();
    static int32_t Count();
};

inline bool GtxTextLayoutStartUp() { return GtxTextLayout::Start(); }
inline void GtxTextLayoutShutDown() { GtxTextLayout::Stop(); }
