/*
 * Holds the interface's virtual destructor, defined once, out of line.
 */
#include "GrContextParserClient.h"

GrContextParserClient::~GrContextParserClient() = default;
