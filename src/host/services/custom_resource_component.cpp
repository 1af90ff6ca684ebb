#include "host/services/custom_resource_component.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/render/graphics.h"
#include "framework/core/base_component.h"
#include "framework/core/writable_path.h"
#include "framework/http/resume_writer.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/texture.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"

namespace hearth {

namespace {
constexpr std::size_t kMaxImageBytes = 32 * 1024 * 1024;

std::chrono::milliseconds Milliseconds(float seconds) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0f));
}

std::optional<std::uint64_t> ParseLength(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}
}  // namespace

// One DownLoadFile in progress: its order and callbacks, the partial file and its transfer.
struct CustomResourceComponent::Download {
  Download(DownloadUnit order, DownloadProgress progress, DownloadComplete complete)
      : unit(std::move(order)), callback(std::move(progress)), done(std::move(complete)) {}

  DownloadUnit unit;
  DownloadProgress callback;
  DownloadComplete done;
  std::filesystem::path save;
  framework::ResumeWriter writer;
  std::unique_ptr<framework::HttpTransfer> transfer;
  std::uint64_t total = 0;
  std::uint64_t reported = 0;
  bool complete = false;
  std::optional<std::string> error;

  void Progress(std::uint64_t held, std::uint64_t of) const {
    if (callback) callback(static_cast<std::int64_t>(held), static_cast<std::int64_t>(of));
  }
};

CustomResourceComponent::CustomResourceComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner) {}

CustomResourceComponent::~CustomResourceComponent() = default;

void CustomResourceComponent::Start() {
  if (auto* base = framework::GetComponent<framework::BaseComponent>(engine()); base != nullptr) {
    m_EditorResourceMode = base->EditorResourceMode();
  }
}

void CustomResourceComponent::Update() {
  client_.Pump();
}

void CustomResourceComponent::OnDestroy() {
  engine().routines().StopAll(*this);
}

framework::HttpRequest CustomResourceComponent::Request(const std::string& url,
                                                        framework::HttpMethod method) const {
  framework::HttpRequest request;
  request.url = url;
  request.method = method;
  request.stall_timeout = Milliseconds(m_Timeout);
  return request;
}

// LoadAsset / LoadBytes ------------------------------------------------------------------

void CustomResourceComponent::LoadAsset(const std::string& assetName,
                                        const std::optional<std::string>& fileUri,
                                        LoadBytesCallbacksPtr loadBytesCallback) {
  framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  if (resource == nullptr) throw engine::FileError("LoadAsset: no resource manager");
  const std::string folder =
      fileUri.value_or("").empty() ? resource->ReadOnlyPath() : resource->ReadWritePath();
  // The name comes from scripts: it may not climb out of the resource folder.
  const std::string path = engine::JoinInside(folder, assetName).string();
  if (!m_EditorResourceMode) {
    LoadBytes(framework::ResourceComponent::GetRemotePath(path), std::move(loadBytesCallback));
    return;
  }
  const std::string regular = framework::ResourceComponent::GetRegularPath(path);
  const auto bytes = engine::ReadFileBytes(regular);
  if (!bytes) throw engine::FileError("LoadAsset: cannot read {}", regular);
  if (loadBytesCallback && loadBytesCallback->LoadBytesSuccess()) {
    loadBytesCallback->LoadBytesSuccess()(regular, *bytes, 0.0f, std::any());
  }
}

void CustomResourceComponent::LoadBytes(const std::string& fileUri,
                                        LoadBytesCallbacksPtr loadBytesCallback) {
  engine().routines().Start(*this, LoadBytesRoutine(fileUri, std::move(loadBytesCallback)));
}

engine::Routine CustomResourceComponent::LoadBytesRoutine(std::string fileUri,
                                                          LoadBytesCallbacksPtr callbacks) {
  auto transfer = client_.Start(Request(fileUri, framework::HttpMethod::Get));
  while (!transfer->finished()) co_yield nullptr;
  const engine::Bytes bytes = transfer->TakeBody();
  std::any error;
  if (!transfer->error().empty()) error = transfer->error();
  transfer.reset();
  if (callbacks && callbacks->LoadBytesSuccess()) {
    callbacks->LoadBytesSuccess()(fileUri, bytes, 0.0f, error);
  }
}

// DownLoadFile ---------------------------------------------------------------------------

void CustomResourceComponent::DownLoadFile(const DownloadUnit& downUnit, DownloadProgress callback,
                                           DownloadComplete downLoadCallback) {
  isDone_ = false;
  engine().routines().Start(
      *this, DownloadRoutine(downUnit, std::move(callback), std::move(downLoadCallback)));
}

void CustomResourceComponent::SetProgress(std::uint64_t held, std::uint64_t total) {
  progress_ = held >= total ? 100 : static_cast<std::int64_t>(held / total);
}

