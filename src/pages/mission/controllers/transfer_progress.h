#pragma once

#include <QObject>
#include <QTimer>

// The progress dialog of one transfer of the mission: its text, then "item N of M" and a
// bar filled to match, shown at most four times a second however fast the items come (a
// person reads no more, and every change redraws the window: under software GL a whole
// window of the plan's markers behind the dimmed page). Closes the dialog when
// closed or destroyed.
class TransferProgress : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRefreshMs = 250;

    explicit TransferProgress(const QString &message, QObject *parent = nullptr);
    ~TransferProgress() override;

    int dialogId() const { return m_dialog; }
    // The transfer's latest count; shown now, or at the next refresh when one was shown
    // less than kRefreshMs ago.
    void update(int done, int total);
    void close();

private:
    void _show();

    const int m_dialog;
    QTimer m_refresh;
    int m_done = 0;
    int m_total = 0;
    bool m_pending = false;
};
