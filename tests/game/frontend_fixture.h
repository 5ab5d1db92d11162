// A running engine with the scripted host, a log capture and the process-wide
// state of the front end and localisation reset, for the front-end tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ads/ad_manager_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/util/resources.h"
#include "game/ads/ADManager.h"
#include "game/data/DataSave.h"
#include "game/data/GameUtil.h"
#include "game/i18n/LanguageManager.h"
#include "game/i18n/guoneishow.h"
#include "host/scripted_host.h"

namespace fetest {

inline void ResetFrontEndState() {
    pe::DataSave::ResetInstance();
    pe::GameUtil::ResetInstance();
    pe::LanguageManager::changeType = 2;
    pe::guoneishow::hasshow = false;
}

class FrontEndFixture : public ::testing::Test {
  protected:
    FrontEndFixture() : engine(Settings()) {
        ResetFrontEndState();
        auto h = std::make_unique<host::ScriptedHost>();
        host = h.get();
        engine.SetHost(std::move(h));
        engine.resources().AddRoot(PRIMORDIAL_SOURCE_RESOURCES);
    }
    ~FrontEndFixture() override { ResetFrontEndState(); }
    static pe::EngineSettings Settings() {
        pe::EngineSettings s;
        s.screenWidth = 1920;
        s.screenHeight = 1080;
        s.seed = 7;
        return s;
    }

    /// The advert bridge of a domestic or overseas build, the host answering `adMode`.
    pe::ADManager& MakeAds(bool domestic, int adMode = 0) {
        host->SetActivityAnswer("getGGtype", adMode);
        host->SetActivityAnswer("getLanguageType", domestic ? 1 : 2);
        pe::ADManagerSettings s;
        s.Locale_area = domestic ? pe::gnhw::CN : pe::gnhw::EN;
        return *pe::CreateADManager(s)->GetComponent<pe::ADManager>();
    }
    void Frame(double seconds = 1.0 / 60) { engine.Frame(seconds); }
    void Run(double seconds) { engine.RunSeconds(seconds, 1.0 / 60); }

    pe::ScopedLogCapture log;
    pe::Engine engine;
    host::ScriptedHost* host = nullptr;  // owned by the engine
};

}  // namespace fetest
