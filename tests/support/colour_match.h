#pragma once

#include <QRgb>
#include <cstdlib>

namespace nimbrel::test {

// Two colours alike within `tolerance` in each of red, green and blue: renderers blend
// and antialias a step or two apart.
inline bool coloursMatch(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace nimbrel::test
