#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

// The test classes of this area; main() runs each in turn.
using LinkTestFactory = std::function<std::unique_ptr<QObject>()>;
QList<LinkTestFactory> &linkTests();

#define NIMBREL_LINK_TEST(Class)                                                                      \
    static const bool Class##Registered = (linkTests().append([] { return std::make_unique<Class>(); }), true);
