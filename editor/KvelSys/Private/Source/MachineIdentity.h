#pragma once
// Who runs the program and on which machine: the user's name, the machine's
// host name and the hardware address of its first Ethernet adapter.
#include <string>

#include "Uni16String.h"

namespace KvelSys {

// The effective user's name; false, the text unchanged, when it has none.
bool GetUserName16(Core::uni16string& name);
// The whole host name; false, the text unchanged, when it cannot be read.
bool GetComputerName16(Core::uni16string& name);
// "xx:xx:xx:xx:xx:xx" of the first Ethernet address that is neither all zero
// nor a dial-up adapter's, else of the last dial-up one; the text stays as
// it was when there is neither. False only when the interfaces cannot be
// listed.
bool GetAdapterAddress(std::string& address);

}  // namespace KvelSys
