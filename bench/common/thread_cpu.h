#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <unistd.h>

namespace nimbrel::bench {

// The CPU time of each of this process's threads, read from /proc, by thread id with its
// name: the render thread, Mesa's software rasterisers and the GUI thread show apart.
class ThreadCpu
{
public:
    struct Thread
    {
        QString name;
        double seconds = 0;
    };

    static QMap<int, Thread> now()
    {
        QMap<int, Thread> threads;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            threads.insert(tid.toInt(), {read(tasks.filePath(tid + QStringLiteral("/comm"))).trimmed(),
                                         seconds(tasks.filePath(tid))});
        return threads;
    }

    // What the threads used from `before` to `after`, summed by role: "main" (the GUI
    // thread), "render" (the scene graph's thread), "rasteriser" (llvmpipe) and "other".
    static QMap<QString, double> spent(const QMap<int, Thread> &before, const QMap<int, Thread> &after)
    {
        QMap<QString, double> roles{{"main", 0}, {"render", 0}, {"rasteriser", 0}, {"other", 0}};
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            roles[roleOf(it.key(), it->name)] += it->seconds - before.value(it.key()).seconds;
        return roles;
    }

private:
    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // schedstat's first field is the time on a CPU in nanoseconds; stat's utime and stime
    // (fields 14 and 15, after the name in brackets) count clock ticks.
    static double seconds(const QString &task)
    {
        const QString schedstat = read(task + QStringLiteral("/schedstat"));
        if (!schedstat.isEmpty())
            return schedstat.section(QLatin1Char(' '), 0, 0).toDouble() / 1e9;
        const QString stat = read(task + QStringLiteral("/stat"));
        const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK)) : 0;
    }

    static QString roleOf(int tid, const QString &name)
    {
        if (tid == getpid())
            return QStringLiteral("main");
        if (name.startsWith(QLatin1String("QSGRenderThread")))
            return QStringLiteral("render");
        if (name.startsWith(QLatin1String("llvmpipe")))
            return QStringLiteral("rasteriser");
        return QStringLiteral("other");
    }
};

} // namespace nimbrel::bench
