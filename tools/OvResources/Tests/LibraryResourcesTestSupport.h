#pragma once
// What the resource tests share: UTF-8 text of engine strings and paths.
#include <string>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace ortest {

inline std::string Text(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }

inline GPathName PathOf(const std::string& text) {
    GPathName path;
    path.SetFromPlatform(GString(text.c_str(), GUTF8Encoding::Instance()));
    return path;
}

}  // namespace ortest
