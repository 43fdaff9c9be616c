/*
 * Drives the parameter page. It owns the row model and forwards the record's notifications to it
 * while the page is open, and it debounces the search text into the model's query. A single
 * content state is derived from loading, error, row count and search text. At most one editor
 * (choice, bitmask or number) is open for a tapped row. Writes go through the telemetry service,
 * and the bitmask editor supplies an undo that flips its bit back when a write is refused or
 * fails. onInit makes the record connections and onClose breaks them.
 */
#include "parameters_controller.h"

#include "parameter_metadata.h"
#include "parameter_row.h"
#include "parameter_write.h"
#include "telemetry_data.h"
#include "translator.h"
#include "ui_util.h"

#include <QLocale>

namespace {

TelemetryData *recordOf(TelemetryService *service)
{
    // A missing service gives a null record; the model and every caller here handle having no
    // record.
    return service ? service->telemetryData() : nullptr;
}

// A failure the operator reads in place of the list; never an empty one.
QString failureText(const QString &message)
{
    return message.isEmpty() ? nimbrel::tr(QStringLiteral("error")) : message;
}

// Why an editor sends nothing: a value outside what the parameter holds, or no value at
// all. `rangeText` names the range the value left, when there is one.
void showRefusal(const QString &code, const QString &rangeText = {})
{
    // Any code other than out_of_range, such as invalid or unrepresentable, gets the generic
    // invalid-value text.
    if (code != QLatin1StringView("out_of_range"))
        return UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("parameters.invalid_value")));
    UiUtil::showErrorSnackBar(rangeText.isEmpty() ? nimbrel::tr(QStringLiteral("parameters.value_out_of_range"))
                                                  : rangeText);
}

} // namespace

ParametersController::ParametersController(TelemetryService *telemetry, ConnectionService *connection, QObject *parent)
    : QObject(parent), m_telemetryService(telemetry), m_connectionService(connection),
      m_rows(new ParameterListModel(recordOf(m_telemetryService), this)),
      m_searchWorker(this, [this] { _updateFilteredParameters(); })
{
    connect(this, &ParametersController::searchTextChanged, this,
            [this] { m_searchWorker.start(m_timings.searchDebounce); });

    // Each input to the content state recomputes it.
    connect(this, &ParametersController::isLoadingChanged, this, &ParametersController::_updateContentState);
    connect(this, &ParametersController::errorChanged, this, &ParametersController::_updateContentState);
    connect(this, &ParametersController::searchTextChanged, this, &ParametersController::_updateContentState);
    connect(m_rows, &ParameterListModel::countChanged, this, &ParametersController::_updateContentState);
}

void ParametersController::onInit()
{
    if (TelemetryData *record = recordOf(m_telemetryService)) {
        // The handles are kept so that onClose breaks exactly these connections; the model itself
        // lives as long as the controller.
        m_parameterStored =
            connect(record, &TelemetryData::parameterStored, m_rows, &ParameterListModel::onParameterStored);
        m_parametersChanged =
            connect(record, &TelemetryData::parametersChanged, m_rows, &ParameterListModel::onParametersChanged);
        m_listIncomplete = connect(record, &TelemetryData::parameterListIncompleteChanged, this,
                                   &ParametersController::_updateIncompleteText);
        // parametersChanged has two receivers: the model's row update and the recovery from the
        // offline error.
        m_listArriving = connect(record, &TelemetryData::parametersChanged, this,
                                 &ParametersController::_onParametersChanged);
    }
    // The connections only report later changes, so the banner and rows are brought up to date
    // with what the record already holds.
    _updateIncompleteText();
    _updateFilteredParameters();
    const TelemetryData *record = recordOf(m_telemetryService);
    // Only a missing or empty cache starts a download; a filled cache is shown as it is.
    if (!record || record->parameters().isEmpty())
        requestParameters();
}

void ParametersController::onClose()
{
    disconnect(m_parameterStored);
    disconnect(m_parametersChanged);
    disconnect(m_listIncomplete);
    disconnect(m_listArriving);
    // Stops a pending debounce so that no filter runs after close; any open editor is released
    // too.
    m_searchWorker.stop();
    closeEditor();
}

