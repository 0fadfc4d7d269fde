/*
 * Builds scene objects from JSON scene and template files. A FileReader walks one document,
 * creates detached objects and collects errors; once all objects exist, Finish resolves the
 * references between them. Templates are built once, kept in the library and cloned at each
 * placement, with a stack of open files to stop cycles. A document with any error throws
 * ContentLoadError and hands over no objects. Validate runs the same building without a scene and
 * gathers errors and warnings for its caller.
 */
#include "engine/assets/asset_library.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/assets/content_root.h"
#include "engine/assets/declared_tags.h"
#include "engine/assets/instantiate.h"
#include "engine/core/closest_name.h"
#include "engine/core/component_cast.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {

// Until SetLayerNameResolver replaces it, just "Default" resolves, to layer 0; other names give
// -1, which callers treat as unknown.
LayerNameResolver& Resolver() {
  static LayerNameResolver resolver = [](const std::string& name) {
    return name == "Default" ? 0 : -1;
  };
  return resolver;
}

// Supplies the names offered in error messages, so it should be replaced together with the
// resolver.
LayerNameLister& Lister() {
  static LayerNameLister lister = [] { return std::vector<std::string>{"Default"}; };
  return lister;
}

// What an authored template path most likely meant when it names nothing: each part of it that
// does not exist is replaced by the closest entry of its folder. Empty when a part has no close
// entry.
std::string ClosestTemplatePath(const std::filesystem::path& base, const std::string& authored) {
  const std::filesystem::path written(authored);
  // `folder` is the real place on disk being searched, while `fixed` repeats the path in the form
  // it was written, so a relative path gets a relative suggestion.
  std::filesystem::path folder = written.is_absolute() ? written.root_path() : base;
  std::filesystem::path fixed = written.is_absolute() ? written.root_path() : "";
  bool changed = false;
  for (const auto& part : written.relative_path()) {
    std::error_code ec;
    // Dot steps are kept as they are. For "../templates/crat.json", ".." and "templates" pass
    // through here, and the last part may be replaced by "crate.json", giving
    // "../templates/crate.json".
    if (part == "." || part == ".." || std::filesystem::exists(folder / part, ec)) {
      folder /= part;
      fixed /= part;
      continue;
    }
    std::vector<std::string> entries;
    // The error-code forms are used so that a missing or unreadable folder ends the listing
    // instead of throwing while an error message is being made.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
      entries.push_back(it->path().filename().string());
    // Directory order is unspecified; sorting keeps the suggestion the same from one machine to
    // another.
    std::sort(entries.begin(), entries.end());
    const std::string closest = ClosestName(part.string(), entries);
    if (closest.empty()) return {};
    folder /= closest;
    fixed /= closest;
    changed = true;
  }
  // When each part exists there is nothing to correct, and an empty text means no suggestion.
  return changed ? fixed.generic_string() : std::string();
}

// Gives different spellings of one file the same cache key, with links resolved where possible. On
// failure the path as given is normalised by its text alone.
std::string Key(const std::filesystem::path& file) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(file, ec);
  return (ec ? file : canonical).lexically_normal().string();
}

}  // namespace

/// Builds the objects of one file, collecting errors; references resolve once all exist.
class FileReader : public ReadContext {
 public:
  // `paths` may be null, in which case no object paths are recorded. When given, it must outlive
  // the reader, which writes into it through the pointer.
  FileReader(AssetLibrary& library, const std::filesystem::path& path,
             std::map<const Object*, std::string>* paths = nullptr)
      : library_(library), path_(path), paths_(paths) {
    file = path.string();
    registry = &TypeRegistry::Global();
  }

  // The target may stand later in the file than the reference, so the request is queued for Finish
  // instead of being looked up now.
  void RequestRef(const std::string& id, const std::string& at,
                  std::function<std::string(Object*)> assign) override {
    pending_.push_back({id, at, std::move(assign)});
  }

