#pragma once
// Helpers of the shading tests: shading implementations made by type from
// objects of small PDF files, and colours at points as plain vectors.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GAObject.h"
#include "GOFunctionTestSupport.h"
#include "GOShadingImp.h"

namespace goshadingtest {

// The implementation of the shading's type (as the shading resource
// chooses it); null for an unknown type.
std::unique_ptr<GOShadingImp> MakeShadingImp(const GAObject& object);

// The components of the colour at (x, y), empty when the shading gives
// none.
std::vector<double> ColorAt(GOShadingImp& shading, double x, double y, bool extend = false);

// The bytes of big-endian values of the given widths, packed most
// significant bit first; each group starts at a byte boundary.
class BitPacker {
public:
    void Put(uint32_t value, int bits);
    // Pads to the next byte.
    void Align();
    const std::string& Bytes() {
        Align();
        return fBytes;
    }

private:
    std::string fBytes;
    int fBits = 0;
};

class ShadingTest : public gofntest::FunctionTest {
protected:
    // A document of the objects; the shading is object 1.
    std::unique_ptr<GOShadingImp> Shading(const std::map<int, std::string>& objects);
    std::unique_ptr<GOShadingImp> Shading(const std::string& body) { return Shading({{1, body}}); }
};

}  // namespace goshadingtest
