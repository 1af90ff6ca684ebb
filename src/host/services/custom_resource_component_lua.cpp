#include <memory>
#include <optional>
#include <string>

#include "host/app/client_app_lua.h"
#include "host/services/custom_resource_component.h"
#include "host/services/services_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
using T = CustomResourceComponent;
using Unit = CustomResourceComponent::DownloadUnit;

std::shared_ptr<Unit> MakeUnit(const std::string& url, const std::string& path) {
  return std::make_shared<Unit>(url, path);
}

void RegisterDownloadUnit(lua::State& state) {
  lua::Class<Unit>(state, "DownloadUnit", "One download order for DownLoadFile")
      .Constructor(&MakeUnit, {"url", "path"})
      .Field("downUrl", &Unit::downUrl, "the HTTP(S) address of the file")
      .Field("savePath", &Unit::savePath,
             "where the finished file goes, inside the writable folders (a relative path is "
             "taken inside the persistent data folder)");
}
}  // namespace

void RegisterCustomResourceComponentScript(lua::State& state, engine::Engine&) {
  RegisterDownloadUnit(state);
  lua::Class<T>(state, "CustomResourceComponent",
                "File services: raw resource files, bytes from URLs, one resumable download, web "
                "images")
      .Base<framework::FrameworkComponent>()
      .Static("DownloadUnit", &MakeUnit, {"url", "path"}, "a download order")
      .Property("progress", &T::progress,
                "100 once the current or last download is complete, else held / total")
      .Property("isDone", &T::isDone, "true after a download produced its file")
      .Property("Stop", &T::Stop, &T::set_Stop,
                "set true to stop the running download at its next check; never reset here")
      .Property(
          "m_EditorResourceMode", [](const T& c) { return c.m_EditorResourceMode; },
          [](T& c, bool on) { c.m_EditorResourceMode = on; },
          "read files straight from the folders (copied from the base component at start)")
      .Method(
          "LoadAsset",
          [](T& c, const std::string& assetName, std::optional<std::string> fileUri,
             T::LoadBytesCallbacksPtr callbacks) {
            c.LoadAsset(assetName, fileUri, std::move(callbacks));
          },
          {"assetName", "fileUri", "loadBytesCallbacks"},
          "fileUri empty or nil reads from the read-only folder, anything else from the read-write "
          "folder")
      .Method(
          "LoadBytes",
          [](T& c, const std::string& fileUri, T::LoadBytesCallbacksPtr callbacks) {
            c.LoadBytes(fileUri, std::move(callbacks));
          },
          {"fileUri", "loadBytesCallbacks"},
          "success(fileUri, bytes, 0, errorOrNil) on a later frame")
      .Method("DownLoadFile",
              [](T& c, const Unit& unit, T::DownloadProgress callback, T::DownloadComplete done) {
                c.DownLoadFile(unit, std::move(callback), std::move(done));
              },
              {"downloadUnit", "callback(current, total)", "downLoadCallback(isDone, errorOrNil)"})
      .Method(
          "GetImageByWebRequest",
          [](T& c, std::shared_ptr<framework::ImageLoader> loader, const std::string& url) {
            c.GetImageByWebRequest(std::move(loader), url);
          },
          {"imageLoader", "url"}, "shows the PNG or JPEG at url; errors are logged")
      .Method("SharePicByName", &T::SharePicByName,
              {"sharetype", "apptype", "url", "message", "picname"},
              "writes the stored picture picname (videos folder) to persistent data/deTexture and "
              "hands that file to the SDK's share dialog; a missing picture does nothing")
      .Method("SharePic", &T::SharePic, {"sharetype", "apptype", "url", "message"},
              "at the end of the frame, writes the screen as lastss.png in the temporary cache "
              "folder and hands it to the SDK's share dialog");
  RegisterClientAppEntry<CustomResourceComponent>(
      state, "CustomResource",
      "downloads, web pictures and asset loads for scripts (CustomResourceComponent)");
}

}  // namespace hearth
