#pragma once

#include <QString>
#include <QVariantList>

// A connection of its own to a store's file, to see what reached the disk as another
// process would.
class RawStore
{
public:
    explicit RawStore(const QString &path);
    ~RawStore();

    // The first column of the first row of `sql` with `values` bound, or an invalid value.
    QVariant value(const QString &sql, const QVariantList &values = {}) const;
    int count(const QString &table) const;
    // Runs `sql`; false (with a warning) when it fails.
    bool exec(const QString &sql) const;

private:
    QString m_connectionName;
};
