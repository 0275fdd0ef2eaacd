/*
 * Registers the selection, check and fix for objects close to the page edge, through a block that
 * is given the Register function uncalled.
 */
#include "GOVPageEdgeVisitors.h"

#include "GOVChangeCloseToPageEdge.h"
#include "GOVCheckCloseToPageEdge.h"
#include "GOVRegistrationBlock.h"
#include "GOVSelectCloseToPageEdge.h"

void GOVPageEdgeVisitors::Register() {
    GOVSelectCloseToPageEdge::Register();
    GOVCheckCloseToPageEdge::Register();
    GOVChangeCloseToPageEdge::Register();
}

GOVRegistrationBlock* GOVPageEdgeVisitors::MakeRegistration() {
    return new GOVRegistrationBlock(GOVPageEdgeVisitors::Register, nullptr);
}
