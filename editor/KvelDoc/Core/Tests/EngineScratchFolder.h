// The engine's document model started for one test over a private
// temporary folder, where documents keep their working copies.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "GAFileLayer.h"
#include "GOInitialize.h"
#include "OvTestSupport.h"

namespace kveldoc_core_test {

class EngineScratchFolder {
public:
    EngineScratchFolder() {
        RegisterFileLayer();
        fStarted = GOInitialize();
        mkdir(fScratch.File("tmp").c_str(), 0700);
        fTmp.reset(new ovtest::ScopedEnv("TMPDIR", fScratch.File("tmp")));
    }
    ~EngineScratchFolder() {
        fTmp.reset();
        if (fStarted) GOTerminate();
    }
    EngineScratchFolder(const EngineScratchFolder&) = delete;
    EngineScratchFolder& operator=(const EngineScratchFolder&) = delete;

    bool IsStarted() const { return fStarted; }
    std::string File(const std::string& name) const { return fScratch.File(name); }

private:
    ovtest::ScratchDir fScratch;
    std::unique_ptr<ovtest::ScopedEnv> fTmp;
    bool fStarted = false;
};

}  // namespace kveldoc_core_test
