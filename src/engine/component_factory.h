#pragma once
// Component types by name, with per-field setters, so object templates can create components
// and set their editor fields. Field values are JSON; each setter checks its value's type.
#include <rapidjson/document.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/animation/playable_behaviour.h"
#include "engine/error.h"
#include "engine/scene_object.h"
#include "engine/types.h"

namespace hearth::engine {

// A value of the wrong type; the message says what was expected.
class FieldError : public Error {
 public:
  using Error::Error;
};

namespace json_field {
template <class T>
struct Reader;

template <>
struct Reader<bool> {
  static bool Read(const rapidjson::Value& v) {
    if (!v.IsBool()) throw FieldError("expected a boolean");
    return v.GetBool();
  }
};
template <>
struct Reader<int> {
  static int Read(const rapidjson::Value& v) {
    if (!v.IsInt()) throw FieldError("expected a 32-bit integer");
    return v.GetInt();
  }
};
template <>
struct Reader<std::int64_t> {
  static std::int64_t Read(const rapidjson::Value& v) {
    if (!v.IsInt64()) throw FieldError("expected an integer");
    return v.GetInt64();
  }
};
template <>
struct Reader<float> {
  static float Read(const rapidjson::Value& v) {
    if (!v.IsNumber()) throw FieldError("expected a number");
    return static_cast<float>(v.GetDouble());
  }
};
template <>
struct Reader<double> {
  static double Read(const rapidjson::Value& v) {
    if (!v.IsNumber()) throw FieldError("expected a number");
    return v.GetDouble();
  }
};
template <>
struct Reader<std::string> {
  static std::string Read(const rapidjson::Value& v) {
    if (!v.IsString()) throw FieldError("expected a string");
    return std::string(v.GetString(), v.GetStringLength());
  }
};
template <int N>
glm::vec<N, float> ReadVector(const rapidjson::Value& v) {
  if (!v.IsArray() || v.Size() != N) {
    throw FieldError("expected an array of {} numbers", N);
  }
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) {
    if (!v[static_cast<rapidjson::SizeType>(i)].IsNumber()) {
      throw FieldError("expected an array of {} numbers", N);
    }
    out[i] = static_cast<float>(v[static_cast<rapidjson::SizeType>(i)].GetDouble());
  }
  return out;
}
template <>
struct Reader<Vector2> {
  static Vector2 Read(const rapidjson::Value& v) { return ReadVector<2>(v); }
};
template <>
struct Reader<Vector3> {
  static Vector3 Read(const rapidjson::Value& v) { return ReadVector<3>(v); }
};
template <>
struct Reader<Vector4> {
  static Vector4 Read(const rapidjson::Value& v) { return ReadVector<4>(v); }
};
template <>
struct Reader<Color> {
  static Color Read(const rapidjson::Value& v) {
    const Vector4 c = ReadVector<4>(v);
    return {c.x, c.y, c.z, c.w};
  }
};
template <class T>
struct Reader<std::vector<T>> {
  static std::vector<T> Read(const rapidjson::Value& v) {
    if (!v.IsArray()) throw FieldError("expected an array");
    std::vector<T> out;
    out.reserve(v.Size());
    for (const auto& item : v.GetArray()) out.push_back(Reader<T>::Read(item));
    return out;
  }
};
// The other way: a field's value as JSON, for tools that show a component (the inspector).
using Allocator = rapidjson::MemoryPoolAllocator<>;
template <class T>
rapidjson::Value Write(const T& value, Allocator& allocator) {
  if constexpr (std::is_floating_point_v<T>) {
    // JSON has no NaN or infinity.
    return std::isfinite(value) ? rapidjson::Value(value) : rapidjson::Value();
  } else if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
    return rapidjson::Value(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                            allocator);
  } else if constexpr (std::is_same_v<T, Color>) {
    rapidjson::Value out(rapidjson::kArrayType);
    for (float c : {value.r, value.g, value.b, value.a})
      out.PushBack(Write(c, allocator), allocator);
    return out;
  } else if constexpr (requires {
                         value.length();
                         value[0];
                       }) {
    rapidjson::Value out(rapidjson::kArrayType);
    for (int i = 0; i < value.length(); ++i) {
      out.PushBack(Write(static_cast<float>(value[i]), allocator), allocator);
    }
    return out;
  } else if constexpr (requires {
                         value.begin();
                         value.end();
                       }) {
    rapidjson::Value out(rapidjson::kArrayType);
    for (const auto& item : value) out.PushBack(Write(item, allocator), allocator);
    return out;
  } else {
    return rapidjson::Value();  // null: a value the tools cannot show
  }
}
}  // namespace json_field

class ComponentFactory {
 public:
  struct Field {
    std::function<void(const rapidjson::Value&)> check;  // throws FieldError
    std::function<void(Component&, const rapidjson::Value&)> apply;
    // The current value; empty for a field set through a function (it has no getter).
    std::function<rapidjson::Value(const Component&, json_field::Allocator&)> read;
  };
  struct Type {
    std::string name;
    std::function<Component&(SceneObject&)> create;
    std::map<std::string, Field, std::less<>> fields;
    const std::type_info* cpp_type = nullptr;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    // A data member set straight from the template value.
    template <class M>
    Builder& Field(const std::string& name, M T::*member) {
      type_.fields[name] = {[](const rapidjson::Value& v) { (void)json_field::Reader<M>::Read(v); },
                            [member](Component& c, const rapidjson::Value& v) {
                              static_cast<T&>(c).*member = json_field::Reader<M>::Read(v);
                            },
                            [member](const Component& c, json_field::Allocator& allocator) {
                              return json_field::Write(static_cast<const T&>(c).*member, allocator);
                            }};
      return *this;
    }
    // A field set through a function (for properties with side effects).
    template <class M>
    Builder& Setter(const std::string& name, std::function<void(T&, M)> setter) {
      type_.fields[name] = {[](const rapidjson::Value& v) { (void)json_field::Reader<M>::Read(v); },
                            [setter](Component& c, const rapidjson::Value& v) {
                              setter(static_cast<T&>(c), json_field::Reader<M>::Read(v));
                            },
                            {}};
      return *this;
    }

   private:
    Type& type_;
  };

  // Registers (or replaces) a component type constructible from its scene object alone.
  template <class T>
  Builder<T> Register(const std::string& name) {
    Type& type = types_[name];
    type.name = name;
    type.cpp_type = &typeid(T);
    type.create = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
    type.fields.clear();
    return Builder<T>(type);
  }

  const Type* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> type_names() const;

  // Clip assets of timelines' playable tracks, by the asset's "type".
  void RegisterPlayable(const std::string& name, PlayableFactory factory) {
    playables_[name] = std::move(factory);
  }
  const PlayableFactory* FindPlayable(std::string_view name) const {
    auto it = playables_.find(name);
    return it == playables_.end() ? nullptr : &it->second;
  }
  // The registered type of this component, or nullptr (a component no template can name).
  const Type* FindOf(const Component& component) const {
    for (const auto& [name, type] : types_) {
      if (type.cpp_type != nullptr && *type.cpp_type == typeid(component)) return &type;
    }
    return nullptr;
  }

 private:
  std::map<std::string, Type> types_;
  std::map<std::string, PlayableFactory, std::less<>> playables_;
};

}  // namespace hearth::engine
