#include "sitl_process.h"

#include "state_wait.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Instances below 20 are left to people running SITL by hand. Instance N takes TCP
// 5760+10N to 5763+10N and UDP 5501+10N; the instances whose ports reach 6000+100k, which
// the fake vehicle takes by hand, are left out.
constexpr int kFirstInstance = 20;
constexpr int kLastInstance = 59;

bool clashesWithFakeVehicles(int instance)
{
    const int first = 5760 + 10 * instance;
    return first % 100 <= 1 || (first + 3) % 100 <= 1;
}

// Every port of the instance is free on every address, as SITL binds them.
bool portsFree(int instance)
{
    for (const int offset : {0, 2, 3}) {
        QTcpServer server;
        if (!server.listen(QHostAddress::Any, quint16(5760 + 10 * instance + offset)))
            return false;
    }
    QUdpSocket rcInput;
    return rcInput.bind(QHostAddress::Any, quint16(5501 + 10 * instance));
}

} // namespace

QString SitlProcess::directory()
{
    const QString given = qEnvironmentVariable("NIMBREL_SITL_DIR");
    return given.isEmpty() ? QStringLiteral(NIMBREL_SITL_DIR) : given;
}

SitlProcess::SitlProcess() = default;

SitlProcess::~SitlProcess()
{
    stop();
}

bool SitlProcess::claimInstance()
{
    for (int instance = kFirstInstance; instance <= kLastInstance; ++instance) {
        if (clashesWithFakeVehicles(instance))
            continue;
        // A lock in /tmp itself, whatever TMPDIR says, so that every test run of the
        // machine sees it; the system drops it when the holder dies.
        const QByteArray path = QStringLiteral("/tmp/nimbrel-sitl-%1.lock").arg(instance).toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && portsFree(instance)) {
            m_lock = fd;
            m_instance = instance;
            return true;
        }
        ::close(fd);
    }
    return false;
}

void SitlProcess::releaseInstance()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

bool SitlProcess::start()
{
    return start(Options{});
}

bool SitlProcess::start(const Options &options)
{
    const QString dir = directory();
    if (!m_work.isValid() || !claimInstance()) {
        qWarning("no working folder or no free SITL instance");
        return false;
    }
    QStringList arguments{QStringLiteral("--model"), QStringLiteral("plane"),
                          QStringLiteral("--speedup"), QString::number(options.speedup),
                          QStringLiteral("--defaults"), dir + QStringLiteral("/plane.parm"),
                          QStringLiteral("-I"), QString::number(m_instance),
                          QStringLiteral("--home"), QStringLiteral("-35.363261,149.165230,584,353"),
                          QStringLiteral("--wipe")};
    if (options.serial0UdpPort != 0)
        arguments << QStringLiteral("--serial0")
                  << QStringLiteral("udpclient:127.0.0.1:%1").arg(options.serial0UdpPort);
    m_process.setWorkingDirectory(m_work.path());
    // Started with a terminal attached, it has been seen to quit after its first client.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(m_work.filePath(QStringLiteral("sitl.log")));
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(dir + QStringLiteral("/arduplane"), arguments);
    if (!m_process.waitForStarted(nimbrel::test::kStateWaitMs)) {
        qWarning("SITL did not start: %s", qPrintable(m_process.errorString()));
        releaseInstance();
        return false;
    }
    m_pid = m_process.processId();
    m_clock.start();
    // SERIAL0 is up once it says so; a UDP client sends at once.
    const QString ready = options.serial0UdpPort != 0 ? QStringLiteral("Starting SITL input")
                                                      : QStringLiteral("SERIAL0 on TCP port");
    if (!waitForLog(ready)) {
        qWarning("SITL did not open SERIAL0:\n%s", qPrintable(log()));
        stop();
        return false;
    }
    qInfo("SITL instance %d, PID %lld, in %s", m_instance, m_pid, qPrintable(m_work.path()));
    return true;
}

double SitlProcess::stop()
{
    if (m_pid == 0)
        return 0;
    const double seconds = m_clock.elapsed() / 1000.0;
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_pid), SIGTERM);
        if (!m_process.waitForFinished(5000)) {
            ::kill(pid_t(m_pid), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    qInfo("SITL instance %d stopped after %.1f s of wall time", m_instance, seconds);
    m_pid = 0;
    releaseInstance();
    return seconds;
}

bool SitlProcess::running() const
{
    return m_process.state() == QProcess::Running;
}

quint16 SitlProcess::serialPort(int serial) const
{
    return quint16(5760 + 10 * m_instance + (serial == 0 ? 0 : serial + 1));
}

QString SitlProcess::log() const
{
    QFile file(m_work.filePath(QStringLiteral("sitl.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

bool SitlProcess::waitForLog(const QString &text) const
{
    return QTest::qWaitFor([&] { return log().contains(text) || !running(); }, nimbrel::test::kStateWaitMs)
        && running();
}
