/*
 * Throttles one progress dialog. update stores the latest count and draws it at once when the
 * single-shot timer is idle; otherwise it marks the count pending. Each draw restarts the timer,
 * and the timeout draws only a count still pending, so redraws are at least kRefreshMs apart.
 */
#include "transfer_progress.h"

#include "mission_transfer_text.h"
#include "ui_util.h"

TransferProgress::TransferProgress(const QString &message, QObject *parent)
    : QObject(parent), m_dialog(UiUtil::showProgressDialog(message))
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] {
        if (m_pending)
            _show();
    });
    // A bar from the start: nothing spins while the aircraft is waited for.
    UiUtil::setProgressDialogProgress(m_dialog, 0, {});
}

TransferProgress::~TransferProgress()
{
    close();
}

void TransferProgress::update(int done, int total)
{
    m_done = done;
    m_total = total;
    m_pending = true;
    if (!m_refresh.isActive())
        _show();
}

void TransferProgress::close()
{
    // Stopping the timer keeps a pending timeout from redrawing a dialog already closed.
    m_refresh.stop();
    m_pending = false;
    UiUtil::closeProgressDialog(m_dialog);
}

void TransferProgress::_show()
{
    m_pending = false;
    m_refresh.start();
    // A zero total leaves the bar empty with no count text. 3 of 12 fills a quarter.
    const double fraction = m_total > 0 ? double(m_done) / m_total : 0;
    UiUtil::setProgressDialogProgress(m_dialog, fraction,
                                      m_total > 0 ? MissionTransferText::itemCount(m_done, m_total) : QString());
}
