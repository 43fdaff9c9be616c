/*
 * A QML singleton that turns C++ calls into signals for the window's overlay. It keeps the
 * callbacks of open confirm dialogs by id and the set of open progress dialog ids. Both kinds of
 * dialog draw their ids from one counter, so the ids never clash.
 */
#include "ui_util.h"

#include "app_theme.h"
#include "translator.h"

#include <QJSEngine>
#include <algorithm>

namespace {

struct ToastStyle
{
    const char *titleKey;
    int durationMs;
    QColor color; // of the icon, the title and the border, on the theme's surface
    int margin;   // 0: the overlay's default placement
};

ToastStyle styleOf(UiUtil::ToastKind kind)
{
    const ThemeData &theme = AppTheme::colors();
    switch (kind) {
    case UiUtil::ToastKind::error:
        // Success toasts alone use margin 0, the overlay's default placement.
        return {"error", 4000, theme.critical, 8};
    case UiUtil::ToastKind::success:
        return {"success", 2000, theme.success, 0};
    case UiUtil::ToastKind::warning:
        return {"warning", 3000, theme.warning, 8};
    case UiUtil::ToastKind::info:
        break;
    }
    // Info, and any value outside the enum, falls through to here.
    return {"info", 2000, theme.info, 8};
}

// Long texts stay until they can be read: a second, then 60 ms a character, 10 s at most.
int durationFor(const ToastStyle &style, const QString &message)
{
    // For info (2000 ms), 10 characters give 1600, so 2000. Fifty characters give 4000. Two
    // hundred give 13000, capped at 10000.
    return std::max(style.durationMs, std::min(1000 + 60 * int(message.size()), 10000));
}

} // namespace

UiUtil *UiUtil::instance()
{
    // Never deleted; create() marks it C++-owned so the QML engine leaves it alone.
    static UiUtil *util = new UiUtil;
    return util;
}

UiUtil *UiUtil::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void UiUtil::showToast(ToastKind kind, const QString &message)
{
    const ToastStyle style = styleOf(kind);
    emit toastRequested(kind, nimbrel::tr(style.titleKey), message, durationFor(style, message),
                        style.color, style.margin);
}

void UiUtil::showErrorSnackBar(const QString &message) { instance()->showToast(ToastKind::error, message); }
void UiUtil::showSuccessSnackBar(const QString &message) { instance()->showToast(ToastKind::success, message); }
void UiUtil::showWarningSnackBar(const QString &message) { instance()->showToast(ToastKind::warning, message); }
void UiUtil::showInfoSnackBar(const QString &message) { instance()->showToast(ToastKind::info, message); }
void UiUtil::clearSnackBars() { emit instance()->toastsCleared(); }

void UiUtil::showTitledErrorSnackBar(const QString &title, const QString &message)
{
    emit instance()->titledSnackBarRequested(title, message, 4000);
}

void UiUtil::showConfirmDialog(const QString &title, const QString &message, const QString &confirmText,
                               const std::optional<QString> &cancelText, QObject *context,
                               std::function<void(bool)> onResult)
{
    UiUtil *self = instance();
    const int id = self->m_nextDialogId++;
    // hasContext tells "no context given", where the callback always runs, from "context
    // destroyed", where the QPointer is null.
    self->m_dialogs.insert(id, PendingDialog{context, context != nullptr, std::move(onResult)});
    emit self->dialogRequested(id, title, message, confirmText,
                               cancelText.value_or(nimbrel::tr(QStringLiteral("dialog.cancel"))));
}

void UiUtil::answerDialog(int dialogId, bool confirmed)
{
    // take() removes the entry. A second answer for the same id finds no callback and does
    // nothing.
    const PendingDialog pending = m_dialogs.take(dialogId);
    if (!pending.onResult || (pending.hasContext && !pending.context))
        return;
    pending.onResult(confirmed);
}

int UiUtil::showProgressDialog(const QString &message)
{
    UiUtil *self = instance();
    const int id = self->m_nextDialogId++;
    self->m_progressDialogs.insert(id);
    emit self->progressDialogRequested(id, message);
    return id;
}

void UiUtil::closeProgressDialog(int dialogId)
{
    // remove() is true only for an open id, so the close signal is sent at most once.
    if (instance()->m_progressDialogs.remove(dialogId))
        emit instance()->progressDialogClosed(dialogId);
}

void UiUtil::setProgressDialogProgress(int dialogId, double fraction, const QString &detail)
{
    if (instance()->m_progressDialogs.contains(dialogId))
        emit instance()->progressDialogProgressed(dialogId, std::clamp(fraction, 0.0, 1.0), detail);
}

bool UiUtil::isProgressDialogOpen(int dialogId)
{
    return instance()->m_progressDialogs.contains(dialogId);
}
