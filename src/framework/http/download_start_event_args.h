#pragma once
// A download has started (CurrentLength: bytes already held from an earlier run).
#include "framework/http/download_progress_event_args.h"

namespace hearth::framework {

class DownloadStartEventArgs final : public DownloadProgressEventArgs<DownloadStartEventArgs> {};

}  // namespace hearth::framework
