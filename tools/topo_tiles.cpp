/*
 * Renders made-up 256-pixel map tiles as PNG bytes from continuous functions of world position, so
 * neighbouring tiles and zoom levels line up. `tile` turns each pixel centre into world metres at
 * its zoom's scale and samples height, woodland and distances to the river and roads there. It
 * then layers colours in a fixed order: height tint, shading, woods, contours, river, lake, and
 * roads on top. `tileForTarget` reads the tile numbers from a request target in either of two URL
 * forms and passes them to `tile`, or returns nullopt. Nothing is shared but constant tables.
 */
#include "topo_tiles.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace topo {

namespace {

constexpr double kWorldMetres = 40075016.686 * 0.766; // the world's width at 40 degrees north

struct Wave
{
    double kx, ky, amplitude, phase;
};

// Height in metres at a point given in metres east and south of the world's corner.
double height(double x, double y)
{
    static const Wave waves[] = {
        {0.00042, 0.00017, 38, 0.3}, {-0.00021, 0.00051, 31, 1.7}, {0.00093, -0.00061, 18, 2.9},
        {0.00131, 0.00104, 11, 0.8}, {-0.00187, 0.00049, 8, 4.1},  {0.00011, 0.00008, 55, 5.2},
        {0.00262, -0.00151, 4, 1.9}, {-0.00073, -0.00118, 16, 3.3},
    };
    double h = 120;
    for (const Wave &w : waves)
        h += w.amplitude * std::sin(w.kx * x + w.ky * y + w.phase);
    return h;
}

double woodland(double x, double y)
{
    return std::sin(0.0011 * x + 0.4) * std::sin(0.0013 * y + 1.1) + 0.5 * std::sin(0.0031 * x - 0.0022 * y);
}

// A road or river meandering about a line of the world: across (y = base + a sin(k x))
// or, when `northSouth`, along (x = base + a sin(k y)), in world metres.
struct Curve
{
    double base, amplitude, k, phase;
    bool northSouth = false;
    double distance(double x, double y) const
    {
        // Swapping the coordinates lets the one across-the-world formula serve north-south curves
        // too.
        if (northSouth)
            std::swap(x, y);
        const double slope = amplitude * k * std::cos(k * x + phase);
        // The vertical offset from the curve, divided by sqrt(1 + slope²), approximates the
        // perpendicular distance; this is close where the curve bends gently.
        return std::abs(y - base - amplitude * std::sin(k * x + phase)) / std::sqrt(1 + slope * slope);
    }
};

// The screenshots look around 39.90 N, 116.41 E; the features lie there.
const double kOriginX = (116.4074 + 180.0) / 360.0 * kWorldMetres;
// Web Mercator y of the origin latitude, measured south from the world's top edge in the same
// scaled metres as kOriginX, so the roads and river defined from it lie around the origin.
const double kOriginY = [] {
    const double phi = 39.9042 * M_PI / 180.0;
    return (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * kWorldMetres;
}();

const Curve kRoads[] = {
    {kOriginY + 380, 260, 0.0021, 0.5},
    {kOriginY - 1450, 340, 0.0012, 2.2},
    {kOriginX - 2300, 300, 0.0014, 0.9, true},
};
const Curve kRiver{kOriginY + 1250, 420, 0.0016, 1.4};

QColor mix(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// How much of a line `halfWidth` pixels either side of its centre covers a pixel at
// `distance` pixels from it.
double coverage(double distance, double halfWidth)
{
    // Full cover up to halfWidth - 0.5 pixels, fading to none over one pixel; with halfWidth 0.35,
    // distance 0 gives 0.85 and distance 0.85 gives 0.
    return std::clamp(halfWidth + 0.5 - distance, 0.0, 1.0);
}

} // namespace

QByteArray tile(int z, int x, int y)
{
    // At z = 0 one tile spans kWorldMetres, and each further zoom halves the metres per pixel.
    const double metresPerPixel = kWorldMetres / (256.0 * std::pow(2.0, z));
    // Contour interval: 10 m from z 15, 20 m at z 13–14, 50 m at z 11–12, 100 m below.
    const double step = z >= 15 ? 10 : z >= 13 ? 20 : z >= 11 ? 50 : 100;
    const QColor low(0xF0, 0xF2, 0xE2), high(0xE9, 0xDF, 0xC6), wood(0xCD, 0xE2, 0xB6);
    const QColor water(0xAB, 0xD3, 0xE6), contour(0xC4, 0x9E, 0x74), roadCasing(0xD9, 0x9A, 0x4E),
        roadFill(0xFC, 0xD6, 0x8A), riverEdge(0x7F, 0xB6, 0xD6);

    QImage image(256, 256, QImage::Format_RGB32);
    for (int py = 0; py < 256; ++py) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(py));
        for (int px = 0; px < 256; ++px) {
            // Adding 0.5 samples the pixel's centre.
            const double wx = (x * 256.0 + px + 0.5) * metresPerPixel;
            const double wy = (y * 256.0 + py + 0.5) * metresPerPixel;
            const double h = height(wx, wy);
            // Forward differences one pixel apart give the height change per pixel in each
            // direction.
            const double gx = (height(wx + metresPerPixel, wy) - h);
            const double gy = (height(wx, wy + metresPerPixel) - h);
            // The floor keeps the contour distance below finite on flat ground.
            const double gradient = std::max(1e-6, std::hypot(gx, gy)); // metres per pixel

            QColor colour = mix(low, high, (h - 60) / 140);
            // Light from the north-west: slopes facing it a little brighter.
            colour = colour.lighter(int(100 + std::clamp((-gx - gy) / metresPerPixel * 60, -8.0, 8.0)));
            if (woodland(wx, wy) > 0.55)
                colour = mix(colour, wood, 0.85);

            const double toLine = std::fmod(h, step);
            // Metres to the nearest contour level, turned into pixels; with step 20, h 117 and
            // gradient 1.5, toLine is 17, the nearer level is 3 m away, which gives 2 pixels.
            const double distance = std::min(toLine, step - toLine) / gradient;
            // Every fifth level is an index contour, drawn wider and stronger.
            const bool index = std::fmod(std::round(h / step), 5.0) == 0;
            colour = mix(colour, contour, coverage(distance, index ? 0.7 : 0.35) * (index ? 0.9 : 0.55));

            const double river = kRiver.distance(wx, wy) / metresPerPixel;
            const double riverHalf = std::max(1.2, 14 / metresPerPixel);
            // The edge colour is laid 0.6 pixels wider first, so the water drawn over it leaves a
            // rim.
            colour = mix(colour, riverEdge, coverage(river, riverHalf + 0.6));
            colour = mix(colour, water, coverage(river, riverHalf));
            if (h < 58) // a lake in the lowest hollows
                colour = mix(colour, water, std::clamp((58 - h) / 1.5, 0.0, 1.0));

            // Roads come last, so they are drawn over the river and lake; each casing is a pixel
            // wider than its fill.
            for (const Curve &road : kRoads) {
                const double d = road.distance(wx, wy) / metresPerPixel;
                const double half = std::max(1.5, 7 / metresPerPixel);
                colour = mix(colour, roadCasing, coverage(d, half + 1));
                colour = mix(colour, roadFill, coverage(d, half));
            }
            line[px] = colour.rgb();
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

std::optional<QByteArray> tileForTarget(const QByteArray &target)
{
    static const QRegularExpression path(QStringLiteral("^/(\\d+)/(\\d+)/(\\d+)\\.png$"));
    static const QRegularExpression query(QStringLiteral("x=(\\d+)&y=(\\d+)&z=(\\d+)"));
    const QString text = QString::fromLatin1(target);
    if (const auto match = path.match(text); match.hasMatch())
        return tile(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (const auto match = query.match(text); match.hasMatch())
        return tile(match.captured(3).toInt(), match.captured(1).toInt(), match.captured(2).toInt());
    return std::nullopt;
}

} // namespace topo
