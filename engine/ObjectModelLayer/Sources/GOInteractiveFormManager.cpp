/*
 * Gives the form manager its virtual destructor, defined once, out of line.
 */
#include "GOInteractiveFormManager.h"

GOInteractiveFormManager::~GOInteractiveFormManager() = default;
