// The painting one attitude message costs the attitude ball as the home page shows it
// (side 150 at device pixel ratio 2): roll only turns the horizon layer, so a message
// repaints the horizon (pitch) and the aircraft symbol (yaw). A turn of the station's
// compass repaints the dial, printed apart as it is rare.
#include "attitude_ball_painter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kSide = 150;
constexpr qreal kDpr = 2;
constexpr int kFrames = 2000;

QImage layerImage()
{
    QImage image(int(kSide * kDpr), int(kSide * kDpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kDpr);
    return image;
}

// Times `paint` into a cleared layer for each frame and prints the median and the 99th
// percentile.
void report(const char *what, const std::function<void(QPainter &, int)> &paint)
{
    QImage image = layerImage();
    std::vector<double> micros;
    micros.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        QElapsedTimer timer;
        timer.start();
        image.fill(Qt::transparent);
        QPainter p(&image);
        paint(p, i);
        p.end();
        micros.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    std::printf("%-44s median %6.0f us, p99 %6.0f us\n", what, micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    AttitudeBallPainter painter;
    painter.prepare(kSide, kDpr);
    const QGeoCoordinate home(22.54, 113.95);
    const auto inputsAt = [&](int i) {
        AttitudeInputs inputs;
        inputs.roll = 45 * std::sin(i * 0.01);
        inputs.pitch = 20 * std::cos(i * 0.013);
        inputs.yaw = std::fmod(i * 0.7, 360.0);
        inputs.compassHeading = std::fmod(i * 1.1, 360.0);
        inputs.home = home;
        inputs.aircraft = home.atDistanceAndAzimuth(100, inputs.yaw);
        return inputs;
    };
    std::printf("attitude ball, side %.0f at device pixel ratio %.0f, %d frames each\n", kSide, kDpr, kFrames);
    report("horizon layer (pitch)", [&](QPainter &p, int i) { painter.paintHorizon(p, inputsAt(i).pitch); });
    report("aircraft layer (yaw, position)", [&](QPainter &p, int i) { painter.paintPlane(p, inputsAt(i)); });
    report("an attitude message (both)", [&](QPainter &p, int i) {
        painter.paintHorizon(p, inputsAt(i).pitch);
        painter.paintPlane(p, inputsAt(i));
    });
    report("dial layer (compass turn)", [&](QPainter &p, int i) {
        painter.paintDial(p, AttitudeBallPainter::roseTurn(inputsAt(i)));
    });
    return 0;
}
