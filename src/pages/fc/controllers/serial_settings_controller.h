#pragma once

#include "fc_error_handler.h"
#include "settings_tab_controller.h"

#include <QString>

// The serial-port tab: baud rate and protocol of serial ports 1 to 7, mirrored from the
// cache and written the moment one is chosen. A failed write is shown as the error toast.
class SerialSettingsController : public SettingsTabController, public FcErrorHandler
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    Q_PROPERTY(int portCount READ ports CONSTANT)

public:
    static constexpr int portCount = 7;

    explicit SerialSettingsController(Services services, QObject *parent = nullptr);

    void onInit() { openMirroring(); }
    int ports() const { return portCount; }

    // "SERIAL" and the port number: the port's parameters are it and "_BAUD", "_PROTOCOL".
    Q_INVOKABLE static QString getSerialName(int port);

protected:
    void reportFailure(const ParameterField &field, const QString &error) const override;
};
