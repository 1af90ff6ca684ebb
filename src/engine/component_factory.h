#pragma once
// Component types by name, with per-field setters, so object templates can create components
// and set their editor fields. Field values are JSON; each setter checks its value's type.
#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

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
}  // namespace json_field

class ComponentFactory {
 public:
  struct Field {
    std::function<void(const rapidjson::Value&)> check;  // throws FieldError
    std::function<void(Component&, const rapidjson::Value&)> apply;
  };
  struct Type {
    std::string name;
    std::function<Component&(SceneObject&)> create;
    std::map<std::string, Field, std::less<>> fields;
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
                            }};
      return *this;
    }
    // A field set through a function (for properties with side effects).
    template <class M>
    Builder& Setter(const std::string& name, std::function<void(T&, M)> setter) {
      type_.fields[name] = {[](const rapidjson::Value& v) { (void)json_field::Reader<M>::Read(v); },
                            [setter](Component& c, const rapidjson::Value& v) {
                              setter(static_cast<T&>(c), json_field::Reader<M>::Read(v));
                            }};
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
    type.create = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
    type.fields.clear();
    return Builder<T>(type);
  }

  const Type* Find(const std::string& name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> type_names() const;

 private:
  std::map<std::string, Type> types_;
};

}  // namespace hearth::engine
