// A resources folder on the resource stack for the life of one test, so that
// localisation look-ups read a scratch table.
#pragma once

#include <string>

#include "ResourceLocations.h"
#include "Uni16Conversions.h"

namespace kvelsystest {

class PushedResources : public KvelSys::ResourceProvider {
public:
    explicit PushedResources(const std::string& path) {
        KvelSys::Core::uni16string text;
        KvelSys::Core::Utf8ToUni16String(path, text);
        fFolder = KvelSys::FileSpec(text);
        KvelSys::ResourceLocations::Push(this);
    }
    ~PushedResources() override { KvelSys::ResourceLocations::Pop(this); }
    PushedResources(const PushedResources&) = delete;
    PushedResources& operator=(const PushedResources&) = delete;
    bool GetFolder(KvelSys::FileSpec& folder, bool) override {
        folder = fFolder;
        return true;
    }

private:
    KvelSys::FileSpec fFolder;
};

}  // namespace kvelsystest