engine::Routine CustomResourceComponent::DownloadRoutine(DownloadUnit unit,
                                                         DownloadProgress callback,
                                                         DownloadComplete done) {
  Download d(std::move(unit), std::move(callback), std::move(done));
  if (!ResolveSavePath(d)) {
    Report(d);
    co_return;
  }

  auto head = client_.Start(Request(d.unit.downUrl, framework::HttpMethod::Head));
  while (!head->finished()) co_yield nullptr;
  const bool sized = TakeTotal(d, *head);
  head.reset();
  if (!sized || !OpenPartial(d)) {
    Report(d);
    co_return;
  }

  if (d.complete) {
    progress_ = 100;
    d.Progress(d.writer.held(), d.total);
  } else {
    StartTransfer(d);
    while (!isStop) {
      co_yield nullptr;
      ReportProgress(d);
      if (d.transfer->finished()) break;
    }
    EndTransfer(d);
  }
  MoveIntoPlace(d);
  Report(d);
  co_yield nullptr;
}

bool CustomResourceComponent::ResolveSavePath(Download& d) const {
  try {
    d.save = framework::ResolveWritablePath(engine().application(), d.unit.savePath);
    return true;
  } catch (const engine::FileError& refused) {
    d.error = refused.what();
    return false;
  }
}

bool CustomResourceComponent::TakeTotal(Download& d, framework::HttpTransfer& head) const {
  if (!head.succeeded()) {
    d.error = head.error();
    return false;
  }
  const auto total = ParseLength(head.header("Content-Length"));
  if (!total) {
    d.error = fmt::format("no usable Content-Length in the answer to HEAD {}", head.url());
    return false;
  }
  d.total = *total;
  return true;
}

bool CustomResourceComponent::OpenPartial(Download& d) const {
  framework::PartialFile& file = d.writer.file();
  Result<> ready = d.writer.Open(d.save.string() + kPartialSuffix);
  // A partial file longer than the remote one is not a start of it.
  if (ready && file.length() > d.total) ready = file.Truncate();
  if (!ready) {
    d.error = ready.error();
    return false;
  }
  d.complete = file.length() == d.total;
  d.reported = file.length();
  return true;
}

void CustomResourceComponent::StartTransfer(Download& d) {
  framework::HttpRequest request = Request(d.unit.downUrl, framework::HttpMethod::Get);
  // The end is the total itself, one past the last byte; servers clamp it.
  request.range = std::to_string(d.writer.held()) + "-" + std::to_string(d.total);
  d.writer.set_limit(d.total);
  d.transfer = client_.Start(std::move(request), [&d](framework::HttpTransfer& transfer,
                                                      std::span<const std::uint8_t> piece) {
    return d.writer.Take(transfer, piece);
  });
}

void CustomResourceComponent::ReportProgress(Download& d) {
  d.writer.TakeArrived();
  const std::uint64_t held = d.writer.held();
  if (held == d.reported) return;
  d.reported = held;
  SetProgress(held, d.total);
  d.Progress(held, d.total);
}

// A stopped transfer ends without an error of its own; one that finished short of the total
// ends with the reason, instead of waiting for a Stop that may never come.
void CustomResourceComponent::EndTransfer(Download& d) {
  if (!d.transfer->finished()) {
    d.transfer->Cancel("stopped");
    d.transfer.reset();
    return;
  }
  const Result<> outcome = d.writer.Outcome(*d.transfer);
  d.transfer.reset();
  const std::uint64_t held = d.writer.held();
  if (!outcome) {
    d.error = outcome.error();
  } else if (d.writer.complete_already()) {
    // The server holds exactly what we hold: that is the whole file.
    d.complete = true;
    progress_ = 100;
    d.Progress(held, held);
  } else if (held == d.total) {
    d.complete = true;
  } else {
    d.error = fmt::format("the transfer ended with {} of {} bytes", held, d.total);
  }
}

// Completeness is this download's own: `progress` may still say 100 from an earlier one.
void CustomResourceComponent::MoveIntoPlace(Download& d) {
  framework::PartialFile& file = d.writer.file();
  (void)file.Close();
  if (!d.complete) return;
  std::error_code ignored;
  std::filesystem::remove(d.save, ignored);
  if (Result<> moved = file.MoveInto(d.save); moved) {
    isDone_ = true;
  } else {
    d.error = moved.error();
  }
}

void CustomResourceComponent::Report(Download& d) const {
  if (d.done) d.done(isDone_, d.error);
}

// GetImageByWebRequest -------------------------------------------------------------------

void CustomResourceComponent::GetImageByWebRequest(std::shared_ptr<framework::ImageLoader> _obj,
                                                   const std::string& _url) {
  engine().routines().Start(*this, ImageRoutine(std::move(_obj), _url));
}

