#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// The test classes of this area, run one after another by main().
std::vector<std::function<std::unique_ptr<QObject>()>> &mapTestSuites();

template <typename Suite>
struct RegisterMapSuite
{
    RegisterMapSuite() { mapTestSuites().push_back([] { return std::make_unique<Suite>(); }); }
};
