/*
 * Supplies the default background-task facility for a platform that has none, and lets another
 * facility be installed in its place. current() returns the installed facility if one is set,
 * otherwise a built-in facility that fails each request. All answers are given synchronously
 * through the callback.
 */
#include "foreground_task.h"

namespace nimbrel {

namespace {

Error foregroundUnsupported()
{
    return Error{QStringLiteral("当前平台不支持前台服务")};
}

// No background task facility exists on this platform: configuring it is accepted and
// does nothing, every request that needs it fails.
class AbsentForegroundTask final : public ForegroundTask
{
public:
    // Setup calls and updateService are accepted and ignored, so startup code runs without errors.
    void initCommunicationPort() override {}
    void init(const Options &) override {}
    void checkNotificationPermission(std::function<void(Result<bool>)> done) override { done(foregroundUnsupported()); }
    void requestNotificationPermission(Done done) override { done(foregroundUnsupported()); }
    // Status queries report "not running" and "no data" rather than an error.
    void isRunningService(std::function<void(bool)> done) override { done(false); }
    void startService(const QString &, const QString &, HandlerFactory, Done done) override { done(foregroundUnsupported()); }
    void restartService(Done done) override { done(foregroundUnsupported()); }
    void stopService(Done done) override { done(foregroundUnsupported()); }
    void updateService(const QString &) override {}
    void saveData(const QString &, const QString &, Done done) override { done(foregroundUnsupported()); }
    void getData(const QString &, std::function<void(std::optional<QString>)> done) override { done(std::nullopt); }
};

// The installed facility is null until setCurrent stores one. setCurrent only keeps the pointer,
// so the caller must keep the facility alive while it is installed.
ForegroundTask *&installed()
{
    static ForegroundTask *facility = nullptr;
    return facility;
}

} // namespace

ForegroundTask &ForegroundTask::current()
{
    static AbsentForegroundTask absent;
    // The absent facility is built on first use and serves whenever nothing is installed.
    return installed() ? *installed() : absent;
}

void ForegroundTask::setCurrent(ForegroundTask *facility)
{
    installed() = facility;
}

} // namespace nimbrel
