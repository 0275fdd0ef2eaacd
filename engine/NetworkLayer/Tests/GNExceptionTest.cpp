/*
 * Checks that a GNException can be caught as the engine's GException with its code intact, and
 * that making one from another exception or copying it keeps the code.
 */
#include <gtest/gtest.h>

#include "GNException.h"

TEST(GNExceptionTest, CarriesItsCodeAndIsAnEngineException) {
    try {
        throw GNException(10111026);
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 10111026);
        EXPECT_NE(dynamic_cast<const GNException*>(&e), nullptr);
    }
}

TEST(GNExceptionTest, MadeFromAnotherExceptionTakesItsCode) {
    const GSimpleException other(40010);
    const GNException network(other);
    EXPECT_EQ(network.GetID(), 40010);
    const GNException copy(network);
    EXPECT_EQ(copy.GetID(), 40010);
}
