#pragma once
// Trap presets: a ticket in a file of its own, as XML with the root
// "TrapTicket" and the version "1.0". A preset is outside input: the file
// is refused when larger than kMaxPresetBytes or when it declares a
// document type (so no entity it could define is ever expanded), and
// reading opens no file but the preset.
#include <cstdint>
#include <string>

#include "FileSpec.h"
#include "TrapTicket.h"

namespace TrapTickets {

constexpr int64_t kMaxPresetBytes = 1024 * 1024;

// Readies the XML reading and writing; the framework's document model
// needs no start-up, so every call does nothing.
void InitializeXml();

// Writes the ticket to the file, replacing it through a new file beside
// it renamed over it, so a failed write keeps the old preset. False when
// the file names no path or the file could not be written.
bool WriteTrapTicket(const KvelSys::FileSpec& file, const TrapTicket& ticket);
// Reads the file into the ticket. False, with the ticket untouched, when
// the file names no path, the file cannot be read, is too large,
// declares a document type or is not well-formed XML; a wrong or missing
// "version" reads nothing and answers true.
bool ReadTrapTicket(const KvelSys::FileSpec& file, TrapTicket& ticket);

// The same on texts, for the two above and the tests.
std::string TrapTicketToXml(const TrapTicket& ticket);
bool TrapTicketFromXml(const std::string& text, TrapTicket& ticket);

}  // namespace TrapTickets
