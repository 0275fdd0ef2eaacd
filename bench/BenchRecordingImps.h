#pragma once
// The imp factory of the UI benchmarks: recording imps for the panes a
// list or tree view is made of (scroll bars, the list header, containers
// and windows), none for the others.
#include "KvelUIImpFactory.h"

namespace benchui {

KvelUI::KvelUIImpFactory* MakeRecordingImps();

}  // namespace benchui