void ParametersController::_updateFilteredParameters()
{
    m_rows->setQuery(searchText());
}

void ParametersController::updateSearchText(const QString &text)
{
    setSearchText(text);
}

bool ParametersController::_isConnected() const
{
    return m_connectionService && m_connectionService->connectionState()->isConnected();
}

void ParametersController::requestParameters()
{
    // The page also counts as offline when there is no telemetry service to ask.
    setOffline(!_isConnected() || !m_telemetryService);
    if (offline()) {
        setError(nimbrel::tr(QStringLiteral("parameters.error.not_connected")));
        return;
    }
    setIsLoading(true);
    setError({});
    // The QPointer lets a controller destroyed before the answer be skipped. Loading ends whatever
    // the outcome, and a failure shows its message, or "error" when the message is empty.
    m_telemetryService->requestParameters([self = QPointer(this)](const nimbrel::Result<void> &result) {
        if (!self)
            return;
        if (!result)
            self->setError(failureText(result.error()));
        self->setIsLoading(false);
    });
}

// A link made while the page is open brings the list the station asks for on every
// connection: the page leaves its offline error as soon as it arrives.
void ParametersController::_onParametersChanged()
{
    const TelemetryData *record = recordOf(m_telemetryService);
    // Acts only while the offline error is showing and parameters have actually arrived.
    if (!offline() || !record || record->parameters().isEmpty())
        return;
    setOffline(false);
    setError({});
}

void ParametersController::_updateContentState()
{
    // Priority is loading, then error, then rows, then empty versus no results. A non-empty search
    // with no matches gives noResults; an empty search with no rows gives empty.
    ContentState state = ContentState::noResults;
    if (isLoading())
        state = ContentState::loading;
    else if (!error().isEmpty())
        state = ContentState::error;
    else if (m_rows->count() > 0)
        state = ContentState::list;
    else if (searchText().isEmpty())
        state = ContentState::empty;
    // contentStateChanged fires only on an actual change.
    if (state == m_contentState)
        return;
    m_contentState = state;
    emit contentStateChanged();
}

void ParametersController::editParameter(int row)
{
    const Parameter parameter = m_rows->parameterAt(row);
    // An empty name means the row was outside the list, because parameterAt returned a default
    // Parameter.
    if (parameter.name.isEmpty())
        return;
    // Only one editor is open at a time.
    closeEditor();
    const ParameterMetadataEntry *entry = ParameterMetadata::getMetadata(parameter.name);
    const ParameterRow shown = ParameterRow::of(parameter, entry);
    // The entry that chose the kind is the same one used here. Enumerated is only chosen when
    // values() is set, and Bitmask only when bitmask() is set.
    switch (shown.kind) {
    case ParameterRow::Kind::Enumerated:
        m_enumSelection = new EnumSelection(parameter, *entry->values(), this);
        break;
    case ParameterRow::Kind::Bitmask:
        m_bitmaskSelection = new BitmaskSelection(parameter, *entry->bitmask(), this);
        break;
    case ParameterRow::Kind::Plain:
        m_numericEdit = new NumericEdit(parameter, shown.unitText, this);
        break;
    }
    emit editorChanged();
}

void ParametersController::closeEditor()
{
    // With nothing open, closeEditor returns without emitting editorChanged.
    if (!m_enumSelection && !m_bitmaskSelection && !m_numericEdit)
        return;
    // deleteLater lets each editor outlive the current call, so a call that reached here through
    // it can still return.
    for (QObject *editor : {static_cast<QObject *>(m_enumSelection), static_cast<QObject *>(m_bitmaskSelection),
                            static_cast<QObject *>(m_numericEdit)})
        if (editor)
            editor->deleteLater();
    m_enumSelection = nullptr;
    m_bitmaskSelection = nullptr;
    m_numericEdit = nullptr;
    emit editorChanged();
}

