#pragma once
// The window list and the UI-form manager's script-window operations. Keeps, per tracked UI
// group, the serial ids of the open script-bound windows in opening order (the last is the most
// recent); the escape key escapes the most recent window of the first non-empty group in
// escape priority. Static by the script interface (main thread only); ResetLists() empties the
// lists for tests.
#include <memory>
#include <string>
#include <vector>

namespace hearth {

namespace framework {
class UIComponent;
}
class UILuaData;

class UIExtension {
 public:
  UIExtension() = delete;

  // Makes `id` the most recent entry of the group's list; untracked groups are ignored.
  static void AddUIToList(int id, const std::string& groupName);
  // Removes the first occurrence of `id` from the first list (in removal order) holding it.
  static void DelUIFromList(int id);
  // The most recent id of the first non-empty list in escape priority, or -1.
  static int GetTopUIFromList();

  // Escapes the top window: its OnEscape runs; an entry whose window is gone is dropped instead.
  static void EscapeUI(framework::UIComponent& ui);
  // Opens the window asset `assetName` in `groupName` with `luaData` as its user data, fires
  // OpenUIFormStartEventArgs and returns the serial id; the window opens on a later frame.
  static int OpenUI(framework::UIComponent& ui, const std::string& assetName,
                    const std::string& groupName, std::shared_ptr<UILuaData> luaData);
  // Closes `id` only while it is open or still loading.
  static void SafeCloseUIForm(framework::UIComponent& ui, int id);
  // Closes every loaded form except those of the group "Package".
  static void CloseAllUI(framework::UIComponent& ui);
  // Closes every form of the group.
  static void CloseGroupUI(framework::UIComponent& ui, const std::string& groupName);
  // Closes every form of the group whose asset file name (no folder, no extension) is not one of
  // `keep`.
  static void CloseGroupUIEx(framework::UIComponent& ui, const std::string& groupName,
                             const std::vector<std::string>& keep);

  // The list fed by `groupName`, or nullptr for an untracked group.
  static const std::vector<int>* GroupList(const std::string& groupName);
  static void ResetLists();

 private:
  static std::vector<int>* ListOf(const std::string& groupName);

  static std::vector<int> s_GuideGroupList;
  static std::vector<int> s_CardGroupList;
  static std::vector<int> s_EffectGroupList;
  static std::vector<int> s_BoxGroupList;
  static std::vector<int> s_MainUIGroupList;
  static std::vector<int> s_UIGroupList;
};

}  // namespace hearth
