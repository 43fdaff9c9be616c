/*
 * Shows the translated failed-write message with the error's text put in place of "{error}".
 */
#include "fc_error_handler.h"

#include "translator.h"
#include "ui_util.h"

void FcErrorHandler::handleError(const QString &error) const
{
    QString message = nimbrel::tr(QStringLiteral("fc.error.update_param"));
    UiUtil::showErrorSnackBar(message.replace(QStringLiteral("{error}"), error));
}
