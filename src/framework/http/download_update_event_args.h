#pragma once
// A download has received more bytes (at most once per frame).
#include "framework/http/download_progress_event_args.h"

namespace hearth::framework {

class DownloadUpdateEventArgs final : public DownloadProgressEventArgs<DownloadUpdateEventArgs> {};

}  // namespace hearth::framework
