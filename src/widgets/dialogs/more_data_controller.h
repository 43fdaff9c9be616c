#pragma once

#include "record_dialog_controller.h"
#include "variant_list_model.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class TelemetryService;

// The more-data dialog: the whole live record as eight cards of labelled tiles (position,
// GPS, flight state, battery, system, sensors, performance, environment), several of them
// coloured by thresholds, followed while the dialog is open; while the record is not
// live every value shows no value. It only reads. Rendered at most once per frame however
// fast the record changes, and not at all while the dialog is closed.
class MoreDataController : public RecordDialogController
{
    Q_OBJECT
    QML_ELEMENT

    // The cards in order: key, title, icon, sensors (the chip card), tiles (a model of
    // key, label, value, icon, valueColor, copyText; chips: key, label, healthy, status,
    // icon, valueColor).
    Q_PROPERTY(VariantListModel *sections READ sections CONSTANT)

public:
    explicit MoreDataController(QObject *parent = nullptr);

    VariantListModel *sections() const { return m_sections; }
    // The tiles of card `index`, as the card shows them.
    VariantListModel *tiles(int index) const { return m_tiles.value(index); }

    static QString _getSectionIcon(const QString &key);
    // Green, orange, red: above `green`, above `orange`, else (or below them when
    // `above` is false). Not a number is red.
    static QColor thresholdColor(double value, double green, double orange, bool above);

    // Puts the coordinate of tile `key` ("data.longitude" or "data.latitude") on the
    // clipboard in full and gives the text copied; empty for any other key.
    Q_INVOKABLE QString copyCoordinate(const QString &key) const;

private:
    void render() override;
    QList<QVariantMap> _shownTiles(const QString &section) const;

    VariantListModel *m_sections;
    QList<VariantListModel *> m_tiles;
};
