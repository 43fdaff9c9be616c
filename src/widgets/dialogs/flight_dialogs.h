#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;

// The status bar's six small dialogs: the flight-mode selector, the arm/disarm
// confirmation and the four option selectors. A dialog keeps no state: it is built from
// the values of the moment it opens, hands the operator's choice to the caller's callback
// and closes; a tap outside closes it without a choice. The window's FlightDialogHost
// shows what is requested here.
class FlightDialogs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { modeSelector, armDialog, altitudeSelector, speedSelector, rcSignalSelector, cellsSelector };
    Q_ENUM(Kind)

    struct Mode
    {
        int number;
        QString name;
    };
    struct ModeSection
    {
        const char *titleKey;
        QList<int> modes; // ArduPlane mode numbers, in the order shown
    };

    static FlightDialogs *instance();
    static FlightDialogs *create(QQmlEngine *, QJSEngine *);

    // Callbacks run only while `context` lives.
    static void showModeSelector(const QString &currentMode, const QString &protocol,
                                 std::function<void(const QString &)> onMode, QObject *context);
    static void showArmDialog(const QString &protocol, bool armed, std::function<void(bool)> onArmed,
                              QObject *context);
    static void showAltitudeSelector(std::function<void(bool)> onRelative, bool useRelativeAltitude,
                                     double absoluteAltitude, double relativeAltitude, QObject *context);
    static void showSpeedSelector(std::function<void(bool)> onGround, bool useGroundSpeed, double airSpeed,
                                  double groundSpeed, QObject *context);
    static void showRcSignalSelector(double linkQuality, std::function<void(bool)> onRssi, double rssi, bool useRssi,
                                     QObject *context);
    static void showCellsSelector(int cells, std::function<void(int)> onCells, QObject *context);

    // The operator's choice in dialog `dialogId` (the `choice` of the tile or button);
    // the view closes the dialog. Each dialog answers once.
    Q_INVOKABLE void choose(int dialogId, const QVariant &choice);
    // The dialog closed without a choice.
    Q_INVOKABLE void dismiss(int dialogId);
    bool isOpen(int dialogId) const { return m_pending.contains(dialogId); }

    // The mode selector's and more-data dialog's width: 500 on a screen at least 600
    // wide, else 90 % of it.
    Q_INVOKABLE static double wideDialogWidth(double screenWidth);

    static const QList<ModeSection> &modeSections();
    static QString _getModeIcon(const QString &modeName);
    // "mavlink" in any case; the vehicle operations need it.
    static bool _isMavlink(const QString &protocol);
    static const QList<int> &cellChoices();

signals:
    // `content` holds the translated texts and the tiles, each with its `choice`.
    void dialogRequested(int dialogId, FlightDialogs::Kind kind, const QVariantMap &content);
    // A notice at the top of the screen, in the error colour.
    void noticeRequested(const QString &title, const QString &message, int durationMs);

private:
    FlightDialogs() = default;

    using Answer = std::function<void(const QVariant &)>;
    struct Pending
    {
        QPointer<QObject> context;
        bool hasContext = false;
        Answer answer;
    };

    static void open(Kind kind, const QVariantMap &content, QObject *context, Answer answer);
    static QVariantMap _buildModeButton(const Mode &mode, const QString &currentMode);

    QHash<int, Pending> m_pending;
    int m_nextId = 1;
};
