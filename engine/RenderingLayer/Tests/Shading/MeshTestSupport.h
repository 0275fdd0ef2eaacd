#pragma once
// Helpers of the mesh shading tests: mesh streams packed from plain
// numbers, written into small documents and read as shading resources.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GOObjectFactory.h"
#include "GOShadingResource.h"
#include "GOShadingTestSupport.h"
#include "MeshShadingData.h"
#include "VOZOrivuException.h"

namespace meshtest {

// One vertex (a flag, one point, one colour) or one patch (a flag, its
// points in stream order, its colours), as raw values of the packing's
// widths.
struct Unit {
    uint32_t flag = 0;
    std::vector<std::pair<uint32_t, uint32_t>> points;
    std::vector<std::vector<uint32_t>> colours;
};

// The units packed with the widths, each starting on a byte boundary; a
// width of 0 leaves the field out (the lattice's flag).
inline std::string Pack(const std::vector<Unit>& units, int flagBits, int coordinateBits, int componentBits) {
    goshadingtest::BitPacker packer;
    for (const Unit& u : units) {
        if (flagBits > 0) packer.Put(u.flag, flagBits);
        for (const auto& p : u.points) {
            packer.Put(p.first, coordinateBits);
            packer.Put(p.second, coordinateBits);
        }
        for (const auto& c : u.colours)
            for (uint32_t v : c) packer.Put(v, componentBits);
        packer.Align();
    }
    return packer.Bytes();
}

// The text of the VOZOrivu::Exception that `call` throws, "" for none.
template <class Call>
std::string Thrown(Call call) {
    try {
        call();
    } catch (const VOZOrivu::Exception& e) {
        return e.Text();
    }
    return "";
}

class MeshTest : public goshadingtest::ShadingTest {
protected:
    // The shading resource of a stream object 1 with the entries and data
    // (and the other objects).
    GOShadingResource& Resource(const std::string& entries, const std::string& data,
                                std::map<int, std::string> others = {}) {
        others[1] = gofntest::StreamBody(entries, data);
        Open(others);
        return *static_cast<GOShadingResource*>(GOObjectFactory::GetInstance()->CreateShadingResource(Object(1)));
    }

    // The mesh decoded with the identity as device matrix over a large
    // device rectangle.
    VOZOrivu::Private::DecodedMesh Decode(const std::string& entries, const std::string& data) {
        GOShadingResource& resource = Resource(entries, data);
        VOZOrivu::Private::DecodedMesh mesh;
        VOZOrivu::Private::DecodeMeshShading(resource.GetShadingType(), resource, kIdentity, kRect, mesh);
        return mesh;
    }

    static constexpr double kIdentity[6] = {1, 0, 0, 1, 0, 0};
    static constexpr int32_t kRect[4] = {-100000, -100000, 100000, 100000};
};

}  // namespace meshtest
