#pragma once
// Paths that reach the host from outside (the native side, a server's answer, a script) and name
// a file to write: they must stay inside the application's writable folders.
#include <filesystem>
#include <string_view>

namespace hearth::engine {
class Application;
}

namespace hearth::framework {

// The file `path` names inside the persistent data folder or the temporary cache folder (a
// relative path is taken inside the persistent data folder). Throws engine::FileError naming
// `path` when it is empty, names one of those folders itself, or leaves them (by "..", an
// absolute path elsewhere or a symbolic link).
std::filesystem::path ResolveWritablePath(const engine::Application& application,
                                          std::string_view path);

}  // namespace hearth::framework
