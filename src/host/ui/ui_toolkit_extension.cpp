/*
 * Implements the helpers that scripts call on toolkit objects: clicks, child lookup, native
 * content, tweens, transitions and images. The native content functions share WrappingHolder,
 * which picks out holders with a live scene object, and they detach that object from its holder
 * before releasing it. The image functions start a load through CustomResourceComponent and finish
 * later in ShowLoaded, which runs only if the loader still exists. Nothing is stored between
 * calls, so what must survive until a load ends is captured in the callback.
 */
#include "host/ui/ui_toolkit_extension.h"

#include <optional>
#include <utility>
#include <vector>

#include "framework/resource/load_bytes_callbacks.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/texture.h"
#include "host/app/client_app.h"
#include "host/services/custom_resource_component.h"
#include "host/ui/holder_target.h"
#include "uikit/stage.h"
#include "uikit/ui_object_holder.h"

namespace hearth {

namespace {
constexpr char kPathSeparator = '.';

// The holder a native object is, when it wraps a live scene object.
uikit::UiObjectHolder* WrappingHolder(const std::shared_ptr<uikit::NativeObject>& object) {
  // The cast gives null both for an empty pointer and for a native object of another type, so
  // callers need no check of their own.
  auto* holder = dynamic_cast<uikit::UiObjectHolder*>(object.get());
  return holder != nullptr && holder->target() != nullptr ? holder : nullptr;
}

// "a.b" gives "a" and "b", a path without a dot gives itself, and an empty path gives one empty
// name, so the result has at least one part. The parts are views into the caller's text and must
// not outlive it.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  for (;;) {
    auto dot = path.find(kPathSeparator);
    parts.push_back(path.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    path.remove_prefix(dot + 1);
  }
}

// Objects that are no component, and components without a transition of that name, are passed over
// silently.
void StopOn(uikit::UiObject& object, const std::string& tname) {
  auto* component = dynamic_cast<uikit::UiComponent*>(&object);
  if (component == nullptr) return;
  if (uikit::UiTransition* transition = component->GetTransition(tname)) transition->Stop();
}

// Decodes what a load brought and shows it; the loader may be gone by then.
void ShowLoaded(const uikit::UiHandle<uikit::UiLoader>& image, const std::string& source,
                const engine::Bytes& bytes) {
  auto loader = image.get();
  // Empty bytes stand for a load that brought nothing; returning here keeps the picture already
  // shown.
  if (!loader || bytes.empty()) return;
  try {
    loader->set_texture(
        std::make_shared<framework::Texture>(framework::Texture::Decode(bytes, source)));
  } catch (const framework::TextureError& e) {
    // No engine is passed to this function, so its logger is reached through the file service. If
    // that service is gone too, the warning is dropped.
    if (auto* files = ClientApp::Get<CustomResourceComponent>()) {
      files->engine().log().Warning("UI image not shown: {}", e.what());
    }
  }
}

std::shared_ptr<framework::LoadBytesCallbacks> ShowWhenLoaded(
    const std::shared_ptr<uikit::UiLoader>& image, const std::string& source) {
  // The callback keeps a handle and not the shared pointer, so a pending load does not keep a
  // closed window's loader alive.
  uikit::UiHandle<uikit::UiLoader> handle(image);
  return std::make_shared<framework::LoadBytesCallbacks>(
      [handle, source](const std::string&, const engine::Bytes& bytes, float, const std::any&) {
        ShowLoaded(handle, source, bytes);
      });
}
}  // namespace

void UIToolkitExtension::SetOnClick(uikit::UiObject& object,
                                    uikit::UiObject::Listener eventCallback) {
  object.SetListener(uikit::kEventClick, std::move(eventCallback));
}

std::shared_ptr<uikit::UiObject> UIToolkitExtension::FindChild(const uikit::UiComponent& component,
                                                               std::string_view childName) {
  std::shared_ptr<uikit::UiObject> current;
  const uikit::UiComponent* container = &component;
  // For "a.b" the first round finds "a" in the component and makes it the container, and the
  // second looks for "b" inside it. The object found in the last round is the result.
  for (std::string_view name : Split(childName)) {
    // The last object of a path may be a plain one, such as a text. Only when another name follows
    // does the failed cast below matter, and it is caught here.
    if (container == nullptr) return nullptr;
    current = container->GetChild(name).get();
    if (!current) return nullptr;
    container = dynamic_cast<const uikit::UiComponent*>(current.get());
  }
  return current;
}

