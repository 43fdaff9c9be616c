#pragma once

#include "router.h"

// The one table of named pages.
class AppPages
{
public:
    AppPages() = delete;
    static const QList<nimbrel::RouteEntry> &routes();
};
