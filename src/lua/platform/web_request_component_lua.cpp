/*
 * Binds two HTTP types for Lua scripts: a form that builds a POST body, and the component that
 * queues requests. A script fills a WebForm with fields and binary parts, then hands it to
 * AddWebRequest, which returns a serial id; that id is what RemoveWebRequest takes. The outcome
 * does not come back from the call but over the event bus, along with the user data given at the
 * start.
 */
#include <any>
#include <string>

#include "engine/bytes.h"
#include "framework/http/web_form.h"
#include "framework/http/web_request_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterWebForm(State& state, engine::Engine&) {
  using framework::WebForm;
  // AddBinaryData is registered twice under one name, and the argument count tells the two apart:
  // two or four. Neither form takes exactly three, so a file name has to come with a content type.
  Class<WebForm>(state, "WebForm",
                 "The body of a form POST: URL-encoded fields, or multipart with binary parts")
      .Constructor<>("an empty form")
      .Method("AddField", &WebForm::AddField, {"name", "value"}, "adds a text field")
      .Method(
          "AddBinaryData",
          [](WebForm& form, const std::string& name, const engine::Bytes& contents) {
            form.AddBinaryData(name, contents);
          },
          {"name", "contents"}, "adds a binary part (application/octet-stream)")
      .Method(
          "AddBinaryData",
          [](WebForm& form, const std::string& name, const engine::Bytes& contents,
             const std::string& fileName, const std::string& mimeType) {
            form.AddBinaryData(name, contents, fileName, mimeType);
          },
          {"name", "contents", "fileName", "mimeType"},
          "adds a binary part with its file name and content type")
      .Property("data", &WebForm::data, "the encoded body")
      .Property("contentType", &WebForm::contentType, "the Content-Type header that goes with it");
}

void RegisterWebRequestComponent(lua::State& state, engine::Engine&) {
  using T = framework::WebRequestComponent;
  // With one or two arguments AddWebRequest makes a GET; with three, the second argument decides
  // whether the body is a string or a WebForm. So AddWebRequest(uri, "a=1") is a GET whose user
  // data is that string, not a POST; to post it, a third argument is needed.
  lua::Class<T>(state, "WebRequestComponent",
                "The web-request manager: queued GET and POST requests whose start, success and "
                "failure are fired on the event bus with the caller's user data")
      .Base<framework::FrameworkComponent>()
      .Property("Timeout", &T::Timeout, &T::SetTimeout,
                "seconds a request may take in all; 0: no limit")
      .Property("WaitingCount", &T::waiting_count, "requests waiting for a free slot")
      .Property("RunningCount", &T::running_count, "requests under way")
      .Method(
          "AddWebRequest",
          [](T& manager, const std::string& uri) { return manager.AddWebRequest(uri); }, {"uri"},
          "serial id of a GET")
      .Method(
          "AddWebRequest",
          [](T& manager, const std::string& uri, std::any userData) {
            // std::any carries a value of any type, and moving it avoids a second copy here.
            return manager.AddWebRequest(uri, std::move(userData));
          },
          {"uri", "userData"},
          "serial id of a GET; the events carry userData (a WebRequestEvent gets its callbacks "
          "called)")
      .Method(
          "AddWebRequest",
          [](T& manager, const std::string& uri, const engine::Bytes& postData, std::any userData) {
            return manager.AddWebRequest(uri, postData, std::move(userData));
          },
          {"uri", "postData", "userData"}, "serial id of a POST of the string postData")
      .Method(
          "AddWebRequest",
          [](T& manager, const std::string& uri, const framework::WebForm& form,
             std::any userData) { return manager.AddWebRequest(uri, form, std::move(userData)); },
          {"uri", "form", "userData"},
          "serial id of a POST of a WebForm's fields and parts, with their content type")
      .Method("RemoveWebRequest", &T::RemoveWebRequest, {"serialId"},
              "drops it without further events; false when unknown")
      .Method("RemoveAllWebRequests", &T::RemoveAllWebRequests,
              "drops every request; returns how many");
}

}  // namespace hearth::lua::platform
