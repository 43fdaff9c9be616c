/*
 * Holds the named tables and the interface locale, and rebuilds one flat hash of key to text each
 * time either changes, so that a lookup is a single hash find. Each setter stores its value and
 * then calls resolve, which applies the lookup order by merging tables so that earlier ones
 * overwrite later ones. The same resolved hash answers the C++ helpers and, through translate,
 * Qt's own lookups once the object is installed as a translator.
 */
#include "translator.h"


namespace nimbrel {

namespace {

QString languageName(const QLocale &locale)
{
    return QLocale::languageToCode(locale.language());
}

QString localeName(const QLocale &locale)
{
    // For example a German locale for Austria gives "de" and "AT", so the name is "de_AT", the
    // form the table names are compared against.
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
    resolve();
}

void Translator::setFallbackLocale(const QLocale &locale)
{
    m_fallback = locale;
    resolve();
}

void Translator::setLocale(const QLocale &locale)
{
    // Only the language_TERRITORY names are compared, so a new locale that differs in nothing else
    // still re-resolves but emits no signal.
    const bool changed = !m_locale || localeName(*m_locale) != localeName(locale);
    m_locale = locale;
    QLocale::setDefault(locale);
    resolve();
    if (changed)
        emit localeChanged();
}

void Translator::clearLocale()
{
    m_locale.reset();
    resolve();
    emit localeChanged();
}

// The tables merged from the last in the lookup order to the first, each overwriting what
// the ones after it give.
void Translator::resolve()
{
    m_resolved.clear();
    // Without a locale the resolved hash stays empty, so every text comes back as its own key.
    if (!m_locale)
        return;
    const auto take = [this](const QString &name) {
        const auto table = m_tables.constFind(name);
        if (table == m_tables.cend())
            return;
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            m_resolved.insert(it.key(), it.value());
    };
    // The fallback's table is looked up by language alone: the default English, United States
    // fallback takes a table named "en".
    take(languageName(m_fallback));
    take(QStringLiteral("en_US"));
    const QString language = languageName(*m_locale);
    const QStringList names = m_tables.keys();
    for (auto name = names.crbegin(); name != names.crend(); ++name)
        if (name->section(QLatin1Char('_'), 0, 0) == language)
            take(*name);
    take(localeName(*m_locale));
}

QString Translator::text(const QString &key) const
{
    const auto found = m_resolved.constFind(key);
    // A key no table has is returned unchanged.
    return found == m_resolved.cend() ? key : *found;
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

QString tr(const char *key)
{
    return tr(QString::fromUtf8(key));
}

QString fill(QString text, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

} // namespace nimbrel
