/*
 * Builds the flight-mode tab: FLTMODE_CH as a selector over channel 0 (disabled) and 1 to 16, then
 * FLTMODE1 to FLTMODE6, each over one shared table of mode numbers. The tab reports failures by
 * printing the message and passes isModeName as its mirror filter, so names beyond the six shown
 * slots are accepted too.
 */
#include "mode_settings_controller.h"

namespace {

using Choices = ParameterField::Choices;

// ArduPlane's mode numbers; 9, 16 and 26 have no entry.
const Choices modeTable = Choices::of({
    {0, "fc.mode.type.manual"}, {1, "fc.mode.type.circle"}, {2, "fc.mode.type.stabilize"},
    {3, "fc.mode.type.training"}, {4, "fc.mode.type.acro"}, {5, "fc.mode.type.fbwa"}, {6, "fc.mode.type.fbwb"},
    {7, "fc.mode.type.cruise"}, {8, "fc.mode.type.autotune"}, {10, "fc.mode.type.auto"}, {11, "fc.mode.type.rtl"},
    {12, "fc.mode.type.loiter"}, {13, "fc.mode.type.takeoff"}, {14, "fc.mode.type.avoid_adsb"},
    {15, "fc.mode.type.guided"}, {17, "fc.mode.type.qstabilize"}, {18, "fc.mode.type.qhover"},
    {19, "fc.mode.type.qloiter"}, {20, "fc.mode.type.qland"}, {21, "fc.mode.type.qrtl"},
    {22, "fc.mode.type.qautotune"}, {23, "fc.mode.type.qacro"}, {24, "fc.mode.type.thermal"},
    {25, "fc.mode.type.loiter_to_qland"},
});

const Choices &channelTable()
{
    // Built once by an immediately invoked lambda; entry 0 is the disabled key and value 3, for
    // example, carries "fc.mode.channel.ch3".
    static const Choices table = [] {
        Choices choices{{0}, {QStringLiteral("fc.mode.channel.disabled")}};
        for (int channel = 1; channel <= 16; ++channel) {
            choices.values << channel;
            choices.labels << QStringLiteral("fc.mode.channel.ch%1").arg(channel);
        }
        return choices;
    }();
    return table;
}

// Returned by value and made anew for each controller, while the choice pointers still point at
// the shared static tables.
QList<ParameterField::FieldShape> modeFields()
{
    QList<ParameterField::FieldShape> specs{{.name = QStringLiteral("FLTMODE_CH"),
                                       .titleKey = QStringLiteral("fc.mode.channel"),
                                       .descriptionKey = QStringLiteral("fc.param.desc.fltmode_ch"),
                                       .choices = &channelTable()}};
    // The channel stays first, so channel() is fields().first() and modes() is the six that
    // follow.
    for (int slot = 1; slot <= 6; ++slot)
        specs << ParameterField::FieldShape{.name = QStringLiteral("FLTMODE%1").arg(slot),
                                      .titleKey = QStringLiteral("fc.mode.mode%1").arg(slot),
                                      .descriptionKey = QStringLiteral("fc.param.desc.fltmode%1").arg(slot),
                                      .choices = &modeTable};
    return specs;
}

// The channel and every 8-character FLTMODE name, also slots beyond the six shown.
bool isModeName(const QString &name)
{
    // "FLTMODE7" matches by length and prefix, while "FLTMODE12", being nine characters, does not.
    return name == QLatin1String("FLTMODE_CH") || (name.size() == 8 && name.startsWith(QLatin1String("FLTMODE")));
}

} // namespace

ModeSettingsController::ModeSettingsController(Services services, QObject *parent)
    : SettingsTabController({.fields = modeFields(),
                             .failure = Failure::printMessage,
                             .mirrors = isModeName},
                            services, parent)
{
}
