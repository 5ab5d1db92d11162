// Scenes: registered by name with builder steps; loaded by name at the end of a
// frame, or asynchronously across frames with activation held until allowed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pe {

class Object;
template <class T>
class Ref;

/// A live scene: its root objects and the templates its data holds.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    const std::vector<std::shared_ptr<Object>>& templates() const { return templates_; }
    /// A template root of this scene by name, or nullptr.
    Object* FindTemplate(const std::string& name) const;

  private:
    friend class Engine;
    friend class Object;
    friend struct CloneRun;
    friend Object* Instantiate(const Ref<Object>&, Object*);
    friend void DontDestroyOnLoad(Object*);
    std::string name_;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::shared_ptr<Object>> templates_;
};

/// One step of building a scene; an asynchronous load runs one step a frame.
using SceneStep = std::function<void()>;

/// Reports the progress of an asynchronous load (or any asynchronous operation).
class AsyncOperation {
  public:
    /// 0 to 1; held at 0.9 while activation is not allowed.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    /// Whether the load may switch scenes once built (true by default).
    bool allowSceneActivation = true;

    // For the engine and hosts completing operations.
    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
    }

  private:
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace pe
