#pragma once

#include "calibration_controller.h"
#include "compass_calibration.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The compass calibration page: the flight controller's own run (CompassCalibration),
// its completion and whether every compass succeeded, confirm and cancel; beside it the
// switches of COMPASS_ENABLE and COMPASS_AUTODEC and the choice of COMPASS_AUTO_ROT, read
// from the aircraft when the page opens. Success only when the aircraft took the confirm;
// a refusal, silence or the run's limit go back to the guide and say so. Registered by
// CompassCalibrationBinding.
class CompassCalibrationController : public CalibrationController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the compass page's binding registers it")
    // The drop-down's choices in order: maps of "value" (COMPASS_AUTO_ROT) and "label" (a key).
    Q_PROPERTY(QVariantList autoRotChoices READ autoRotChoices CONSTANT)

    // Completion in percent (0..100) of the last progress record, whichever compass sent it.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, double, calibrationProgress, setCalibrationProgress, 0.0)
    // Every compass seen in this run last reported success; confirm acts only then.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, canComplete, setCanComplete, false)
    // COMPASS_ENABLE and COMPASS_AUTODEC equal 1; COMPASS_AUTO_ROT as read or chosen.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, compassEnabled, setCompassEnabledField, false)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, compassAutodec, setCompassAutodecField, false)
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, int, compassAutoRot, setCompassAutoRotField, 0)

public:
    explicit CompassCalibrationController(Services services, QObject *parent = nullptr);

    void onInit() override;
    void onClose() override;

    const QVariantList &autoRotChoices() const;

    void updateCalibrationProgress(double percent);
    Q_INVOKABLE void setCompassEnabled(bool enabled);
    Q_INVOKABLE void setCompassAutodec(bool enabled);
    // A value that is no number (an empty choice) does nothing.
    Q_INVOKABLE void setCompassAutoRot(const QVariant &value);

    Q_INVOKABLE void startCalibration();
    Q_INVOKABLE void cancelCalibration();
    Q_INVOKABLE void completeCalibration();

    // The instruction panel cut from the translated instruction text: "heading" (its
    // first line), "rows" (the first three lines of its second paragraph, "" for a
    // missing one) and "footnote" (that paragraph's fourth line, or "").
    Q_INVOKABLE static QVariantMap instructionPanel(const QString &text);

private:
    void _loadCompassParameters();
    void _requestCompassParameter(int index);
    void _takeCompassParameters();
    void _setParameter(const QString &name, double value);
    void _onProgress(const CompassCalibration::Progress &progress);
    void _onEnd(const CalibrationResult &result);
};
