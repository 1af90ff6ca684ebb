// One update against nginx from Debian serving the content build's server folder: packs are
// plain static files, so any static HTTP server (or CDN) serves them; nothing needs our own server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "engine/files.h"
#include "framework/resource/resource_test_world.h"
#include "support/loopback.h"

extern char** environ;

namespace hearth::framework {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr const char* kScript = "Assets/Game/BuildResources/Lua/main.bytes";

using hearth::testing::AcceptsOnLoopback;
using hearth::testing::FreeLoopbackPort;

// nginx in the foreground as a single process over one folder; stopped when this goes away.
class Nginx {
 public:
  Nginx(const std::filesystem::path& work, const std::filesystem::path& root, int port)
      : work_(work) {
    std::filesystem::create_directories(work);
    const std::string w = work.string();
    engine::WriteFileAtomic(work / "nginx.conf",
                            "daemon off; master_process off; worker_processes 1;\n"
                            "pid " +
                                w + "/nginx.pid; error_log " + w +
                                "/error.log;\n"
                                "events { worker_connections 64; }\n"
                                "http { access_log off; default_type application/octet-stream;\n"
                                "  client_body_temp_path " +
                                w + "/body; proxy_temp_path " + w +
                                "/proxy;\n"
                                "  fastcgi_temp_path " +
                                w + "/fastcgi; uwsgi_temp_path " + w +
                                "/uwsgi;\n"
                                "  scgi_temp_path " +
                                w +
                                "/scgi;\n"
                                "  server { listen 127.0.0.1:" +
                                std::to_string(port) + "; root " + root.string() + "; } }\n");
    const std::string conf = (work / "nginx.conf").string();
    const std::string log = (work / "error.log").string();
    std::vector<std::string> args = {kNginx, "-p", w, "-c", conf, "-e", log};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, kNginx, nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Nginx() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  // Waits (bounded) until nginx listens; false when it exited or never listened.
  bool WaitListening(int port) {
    for (int i = 0; i < 100 && pid_ > 0; ++i) {
      if (AcceptsOnLoopback(port)) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      ::usleep(50000);
    }
    return false;
  }
  std::string ErrorLog() const { return engine::ReadFileText(work_ / "error.log").value_or(""); }

 private:
  std::filesystem::path work_;
  pid_t pid_ = -1;
};

TEST(ResourceNginxTest, AnUpdateFromAPlainStaticServerWorks) {
  if (!std::filesystem::exists(kNginx)) {
    GTEST_SKIP() << "nginx is not installed (" << kNginx
                 << "); install Debian's nginx to check the update "
                 << "against a plain static server";
  }
  ReferencePool::ClearAll();
  testing::ResourceTestWorld w;
  const testing::Published p = w.PublishToServer(
      {{"Lua", {{kScript, "print('nginx')"}}},
       {"Media", {{"Assets/Game/BuildResources/Media/a.bytes", testing::Noise(300000, 3)}}}},
      4);
  const int port = FreeLoopbackPort();
  Nginx nginx(w.world().root() / "nginx", w.server_folder(), port);
  if (!nginx.WaitListening(port)) GTEST_SKIP() << "nginx cannot start here: " << nginx.ErrorLog();
  w.resources().SetUpdatePrefixUri("http://127.0.0.1:" + std::to_string(port));

  ASSERT_EQ(w.resources().CheckVersionList(4), CheckVersionListResult::NeedUpdate);
  ASSERT_EQ(w.UpdateVersionList(p), "");
  EXPECT_EQ(w.CheckResources().count, 2);
  ASSERT_EQ(w.UpdateResources(), true) << w.world().log().Dump();
  EXPECT_EQ(w.Successes(), 2);
  EXPECT_EQ(w.Load(kScript)->text(), "print('nginx')");
  ReferencePool::ClearAll();
}

// The update faults a plain static server can show: a partial download is resumed with a real
// range answer; a pack damaged or cut short on the server fails its attempts without touching what
// is installed, and once the server has the right file the next update completes.
TEST(ResourceNginxTest, FaultsOnAPlainStaticServerAreRecoveredFrom) {
  if (!std::filesystem::exists(kNginx)) GTEST_SKIP() << "nginx is not installed (" << kNginx << ")";
  ReferencePool::ClearAll();
  testing::ResourceTestWorld w;
  const std::string media = testing::Noise(300000, 5);
  const testing::Published p =
      w.PublishToServer({{"Lua", {{kScript, "print('nginx')"}}},
                         {"Media", {{"Assets/Game/BuildResources/Media/a.bytes", media}}}},
                        4);
  const int port = FreeLoopbackPort();
  Nginx nginx(w.world().root() / "nginx", w.server_folder(), port);
  if (!nginx.WaitListening(port)) GTEST_SKIP() << "nginx cannot start here: " << nginx.ErrorLog();
  w.resources().SetUpdatePrefixUri("http://127.0.0.1:" + std::to_string(port));
  w.resources().m_UpdateRetryCount = 2;
  const auto& pack = *std::find_if(p.list.packs.begin(), p.list.packs.end(),
                                   [](const auto& x) { return x.name == "Media"; });
  const std::filesystem::path served = w.server_folder() / pack.path();
  const engine::Bytes good = p.packs.at(pack.path());
  ASSERT_EQ(w.resources().CheckVersionList(4), CheckVersionListResult::NeedUpdate);
  ASSERT_EQ(w.UpdateVersionList(p), "");

  // Cut short on the server, then damaged in place: each fails its two attempts.
  for (const std::string& wrong :
       {std::string(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)),
        std::string(good.size(), 'x')}) {
    engine::WriteFileAtomic(served, wrong);
    w.CheckResources();
    EXPECT_EQ(w.UpdateResources(), false);
    EXPECT_TRUE(std::filesystem::exists(w.read_write() / ContentLayout::kVersionListFile));
  }
  // A partial download of the right bytes is resumed with a range from nginx.
  engine::WriteFileAtomic(served, testing::Text(good));
  engine::WriteFileAtomic(w.read_write() / (pack.path() + ContentLayout::kDownloadSuffix),
                          std::string(good.begin(), good.begin() + 100000));
  w.CheckResources();
  ASSERT_EQ(w.UpdateResources(), true) << w.world().log().Dump();
  EXPECT_EQ(w.Load("Assets/Game/BuildResources/Media/a.bytes")->text(), media);
  EXPECT_EQ(w.Load(kScript)->text(), "print('nginx')");
  ReferencePool::ClearAll();
}

}  // namespace
}  // namespace hearth::framework
