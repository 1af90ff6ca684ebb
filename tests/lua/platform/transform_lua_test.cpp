/*
 * Checks the transform hierarchy and its coordinate conversions through Lua snippets. The fixture
 * rebuilds one small tree before each case, so a case may move, rescale or reparent nodes without
 * affecting the next. Results are compared as text, with vectors printed to two decimals.
 */
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// Keeps the tree in the Lua globals root, a, b and c, which Rebuild replaces each time.
class LuaPlatformTransformTest : public PlatformTest {
 protected:
  // A fresh tree for every case.
  void Rebuild() {
    // Leftovers of the previous case have to go first, or a lookup by path such as 'root/a/b'
    // could meet an old tree.
    for (engine::SceneObject* root : engine().active_scene().GetRootGameObjects()) {
      engine().Destroy(*root, true);
    }
    // root (at x = 10) > a > b, and root > c
    Exec(R"(
      root = SceneObject('root').transform
      root.position = Vector3(10, 0, 0)
      a = SceneObject('a').transform
      a:SetParent(root, false)
      b = SceneObject('b').transform
      b:SetParent(a, false)
      c = SceneObject('c').transform
      c.parent = root
    )");
  }
  // Hides the base version of the same name so that the tests here can't forget the rebuild
  // callback.
  void ExpectCases(std::span<const Case> cases) {
    PlatformTest::ExpectCases(cases, [this] { Rebuild(); });
  }
};

TEST_F(LuaPlatformTransformTest, HierarchyFromLua) {
  // Child indices count from zero in attachment order, so a is 0 and c is 1. The rawequal cases
  // demand the same Lua object for the same transform, not just an equal one. Parenting root under
  // its own descendant b is refused and leaves root without a parent.
  static constexpr Case kCases[] = {
      {"childCount", "return root.childCount", "2"},
      {"GetChild", "return root:GetChild(1).sceneObject.name", "c"},
      {"GetChild out of range", "return root:GetChild(5)", "nil"},
      {"parent", "return rawequal(b.parent, a)", "true"},
      {"root", "return rawequal(b.root, root)", "true"},
      {"Find path", "return root:Find('a/b').sceneObject.name", "b"},
      {"Find missing", "return root:Find('a/x')", "nil"},
      {"IsChildOf", "return b:IsChildOf(root) and not root:IsChildOf(b)", "true"},
      {"sibling index", "return c:GetSiblingIndex()", "1"},
      {"SetAsFirstSibling", "c:SetAsFirstSibling() return root:GetChild(0).sceneObject.name", "c"},
      {"no cycles", "root:SetParent(b) return root.parent", "nil"},
      {"detach", "b.parent = nil return a.childCount .. ' ' .. tostring(b.parent)", "0 nil"},
      {"found by path from the engine",
       "return rawequal(SceneObject.Find('root/a/b'), "
       "b.sceneObject)",
       "true"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformTransformTest, PlacementFollowsTheParent) {
  // SetParent with false keeps the local position, so a sits at world x = 10; assigning c.parent
  // keeps the world position, so c stays at 0 with local x = -10. TransformPoint gives 10 + 2 * 1
  // = 12, and InverseTransformPoint, run on a fresh unscaled tree, gives 12 - 10 = 2. Scales
  // multiply down the chain: 2 * 3 = 6.
  static constexpr Case kCases[] = {
      {"world from local", "a.localPosition = Vector3(1, 0, 0) return b.position",
       "(11.00, 0.00, 0.00)"},
      {"parent kept world position", "return c.localPosition", "(-10.00, 0.00, 0.00)"},
      {"local from world", "b.position = Vector3(0, 5, 0) return b.localPosition",
       "(-10.00, 5.00, 0.00)"},
      {"rotation of the parent",
       "root.eulerAngles = Vector3(0, 90, 0) "
       "return a.forward == Vector3.right",
       "true"},
      {"TransformPoint",
       "root.localScale = Vector3(2, 2, 2) return root:TransformPoint(Vector3(1, "
       "0, 0))",
       "(12.00, 0.00, 0.00)"},
      {"InverseTransformPoint", "return root:InverseTransformPoint(Vector3(12, 0, 0))",
       "(2.00, 0.00, 0.00)"},
      {"lossyScale",
       "root.localScale = Vector3(2, 2, 2) b.localScale = Vector3(3, 1, 1) "
       "return b.lossyScale",
       "(6.00, 2.00, 2.00)"},
      {"Translate", "a:Translate(Vector3(0, 1, 0)) a:Translate(0, 1, 0) return a.localPosition",
       "(0.00, 2.00, 0.00)"},
      {"LookAt", "root:LookAt(Vector3(10, 0, -5)) return root.forward == Vector3.back", "true"},
      {"Rotate",
       "a:Rotate(0, 90, 0) a:Rotate(Vector3(0, 0, 90)) "
       "return a.localRotation == Quaternion.Euler(0, 90, 90)",
       "true"},
      {"read values are copies", "local p = a.localPosition p.x = 5 return a.localPosition.x",
       "0.0"},
  };
  ExpectCases(kCases);
}

}  // namespace
}  // namespace hearth::lua::platform::testing
