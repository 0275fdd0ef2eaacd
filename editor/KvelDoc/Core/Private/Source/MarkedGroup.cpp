#include "ContentClasses.h"
#include "CopyContext.h"

namespace KvelDoc {

ContentObject* MarkedGroup::Clone(CopyContext& context) const { return new Group(*this, context); }

}  // namespace KvelDoc