  SceneObject* LoadTemplate(const std::string& name, const std::string& at) override {
    std::filesystem::path target(name);
    // Messages name the template as a designer finds it ("templates/crate.json"), not by the way
    // there ("levels/../templates/crate.json").
    if (target.is_relative()) target = (path_.parent_path() / target).lexically_normal();
    // Errors of the template go straight into this reader's list, so a broken template makes the
    // placing file fail too. The name as authored goes along for messages.
    return library_.LoadTemplateForReader(target, errors, at, file, name);
  }

  /// Reads one object and its children. `at` is the object's JSON path; it is extended for each
  /// child and restored, so a deep hierarchy costs no copy of its path per level.
  std::unique_ptr<SceneObject> ReadObject(const nlohmann::json& j, std::string& at) {
    if (!j.is_object()) {
      Expected(at, "an object description", j);
      return nullptr;
    }
    // A placement accepts a smaller set of keys, so it leaves before the key check for ordinary
    // objects.
    if (j.contains("template")) return ReadPlacedTemplate(j, at);
    static const std::vector<std::string> keys = {"name",       "id",        "tag",     "layer",
                                                  "active",     "hideFlags", "rect",    "transform",
                                                  "components", "children",  "template"};
    CheckKeys(j, keys, at, "an object");
    bool rect = false;
    // The kind of transform is fixed at creation, so "rect" must be read before the object is
    // made. A wrong kind is reported and reading goes on with a plain transform, to find further
    // errors.
    if (j.contains("rect") && !codec_detail::ReadBool(j["rect"], rect))
      Expected(at + "/rect", "true or false", j["rect"]);
    // The name is read (and a wrong kind reported) with the other common keys.
    auto object = SceneObject::CreateDetached("Object", rect);
    NotePath(*object, at);
    // Common keys come before components and children, so for a duplicated id the object's own
    // claim is registered ahead of those inside it.
    ReadCommon(*object, j, at);
    if (j.contains("components")) {
      const auto& list = j["components"];
      if (!list.is_array()) {
        Expected(at + "/components", "an array of components", list);
      } else {
        for (size_t i = 0; i < list.size(); ++i)
          ReadComponent(*object, list[i], at + "/components/" + std::to_string(i));
      }
    }
    if (j.contains("children")) {
      const auto& list = j["children"];
      if (!list.is_array()) {
        Expected(at + "/children", "an array of objects", list);
      } else {
        // With `at` as "/objects/2" the length is 10; the first child is read as
        // "/objects/2/children/0", then resize cuts the text back to 10 characters for the next
        // one.
        const size_t length = at.size();
        for (size_t i = 0; i < list.size(); ++i) {
          at.append("/children/").append(std::to_string(i));
          auto child = ReadObject(list[i], at);
          at.resize(length);
          // A child that could not be built is left out, but its siblings are still read so that
          // their errors are reported as well.
          if (child) object->GetTransform().AdoptChild(std::move(child));
        }
      }
    }
    return object;
  }

  /// Resolves the references; returns false when there were errors anywhere.
  bool Finish() {
    // Must run after the whole document is read; before that, an id further down would look
    // dangling.
    for (const Pending& p : pending_) {
      auto it = ids_.find(p.id);
      // A reference to something that could not be built is not reported again: the error of
      // its own place says why.
      if (it == ids_.end() && unbuiltIds_.count(p.id) != 0) continue;
      if (it == ids_.end()) {
        std::vector<std::string> known;
        // ids_ is a sorted map, so the candidates for the suggestion come in a fixed order.
        for (const auto& [id, object] : ids_) known.push_back(id);
        std::string message =
            "dangling reference: no object or component has the id '" + p.id + "'";
        if (const std::string closest = ClosestName(p.id, known); !closest.empty())
          message += " (did you mean '" + closest + "'?)";
        Error(p.path, message);
        continue;
      }
      // The callback returns an empty text when it accepts the object; otherwise its text explains
      // the refusal, for example a wrong type.
      const std::string error = p.assign(it->second);
      if (!error.empty()) Error(p.path, error + " (the id '" + p.id + "' names something else)");
    }
    // Covers errors from reading as well as from references, since both share one list.
    return errors.empty();
  }

