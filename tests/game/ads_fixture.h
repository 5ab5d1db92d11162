// A running engine with the scripted host, a log capture and helpers to make
// the advert manager, for the advert tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ads/ad_manager_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ADManager.h"
#include "host/scripted_host.h"

namespace adtest {

class AdsFixture : public ::testing::Test {
  protected:
    AdsFixture() {
        auto h = std::make_unique<host::ScriptedHost>();
        host = h.get();
        engine.SetHost(std::move(h));
    }

    /// Creates the "ADManager" object with the host answering `hostMode`.
    pe::ADManager& Make(pe::gnhw market = pe::gnhw::CN, int hostMode = 1) {
        host->SetActivityAnswer("getGGtype", hostMode);
        pe::ADManagerSettings s;
        s.Locale_area = market;
        object = pe::CreateADManager(s);
        return *object->GetComponent<pe::ADManager>();
    }
    /// Same, and runs its first frame.
    pe::ADManager& MakeStarted(pe::gnhw market = pe::gnhw::CN, int hostMode = 1) {
        auto& m = Make(market, hostMode);
        Frame();
        return m;
    }
    void Frame(double seconds = 1.0 / 60) { engine.Frame(seconds); }
    void Run(double seconds) { engine.RunSeconds(seconds, 1.0 / 60); }

    pe::ScopedLogCapture log;
    pe::Engine engine;
    host::ScriptedHost* host = nullptr;  // owned by the engine
    pe::Object* object = nullptr;
};

}  // namespace adtest
