/*
 * Reads the environment variables that name the test server and whether a missing server fails the
 * run.
 */
#include "tests/support/test_database.h"

#include <cstdlib>

std::string TestDatabaseConnInfo() {
    const char* info = std::getenv("KAVLO_TEST_DATABASE");
    return info ? info : "";
}

bool TestDatabaseRequired() {
    const char* required = std::getenv("KAVLO_REQUIRE_DATABASE");
    return required && std::string(required) == "1";
}
