#pragma once
// Data assets registered by class name and handed out by class: listed ones at install, others loaded on first
// request from the settings' folder.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/managers/GameManager.h"

namespace Vexmor {

class DataBase {
public:
    virtual ~DataBase() = default;
    void Init() { OnInit(); }

protected:
    virtual void OnInit() {}
};

// A data asset that holds and initialises others.
class DataContainer : public DataBase {
public:
    std::vector<std::shared_ptr<DataBase>> _datas;

protected:
    void OnInit() override {
        DataBase::OnInit();
        for (auto& d : _datas) {
            if (!d) {
                engine::Log::Error("null in data");
                continue;
            }
            d->Init();
        }
    }
};

// The data asset kinds by their class name, so that a settings list names them.
class DataBaseTypes {
public:
    using Loader = std::function<std::shared_ptr<DataBase>(engine::World&, const std::string& path)>;
    template <class T>
    static void Register(const std::string& name) {
        Loaders()[name] = [](engine::World& w, const std::string& path) -> std::shared_ptr<DataBase> {
            if (!w.Resources().Exists(path)) return nullptr;
            auto loaded = w.Resources().LoadRecord<T>(path);
            return loaded ? std::make_shared<T>(*loaded) : nullptr;
        };
    }
    static const Loader* Find(const std::string& name) {
        auto it = Loaders().find(name);
        return it == Loaders().end() ? nullptr : &it->second;
    }

private:
    static std::map<std::string, Loader>& Loaders() {
        static std::map<std::string, Loader> loaders;
        return loaders;
    }
};

class DataBaseController : public GameControllerMono {
public:
    struct DataBaseEntry {
        static void Describe(engine::Fields<DataBaseEntry>& f) {
            f.Add("Type", &DataBaseEntry::Type);
            f.Add("Path", &DataBaseEntry::Path);
        }
        std::string Type;
        std::string Path;
    };
    struct DataBaseControllerSettings {
        static void Describe(engine::Fields<DataBaseControllerSettings>& f) {
            f.Add("Path", &DataBaseControllerSettings::Path);
            f.Add("DataBases", &DataBaseControllerSettings::DataBases);
        }
        std::string Path;
        std::vector<DataBaseEntry> DataBases;
    };
    static void Describe(engine::Fields<DataBaseController>& f) { f.Add("_settings", &DataBaseController::_settings); }

    DataBaseController& SetSettings(const DataBaseControllerSettings& s) {
        _settings = s;
        return *this;
    }

    // The registered asset of T's class name, else loaded from the settings' folder; none when there is none.
    template <class T>
    std::shared_ptr<T> Get(const std::string& name) {
        if (auto it = _data.find(name); it != _data.end()) {
            auto t = std::dynamic_pointer_cast<T>(it->second);
            if (!t) throw std::bad_cast();
            return t;
        }
        if (!_data.empty()) engine::Log::Info("{}", _data.begin()->first);
        const DataBaseTypes::Loader* load = DataBaseTypes::Find(name);
        std::shared_ptr<DataBase> copy = load ? (*load)(GetWorld(), _settings.Path + name) : nullptr;
        if (!copy) {
            engine::Log::Info("Cant find data {}", name);
            return nullptr;
        }
        _data[name] = copy;
        copy->Init();
        return std::dynamic_pointer_cast<T>(copy);
    }

protected:
    void OnInstall() override;

    DataBaseControllerSettings _settings;
    std::map<std::string, std::shared_ptr<DataBase>> _data;
};

}  // namespace Vexmor
