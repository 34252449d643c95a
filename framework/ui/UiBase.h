/*
 * Links each panel to its parent when the parent awakes, then drives panels through Show, which
 * switches the root object and calls the matching hook. OnClickOpen picks a child by index and
 * ShowUi by type; both call Show on the siblings too, so those left out get OnHide.
 */
#pragma once
// A tree of interface panels that switch like tabs: a panel shows one child at a time and hands a configuration to
// itself before it switches.

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace Vexmor {

class UiConfig {
public:
    virtual ~UiConfig() = default;
};

// B needs a default constructor because ShowUi without data passes B{}.
template <class B>
requires std::is_base_of_v<UiConfig, B> && std::is_default_constructible_v<B>
class UiBase : public engine::Component {
public:
    std::vector<engine::Ref<UiBase<B>>> _uiList;
    engine::Ref<engine::Object> _root;

    void Awake() override {
        for (auto& child : _uiList) {
            if (!child) {
                engine::Log::Error("Dont exist ui {}", TypeName());
                continue;
            }
            // Children learn their parent before this panel's own OnAwake, which can therefore
            // rely on the links.
            child->Init(this);
        }
        OnAwake();
    }

    virtual void OnClickOpen(int i) {
        // With three children, 3 does nothing, while -1 passes this check, matches no child and
        // hides all three.
        if (i >= static_cast<int>(_uiList.size())) return;
        for (size_t k = 0; k < _uiList.size(); ++k)
            if (auto* c = _uiList[k].Get()) c->Show(static_cast<int>(k) == i);
    }
    void Init(UiBase<B>* parent) {
        _ui = parent;
        OnInit();
    }
    virtual void Configure(const B&) {}

    template <class T>
    void ShowUi(const B& data) {
        Configure(data);
        // Goes by dynamic_cast, so children of classes derived from T are shown as well; with no
        // match, all are hidden.
        for (auto& child : _uiList)
            if (auto* c = child.Get()) c->Show(dynamic_cast<T*>(c) != nullptr);
    }
    template <class T>
    void ShowUi() {
        ShowUi<T>(B{});
    }
    template <class T>
    T* GetUi() const {
        for (auto& child : _uiList)
            if (auto* t = dynamic_cast<T*>(child.Get())) return t;
        return nullptr;
    }
    void Show(bool b) {
        // Without a root nothing is switched, but the hook still runs.
        if (engine::Object* root = _root.Get()) root->SetActive(b);
        if (b)
            OnShow();
        else
            OnHide();
    }
    virtual void Activate() {
        for (auto& child : _uiList)
            if (auto* c = child.Get()) c->Activate();
    }
    UiBase<B>* Parent() const { return _ui.Get(); }

protected:
    virtual void OnInit() {}
    virtual void OnAwake() {}
    virtual void OnHide() {}
    virtual void OnShow() {}

private:
    engine::Ref<UiBase<B>> _ui;
};

}  // namespace Vexmor
