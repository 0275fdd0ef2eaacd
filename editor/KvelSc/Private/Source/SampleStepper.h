#pragma once

#include <cstdint>

namespace KvelSc {

// Maps consecutive device pixels linearly onto source indices, nearest
// neighbour, without a multiplication per pixel.
class SampleStepper {
public:
    // Device x from a to b maps to source c to d (either order).
    void Set(double a, double b, double c, double d, int32_t lowest, int32_t highest);
    void MoveTo(int32_t x);
    // To the next device pixel.
    void Advance() {
        index += wholeStep;
        accumulator += fractionStep;
        if (!(accumulator < span)) {
            index += direction;
            accumulator -= span;
        }
    }
    int32_t Index() const { return index; }
    int32_t ClampedIndex() const { return index < lowest ? lowest : (index > highest ? highest : index); }

    double origin = 0;
    double span = 1;
    double start = 0;
    double end = 0;
    int32_t wholeStep = 0;
    int32_t direction = 1;
    double fractionStep = 0;
    double accumulator = 0;
    int32_t index = 0;
    int32_t lowest = 0;
    int32_t highest = 0;
};

}  // namespace KvelSc
