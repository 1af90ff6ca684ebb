#pragma once
// What the built-in script of the simulated SDK answers to "getSdkData": development values
// only, kept in this one place. They protect nothing (every development set-up knows them);
// the demo's script containers are built with them. A player run may replace any of them, and
// a script file replaces them all.
#include <string>

namespace hearth::native {

struct DevSdkData {
  std::string channel = "dev";
  std::string uniqueid = "dev-device-0001";
  std::string diskspace = "10240";  // free storage in MiB, as text
  std::string appid = "dev-app";
  std::string appkey = "dev-app-key";
  std::string pushtoken = "dev-push-token";
  // Development key texts of the script container and of network messages (16 ASCII
  // characters, AES-128), and the container's header name.
  std::string netmsgpw = "hearth-dev-net16";
  std::string abpw = "hearth-dev-key16";
  std::string luahead = "HEARTHDEV";

  // "ret,channel,<channel>,uniqueid,<uniqueid>,...": the SDK data answer. The format has no
  // escaping, so a value holding a comma throws std::invalid_argument naming the key.
  std::string AnswerText() const;
};

}  // namespace hearth::native