 private:
  // A reference waiting for Finish: the wanted id, the JSON path to blame, and the callback that
  // stores the object.
  struct Pending {
    std::string id;
    std::string path;
    std::function<std::string(Object*)> assign;
  };

  // `j` must be a JSON object. An unknown key is an error but does not stop the reading of the
  // known ones.
  void CheckKeys(const nlohmann::json& j, const std::vector<std::string>& allowed,
                 const std::string& at, const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        Error(at + "/" + it.key(), UnknownNameText("key", it.key(), allowed, what));
    }
  }

  // Objects and components share one set of ids within a file. An absent id is fine.
  void Register(const nlohmann::json& j, const std::string& at, Object& object) {
    if (!j.contains("id")) return;
    if (!j["id"].is_string()) {
      Expected(at + "/id", "a text", j["id"]);
      return;
    }
    const std::string id = j["id"].get<std::string>();
    // emplace leaves an existing entry alone, so the first holder keeps the id and references go
    // to it; idPaths_ then tells where that holder stands.
    if (!ids_.emplace(id, &object).second) {
      Error(at + "/id", "the id '" + id + "' is used twice: first at " + idPaths_[id] + "/id");
      return;
    }
    idPaths_[id] = at;
  }

  // Serves new objects and placed templates alike. A key that is absent changes nothing, so a
  // placement keeps the template's value.
  void ReadCommon(SceneObject& object, const nlohmann::json& j, const std::string& at) {
    if (j.contains("name")) {
      if (j["name"].is_string())
        object.SetName(j["name"].get<std::string>());
      else
        Expected(at + "/name", "a text", j["name"]);
    }
    Register(j, at, object);
    if (j.contains("tag")) {
      if (!j["tag"].is_string())
        Expected(at + "/tag", "a text", j["tag"]);
      else if (const std::string tag = j["tag"].get<std::string>();
               !DeclaredTags::Get().IsDeclared(tag))
        Error(at + "/tag", UnknownNameText("tag", tag, DeclaredTags::Get().Names()) +
                               " (tags are declared in settings/tags.json)");
      else
        object.SetTag(tag);
    }
    if (j.contains("layer")) {
      const auto& l = j["layer"];
      // -1 stands for no usable layer. A number out of range, such as 40, an unknown name and a
      // value of another kind all end up with it, and the tests below choose the message.
      long long layer = -1;
      if (l.is_number_integer()) {
        if (!codec_detail::ReadInteger(l, 0, 31, layer)) layer = -1;
      } else if (l.is_string()) {
        layer = AssetLibrary::ResolveLayerName(l.get<std::string>());
      }
      if (l.is_string() && layer < 0)
        Error(at + "/layer",
              UnknownNameText("layer", l.get<std::string>(), AssetLibrary::LayerNames()) +
                  " (or a layer number 0..31)");
      else if (layer < 0 || layer > 31)
        Expected(at + "/layer", "a layer number 0..31 or a layer name", l);
      else
        object.SetLayer(static_cast<int>(layer));
    }
    if (j.contains("active")) {
      bool active = true;
      if (codec_detail::ReadBool(j["active"], active))
        object.SetActive(active);
      else
        Expected(at + "/active", "true or false", j["active"]);
    }
    if (j.contains("hideFlags")) {
      int flags = 0;
      if (codec_detail::ReadInt(j["hideFlags"], flags))
        object.SetHideFlags(flags);
      else
        Expected(at + "/hideFlags", codec_detail::IntExpectation(j["hideFlags"]), j["hideFlags"]);
    }
    if (j.contains("transform"))
      ReadTransform(object.GetTransform(), j["transform"], at + "/transform");
  }

  void ReadTransform(Transform& t, const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) {
      Expected(at, "an object with position, rotation, scale", j);
      return;
    }
    // Null for a plain transform, which makes the rect keys below fall through to the unknown-key
    // branch.
    auto* rect = ComponentCast<RectTransform>(&t);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const std::string p = at + "/" + k;
      float v[3];
      if (k == "position" || k == "scale") {
        // A bad value leaves the property as it was and the loop goes on to the next key.
        if (!codec_detail::ReadFloats(it.value(), v, 3)) {
          Expected(p, "an array of 3 numbers", it.value());
          continue;
        }
        if (k == "position")
          t.SetLocalPosition({v[0], v[1], v[2]});
        else
          t.SetLocalScale({v[0], v[1], v[2]});
      } else if (k == "rotation") {
        Quat q;
        if (codec_detail::ReadRotation(it.value(), q))
          t.SetLocalRotation(q);
        else
          Expected(p, "Euler angles [x, y, z] in degrees", it.value());
      } else if (rect != nullptr && (k == "anchorMin" || k == "anchorMax" || k == "pivot" ||
                                     k == "anchoredPosition" || k == "sizeDelta")) {
        // Two numbers are read here, so v[2] stays unset and must not be used in this branch.
        if (!codec_detail::ReadFloats(it.value(), v, 2)) {
          Expected(p, "an array of 2 numbers", it.value());
          continue;
        }
        Vec2 value{v[0], v[1]};
        if (k == "anchorMin")
          rect->anchorMin = value;
        else if (k == "anchorMax")
          rect->anchorMax = value;
        else if (k == "pivot")
          rect->pivot = value;
        else if (k == "anchoredPosition")
          rect->anchoredPosition = value;
        else
          rect->sizeDelta = value;
      } else {
        static const std::vector<std::string> plain = {"position", "rotation", "scale"};
        static const std::vector<std::string> withRect = {"position",         "rotation",  "scale",
                                                          "anchorMin",        "anchorMax", "pivot",
                                                          "anchoredPosition", "sizeDelta"};
        // The three plain keys, and the rect keys on a rect transform, were handled above. A match
        // here therefore means a rect key on an object without a rect, which gets its own hint.
        const bool rectKey = std::find(withRect.begin(), withRect.end(), k) != withRect.end();
        Error(p, rectKey ? "unknown key '" + k +
                               "' of a transform (rect keys need \"rect\": true on the object)"
                         : UnknownNameText("key", k, rect == nullptr ? plain : withRect,
                                           "a transform"));
      }
    }
  }

  void ReadComponent(SceneObject& object, const nlohmann::json& j, const std::string& at) {
    if (!j.is_object()) {
      Expected(at, "{\"type\": \"Full.TypeName\", \"fields\": {...}}", j);
      return;
    }
    CheckKeys(j, {"type", "id", "enabled", "fields"}, at, "a component");
    if (!j.contains("type")) {
      Error(at, "missing key 'type'");
      // Each early exit from here on notes the component's id, so that Finish does not report
      // references to it as dangling on top of the real error.
      NoteUnbuilt(j);
      return;
    }
    if (!j["type"].is_string()) {
      Expected(at + "/type", "a component type name", j["type"]);
      NoteUnbuilt(j);
      return;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = registry->FindByName(typeName);
    if (info == nullptr || !info->isComponent) {
      Error(at + "/type", UnknownNameText("component type", typeName, ComponentTypeNames(),
                                          std::string_view(), "`sightline types` lists them"));
      NoteUnbuilt(j);
      return;
    }
    // A type without a factory can be a base of others but cannot be created itself.
    if (!info->factory) {
      Error(at + "/type", "the type '" + typeName + "' is abstract and cannot be placed");
      NoteUnbuilt(j);
      return;
    }
    std::unique_ptr<Component> made = info->factory();
    // The instance is made first because the test works on an object; if it is a transform, it is
    // discarded on return without having been attached.
    if (ComponentCast<Transform>(made.get()) != nullptr) {
      Error(at + "/type", "the type '" + typeName +
                              "' cannot be placed as a component: an object has exactly one "
                              "transform, authored under \"transform\" (and \"rect\": true)");
      NoteUnbuilt(j);
      return;
    }
    // Attached after the type checks and before the fields are read: the object owns it from here
    // on, and its address is what ids and paths record.
    Component& component = object.AttachComponent(std::move(made));
    NotePath(component, at);
    Register(j, at, component);
    if (j.contains("enabled")) {
      bool enabled = true;
      if (!codec_detail::ReadBool(j["enabled"], enabled)) {
        Expected(at + "/enabled", "true or false", j["enabled"]);
      } else if (auto* b = ComponentCast<Behaviour>(&component)) {
        // Disabling is a feature of Behaviour. For other components "enabled": true is accepted
        // without effect, and false is an error.
        b->SetEnabled(enabled);
      } else if (!enabled) {
        Error(at + "/enabled", "the type '" + typeName + "' cannot be disabled");
      }
    }
    if (!j.contains("fields")) return;
    const auto& fields = j["fields"];
    if (!fields.is_object()) {
      Expected(at + "/fields", "an object of field values", fields);
      return;
    }
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const std::string p = at + "/fields/" + it.key();
      bool found = false;
      // Searches from the component's own type towards its bases, so a field of a derived type
      // wins over one of the same name further up.
      for (const TypeInfo* t = info; t != nullptr && !found; t = t->Base()) {
        for (const FieldInfo& f : t->fields) {
          if (f.name != it.key()) continue;
          // fromObject of the type that declares the field gives the address its codec expects;
          // the address for another type in the chain may differ.
          ReadField(f, t->fromObject(&component), it.value(), *this, p);
          found = true;
          break;
        }
      }
      if (!found)
        Error(p, UnknownNameText("field", it.key(), info->FieldNames(), typeName,
                                 "`sightline types --fields " + typeName + "` lists them"));
    }
  }

  std::unique_ptr<SceneObject> ReadPlacedTemplate(const nlohmann::json& j, const std::string& at) {
    CheckKeys(j, {"template", "name", "id", "tag", "layer", "active", "transform"}, at,
              "a placed template");
    if (!j["template"].is_string()) {
      Expected(at + "/template", "a template file name", j["template"]);
      return nullptr;
    }
    // Returns the library's shared original, which must not be changed here; the clone below takes
    // the overrides.
    SceneObject* root = LoadTemplate(j["template"].get<std::string>(), at + "/template");
    if (root == nullptr) {
      // References to the placement are no error of their own: the template's error says why.
      NoteUnbuilt(j);
      return nullptr;
    }
    CopyContext ctx;
    // Ids inside the template were resolved by its own reader, so each placement adds to this file
    // just the id written on the placement itself.
    auto copy = CloneDetached(*root, ctx);
    // The root of the clone alone gets a path. BuiltContent::PlaceOf leads from objects deeper in
    // the template back to it.
    NotePath(*copy, at);
    ReadCommon(*copy, j, at);
    return copy;
  }

  void NotePath(const Object& object, const std::string& at) {
    if (paths_ != nullptr) (*paths_)[&object] = at;
  }

  AssetLibrary& library_;
  std::filesystem::path path_;
  std::map<const Object*, std::string>* paths_;
  // Remembers an authored id whose owner failed to build; an id that is no text is reported
  // elsewhere or not at all, and is skipped here.
  void NoteUnbuilt(const nlohmann::json& j) {
    if (j.contains("id") && j["id"].is_string()) unbuiltIds_.insert(j["id"].get<std::string>());
  }

  // The names a component's "type" may take, in registration order.
  const std::vector<std::string>& ComponentTypeNames() {
    // Filled on the first unknown type name and reused for later ones, as the list serves error
    // messages alone.
    if (componentTypes_.empty())
      for (const auto& t : registry->Types())
        if (t->isComponent && t->factory) componentTypes_.push_back(t->fullName);
    return componentTypes_;
  }

  std::map<std::string, Object*> ids_;
  std::map<std::string, std::string> idPaths_;  // where each id is declared
  std::vector<std::string> componentTypes_;
  std::set<std::string> unbuiltIds_;
  std::vector<Pending> pending_;
};

