#pragma once

// What a window's run on one display puts in the transfer record: the same line the
// command-line tool writes, so that one record can hold the runs of both.

#include "comm/display_port.h"
#include "comm/transfer_record.h"
#include "dialogs/display_job_thread.h"

#include <string>

namespace dz {

// The record of the job that ended as `end` on `port`, everything but the file, which
// only the window knows. `why` is the reason a failed or stopped run gives, when the
// caller knows a better one than the job's first failure.
TransferRecord JobRecord(const JobEnd& end, const DisplayPort& port, const std::string& why = {});

// The record of a run refused before it reached the display, for `why`.
TransferRecord RefusedRecord(JobKind kind, const DisplayPort& port, const std::string& why);

} // namespace dz
