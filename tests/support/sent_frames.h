#pragma once

#include "mavlink_command_util.h"
#include "mavlink_parser.h"

#include <QByteArray>
#include <QList>
#include <optional>

// The messages of one type among written blocks, in order. Each block must be exactly
// one frame: anything else is a fault of the sender.
template <typename Record>
QList<Record> messagesOf(const QList<QByteArray> &blocks)
{
    QList<Record> records;
    for (const QByteArray &block : blocks) {
        nimbrel::mavlink::Parser parser;
        int frames = 0;
        parser.feed({reinterpret_cast<const uint8_t *>(block.constData()), std::size_t(block.size())},
                    [&](const nimbrel::mavlink::Frame &frame) {
                        ++frames;
                        if (frame.msgid == Record::msgid)
                            records << Record::decode(frame.payload);
                    });
        if (frames != 1)
            qWarning("a written block held %d frames", frames);
    }
    return records;
}

// The outlet an exchange is given in a test: it keeps every frame, and answers each write
// with `failure` when one is set.
struct SentFrames
{
    QList<QByteArray> written;
    std::optional<QString> failure;

    // Addressed to system 1, the aircraft before it has spoken.
    MavlinkCommandUtil::Outlet sender()
    {
        return {.target = [] { return uint8_t(1); },
                .send = [this](const nimbrel::mavlink::FrameBytes &frame) -> nimbrel::Result<void> {
                    written << QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
                    if (failure)
                        return nimbrel::Error{*failure};
                    return nimbrel::success();
                }};
    }

    template <typename Record>
    QList<Record> of() const
    {
        return messagesOf<Record>(written);
    }
};
