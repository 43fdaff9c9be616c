#pragma once

#include "mission_transfer_result.h"

#include <QString>

// The operator's words for how a transfer of the mission ended and how far it is, in the
// interface language.
class MissionTransferText
{
public:
    MissionTransferText() = delete;

    // Why an upload failed, such as "the aircraft has no room for 7 items".
    static QString uploadFailure(const MissionUploadResult &result);
    // A failed download whole, such as "Download failed: the aircraft stopped answering
    // after item 4 of 10".
    static QString downloadFailure(const MissionDownloadFailure &failure);
    // "item 3 of 10".
    static QString itemCount(int done, int total);
};
