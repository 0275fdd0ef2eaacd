/*
 * Sorts a link's action into one of the external kinds by comparing the name in the action's "S".
 */
#include "GOAnnotLink.h"

#include "GADict.h"
#include "GAName.h"
#include "GName.h"

GOAnnotLink::~GOAnnotLink() = default;

int32_t GOAnnotLink::GetExternalActionKind() const {
    GADict action;
    if (!GetAction(action)) return kActionOther;
    GAObject kind;
    action.Get(kind, GName("S"));
    // An action without "S" ends here, before a GAName is made from a null object.
    if (kind.GetType() == kGANull) return kActionOther;
    const GAName name(kind);
    if (name.Equals("GoToR")) return kActionGoToRemote;
    if (name.Equals("Launch")) return kActionLaunch;
    if (name.Equals("URI")) return kActionURI;
    return kActionOther;
}
