#pragma once

#include "observable.h"
#include "result.h"

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The service between the link and the rest of the station. So far it only takes in
// what the link receives and counts it; the live record, the protocol adapters and
// protocol detection are still to come.
class TelemetryService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("registered by the home page's binding")

    // Every byte the link has delivered so far.
    NIMBREL_OBSERVABLE_P(OnChange, qint64, receivedByteCount, setReceivedByteCount, 0)

public:
    explicit TelemetryService(QObject *parent = nullptr);

    // The data callback of every transport: one received chunk, in arrival order.
    nimbrel::Result<void> handleRawData(const QByteArray &chunk);
    // Runs at every change of the link to connected; nothing to detect yet.
    void startProtocolDetection();
};
