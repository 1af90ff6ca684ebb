#pragma once
// Content-service tests through the real host: the start scene booted, the services' script face
// registered on the host's Lua state, and a dev content server on loopback serving a temporary
// folder. Every wait runs frames against a wall-clock limit.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/files.h"
#include "hearth-serve/dev_content_server.h"
#include "host/script_test.h"
#include "host/services/services_lua.h"

namespace hearth::testing {

using Faults = tools::DevContentServer::Options;

class ServicesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    server_ = std::make_unique<tools::DevContentServer>(content_.path());
    Boot();
  }

  tools::DevContentServer& server() { return *server_; }
  std::string Url(const std::string& path) const { return server_->BaseUrl() + "/" + path; }
  std::filesystem::path persistent() const { return dir_.path() / "persistent"; }

  void Publish(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((content_.path() / name).parent_path());
    engine::WriteFileAtomic(content_.path() / name, bytes);
  }
  // `size` bytes of a position-dependent pattern.
  std::string Publish(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>('A' + (i * 13 + i / 97) % 26);
    Publish(name, bytes);
    return bytes;
  }
  void Place(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    engine::WriteFileAtomic(path, bytes);
  }
  std::string Read(const std::filesystem::path& path) {
    return engine::ReadFileText(path).value_or("<missing>");
  }

  // Runs frames until the Lua expression is true.
  bool RunUntilLua(const std::string& condition) {
    return RunUntil([&] { return Eval<bool>("return " + condition); });
  }

 private:
  TempDir content_;
  std::unique_ptr<tools::DevContentServer> server_;
};

}  // namespace hearth::testing