std::shared_ptr<uikit::NativeObject> UIToolkitExtension::RemoveDisplayObject(
    uikit::UiComponent& component) {
  if (component.native_objects().empty()) return nullptr;
  const auto& first = component.native_objects().front();
  if (uikit::UiObjectHolder* holder = WrappingHolder(first)) {
    // The target is read before ClearTarget, since the holder forgets it there. Clearing first
    // also means the holder no longer points at the scene object while that is released.
    engine::SceneObject* target = holder->target();
    holder->ClearTarget();
    ReleaseHolderEntity(*target);
  }
  // The object is taken out whether or not it was a holder. One that was is returned with its
  // target already cleared.
  return component.RemoveNativeObjectAt(0);
}

void UIToolkitExtension::SetNativeObjectEx(uikit::UiGraph& graph,
                                           std::shared_ptr<uikit::NativeObject> obj) {
  if (uikit::UiObjectHolder* holder = WrappingHolder(graph.native_object())) {
    engine::SceneObject* target = holder->target();
    holder->ClearTarget();
    // A scene object that no entity owns belongs to the holder alone.
    if (!ReleaseHolderEntity(*target)) target->engine().Destroy(*target);
  }
  // A null obj releases the 3D content but leaves the emptied native object installed in the
  // graph.
  if (obj) graph.set_native_object(std::move(obj));
}

void UIToolkitExtension::SetDisplayObjectAnimation(uikit::UiComponent& component,
                                                   const std::string& aniname) {
  for (const auto& object : component.native_objects()) {
    if (uikit::UiObjectHolder* holder = WrappingHolder(object)) {
      PlayHolderAnimation(*holder->target(), aniname);
    }
  }
}

uikit::UiHandle<uikit::UiObject> UIToolkitExtension::AddItemFromPoolAt(uikit::UiList& list,
                                                                       int index) {
  return list.AddItemFromPoolAt(index);
}

std::shared_ptr<uikit::UiTween> UIToolkitExtension::TweenMove(engine::Engine& engine,
                                                              uikit::UiObject& object,
                                                              uikit::Point endValue, float duration,
                                                              std::function<void()> OnComplete) {
  // The engine picks the stage whose root runs the tween.
  return uikit::Stage::Of(engine).root().TweenMove(object, endValue, duration,
                                                   std::move(OnComplete));
}

void UIToolkitExtension::StopTransition(uikit::UiObject& object, const std::string& tname,
                                        bool isAll) {
  // The object's own transition is stopped in either mode; isAll adds one level of children and
  // does not descend to grandchildren.
  StopOn(object, tname);
  if (!isAll) return;
  auto* component = dynamic_cast<uikit::UiComponent*>(&object);
  if (component == nullptr) return;
  for (int i = 0; i < component->child_count(); ++i) {
    if (auto child = component->GetChildAt(i).get()) StopOn(*child, tname);
  }
}

void UIToolkitExtension::SetImageUrl(const std::shared_ptr<uikit::UiLoader>& image,
                                     const std::string& name, int, int) {
  CustomResourceComponent* files = ClientApp::Get<CustomResourceComponent>();
  // Without the file service or a loader there is nothing to do, and the request ends without a
  // log line.
  if (files == nullptr || !image) return;
  try {
    // The file name serves twice: it selects the asset and is passed to the decoder as the source
    // of the picture.
    files->LoadAsset(name, std::nullopt, ShowWhenLoaded(image, name));
  } catch (const std::exception& e) {
    files->engine().log().Warning("UI image not shown: {}", e.what());
  }
}

void UIToolkitExtension::SetImageWebUrl(const std::shared_ptr<uikit::UiLoader>& image,
                                        const std::string& url, int, int) {
  CustomResourceComponent* files = ClientApp::Get<CustomResourceComponent>();
  if (files == nullptr || !image) return;
  // The url is turned into a remote path for the load, while the callback keeps the url as the
  // caller wrote it.
  files->LoadBytes(framework::ResourceComponent::GetRemotePath(url), ShowWhenLoaded(image, url));
}

}  // namespace hearth
