#pragma once

#include "observable.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

// The flight-controller settings screen: which of its six tabs is shown, the request for
// the whole parameter list when the screen opens on an empty cache, and the table of the
// tabs that the navigation bar and the content area draw.
class FcSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings screen's binding registers it")
    // Records of "titleKey", "descKey", "icon" and "view" (the tab's view, relative to the
    // views module, built with the tab's controller), in tab order; the index is the tab index.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // The cross-fade between two tabs, ms.
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)

    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, int, selectedTab, setSelectedTab, 0)
    // The request for the whole list is being sent.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isLoading, setIsLoading, false)

public:
    // `tabs`: the tab controllers the screen's binding registered, in any order.
    FcSettingsController(TelemetryService *telemetry, const QList<QObject *> &tabs, QObject *parent = nullptr);

    void onInit();

    static QVariantList tabs();
    int fadeDuration() const { return m_fadeDuration; }

    Q_INVOKABLE void selectTab(int index) { setSelectedTab(index); }
    // The controller of the tab at `index`, or null for an index that has no tab.
    Q_INVOKABLE QObject *tabController(int index) const;

    void requestAllParameters();

private:
    QPointer<TelemetryService> m_telemetryService;
    QList<QPointer<QObject>> m_tabs;
    const int m_fadeDuration;
};