AssetLibrary::AssetLibrary(Engine&) {}
AssetLibrary::~AssetLibrary() = default;

// Looks up the library of the engine that is current at the time of the call, so the result should
// not be kept across engines.
AssetLibrary& AssetLibrary::Current() {
  return Engine::Current().GetSystem<AssetLibrary>();
}

// An empty lister falls back to the list with "Default". The resolver has no such fallback and
// must be callable.
void AssetLibrary::SetLayerNameResolver(LayerNameResolver resolver, LayerNameLister lister) {
  Resolver() = std::move(resolver);
  Lister() = lister ? std::move(lister) : [] { return std::vector<std::string>{"Default"}; };
}

std::vector<std::string> AssetLibrary::LayerNames() {
  return Lister()();
}

void AssetLibrary::ReportWarnings(const std::vector<ContentError>& warnings) {
  for (const ContentError& w : warnings) {
    // While Validate runs, warnings go to its list; at other times they are logged. Templates
    // loaded along the way follow the same switch.
    if (collectedWarnings_ != nullptr)
      collectedWarnings_->push_back(w);
    else
      Log::Warning(w.ToString());
  }
}

int AssetLibrary::ResolveLayerName(const std::string& name) {
  return Resolver()(name);
}

// The text is read on each call, since comparing it is how a changed file is noticed; parsing is
// the step that is saved.
void AssetLibrary::LoadSceneFile(const std::filesystem::path& file, Scene& scene) {
  // A scene loaded again (the main scene at every level reload) is built from the document
  // parsed the first time, as long as the file still holds the same text.
  std::string text = ReadTextFile(file);
  ParsedScene& parsed = parsedScenes_[Key(file)];
  // A new entry has a null document, and this test gets it parsed even when its empty text equals
  // that of the file.
  if (parsed.text != text || parsed.document.is_null()) {
    parsed.document = ParseContentJson(text, file.string());
    // Stored after the parse succeeded. If parsing throws, the earlier text and document stay as a
    // matching pair.
    parsed.text = std::move(text);
  }
  LoadSceneDocument(parsed.document, file, scene);
}

