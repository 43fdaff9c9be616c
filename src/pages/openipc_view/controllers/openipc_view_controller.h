#pragma once

#include "openipc_video_controller.h"

// The controller of the OpenIPC page: start and stop follow its two buttons.
class OpenipcViewController : public OpenipcVideoController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The page's route registers it")

public:
    explicit OpenipcViewController(QObject *parent = nullptr);

    void onInit();

    Q_INVOKABLE void startVideo();
};
