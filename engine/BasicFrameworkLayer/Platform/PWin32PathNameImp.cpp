#include "PWin32PathNameImp.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "GUTF8Encoding.h"

PWin32PathNameImp::~PWin32PathNameImp() {}

void PWin32PathNameImp::ToPlatformForm(const GString& in, GString& out) const {
    if (in.IsEmpty()) {
        out = GString(".");
    } else {
        out = in;
    }
}

void PWin32PathNameImp::FromPlatformForm(const GString& in, GString& out) const { out = in; }

void PWin32PathNameImp::ToPlatformPathForm(const GString& in, GString& out) const { ToPlatformForm(in, out); }

GString PWin32PathNameImp::MapVolumeName(const GString& name) { return name; }

GString PWin32PathNameImp::CurrentFolderText() {
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size())) return GString(buffer.data(), GUTF8Encoding::Instance());
        // A current folder longer than 1 MiB of text counts as unknown.
        if (errno != ERANGE || buffer.size() >= (1u << 20)) return GString();
        buffer.resize(buffer.size() * 2);
    }
}
