/*
 * Keeps a list of shader programs, each a set of feature words plus draw state, and compiles them
 * on demand from a few GLSL sources. The constructor registers the built-in table, Resolve picks
 * an entry by shader and variant name, and Program turns that entry's words into #define lines,
 * chooses a pair of stages and links them. The result, or the fact that it failed, is kept in the
 * entry until Register replaces it. List order matters, because a shader's first entry serves its
 * unknown variants.
 */
#include "render/program_library.h"

#include <algorithm>

namespace hearth::render {

namespace {

// One vertex stage for every world program: object space in, world space and clip space out.
constexpr std::string_view kWorldVertex = R"glsl(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 hearth_Model;
uniform mat4 hearth_ViewProj;
uniform float hearth_Time;
out vec3 v_world;
out vec3 v_object;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef SHAKE
uniform float _Shake_Strength;
#endif
void main() {
  vec3 p = a_position;
#ifdef SHAKE
  // A jitter of up to a tenth of the strength in object units, on the game's clock.
  p += vec3(sin(hearth_Time * 61.0 + p.y * 7.0), sin(hearth_Time * 53.0 + p.z * 5.0),
            cos(hearth_Time * 47.0 + p.x * 3.0)) * (_Shake_Strength * 0.1);
#endif
  vec4 world = hearth_Model * vec4(p, 1.0);
  v_world = world.xyz;
  v_object = a_position;
  v_normal = mat3(hearth_Model) * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = hearth_ViewProj * world;
}
)glsl";

// One fragment stage with features by define (see ProgramLibrary's table).
constexpr std::string_view kWorldFragment = R"glsl(
in vec3 v_world;
in vec3 v_object;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform vec3 hearth_CameraPos;
uniform vec3 hearth_LightDir;
uniform sampler2D _MainTex;
uniform vec4 _Color;
#ifdef EMISSION
uniform vec4 _EmissionColor;
#endif
#ifdef TINT_COLOR
uniform vec4 _TintColor;
#endif
#ifdef TINT_BLACK
uniform vec4 _Black;
#endif
#ifdef ACTOR
uniform float _BurnAmount;
uniform float _RimPower;
#endif
#ifdef CUTOFF
uniform float _Cutoff;
#endif

float hearth_hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// Value noise in 0..1 (the burn's pattern): smooth, deterministic, from object space.
float hearth_noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hearth_hash(i + vec3(0, 0, 0)), hearth_hash(i + vec3(1, 0, 0)), f.x),
                 mix(hearth_hash(i + vec3(0, 1, 0)), hearth_hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hearth_hash(i + vec3(0, 0, 1)), hearth_hash(i + vec3(1, 0, 1)), f.x),
                 mix(hearth_hash(i + vec3(0, 1, 1)), hearth_hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

void main() {
#ifdef ERROR
  o_color = vec4(1.0, 0.0, 1.0, 1.0);
  return;
#else
  vec4 c = vec4(1.0);
#ifdef TEXTURED
  c = texture(_MainTex, v_uv);
#endif
#ifdef TINT_BLACK
  // Two-colour tint: light parts take _Color, dark parts _Black.
  c = vec4(c.rgb * _Color.rgb + (1.0 - c.rgb) * _Black.rgb * c.a, c.a * _Color.a);
#else
#ifndef NO_COLOR
  c *= _Color;
#endif
#endif
#ifdef TINT_COLOR
  c *= 2.0 * _TintColor;
#endif
#ifdef VERTEX_COLOR
  c *= v_color;
#endif
#ifdef CUTOFF
  if (c.a < _Cutoff) discard;
#endif
  vec3 n = v_normal;
  vec3 view = normalize(hearth_CameraPos - v_world);
#ifdef LIT
  // A fixed key light with ambient; meshes without normals are drawn fully lit.
  float lambert = 1.0;
  if (dot(n, n) > 1e-6) {
    n = normalize(n);
    lambert = 0.45 + 0.55 * max(dot(n, hearth_LightDir), 0.0);
  }
  vec3 lit = c.rgb * lambert;
#ifdef SPECULAR
  if (dot(n, n) > 1e-6) {
    vec3 h = normalize(hearth_LightDir + view);
    lit += vec3(0.25) * pow(max(dot(n, h), 0.0), 24.0);
  }
#endif
  c.rgb = lit;
#endif
#ifdef EMISSION
  c.rgb += _EmissionColor.rgb;
#endif
#ifdef ACTOR
  if (_RimPower > 0.0 && dot(n, n) > 1e-6) {
    float rim = 1.0 - max(dot(normalize(n), view), 0.0);
    c.rgb += vec3(1.0, 0.85, 0.5) * pow(rim, 2.0) * _RimPower * 0.5;
  }
  if (_BurnAmount > 0.0) {
    // Dissolve: what the noise puts under the amount is gone; a glowing band borders it.
    float noise = hearth_noise(v_object * 6.0) * 0.8 + hearth_noise(v_object * 17.0) * 0.2;
    if (noise < _BurnAmount * 1.02) discard;
    float edge = 1.0 - smoothstep(0.0, 0.08, noise - _BurnAmount);
    c.rgb = mix(c.rgb, vec3(1.0, 0.45, 0.05) * 1.5, edge);
  }
#endif
  o_color = c;
#endif
}
)glsl";

