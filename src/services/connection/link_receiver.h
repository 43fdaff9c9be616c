#pragma once

#include "result.h"

#include <QByteArray>

class ConnectionInterface;

// What the vehicle link feeds: the connection service tells it of each new link, of the
// transport frames go out on, of every chunk received and of the transport coming up and
// going down. It knows nothing of who makes the link.
class LinkReceiver
{
public:
    virtual ~LinkReceiver() = default;

    // A new link begins: nothing of an earlier aircraft stays.
    virtual void clearData() = 0;
    // The transport frames go to; null when there is none.
    virtual void setTransport(ConnectionInterface *transport) = 0;
    // One received chunk, in arrival order.
    virtual nimbrel::Result<void> handleRawData(const QByteArray &chunk) = 0;
    // The transport came up, or went down.
    virtual void startProtocolDetection() = 0;
    virtual void endProtocolDetection() = 0;
};
