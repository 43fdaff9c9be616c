#pragma once

#include <QColor>
#include <QGradientStops>

// The attitude ball's colours, the same in both themes: a dark glass sphere, sky and
// ground, white marks with dark shadows, the rose's coloured cardinal letters and the
// amber aircraft symbol. Alphas are part of the colours.
struct AttitudeBallPalette
{
    QGradientStops sphere, sphereHighlight, ringSweep, centreRim, sky, ground, planeFill;
    QColor spoke, centreGlow, centreDisc, centreLabel, textShadow;
    QColor northTick, majorTick, minorTick, tickGlow;
    QColor roseNorth, roseEast, roseSouth, roseWest, roseNumber;
    QColor horizonLine, horizonGlow, scaleLine, scaleMark;
    QColor planeGlow, planeOutline;
    QColor mask; // any opaque colour: only the mask's alpha is used
};