// The silhouette of an actor hidden behind something ("_OccState" 1).
constexpr std::string_view kOccludedFragment = R"glsl(
out vec4 o_color;
uniform int _OccState;
void main() {
  if (_OccState == 0) discard;
  o_color = vec4(0.25, 0.55, 1.0, 0.5);
}
)glsl";

// Full-screen passes: a triangle covering the target, uv 0..1 with v up.
constexpr std::string_view kScreenVertex = R"glsl(
out vec2 v_uv;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

// Copies the source image, optionally adjusting its colour or blurring it by depth. The blur turns
// stored depth back into distance: depth 0 gives near and depth 1 gives far. With focus at 10,
// distance 20 and a circle of 4, the radius is 10 / 20 * 4 = 2 pixels; it is capped at 8, and up
// to 0.5 the pixel stays sharp. A 7 x 7 grid reaching that radius is then averaged. The blur
// samples _MainTex afresh, so the two features belong in separate programs.
constexpr std::string_view kScreenFragment = R"glsl(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D _MainTex;
#ifdef COLOR_ADJUST
uniform float _Brightness;
uniform float _Saturation;
uniform float _Contrast;
#endif
#ifdef DEPTH_OF_FIELD
uniform sampler2D hearth_Depth;
uniform vec2 hearth_TexelSize;
uniform vec4 hearth_DepthParams;  // near, far, focus distance, circle of confusion in pixels
#endif
void main() {
  vec4 c = texture(_MainTex, v_uv);
#ifdef COLOR_ADJUST
  vec3 rgb = c.rgb * _Brightness;
  float luminance = dot(rgb, vec3(0.2125, 0.7154, 0.0721));
  rgb = mix(vec3(luminance), rgb, _Saturation);
  rgb = mix(vec3(0.5), rgb, _Contrast);
  c = vec4(rgb, c.a);
#endif
#ifdef DEPTH_OF_FIELD
  float near = hearth_DepthParams.x, far = hearth_DepthParams.y;
  float z = texture(hearth_Depth, v_uv).r * 2.0 - 1.0;
  float distance = (2.0 * near * far) / (far + near - z * (far - near));
  float radius = min(abs(distance - hearth_DepthParams.z) / max(distance, 1e-3) * hearth_DepthParams.w, 8.0);
  if (radius > 0.5) {
    vec4 sum = vec4(0.0);
    float count = 0.0;
    for (int x = -3; x <= 3; ++x) {
      for (int y = -3; y <= 3; ++y) {
        vec2 offset = vec2(x, y) * (radius / 3.0) * hearth_TexelSize;
        sum += texture(_MainTex, v_uv + offset);
        count += 1.0;
      }
    }
    c = sum / count;
  }
#endif
  o_color = c;
}
)glsl";

// Takes 2D positions with no model matrix, so they must already be in the space that
// hearth_ViewProj expects. Flipping v maps the list's top row, 0, to 1, where the stored texture
// has its top.
constexpr std::string_view kUiVertex = R"glsl(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 hearth_ViewProj;
out vec2 v_uv;
out vec4 v_color;
void main() {
  // The list's v runs down from the image's top row; textures are stored bottom row first.
  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
  v_color = a_color;
  gl_Position = hearth_ViewProj * vec4(a_position, 0.0, 1.0);
}
)glsl";

// Tints by the vertex colour alone; there is no _Color uniform here, so a material colour has no
// effect on this program.
constexpr std::string_view kUiFragment = R"glsl(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D _MainTex;
void main() { o_color = texture(_MainTex, v_uv) * v_color; }
)glsl";

// Positions go straight to hearth_ViewProj without a model matrix, so line points are given in
// world space. Only locations 0 and 3 are read, the same numbers that world meshes use for
// position and colour.
constexpr std::string_view kLinesVertex = R"glsl(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 hearth_ViewProj;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = hearth_ViewProj * vec4(a_position, 1.0);
}
)glsl";