void AssetLibrary::LoadSceneText(const std::string& text, const std::filesystem::path& file,
                                 Scene& scene) {
  LoadSceneDocument(ParseContentJson(text, file.string()), file, scene);
}

void AssetLibrary::LoadSceneDocument(const nlohmann::json& doc, const std::filesystem::path& file,
                                     Scene& scene) {
  // BuildSceneDocument throws before AddRoots is reached when there are errors, so the scene gets
  // all of the file's roots or none.
  scene.AddRoots(BuildSceneDocument(doc, file));
}

std::vector<std::unique_ptr<SceneObject>> AssetLibrary::BuildSceneDocument(
    const nlohmann::json& doc, const std::filesystem::path& file,
    std::map<const Object*, std::string>* paths) {
  FileReader reader(*this, file, paths);
  std::vector<std::unique_ptr<SceneObject>> roots;
  if (!doc.is_object()) {
    reader.Expected("", "a scene: {\"objects\": [...]}", doc);
  } else {
    static const std::vector<std::string> keys = {"name", "objects"};
    // Problems at the top level are collected like the others, and the objects are still read, so
    // one run reports as much as possible.
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "name" && it.key() != "objects")
        reader.Error("/" + it.key(), UnknownNameText("key", it.key(), keys, "a scene"));
    if (doc.contains("name") && !doc["name"].is_string())
      reader.Expected("/name", "a text", doc["name"]);
    if (!doc.contains("objects")) {
      reader.Error("", "missing key 'objects'");
    } else if (!doc["objects"].is_array()) {
      reader.Expected("/objects", "an array of objects", doc["objects"]);
    } else {
      const auto& objects = doc["objects"];
      for (size_t i = 0; i < objects.size(); ++i) {
        std::string at = "/objects/" + std::to_string(i);
        // Objects that failed are left out of the roots, though their errors make the whole build
        // throw further down.
        if (auto o = reader.ReadObject(objects[i], at)) roots.push_back(std::move(o));
      }
    }
  }
  // The order matters: references are resolved first, then warnings are reported even for a
  // failing file, and then the errors are thrown. The roots are destroyed on that throw.
  const bool built = reader.Finish();
  ReportWarnings(reader.warnings);
  if (!built) throw ContentLoadError(reader.errors);
  return roots;
}

