/*
 * Loads the two built-in translation tables from JSON resources on the first call to keys() and
 * keeps them for the rest of the program.
 */
#include "app_translations.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A missing resource or JSON that does not parse to an object yields an empty table, and a value
// that is not a string is stored as an empty string.
nimbrel::Translator::Table loadTable(const QString &resource)
{
    QFile file(resource);
    nimbrel::Translator::Table table;
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

} // namespace

const QMap<QString, nimbrel::Translator::Table> &AppTranslations::keys()
{
    // Built once, with thread-safe initialisation; the map's keys are the locale names that
    // callers look up.
    static const QMap<QString, nimbrel::Translator::Table> tables{
        {QStringLiteral("en_US"), loadTable(QStringLiteral(":/translations/en_US.json"))},
        {QStringLiteral("zh_CN"), loadTable(QStringLiteral(":/translations/zh_CN.json"))},
    };
    return tables;
}
