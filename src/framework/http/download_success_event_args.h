#pragma once
// A download is complete and moved to its path.
#include "framework/http/download_progress_event_args.h"

namespace hearth::framework {

class DownloadSuccessEventArgs final : public DownloadProgressEventArgs<DownloadSuccessEventArgs> {};

}  // namespace hearth::framework