std::unique_ptr<SceneObject> AssetLibrary::BuildTemplateText(const std::string& text,
                                                             const std::filesystem::path& file) {
  return BuildTemplateDocument(ParseContentJson(text, file.string()), file);
}

std::unique_ptr<SceneObject> AssetLibrary::BuildTemplateDocument(
    const nlohmann::json& doc, const std::filesystem::path& file,
    std::map<const Object*, std::string>* paths) {
  FileReader reader(*this, file, paths);
  std::unique_ptr<SceneObject> root;
  if (!doc.is_object()) {
    reader.Expected("", "a template: {\"object\": {...}}", doc);
  } else {
    static const std::vector<std::string> keys = {"object"};
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "object")
        reader.Error("/" + it.key(), UnknownNameText("key", it.key(), keys, "a template"));
    if (!doc.contains("object")) {
      reader.Error("", "missing key 'object'");
    } else {
      std::string at = "/object";
      // A template has one root object, so its paths start at "/object" without an index.
      root = reader.ReadObject(doc["object"], at);
    }
  }
  const bool built = reader.Finish();
  ReportWarnings(reader.warnings);
  if (!built) throw ContentLoadError(reader.errors);
  return root;
}

// Passes no authored name, so a missing file skips the closest-name hint and is left to
// ReadTextFile to report.
SceneObject& AssetLibrary::LoadTemplate(const std::filesystem::path& file) {
  std::vector<ContentError> errors;
  SceneObject* root = LoadTemplateForReader(file, errors, "", file.string());
  if (root == nullptr) throw ContentLoadError(errors);
  return *root;
}

