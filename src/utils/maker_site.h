#pragma once

#include <QString>

// The maker's web site: NIMBREL_MAKER_SITE when it is set, else the compiled address.
class MakerSite
{
public:
    MakerSite() = delete;

    static QString address();
};
