/*
 * Turns how a mission transfer ended into one line of operator text in the interface language.
 * Each upload outcome or download reason picks a translation key, and the numbers the result
 * carries are put in place of that key's {placeholders}. An upload refusal starts from its
 * MAV_MISSION_RESULT key, but a refusal that names a parameter is told by the field message
 * instead. Every download failure is set inside the same "download failed" sentence. itemCount
 * gives the progress dialog its "item N of M" line.
 */
#include "mission_transfer_text.h"

#include "mavlink_enums.h"
#include "mission_exchange.h"
#include "translator.h"

namespace {

// MAV_MISSION_RESULT in words; the numbers the set does not name read as the plain error.
const char *refusalKey(uint8_t ackType)
{
    namespace mavlink = nimbrel::mavlink;
    switch (ackType) {
    case mavlink::MAV_MISSION_UNSUPPORTED_FRAME:
        return "mission.upload.reason.unsupported_frame";
    case mavlink::MAV_MISSION_UNSUPPORTED:
        return "mission.upload.reason.unsupported";
    case mavlink::MAV_MISSION_NO_SPACE:
        return "mission.upload.reason.no_space";
    case mavlink::MAV_MISSION_INVALID:
    // All the invalid-parameter codes share one key here. uploadFailure then swaps that text for
    // the field message whenever invalidField names the field.
    case mavlink::MAV_MISSION_INVALID_PARAM1:
    case mavlink::MAV_MISSION_INVALID_PARAM2:
    case mavlink::MAV_MISSION_INVALID_PARAM3:
    case mavlink::MAV_MISSION_INVALID_PARAM4:
    case mavlink::MAV_MISSION_INVALID_PARAM5_X:
    case mavlink::MAV_MISSION_INVALID_PARAM6_Y:
    case mavlink::MAV_MISSION_INVALID_PARAM7:
        return "mission.upload.reason.invalid";
    case mavlink::MAV_MISSION_INVALID_SEQUENCE:
        return "mission.upload.reason.invalid_sequence";
    case mavlink::MAV_MISSION_DENIED:
        return "mission.upload.reason.denied";
    case mavlink::MAV_MISSION_OPERATION_CANCELLED:
        return "mission.upload.reason.cancelled";
    // MAV_MISSION_ERROR and any code the set does not name land here.
    default:
        return "mission.upload.reason.error";
    }
}

// The field a MAV_MISSION_INVALID_PARAMn names, or none.
QString invalidField(uint8_t ackType)
{
    namespace mavlink = nimbrel::mavlink;
    // The array indexes by ackType - PARAM1, which relies on PARAM1 to PARAM7 being consecutive
    // codes in that order. So PARAM1 gives index 0 ("param1"), and PARAM5_X gives index 4 ("x").
    static const char *const fields[] = {"param1", "param2", "param3", "param4", "x", "y", "z"};
    // The range check keeps the index within the seven entries. Every other code, including plain
    // MAV_MISSION_INVALID, gives an empty string.
    if (ackType < mavlink::MAV_MISSION_INVALID_PARAM1 || ackType > mavlink::MAV_MISSION_INVALID_PARAM7)
        return {};
    return QString::fromLatin1(fields[ackType - mavlink::MAV_MISSION_INVALID_PARAM1]);
}

} // namespace

QString MissionTransferText::uploadFailure(const MissionUploadResult &result)
{
    using Outcome = MissionUploadResult::Outcome;
    // Accepted gives an empty string, and every failure gives non-empty text.
    switch (result.outcome) {
    case Outcome::accepted:
        return {};
    case Outcome::acceptedEarly:
        return nimbrel::tr("mission.upload.reason.accepted_early");
    case Outcome::refused: {
        // The {count} replace does nothing on a key that has no such placeholder. For
        // MAV_MISSION_NO_SPACE with itemCount 7, the text reads "no room for 7 items".
        QString reason = nimbrel::tr(refusalKey(result.ackType)).replace(QStringLiteral("{count}"),
                                                                 QString::number(result.itemCount));
        // A named field discards the refusal text built above, so {count} is never filled on this
        // path. For example, PARAM2 gives the invalid_field text with {field} set to "param2".
        if (const QString field = invalidField(result.ackType); !field.isEmpty())
            reason = nimbrel::tr("mission.upload.reason.invalid_field").replace(QStringLiteral("{field}"), field);
        return reason;
    }
    case Outcome::invalidRequest:
        return nimbrel::tr("mission.upload.reason.invalid_request")
            .replace(QStringLiteral("{seq}"), QString::number(result.requestedSeq))
            .replace(QStringLiteral("{count}"), QString::number(result.itemCount));
    case Outcome::timedOut:
        return nimbrel::tr("mission.upload.reason.timed_out")
            .replace(QStringLiteral("{sent}"), QString::number(result.sentCount))
            .replace(QStringLiteral("{count}"), QString::number(result.itemCount));
    case Outcome::notSent:
        return nimbrel::tr("mission.upload.reason.not_sent");
    case Outcome::noLink:
        return nimbrel::tr("mission.transfer.no_link");
    case Outcome::busy:
        return nimbrel::tr("mission.upload.reason.busy");
    case Outcome::empty:
        return nimbrel::tr("mission.upload.no_waypoints");
    // Stopped breaks out of the switch to the shared return below. An outcome value the switch
    // does not list ends there too.
    case Outcome::stopped:
        break;
    }
    return nimbrel::tr("mission.transfer.stopped");
}

QString MissionTransferText::downloadFailure(const MissionDownloadFailure &failure)
{
    using Reason = MissionDownloadFailure::Reason;
    // Stays empty if the reason matches no case. The outer sentence is still returned, with
    // {reason} left blank.
    QString reason;
    switch (failure.reason) {
    case Reason::noAnswer:
        reason = nimbrel::tr("mission.download.reason.no_answer");
        break;
    case Reason::stoppedAnswering:
        reason = nimbrel::tr("mission.download.reason.stopped_answering")
                     .replace(QStringLiteral("{received}"), QString::number(failure.received))
                     .replace(QStringLiteral("{count}"), QString::number(failure.count));
        break;
    case Reason::tooManyItems:
        reason = nimbrel::tr("mission.download.reason.too_many")
                     .replace(QStringLiteral("{count}"), QString::number(failure.count))
                     .replace(QStringLiteral("{limit}"), QString::number(MissionExchange::kMaxMissionItems));
        break;
    case Reason::invalidPosition:
        reason = nimbrel::tr("mission.download.reason.invalid_position")
                     .replace(QStringLiteral("{seq}"), QString::number(failure.seq));
        break;
    case Reason::aboveTerrain:
        reason = nimbrel::tr("mission.download.terrain_frame")
                     .replace(QStringLiteral("{seq}"), QString::number(failure.seq))
                     .replace(QStringLiteral("{frame}"), QString::number(failure.frame));
        break;
    case Reason::stopped:
        reason = nimbrel::tr("mission.transfer.stopped");
        break;
    case Reason::noLink:
        reason = nimbrel::tr("mission.transfer.no_link");
        break;
    }
    // Every reason, including stopped and noLink, ends up inside the "download failed" sentence.
    return nimbrel::tr("mission.download.failed").replace(QStringLiteral("{reason}"), reason);
}

QString MissionTransferText::itemCount(int done, int total)
{
    return nimbrel::tr("mission.transfer.item_count")
        .replace(QStringLiteral("{done}"), QString::number(done))
        .replace(QStringLiteral("{total}"), QString::number(total));
}
