#pragma once
// What the front end's tests share: the diagnostics reported while one
// lives.
#include <string>
#include <vector>

#include "Diagnostics.h"

namespace setoptest {

struct Reported {
    Reported() { KvelSys::SetDiagnosticHandler(&Take, this); }
    ~Reported() { KvelSys::SetDiagnosticHandler(nullptr, nullptr); }
    Reported(const Reported&) = delete;
    Reported& operator=(const Reported&) = delete;
    static void Take(void* self, const char* text) { static_cast<Reported*>(self)->texts.push_back(text); }
    std::vector<std::string> texts;
};

}  // namespace setoptest
