#pragma once

#include "translator.h"

#include <QMap>

// The two built-in tables, "en_US" and "zh_CN", from the JSON files embedded at build time.
class AppTranslations
{
public:
    AppTranslations() = delete;

    static const QMap<QString, nimbrel::Translator::Table> &keys();
};
