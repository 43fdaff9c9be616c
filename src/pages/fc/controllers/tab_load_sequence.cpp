/*
 * Reads missing parameters one at a time through the telemetry service. start creates a sequence
 * owned by the service, turns loading on and sends the first read. After each answer, or its
 * absence, the sequence waits gap on the clock before the next read. _finish turns loading off and
 * deletes the sequence.
 */
#include "tab_load_sequence.h"

#include "console.h"
#include "telemetry_service.h"

void TabLoadSequence::start(TelemetryService *service, Options options, QObject *tab,
                            std::function<void(bool)> loading)
{
    if (!service)
        return;
    auto *sequence = new TabLoadSequence(service, std::move(options), tab, std::move(loading));
    if (sequence->m_loading)
        sequence->m_loading(true);
    sequence->_readNext();
}

TabLoadSequence::TabLoadSequence(TelemetryService *service, Options options, QObject *tab,
                                 std::function<void(bool)> loading)
    : QObject(service), m_service(service), m_options(std::move(options)), m_tab(tab), m_loading(std::move(loading))
{
}

void TabLoadSequence::_readNext()
{
    if (m_next >= m_options.names.size() || !m_service)
        return _finish();
    const QString name = m_options.names.at(m_next++);
    // self is guarded, so an answer or a timer that arrives after the sequence was deleted with
    // its service does nothing.
    m_service->readParameter(name, [self = QPointer(this), name](std::optional<double> value) {
        if (!self)
            return;
        if (!value)
            nimbrel::print(self->m_options.failurePrefix + QStringLiteral("no answer for ") + name);
        self->m_options.clock->callAfter(self->m_options.gap, self, [self] {
            if (self)
                self->_readNext();
        });
    });
}

void TabLoadSequence::_finish()
{
    if (m_tab && m_loading)
        m_loading(false);
    deleteLater();
}
