#pragma once

#include <QObject>
#include <QThread>
#include <memory>
#include <optional>
#include <type_traits>

namespace nimbrel {

// Runs `work` on a short-lived thread of its own and hands its result to `done` on the
// event loop of `context`. When `context` is gone by then, the result is dropped.
template <typename Work, typename Done>
void runInWorker(QObject *context, Work work, Done done)
{
    using Value = std::invoke_result_t<Work>;
    auto result = std::make_shared<std::optional<Value>>();
    QThread *thread = QThread::create([work = std::move(work), result]() mutable { result->emplace(work()); });
    QObject::connect(thread, &QThread::finished, context,
                     [result, done = std::move(done)]() mutable { done(std::move(**result)); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

} // namespace nimbrel