SceneObject* AssetLibrary::LoadTemplateForReader(const std::filesystem::path& file,
                                                 std::vector<ContentError>& errors,
                                                 const std::string& path,
                                                 const std::string& referrer,
                                                 const std::string& authored) {
  const std::string key = Key(file);
  // Failures are not cached: a broken template is read again at its next placement, and the
  // duplicate check at the end keeps its errors from repeating.
  if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
  // loading_ holds the keys of the templates being built right now. If A places B and B places A,
  // the second request for A finds its key here and stops the recursion.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    errors.push_back({referrer, path, "the template '" + file.string() + "' includes itself"});
    return nullptr;
  }
  // Each template read inside another nests the reading (and the hierarchy) one file deeper.
  if (loading_.size() >= kMaxTemplateNesting) {
    // The limit counts open templates: with kMaxTemplateNesting of them in progress, the next one
    // is refused.
    errors.push_back({referrer, path,
                      "the template '" + file.string() + "' is nested more than " +
                          std::to_string(kMaxTemplateNesting) + " templates deep"});
    return nullptr;
  }
  // Nothing of a file outside the content folder is read, so no message quotes it.
  if (const std::string outside = OutsideContentRoot(file); !outside.empty()) {
    errors.push_back(
        {referrer, path,
         "the template '" + (authored.empty() ? file.string() : authored) + "' " + outside});
    return nullptr;
  }
  std::error_code ec;
  // If existence itself cannot be determined, this passes on and the attempt to read gives the
  // reason.
  if (!authored.empty() && !std::filesystem::exists(file, ec) && !ec) {
    std::string message = "the template '" + authored + "' does not exist";
    const std::filesystem::path base = std::filesystem::path(referrer).parent_path();
    if (const std::string closest = ClosestTemplatePath(base, authored); !closest.empty())
      message += " (did you mean '" + closest + "'?)";
    errors.push_back({referrer, path, message});
    return nullptr;
  }
  // Pushed before the build, which may come back into this method for nested templates, and popped
  // on success and on content errors alike.
  loading_.push_back(key);
  try {
    auto root = BuildTemplateText(ReadTextFile(file), file);
    loading_.pop_back();
    // The address is taken before the move; templates_ then owns the object and callers just
    // borrow it.
    SceneObject* raw = root.get();
    templates_[key] = std::move(root);
    return raw;
  } catch (const ContentLoadError& e) {
    loading_.pop_back();
    // The errors at their cause, each once: a template placed five times, or reached through a
    // catalogue, a biome and a level, is one mistake, not a line per placement and per file.
    for (const ContentError& error : e.Errors())
      if (std::find(errors.begin(), errors.end(), error) == errors.end()) errors.push_back(error);
    return nullptr;
  }
}

