#pragma once

#include <QObject>

// The text sizes every view uses, in logical pixels, the same in both themes. Views name
// the role (AppTheme.type.body) rather than a number, so that the pages keep one scale.
struct TypeScale
{
    Q_GADGET
    Q_PROPERTY(int caption MEMBER caption CONSTANT)
    Q_PROPERTY(int body MEMBER body CONSTANT)
    Q_PROPERTY(int bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(int title MEMBER title CONSTANT)
    Q_PROPERTY(int headline MEMBER headline CONSTANT)
    Q_PROPERTY(int display MEMBER display CONSTANT)

public:
    int caption = 12;   // notes, hints, units, time stamps, small tiles
    int body = 14;      // running text, row labels, values
    int bodyLarge = 16; // row titles, prominent values
    int title = 18;     // section and app-bar titles
    int headline = 20;  // dialog titles, big read-outs
    int display = 24;   // the title of a whole page of text
};