engine::Routine CustomResourceComponent::ImageRoutine(
    std::shared_ptr<framework::ImageLoader> loader, std::string url) {
  framework::HttpRequest request = Request(url, framework::HttpMethod::Get);
  request.max_body_bytes = kMaxImageBytes;
  auto transfer = client_.Start(std::move(request));
  while (!transfer->finished()) co_yield nullptr;
  if (!transfer->succeeded()) {
    engine().log().Info(transfer->error());
    co_return;
  }
  const engine::Bytes png = transfer->TakeBody();  // or a JPEG: web pictures are often
  transfer.reset();
  try {
    auto texture = std::make_shared<const framework::Texture>(framework::Texture::Decode(png, url));
    // The loader's previous texture goes with its last holder; nothing else keeps it.
    if (loader) loader->SetTexture(std::move(texture));
  } catch (const framework::TextureError& bad) {
    engine().log().Info(bad.what());
  }
}

// Sharing --------------------------------------------------------------------------------------

void CustomResourceComponent::Share(int sharetype, int apptype, const std::string& url,
                                    const std::string& message, const std::string& path) const {
  if (share_) share_(sharetype, apptype, url, message, path);
}

void CustomResourceComponent::SharePicByName(int sharetype, int apptype, const std::string& url,
                                             const std::string& message,
                                             const std::string& picname) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(engine().application().persistentDataPath() + kShareFolder);
  // The name comes from game data: it may only name a file directly in the share folder.
  if (picname.empty() || fs::path(picname).filename() != fs::path(picname) || picname == "." ||
      picname == "..") {
    engine().log().Error("SharePicByName: refused picture name \"{}\"", picname);
    return;
  }
  std::error_code error;
  fs::create_directories(folder, error);
  fs::remove(folder / picname, error);
  auto* resource = ClientApp::Get<framework::ResourceComponent>();
  if (resource == nullptr) return;
  const engine::Handle<CustomResourceComponent> self(this);
  resource->LoadAsset(
      AssetUtility::GetVideoPath(picname),
      [self, folder, sharetype, apptype, url, message](
          const std::string&, const framework::AssetPtr& asset, float, const std::any&) {
        auto* resources = ClientApp::Get<framework::ResourceComponent>();
        CustomResourceComponent* me = self.Get();
        if (me == nullptr || asset == nullptr) {
          if (resources != nullptr && asset != nullptr) resources->UnloadAsset(asset);
          return;
        }
        // A stored asset is named by its file name without the extension.
        const fs::path file = folder / fs::path(asset->name()).stem();
        std::error_code ignored;
        fs::remove(file, ignored);
        const engine::Bytes& bytes = asset->bytes();
        try {
          engine::WriteFileAtomic(
              file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        } catch (const std::exception& e) {
          me->engine().log().Error("SharePicByName: {}", e.what());
          if (resources != nullptr) resources->UnloadAsset(asset);
          return;
        }
        if (resources != nullptr) resources->UnloadAsset(asset);
        me->Share(sharetype, apptype, url, message, file.string());
      });
}

void CustomResourceComponent::SharePic(int sharetype, int apptype, const std::string& url,
                                       const std::string& message) {
  engine().routines().Start(*this, ScreenshotRoutine(sharetype, apptype, url, message));
}

engine::Routine CustomResourceComponent::ScreenshotRoutine(int sharetype, int apptype,
                                                           std::string url, std::string message) {
  const std::filesystem::path path =
      std::filesystem::path(engine().application().temporaryCachePath()) / kScreenshotName;
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    std::filesystem::remove(path, error);
    engine().log().Info(std::string(kScreenshotName) + " deleted first!");
  }
  co_yield engine::MakeWaitForEndOfFrame();
  engine::Graphics* graphics = engine().graphics();
  engine::ScreenPixels screen;
  if (graphics != nullptr) screen = graphics->ReadScreenPixels();
  if (screen.rgba.empty()) {
    engine().log().Error("SharePic: there is no rendered frame to capture (no renderer)");
    co_return;
  }
  // The shared picture is RGB: the screen has no meaningful alpha.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(screen.width) * screen.height * 3);
  for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
    rgb[j] = screen.rgba[i];
    rgb[j + 1] = screen.rgba[i + 1];
    rgb[j + 2] = screen.rgba[i + 2];
  }
  co_yield nullptr;
  try {
    const std::vector<std::uint8_t> png = framework::EncodePng(screen.width, screen.height, rgb, 3);
    engine::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  } catch (const std::exception& e) {
    engine().log().Error("SharePic: {}", e.what());
    co_return;
  }
  engine().log().Info("Screenshot saved: " + path.string());
  Share(sharetype, apptype, url, message, path.string());
}

}  // namespace hearth
