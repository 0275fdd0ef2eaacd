#pragma once
// Remote paths of FTP connections: 8-bit texts with "/" as separator.
#include <string>

// The argument inside the current folder (an absolute argument as it is, an
// empty one the current folder), without normalising.
std::string GNFtpJoinPath(const std::string& current, const std::string& argument);
// Joined, then "." parts dropped and ".." parts dropped with the part
// before them; always absolute ("/" for nothing left).
std::string GNFtpResolvePath(const std::string& current, const std::string& argument);
// The text before the last "/" that is not the final character ("/" kept
// when it is the first character or `trailingSlash` is set); empty when
// there is none.
std::string GNFtpParentOf(const std::string& path, bool trailingSlash);
// The text after that "/", a final "/" left out; the path itself when it
// has none.
std::string GNFtpNameOf(const std::string& path);
