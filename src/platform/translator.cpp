#include "translator.h"


namespace nimbrel {

namespace {

QString languageName(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language());
}

QString localeName(const QLocale &locale)
{
    return languageName(locale) + QLatin1Char('_') + QLocale::territoryToCode(locale.territory());
}

} // namespace

Translator &Translator::instance()
{
    static Translator translator;
    return translator;
}

void Translator::setTables(const QMap<QString, Table> &tables)
{
    m_tables = tables;
}

void Translator::setLocale(const QLocale &locale)
{
    const bool changed = !m_locale || localeName(*m_locale) != localeName(locale);
    m_locale = locale;
    QLocale::setDefault(locale);
    if (changed)
        emit localeChanged();
}

void Translator::clearLocale()
{
    m_locale.reset();
    emit localeChanged();
}

const QString *Translator::lookup(const QString &table, const QString &key) const
{
    const auto tableIt = m_tables.constFind(table);
    if (tableIt == m_tables.cend())
        return nullptr;
    const auto it = tableIt->constFind(key);
    return it == tableIt->cend() ? nullptr : &*it;
}

QString Translator::text(const QString &key) const
{
    if (!m_locale)
        return key;
    if (const QString *found = lookup(localeName(*m_locale), key))
        return *found;
    const QString language = languageName(*m_locale);
    for (auto it = m_tables.cbegin(); it != m_tables.cend(); ++it) {
        if (it.key().section(QLatin1Char('_'), 0, 0) != language)
            continue;
        if (const QString *found = lookup(it.key(), key))
            return *found;
    }
    if (const QString *found = lookup(QStringLiteral("en_US"), key))
        return *found;
    if (const QString *found = lookup(languageName(m_fallback), key))
        return *found;
    return key;
}

QString Translator::translate(const char *, const char *sourceText, const char *, int) const
{
    // Qt treats a null result as "no translation"; an empty text is a text.
    QString result = text(QString::fromUtf8(sourceText));
    return result.isNull() ? QString(QLatin1String("")) : result;
}

QString tr(const QString &key)
{
    return Translator::instance().text(key);
}

QString fill(QString text, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

} // namespace nimbrel
