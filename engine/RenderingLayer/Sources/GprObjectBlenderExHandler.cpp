/*
 * A bare throw keeps the exception's dynamic type; with no exception active it calls
 * std::terminate.
 */
#include "GprObjectBlenderExHandler.h"

GprObjectBlenderExHandler::~GprObjectBlenderExHandler() = default;

void GprObjectBlenderExHandler::HandleCurrent() { throw; }

void GprObjectBlenderExHandler::HandleCurrentException() { throw; }
