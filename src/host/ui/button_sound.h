#pragma once
// The toolkit's global button-click sound made audible: once installed on an engine, every
// button a touch clicks plays the toolkit's button sound (PackageRegistry::button_sound, set by
// UIPackageManager.SetButtonSound) through the engine's audio. The clip is decoded on its first
// click and kept while the sound stays the same.
namespace hearth::engine {
class Engine;
}

namespace hearth {

// Idempotent.
void InstallButtonSound(engine::Engine& engine);
// What a click does: plays the current button sound, if any; false when there is none or it
// cannot be decoded (logged once per sound).
bool PlayButtonSound(engine::Engine& engine);

}  // namespace hearth
