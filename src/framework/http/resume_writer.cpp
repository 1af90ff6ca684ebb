#include "framework/http/resume_writer.h"

#include <utility>

#include "framework/http/resume_answer.h"

namespace hearth::framework {

namespace {
constexpr const char* kResumeTooLong = "the server sent more than the expected ";
}

bool ResumeWriter::Open(const std::filesystem::path& partial) {
  return file_.Open(partial);
}

std::optional<std::string> ResumeWriter::RangeFrom(std::optional<std::uint64_t> end) const {
  if (held() == 0) return std::nullopt;
  std::string range = std::to_string(held()) + "-";
  if (end) range += std::to_string(*end);
  return range;
}

bool ResumeWriter::Take(HttpTransfer& transfer, std::span<const std::uint8_t> piece) {
  if (!judged_ && !Judge(transfer)) return false;
  if (complete_already_) return true;  // the body of a 416 is no file content
  if (limit_ > 0 && held() + piece.size() > limit_) {
    transfer.Fail(kResumeTooLong + std::to_string(limit_) + " bytes");
    return false;
  }
  if (!file_.Append(piece)) {
    transfer.Fail(file_.error());
    return false;
  }
  arrived_ += piece.size();
  return true;
}

// Decides once what the answer means for the bytes already held.
bool ResumeWriter::Judge(HttpTransfer& transfer) {
  judged_ = true;
  const ResumeAnswer answer =
      JudgeResumeAnswer(held(), transfer.status(), transfer.header("Content-Range"));
  switch (answer.action) {
    case ResumeAction::Append:
      return true;
    case ResumeAction::StartOver:
      if (file_.Truncate()) return true;
      transfer.Fail(file_.error());
      return false;
    case ResumeAction::Complete:
      complete_already_ = true;
      return true;
    case ResumeAction::Discard:
      // The transfer's own error ("HTTP 404 ...") reports it; an error page is no file content.
      return false;
    case ResumeAction::Fail:
      transfer.Fail(answer.error);
      return false;
  }
  return false;
}

std::string ResumeWriter::Outcome(HttpTransfer& transfer) {
  if (!judged_) {
    judged_ = true;
    // No body arrived: a 416 for a file already complete, an empty file or an error.
    const ResumeAnswer answer =
        JudgeResumeAnswer(held(), transfer.status(), transfer.header("Content-Range"));
    if (answer.action == ResumeAction::Complete) complete_already_ = true;
    if (answer.action == ResumeAction::StartOver && transfer.error().empty() && !file_.Truncate()) {
      return file_.error();
    }
    if (answer.action == ResumeAction::Fail && transfer.error().empty()) return answer.error;
  }
  // A 416 is an HTTP error to the transfer, and here the end of the work.
  if (complete_already_) return {};
  return transfer.error();
}

std::uint64_t ResumeWriter::TakeArrived() {
  return std::exchange(arrived_, 0);
}

}  // namespace hearth::framework
