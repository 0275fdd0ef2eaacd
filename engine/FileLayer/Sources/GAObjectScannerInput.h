#pragma once
// Where the object scanner gets its bytes from: the object parser, which
// reads them from the input stream of the parse under way.
#include <cstdint>

class GAObjectScannerInput {
public:
    virtual ~GAObjectScannerInput() = default;

    // Copies at most `maximum` bytes into `destination`; the count, 0 at
    // the end of the input.
    virtual int32_t ReadInput(uint8_t* destination, int32_t maximum) = 0;
};
