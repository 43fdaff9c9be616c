#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QTime>
#include <QtQml/qqmlregistration.h>

// A page's log of time-stamped lines, oldest first, without limit: a line added is one
// row inserted, so a long log costs the view nothing more per line. Role "line".
class StatusLogModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the page controller that keeps the log")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { LineRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // "[HH:mm:ss] " + text at the local time of now.
    void addLine(const QString &text);
    const QStringList &lines() const { return m_lines; }

    static QString stamped(const QTime &time, const QString &text);

signals:
    void countChanged();

private:
    QStringList m_lines;
};
