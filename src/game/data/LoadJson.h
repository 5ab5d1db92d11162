// LoadJson: reads the species catalogue. The game uses ResourcesLoadJson (the
// text resource "Json/Test"); the two file loaders are alternatives no flow uses.
#pragma once
#include <optional>

#include "engine/json/json.h"
#include "game/data/SpeiesData.h"

namespace pe {

class LoadJson {
  public:
    /// The catalogue tree from the resource "Json/Test", with every value the
    /// game reads inside its bounds (CatalogueCheck). A file that is not a
    /// catalogue (invalid JSON, an empty or non-array top level) is passed over
    /// with one error line for the next root's file, normally the game's own;
    /// nothing when no file serves.
    static pe::JsonValue ResourcesLoadJson();
    /// One record from <data folder>/Resources/<speiesJsonUrl>; nothing when the
    /// setting is empty, the file is missing or empty.
    static std::optional<SpeiesData> LoadJsonFromFile();
    /// The catalogue tree from "jar:file://<data folder><speiesJsonUrl>";
    /// nothing when the setting is empty, the file cannot be read or has no elements.
    static pe::JsonValue LoadJsonFromListJson();
};

}  // namespace pe
