#pragma once
// Network messages on the local network: one UDP broadcast datagram per
// message on the network module's port. Wire form, all ASCII:
// "RRRRiiiiinnnggg" "," id "," sub-id "," then the body bytes.
// Every failure is silent: a send that cannot be made is skipped, a datagram
// that is not a message is dropped.
#include <cstdint>
#include <string>

#include "GNetworkMessage.h"

// The payload of a message.
std::string GNNetworkMessageWireForm(const GNetworkMessage& message);

// Broadcasts the message once to 255.255.255.255 at the module's port.
void GNSendNetworkMessage(const GNetworkMessage& message);

// Reads `length` bytes (nothing beyond them) as a message; true when they
// are one, with its ids, body and the sender text filled in.
bool GNParseNetworkMessage(const char* bytes, int32_t length, const char* sender, GNetworkMessage& message);

// Opening a port in a firewall is not done on this platform: logs one line
// and changes nothing.
void GNOpenFirewallPort(uint16_t port);
