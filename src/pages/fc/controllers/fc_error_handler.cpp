/*
 * Turns a write error into the translated update message and shows it as an error snack bar.
 */
#include "fc_error_handler.h"

#include "translator.h"
#include "ui_util.h"

void FcErrorHandler::handleError(const QString &error) const
{
    UiUtil::showErrorSnackBar(message(error));
}

QString FcErrorHandler::message(const QString &error)
{
    return nimbrel::tr(QStringLiteral("fc.error.update_param")).replace(QStringLiteral("{error}"), error);
}
