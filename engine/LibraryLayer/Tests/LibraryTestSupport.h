#pragma once
// What the library layer's tests share: engine texts and paths as UTF-8.
#include <string>

#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace libtest {

inline std::string Text(const GString& s) { return s.ToStdString(GUTF8Encoding::Instance()); }
inline std::string Text(const GPathName& path) { return Text(path.GetString()); }

}  // namespace libtest
