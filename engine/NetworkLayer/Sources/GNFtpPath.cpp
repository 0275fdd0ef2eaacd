#include "GNFtpPath.h"

#include <vector>

std::string GNFtpJoinPath(const std::string& current, const std::string& argument) {
    if (current.empty() || (!argument.empty() && argument[0] == '/')) return argument;
    if (argument.empty()) return current;
    return current.back() == '/' ? current + argument : current + "/" + argument;
}

std::string GNFtpResolvePath(const std::string& current, const std::string& argument) {
    const std::string joined = GNFtpJoinPath(current, argument);
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string resolved;
    for (const std::string& part : parts) resolved += "/" + part;
    return resolved.empty() ? "/" : resolved;
}

namespace {

// The last "/" that is not the final character, or npos.
size_t LastSeparator(const std::string& path) {
    if (path.size() < 2) return std::string::npos;
    return path.rfind('/', path.size() - 2);
}

}  // namespace

std::string GNFtpParentOf(const std::string& path, bool trailingSlash) {
    const size_t at = LastSeparator(path);
    if (at == std::string::npos) return std::string();
    return path.substr(0, at == 0 || trailingSlash ? at + 1 : at);
}

std::string GNFtpNameOf(const std::string& path) {
    const size_t at = LastSeparator(path);
    if (at == std::string::npos) return path;
    std::string name = path.substr(at + 1);
    if (!name.empty() && name.back() == '/') name.pop_back();
    return name;
}
