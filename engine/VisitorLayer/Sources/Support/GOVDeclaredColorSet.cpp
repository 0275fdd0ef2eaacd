/*
 * Puts the set's flag, target and entries, as text from GOColorSet, after the base visitor's
 * arguments.
 */
#include "GOVDeclaredColorSet.h"

std::string GOVDeclaredColorSet::DescribeArguments() const {
    return GOVDeclaredVisitor::DescribeArguments() + GOColorSet::Describe(fBlackAndGray, fTarget, fEntries);
}