std::vector<ContentError> AssetLibrary::Validate(const std::filesystem::path& file,
                                                 std::vector<ContentError>* warnings,
                                                 const BuiltContentInspector& inspect) {
  std::vector<ContentError> collected;
  collectedWarnings_ = &collected;
  // Its destructor switches warnings back to the log on each way out, including exceptions that
  // the catch below does not handle.
  struct Restore {
    AssetLibrary& library;
    ~Restore() { library.collectedWarnings_ = nullptr; }
  } restore{*this};
  try {
    // Parsed once: the document of a large scene is the largest thing validation holds. The
    // objects are built into no scene, so nothing of them wakes up.
    const nlohmann::json doc = ParseContentJson(ReadTextFile(file), file.string());
    BuiltContent built;
    built.file = file;
    built.document = &doc;
    // Recording a path for each object costs memory, so it is done just when an inspector will use
    // it.
    auto* paths = inspect ? &built.paths : nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots;
    // An "object" key marks a template. Anything else is treated as a scene, so a document that
    // fits neither gets the scene's error messages.
    if (doc.is_object() && doc.contains("object")) {
      if (auto root = BuildTemplateDocument(doc, file, paths)) roots.push_back(std::move(root));
    } else {
      built.scene = true;
      roots = BuildSceneDocument(doc, file, paths);
    }
    if (inspect) {
      // The inspector receives borrowed pointers. The roots, the document and the paths end with
      // this block, so it must keep none of them.
      for (const auto& root : roots) built.roots.push_back(root.get());
      inspect(built);
    }
  } catch (const ContentLoadError& e) {
    // Warnings of a file with errors are kept too: both are worth mending at once.
    if (warnings != nullptr) warnings->insert(warnings->end(), collected.begin(), collected.end());
    // The return value is copied from the exception; an empty list from the end of the method is
    // what means valid.
    return e.Errors();
  }
  if (warnings != nullptr) warnings->insert(warnings->end(), collected.begin(), collected.end());
  return {};
}

// Gives the exact path of a recorded object or component, and an empty text for one that came from
// inside a placed template.
std::string BuiltContent::PathOf(const Object& object) const {
  const auto it = paths.find(&object);
  return it == paths.end() ? std::string() : it->second;
}

// Climbs from the object to the nearest ancestor with a recorded path. For a part deep inside a
// placed template, that is the placement's path in this file.
std::string BuiltContent::PlaceOf(const SceneObject& object) const {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
    if (auto it = paths.find(o); it != paths.end()) return it->second;
  return {};
}

SceneSource AssetLibrary::FileSceneSource(const std::string& name,
                                          const std::filesystem::path& file) {
  // The lambda keeps its own copy of the path and looks up the library when the scene is loaded,
  // so a source can be made before the engine's library exists.
  return {name, [file](Scene& scene) { AssetLibrary::Current().LoadSceneFile(file, scene); }};
}

}  // namespace engine
