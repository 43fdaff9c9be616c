#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

// Short feedback for the operator: four kinds of toast, a yes/no dialog and a progress
// dialog. The
// window's overlay shows what is requested here; callers pass texts already translated.
class UiUtil : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class ToastKind { error, success, warning, info };
    Q_ENUM(ToastKind)

    static UiUtil *instance();
    static UiUtil *create(QQmlEngine *, QJSEngine *);

    static void showErrorSnackBar(const QString &message);
    static void showSuccessSnackBar(const QString &message);
    static void showWarningSnackBar(const QString &message);
    static void showInfoSnackBar(const QString &message);
    // Closes every toast shown or queued.
    static void clearSnackBars();
    // A refusal the operator must read: a bar at the bottom of the window with a title, in
    // the theme's error-container colours; it goes by itself after a few seconds.
    static void showTitledErrorSnackBar(const QString &title, const QString &message);

    // Answers true for the confirm button, false for cancel or a click outside. The
    // callback runs only while `context` lives.
    static void showConfirmDialog(const QString &title, const QString &message, const QString &confirmText,
                                  const std::optional<QString> &cancelText, QObject *context,
                                  std::function<void(bool)> onResult = nullptr);

    // A modal dialog with a progress indicator above `message`, for work the operator must
    // wait for: a tap outside or Escape does not close it, only closeProgressDialog with
    // the id it gives. Closing an id that is not open does nothing.
    static int showProgressDialog(const QString &message);
    static void closeProgressDialog(int dialogId);
    static bool isProgressDialogOpen(int dialogId);
    // Turns the dialog's busy indicator into a bar filled to `fraction` (0 to 1), with
    // `detail` (already translated, such as "item 3 of 10") under its message.
    static void setProgressDialogProgress(int dialogId, double fraction, const QString &detail);

    Q_INVOKABLE void answerDialog(int dialogId, bool confirmed);
    Q_INVOKABLE void showToast(ToastKind kind, const QString &message);

signals:
    void toastRequested(UiUtil::ToastKind kind, const QString &title, const QString &message, int durationMs,
                        const QColor &color, int margin);
    void toastsCleared();
    void titledSnackBarRequested(const QString &title, const QString &message, int durationMs);
    void dialogRequested(int dialogId, const QString &title, const QString &message, const QString &confirmText,
                         const QString &cancelText);
    void progressDialogRequested(int dialogId, const QString &message);
    void progressDialogClosed(int dialogId);
    void progressDialogProgressed(int dialogId, double fraction, const QString &detail);

private:
    UiUtil() = default;

    struct PendingDialog
    {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(bool)> onResult;
    };
    QHash<int, PendingDialog> m_dialogs;
    QSet<int> m_progressDialogs;
    int m_nextDialogId = 1;
};