// Passes the colour through, interpolated between the two ends of a line, with its alpha left for
// the blend state.
constexpr std::string_view kLinesFragment = R"glsl(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)glsl";

// One row of the built-in table, held as string literals; Register makes its own std::string
// copies. Shader and variant together form the key, and defines is a list of words separated by
// spaces.
struct BuiltinProgram {
  const char* shader;
  const char* variant;
  const char* defines;
  ProgramState state;
};

// The fields in the states below run blend, depth write, depth test, occluded pass. The defaults
// suit solid geometry: no blending, with depth both tested and written.
constexpr ProgramState kOpaque{};
// Blended surfaces test depth but do not write it, so solid geometry in front hides them while
// they do not block what is drawn later behind them.
constexpr ProgramState kAlpha{BlendMode::Alpha, false, true, false};
constexpr ProgramState kAdditive{BlendMode::Additive, false, true, false};
// Solid like kOpaque, but it also asks for the silhouette pass.
constexpr ProgramState kActor{BlendMode::Opaque, true, true, true};
// A full-screen triangle has to reach every pixel, so stored depth must not reject it.
constexpr ProgramState kScreen{BlendMode::Opaque, false, false, false};
// Blends over the finished picture whatever the depth, so interface and debug lines stay visible
// in front of the scene.
constexpr ProgramState kOverlay{BlendMode::Alpha, false, false, false};

// The first entry of a shader is its default variant.
const BuiltinProgram kBuiltinPrograms[] = {
    {"Hidden/InternalErrorShader", "", "ERROR", kOpaque},
    {"Hearth/Fallback", "", "TEXTURED LIT", kOpaque},
    {"Standard", "Full", "TEXTURED LIT SPECULAR EMISSION", kOpaque},
    {"Standard", "Simple", "TEXTURED LIT", kOpaque},
    {"Unlit/Color", "", "", kOpaque},
    {"Unlit/Texture", "", "TEXTURED NO_COLOR", kOpaque},
    {"Sprites/Default", "", "TEXTURED VERTEX_COLOR", kAlpha},
    {"UI/Default", "", "TEXTURED VERTEX_COLOR", kAlpha},
    {"Particles/Additive", "", "TEXTURED NO_COLOR TINT_COLOR VERTEX_COLOR", kAdditive},
    {"ZM/Actor/Bumped_Diffuse", "Bumped", "TEXTURED LIT SPECULAR ACTOR", kActor},
    {"ZM/Actor/Bumped_Diffuse", "Diffuse", "TEXTURED LIT ACTOR", kActor},
    {"ZM/Actor/UI_Bumped_Diffuse", "Bumped", "TEXTURED LIT SPECULAR ACTOR", kActor},
    {"ZM/Actor/UI_Bumped_Diffuse", "Diffuse", "TEXTURED LIT ACTOR", kActor},
    {"ZM/Prop/Shake", "", "TEXTURED LIT SHAKE", kOpaque},
    {"Skeleton/Tinted", "", "TEXTURED TINT_BLACK VERTEX_COLOR", kAlpha},
    {"Hidden/BlitCopy", "", "SCREEN", kScreen},
    {"Hidden/ColorAdjustEffect", "", "SCREEN COLOR_ADJUST", kScreen},
    {"Hidden/DepthOfField", "", "SCREEN DEPTH_OF_FIELD", kScreen},
    {"Hidden/UIDrawList", "", "UI", kOverlay},
    {"Hidden/DebugLines", "", "LINES", kOverlay},
    {"Hidden/Occluded", "", "OCCLUDED", {BlendMode::Alpha, false, true, false}},
};

// Builds the text that goes ahead of both stages. GLSL wants #version before anything else, so it
// leads, followed by one #define per word: "TEXTURED LIT" gives two lines. Words land in the
// source as they are, so each must be a valid macro name.
std::string ProgramHeader(const std::string& defines) {
  std::string out = "#version 330 core\n";
  std::size_t at = 0;
  while (at < defines.size()) {
    // After the last word find returns npos; the minimum turns that into the string's end, and the
    // next step then leaves the loop.
    const std::size_t end = std::min(defines.find(' ', at), defines.size());
    // Skips the empty words that doubled spaces produce.
    if (end > at) out += "#define " + defines.substr(at, end - at) + "\n";
    at = end + 1;
  }
  return out;
}

