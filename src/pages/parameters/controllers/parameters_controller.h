#pragma once

#include "bitmask_selection.h"
#include "clock.h"
#include "connection_service.h"
#include "enum_selection.h"
#include "numeric_edit.h"
#include "observable.h"
#include "parameter_list_model.h"
#include "telemetry_service.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>

// The parameter list page: every parameter of the record's cache that passes the search,
// a refresh of the whole list, the content the page shows, and the editor a tap on a row
// opens (named values, bits or a number, as the documentation calls for) with the write
// it makes. It holds no parameter of its own: the rows follow the cache through its
// change listeners, one stored entry at a time, and a written value shows once the
// aircraft reports it back. Registered by the page's binding for as long as the page is
// open; its close step releases the listeners.
class ParametersController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the parameter list's binding registers it")

    // True while a refresh request is being sent.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, isLoading, setIsLoading, false)
    // A failure text shown instead of the list; "" when there is none.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QString, error, setError)
    // "1,356 of 1,406 parameters received" while the aircraft's list is incomplete; "" else.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QString, incompleteText, setIncompleteText)
    // True while that failure is the missing link, which the connection page mends.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, bool, offline, setOffline, false)
    // The search field's text; the rows follow it once it has been still for a moment.
    NIMBREL_OBSERVABLE_RO_P(OnChangeOrFirst, QString, searchText, setSearchText)
    Q_PROPERTY(ParameterListModel *filteredParameters READ filteredParameters CONSTANT)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    // The editor open, at most one of the three; null when closed.
    Q_PROPERTY(EnumSelection *enumSelection READ enumSelection NOTIFY editorChanged)
    Q_PROPERTY(BitmaskSelection *bitmaskSelection READ bitmaskSelection NOTIFY editorChanged)
    Q_PROPERTY(NumericEdit *numericEdit READ numericEdit NOTIFY editorChanged)

public:
    // What the page shows under the search field; the first that applies.
    enum class ContentState { loading, error, list, empty, noResults };
    Q_ENUM(ContentState)

    struct Timings
    {
        std::chrono::milliseconds searchDebounce{300}; // typing filters once it stops this long
    };

    ParametersController(TelemetryService *telemetry, ConnectionService *connection, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    // The clock the search waits on; the event loop's by default.
    void setClock(nimbrel::Clock *clock) { m_searchWorker.setClock(clock); }

    void onInit();
    void onClose();

    ParameterListModel *filteredParameters() const { return m_rows; }
    ContentState contentState() const { return m_contentState; }

    // The refresh: PARAM_REQUEST_LIST while connected; the rows fill as the answers arrive.
    Q_INVOKABLE void requestParameters();
    // Every edit of the search field.
    Q_INVOKABLE void updateSearchText(const QString &text);
    // Filters the whole cache with the search text.
    void _updateFilteredParameters();

    EnumSelection *enumSelection() const { return m_enumSelection; }
    BitmaskSelection *bitmaskSelection() const { return m_bitmaskSelection; }
    NumericEdit *numericEdit() const { return m_numericEdit; }
    // A tap on the row: the editor its documentation calls for, on the parameter as it is.
    Q_INVOKABLE void editParameter(int row);
    // The editor is dismissed without writing.
    Q_INVOKABLE void closeEditor();
    // Named values: the cell's value is written (also the current one) and the dialog closes.
    Q_INVOKABLE void chooseValue(int index);
    // Bits: the cell's bit flips and the value is written at once; the dialog stays open.
    // A tap whose write is refused or fails flips its bit back.
    Q_INVOKABLE void toggleBit(int index);
    // The number panel: every edit, and the confirmation, which closes the panel and
    // writes only a number the text gives (else a toast says why and the panel stays).
    Q_INVOKABLE void updateNumberText(const QString &text);
    Q_INVOKABLE bool confirmNumber();
    // The one write; the success toast only when the aircraft confirms the value, else an
    // error toast that says what happened (e.g. what the aircraft holds instead). Refused
    // while the link is down or no protocol is recognised yet.
    Q_INVOKABLE void updateParameter(const QString &name, double value);

signals:
    void contentStateChanged();
    void editorChanged();

private:
    bool _isConnected() const;
    // The write behind updateParameter; `undo` runs when nothing or no confirmed value
    // reached the aircraft.
    void _writeParameter(const QString &name, double value, std::function<void()> undo);
    void _updateContentState();
    void _updateIncompleteText();
    void _onParametersChanged();

    Timings m_timings;
    QPointer<TelemetryService> m_telemetryService;
    QPointer<ConnectionService> m_connectionService;
    ParameterListModel *const m_rows;
    nimbrel::ClockTimer m_searchWorker; // the search's pause
    QMetaObject::Connection m_parameterStored;
    QMetaObject::Connection m_parametersChanged;
    QMetaObject::Connection m_listIncomplete;
    QMetaObject::Connection m_listArriving;
    ContentState m_contentState = ContentState::empty;
    QPointer<EnumSelection> m_enumSelection;
    QPointer<BitmaskSelection> m_bitmaskSelection;
    QPointer<NumericEdit> m_numericEdit;
};
