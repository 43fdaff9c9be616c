#pragma once

#include <QString>

// What a settings tab shows the operator when a write failed: the error toast
// "fc.error.update_param" carrying the error's text. Tabs that report failures so mix it in.
class FcErrorHandler
{
public:
    void handleError(const QString &error) const;

protected:
    ~FcErrorHandler() = default;
};
