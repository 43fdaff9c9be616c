/*
 * Builds the servo-output tab on the shared settings tab base. For each output it adds a function
 * selector, a reversal selector and three PWM number fields, all named through parameterName. The
 * selectors draw on static code tables. The PWM fields accept any number and show whole numbers.
 * isServoName makes the base mirror every parameter whose name starts with SERVO, and failures are
 * printed through the error handler's message text rather than a field prefix.
 */
#include "servo_settings_controller.h"

namespace {

using Choices = ParameterField::Choices;

// The values of SERVOn_FUNCTION, labelled as ArduPilot names them.
const Choices functionTable = Choices::of({
    {-1, "GPIO"}, {0, "Disabled"}, {1, "RCPassThru"}, {2, "Flap"}, {3, "FlapAuto"}, {4, "Aileron"},
    {6, "Mount1Yaw"}, {7, "Mount1Pitch"}, {8, "Mount1Roll"}, {9, "Mount1Retract"}, {10, "CameraTrigger"},
    {12, "Mount2Yaw"}, {13, "Mount2Pitch"}, {14, "Mount2Roll"}, {15, "Mount2Retract"}, {16, "DiffSpoilerLeft1"},
    {17, "DiffSpoilerRight1"}, {19, "Elevator"}, {21, "Rudder"}, {22, "SprayerPump"}, {23, "SprayerSpinner"},
    {24, "FlaperonLeft"}, {25, "FlaperonRight"}, {26, "GroundSteering"}, {27, "Parachute"}, {28, "Gripper"},
    {29, "LandingGear"}, {30, "EngineRunEnable"}, {33, "Motor1"}, {34, "Motor2"}, {35, "Motor3"}, {36, "Motor4"},
    {37, "Motor5"}, {38, "Motor6"}, {39, "Motor7"}, {40, "Motor8"}, {41, "TiltMotorsFront"}, {45, "TiltMotorsRear"},
    {46, "TiltMotorRearLeft"}, {47, "TiltMotorRearRight"}, {51, "RCIN1"}, {52, "RCIN2"}, {53, "RCIN3"},
    {54, "RCIN4"}, {55, "RCIN5"}, {56, "RCIN6"}, {57, "RCIN7"}, {58, "RCIN8"}, {59, "RCIN9"}, {60, "RCIN10"},
    {61, "RCIN11"}, {62, "RCIN12"}, {63, "RCIN13"}, {64, "RCIN14"}, {65, "RCIN15"}, {66, "RCIN16"},
    {67, "Ignition"}, {69, "Starter"}, {70, "Throttle"}, {73, "ThrottleLeft"}, {74, "ThrottleRight"},
    {75, "TiltMotorFrontLeft"}, {76, "TiltMotorFrontRight"}, {77, "ElevonLeft"}, {78, "ElevonRight"},
    {79, "VTailLeft"}, {80, "VTailRight"}, {82, "Motor9"}, {83, "Motor10"}, {84, "Motor11"}, {85, "Motor12"},
    {86, "DiffSpoilerLeft2"}, {87, "DiffSpoilerRight2"}, {90, "CameraISO"}, {91, "CameraAperture"},
    {92, "CameraFocus"}, {93, "CameraShutterSpeed"}, {94, "Script1"}, {95, "Script2"}, {96, "Script3"},
    {97, "Script4"}, {98, "Script5"}, {99, "Script6"}, {100, "Script7"}, {101, "Script8"}, {102, "Script9"},
    {103, "Script10"}, {104, "Script11"}, {105, "Script12"}, {106, "Script13"}, {107, "Script14"},
    {108, "Script15"}, {109, "Script16"}, {110, "Airbrakes"}, {120, "NeoPixel1"}, {121, "NeoPixel2"},
    {122, "NeoPixel3"}, {123, "NeoPixel4"}, {124, "RateRoll"}, {125, "RatePitch"}, {126, "RateThrust"},
    {127, "RateYaw"}, {129, "ProfiLED1"}, {130, "ProfiLED2"}, {131, "ProfiLED3"}, {132, "ProfiLEDClock"},
    {134, "SERVOn_MIN"}, {135, "SERVOn_TRIM"}, {136, "SERVOn_MAX"}, {138, "Alarm"}, {139, "AlarmInverted"},
    {140, "RCIN1Scaled"}, {141, "RCIN2Scaled"}, {142, "RCIN3Scaled"}, {143, "RCIN4Scaled"}, {144, "RCIN5Scaled"},
    {145, "RCIN6Scaled"}, {146, "RCIN7Scaled"}, {147, "RCIN8Scaled"}, {148, "RCIN9Scaled"}, {149, "RCIN10Scaled"},
    {150, "RCIN11Scaled"}, {151, "RCIN12Scaled"}, {152, "RCIN13Scaled"}, {153, "RCIN14Scaled"},
    {154, "RCIN15Scaled"}, {155, "RCIN16Scaled"}, {160, "Motor13"}, {161, "Motor14"}, {162, "Motor15"},
    {163, "Motor16"}, {164, "Motor17"}, {165, "Motor18"}, {166, "Motor19"}, {167, "Motor20"}, {168, "Motor21"},
    {169, "Motor22"}, {170, "Motor23"}, {171, "Motor24"}, {172, "Motor25"}, {173, "Motor26"}, {174, "Motor27"},
    {175, "Motor28"}, {176, "Motor29"}, {177, "Motor30"}, {178, "Motor31"}, {179, "Motor32"},
});

// The labels here have the form of translation keys, unlike functionTable's plain names; 0 is
// normal and 1 reversed.
const Choices reversalTable = Choices::of({{0, "fc.servo.reversed.normal"}, {1, "fc.servo.reversed.reversed"}});

// The field keeps the address of choices, so the table must outlive it; both callers pass
// namespace-level statics.
ParameterField::FieldShape selector(int output, const char *suffix, const char *titleKey, const Choices &choices)
{
    return {.name = ServoSettingsController::parameterName(output, QString::fromLatin1(suffix)),
            .titleKey = QString::fromLatin1(titleKey), .choices = &choices};
}

// A PWM width; any finite number is written, and shown as the aircraft stores it, whole.
ParameterField::FieldShape pwm(int output, const char *suffix, const char *titleKey)
{
    // Sets no choices and no description key, only how typed text is accepted and how the stored
    // value is shown.
    return {.name = ServoSettingsController::parameterName(output, QString::fromLatin1(suffix)),
            .titleKey = QString::fromLatin1(titleKey), .accepts = ParameterField::Accepts::anyNumber,
            .shown = ParameterField::Shown::wholeNumber};
}

// Five shapes per output, in output order, so 15 outputs give 75 fields: SERVO1_FUNCTION,
// SERVO1_REVERSED, SERVO1_MIN, SERVO1_TRIM, SERVO1_MAX, then SERVO2_FUNCTION.
QList<ParameterField::FieldShape> servoFields()
{
    QList<ParameterField::FieldShape> specs;
    for (int output = 1; output <= ServoSettingsController::outputCount; ++output)
        specs << selector(output, "_FUNCTION", "fc.servo.function", functionTable)
              << selector(output, "_REVERSED", "fc.servo.reversed", reversalTable)
              << pwm(output, "_MIN", "fc.servo.min") << pwm(output, "_TRIM", "fc.servo.trim")
              << pwm(output, "_MAX", "fc.servo.max");
    return specs;
}

// Every SERVO parameter, also of outputs the tab does not show and SERVO_RATE.
bool isServoName(const QString &name)
{
    // Unlike the serial tab's test, there is no suffix check: the prefix alone decides.
    return name.startsWith(QLatin1String("SERVO"));
}

} // namespace

// printMessage makes the base print FcErrorHandler::message of the error; these shapes set no
// failure prefix for the other mode to use.
ServoSettingsController::ServoSettingsController(Services services, QObject *parent)
    : SettingsTabController({.fields = servoFields(),
                             .failure = Failure::printMessage,
                             .mirrors = isServoName},
                            services, parent)
{
}

QString ServoSettingsController::parameterName(int servoNumber, const QString &suffix)
{
    // No range check: parameterName(3, "_TRIM") gives SERVO3_TRIM, and 0 or 99 are formatted just
    // the same.
    return QStringLiteral("SERVO%1").arg(servoNumber) + suffix;
}