void ParametersController::chooseValue(int index)
{
    if (!m_enumSelection)
        return;
    // The name and key are copied before closeEditor clears m_enumSelection.
    const QString name = m_enumSelection->name();
    const std::optional<int> key = m_enumSelection->keyAt(index);
    closeEditor();
    if (key)
        updateParameter(name, double(*key));
}

void ParametersController::toggleBit(int index)
{
    if (!m_bitmaskSelection)
        return;
    // When offline, the dialog closes instead of flipping a bit that could not be written.
    if (!_isConnected()) {
        closeEditor();
        UiUtil::showErrorSnackBar(nimbrel::tr(QStringLiteral("parameters.error.not_connected")));
        return;
    }
    // The bit is flipped locally first; a refused value has already been flipped back inside
    // toggle.
    const auto value = m_bitmaskSelection->toggle(index);
    if (!value)
        return showRefusal(value.code());
    // The undo flips the same cell again when the write is refused or fails, and is skipped when
    // the captured selection is null.
    _writeParameter(m_bitmaskSelection->name(), *value, [selection = m_bitmaskSelection, index] {
        if (selection)
            (void)selection->toggle(index); // back to a value it held, so never refused
    });
}

void ParametersController::updateNumberText(const QString &text)
{
    if (m_numericEdit)
        m_numericEdit->setText(text);
}

bool ParametersController::confirmNumber()
{
    if (!m_numericEdit)
        return false;
    const auto value = m_numericEdit->value();
    if (!value) {
        // Only an out-of-range refusal passes its message, which names the range; other codes get
        // the generic text.
        showRefusal(value.code(), value.code() == QLatin1StringView("out_of_range") ? value.error() : QString());
        return false;
    }
    // The editor closes only for a valid value, so invalid text stays open for correction. The
    // name is copied before closeEditor removes the editor.
    const QString name = m_numericEdit->name();
    closeEditor();
    updateParameter(name, *value);
    return true;
}

void ParametersController::updateParameter(const QString &name, double value)
{
    _writeParameter(name, value, {});
}

void ParametersController::_writeParameter(const QString &name, double value, std::function<void()> undo)
{
    // refuse reports the error and runs any undo, so every early exit puts the bitmask dialog back
    // to its previous state.
    const auto refuse = [&undo](const char *key) {
        UiUtil::showErrorSnackBar(nimbrel::tr(key));
        if (undo)
            undo();
    };
    if (!_isConnected() || !m_telemetryService)
        return refuse("parameters.error.not_connected");
    // Between the link coming up and the protocol being recognised nothing would be sent,
    // and the write would still end in success.
    if (!m_telemetryService->selectedAdapter())
        return refuse("parameters.update_error");
    // The row shows the aircraft's answer through the record, whatever the outcome.
    m_telemetryService->writeParameter(name, value, [undo](const ParameterWriteResult &result) {
        // Every result that is not confirmed shows its description and runs the undo.
        if (result.confirmed()) {
            UiUtil::showSuccessSnackBar(nimbrel::tr(QStringLiteral("parameters.save.success")));
            return;
        }
        UiUtil::showErrorSnackBar(ParameterWrite::describe(result));
        if (undo)
            undo();
    });
}

// The page says so, and a toast once, when the download gave up with indices missing.
void ParametersController::_updateIncompleteText()
{
    const TelemetryData *record = recordOf(m_telemetryService);
    QString text;
    if (record && record->parameterListIncomplete()) {
        // The English locale formats the counts the same way whatever the system locale is.
        const QLocale locale(QLocale::English);
        text = nimbrel::fill(nimbrel::tr(QStringLiteral("parameters.list.incomplete")),
                             {{QStringLiteral("received"), locale.toString(record->parametersReceived())},
                              {QStringLiteral("count"), locale.toString(record->parametersAnnounced())}});
    }
    // Unchanged text returns early, so the toast appears only when the text changes to a non-empty
    // one.
    if (text == incompleteText())
        return;
    setIncompleteText(text);
    // An empty text clears the banner without a toast.
    if (!text.isEmpty())
        UiUtil::showErrorSnackBar(text);
}