// Compares whole words, which a plain substring search would not: "COLOR" is not found in
// "NO_COLOR".
bool ProgramHasDefine(const std::string& defines, std::string_view name) {
  std::size_t at = 0;
  // The position may equal the size, for an empty list or a trailing space; substr accepts that
  // and yields an empty word.
  while (at <= defines.size()) {
    const std::size_t end = std::min(defines.find(' ', at), defines.size());
    if (std::string_view(defines).substr(at, end - at) == name) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// Goes through Register like a project's own programs, in table order, which settles the default
// variants. Nothing is compiled yet, so no OpenGL context is needed here.
ProgramLibrary::ProgramLibrary() {
  for (const BuiltinProgram& p : kBuiltinPrograms)
    Register(p.shader, p.variant, p.defines, p.state);
}

// Replacing changes the existing entry in place, so it keeps its position, and with it any role as
// default variant, and references from Resolve stay valid.
void ProgramLibrary::Register(std::string shader, std::string variant, std::string defines,
                              ProgramState state) {
  for (auto& entry : entries_) {
    if (entry->shader == shader && entry->variant == variant) {
      entry->defines = std::move(defines);
      entry->state = state;
      // Dropping the old program makes the next Program call build from the new defines. Pointers
      // that Program returned earlier for this entry dangle from here on.
      entry->program.reset();
      // Gives an entry that failed before another try.
      entry->failed = false;
      return;
    }
  }
  // Each entry has its own allocation, so growing the list does not move the ones callers already
  // hold.
  auto entry = std::make_unique<ProgramEntry>();
  entry->shader = std::move(shader);
  entry->variant = std::move(variant);
  entry->defines = std::move(defines);
  entry->state = state;
  entries_.push_back(std::move(entry));
}

bool ProgramLibrary::Knows(std::string_view shader) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& e) { return e->shader == shader; });
}

// Names come in order of first registration, each once: "Standard" has two variants but appears a
// single time.
std::vector<std::string> ProgramLibrary::shader_names() const {
  std::vector<std::string> names;
  for (const auto& e : entries_) {
    if (std::find(names.begin(), names.end(), e->shader) == names.end()) names.push_back(e->shader);
  }
  return names;
}

// One pass looks for the exact variant and remembers the shader's first entry on the way.
// "Standard" with an unknown variant therefore gives "Full", the first one registered.
ProgramEntry& ProgramLibrary::Resolve(std::string_view shader, std::string_view variant) {
  ProgramEntry* first = nullptr;
  for (auto& e : entries_) {
    if (e->shader != shader) continue;
    if (e->variant == variant) return *e;
    if (first == nullptr) first = e.get();
  }
  if (first != nullptr) return *first;
  // The recursion ends after one step, because the constructor registers kFallback and entries are
  // never removed.
  return Resolve(kFallback, "");
}

// The first call for an entry compiles it and needs a current OpenGL context; later calls return
// the stored program. The pointer belongs to the entry, so callers must not delete it.
const GlProgram* ProgramLibrary::Program(ProgramEntry& entry, std::string* error) {
  if (entry.program) return entry.program.get();
  // A failed build is not repeated each frame. The error text is set only by the call that failed,
  // and later calls return null without touching it.
  if (entry.failed) return nullptr;
  const std::string header = ProgramHeader(entry.defines);
  std::string vertex, fragment;
  // The first matching family word decides the stages, and a list with none of the four gets the
  // world pair. The other words only switch features inside the chosen source.
  if (ProgramHasDefine(entry.defines, "SCREEN")) {
    vertex = header + std::string(kScreenVertex);
    fragment = header + std::string(kScreenFragment);
  } else if (ProgramHasDefine(entry.defines, "UI")) {
    vertex = header + std::string(kUiVertex);
    fragment = header + std::string(kUiFragment);
  } else if (ProgramHasDefine(entry.defines, "LINES")) {
    vertex = header + std::string(kLinesVertex);
    fragment = header + std::string(kLinesFragment);
  } else if (ProgramHasDefine(entry.defines, "OCCLUDED")) {
    // Sharing the world vertex stage puts the silhouette exactly where the same mesh and matrices
    // put the actor.
    vertex = header + std::string(kWorldVertex);
    fragment = header + std::string(kOccludedFragment);
  } else {
    vertex = header + std::string(kWorldVertex);
    fragment = header + std::string(kWorldFragment);
  }
  const std::string label =
      entry.variant.empty() ? entry.shader : entry.shader + " (" + entry.variant + ")";
  auto built = GlProgram::Build(label, vertex, fragment);
  if (!built) {
    // Must be set before returning, or every later draw would compile the broken source again.
    entry.failed = true;
    if (error != nullptr) *error = built.error();
    return nullptr;
  }
  entry.program = std::make_unique<GlProgram>(std::move(*built));
  return entry.program.get();
}

}  // namespace hearth::render
