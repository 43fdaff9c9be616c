#pragma once

#include <QString>

// What a settings tab shows the operator when a write failed: the error toast
// "fc.error.update_param" carrying the error's text. Tabs that report failures so mix it in.
class FcErrorHandler
{
public:
    void handleError(const QString &error) const;
    // The translated "fc.error.update_param" with the error in place of "{error}".
    static QString message(const QString &error);

protected:
    ~FcErrorHandler() = default;
};
