#pragma once

#include "variant_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

namespace nimbrel {
class PropertyWatch;
class RenderPacer;
}

// The more-data dialog: the whole live record as eight cards of labelled tiles (position,
// GPS, flight state, battery, system, sensors, performance, environment), several of them
// coloured by thresholds, followed while the dialog is open; while the record is not
// live every value shows no value. It only reads. Rendered at most once per frame however
// fast the record changes, and not at all while the dialog is closed.
class MoreDataController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("telemetry_service.h")
    QML_ELEMENT

    Q_PROPERTY(TelemetryService *telemetryService READ telemetryService WRITE setTelemetryService NOTIFY
                   telemetryServiceChanged)
    // The cards in order: key, title, icon, sensors (the chip card), tiles (a model of
    // key, label, value, icon, valueColor, copyText; chips: key, label, healthy, status,
    // icon, valueColor).
    Q_PROPERTY(VariantListModel *sections READ sections CONSTANT)
    // The dialog is open (a controller without a dialog counts as shown).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit MoreDataController(QObject *parent = nullptr);

    TelemetryService *telemetryService() const { return m_telemetry; }
    void setTelemetryService(TelemetryService *service);
    VariantListModel *sections() const { return m_sections; }
    // The tiles of card `index`, as the card shows them.
    VariantListModel *tiles(int index) const { return m_tiles.value(index); }
    bool shown() const;
    void setShown(bool shown);
    // A change of the record waits for its rendering.
    bool renderPending() const;

    static QString _getSectionIcon(const QString &key);
    // Green, orange, red: above `green`, above `orange`, else (or below them when
    // `above` is false). Not a number is red.
    static QColor thresholdColor(double value, double green, double orange, bool above);

    // Puts the coordinate of tile `key` ("data.longitude" or "data.latitude") on the
    // clipboard in full and gives the text copied; empty for any other key.
    Q_INVOKABLE QString copyCoordinate(const QString &key) const;

signals:
    void telemetryServiceChanged();
    void shownChanged();

private:
    void _render();
    QList<QVariantMap> _shownTiles(const QString &section) const;

    QPointer<TelemetryService> m_telemetry;
    nimbrel::RenderPacer *m_pacer;
    nimbrel::PropertyWatch *m_watch;
    nimbrel::PropertyWatch *m_linkWatch;
    VariantListModel *m_sections;
    QList<VariantListModel *> m_tiles;
};
