#pragma once

#include "state_wait.h"

#include <QObject>
#include <functional>
#include <memory>

// Several Qt Test classes in one executable (one executable per area): each test source
// registers its class with NIMBREL_TEST_CLASS, and main() runs runTestSuite.
namespace nimbrel::test {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

bool registerTestClass(TestFactory factory);
// Runs the registered classes in registration order, all of them unless the environment
// selects some; gives the number of failures.
int runTestSuite(int argc, char *argv[]);

} // namespace nimbrel::test

#define NIMBREL_TEST_CLASS(Class)                                                              \
    static const bool Class##Registered =                                                      \
        ::nimbrel::test::registerTestClass([] { return std::make_unique<Class>(); });
