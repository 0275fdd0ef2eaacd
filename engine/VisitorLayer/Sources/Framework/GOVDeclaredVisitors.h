#pragma once
// The prototypes of the declared actions (see GOVDeclaredVisitor), one per
// identity, with neutral arguments.
#include <cstdint>
#include <string>
#include <vector>

class GOVisitorBase;

namespace GOVDeclaredVisitors {

// New prototypes, owned by the caller.
std::vector<GOVisitorBase*> MakePrototypes();
// Those of the graphics, font and image actions.
std::vector<GOVisitorBase*> MakeGraphicsPrototypes();
// Those of the colour-management and ICC tagging actions, default colours
// and output-intent checks.
std::vector<GOVisitorBase*> MakeColorManagementPrototypes();
// Those of line art, transparency, OPI, interactive content, compression
// and layers.
std::vector<GOVisitorBase*> MakeLineArtAndContentPrototypes();
// Those of the document checks and fixes of the standards.
std::vector<GOVisitorBase*> MakeCompliancePrototypes();
// A filter mask in hexadecimal, as its bits are read.
std::string DescribeFilterMask(int32_t mask);

}  // namespace GOVDeclaredVisitors
