#include "GACloneStrategy.h"

GACloneStrategy::~GACloneStrategy() {}
