#pragma once

#include <QHash>
#include <QLocale>
#include <QMap>
#include <QObject>
#include <QTranslator>
#include <optional>

namespace nimbrel {

// The translation facility: named tables of key -> text and the interface locale.
// Installed as the application's QTranslator, so qsTr(key) in QML and text(key) in C++
// answer the same. A QML engine re-evaluates its qsTr bindings when localeChanged is
// connected to QQmlEngine::retranslate (the application's LanguageChange does not reach it).
class Translator : public QTranslator
{
    Q_OBJECT

public:
    using Table = QHash<QString, QString>;

    static Translator &instance();

    void setTables(const QMap<QString, Table> &tables);
    void setFallbackLocale(const QLocale &locale);
    // The interface locale; retranslates the interface when it changes.
    void setLocale(const QLocale &locale);
    void clearLocale();
    std::optional<QLocale> locale() const { return m_locale; }

    // Lookup order: the table of the locale's language_COUNTRY, a table of the same
    // language, en_US, a table named after the fallback language; else the key itself.
    // One hash lookup: the order is resolved when the tables or the locale change.
    QString text(const QString &key) const;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

signals:
    void localeChanged();

private:
    void resolve();

    QMap<QString, Table> m_tables;
    // Every key's text in the current locale, the lookup order applied.
    Table m_resolved;
    std::optional<QLocale> m_locale;
    QLocale m_fallback{QLocale::English, QLocale::UnitedStates};
};

// Translates `key` in the current interface locale.
QString tr(const QString &key);
// The same for a key spelt in the code (UTF-8, as a QString would take it).
QString tr(const char *key);
// Replaces every "{name}" of each entry, one placeholder after another.
QString fill(QString text, const QList<std::pair<QString, QString>> &values);

} // namespace nimbrel
